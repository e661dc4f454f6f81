// The work files' strict layout: the reader takes exactly what the calculator writes. Each input
// is read twice: as the bytes of a file, and as the recipe of a file the calculator's writer makes
// (kind, counts, values), changed by one edit. The writer's file is always taken, with its values;
// a taken file of any bytes is the writer's file of the values read, byte for byte; a refused one
// has one short message line naming the file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "workfile/reader.h"
#include "workfile/writer.h"

namespace {

// A refusal quotes at most 40 characters of a line; no message comes near this.
constexpr std::size_t kMaxMessageBytes = 400;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The input taken a byte at a time, zeros once it is used up.
class Recipe {
 public:
  Recipe(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  r6::Real6 Value() {
    r6::Real6Bytes bytes{};
    for (auto& byte : bytes) byte = Byte();
    return r6::FromBytes(bytes);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The calculator's file of `data`'s kind, counts and values.
std::string WriterFile(const plot::WorkData& data) {
  calc::WorkFileText text;
  text.AppendLine(r6::FormatInteger(data.xCount));
  if (data.kind == plot::WorkKind::wkGrid) text.AppendLine(r6::FormatInteger(data.yCount));
  for (const r6::Real6 value : data.values) text.AppendNumber(r6::MakeDecimalDigits(value));
  return std::string(text.Bytes());
}

// Reads `bytes` and checks the outcome; true when the file is taken.
bool CheckRead(const std::string& bytes, plot::ReadOutcome& outcome) {
  // An exact-size copy, so that a read past the end is caught.
  const std::vector<char> copy(bytes.begin(), bytes.end());
  outcome = plot::ParseWorkFile(std::string_view(copy.data(), copy.size()), "f");
  if (!outcome.ok) {
    Check(outcome.error.rfind("f, ", 0) == 0);
    Check(outcome.error.find('\n') == std::string::npos);
    Check(outcome.error.size() <= kMaxMessageBytes);
    return false;
  }
  Check(WriterFile(outcome.data) == bytes);
  return true;
}

// A file as the calculator writes it: an interval's x never fall, so they are sorted.
plot::WorkData MakeWork(Recipe& recipe) {
  plot::WorkData data;
  const std::uint8_t shape = recipe.Byte();
  std::size_t count;
  if (shape % 2 == 0) {
    data.kind = plot::WorkKind::wkInterval;
    data.xCount = plot::kMinPoints + recipe.Byte() % 24 +
                  (shape % 8 == 0 ? recipe.Byte() % (plot::kMaxIntervalPoints - 25) : 0);
    count = 2 * static_cast<std::size_t>(data.xCount);
  } else {
    data.kind = plot::WorkKind::wkGrid;
    data.xCount = plot::kMinPoints + recipe.Byte() % (plot::kMaxGridPoints - 1);
    data.yCount = plot::kMinPoints + recipe.Byte() % (plot::kMaxGridPoints - 1);
    count = static_cast<std::size_t>(data.xCount * data.yCount);
  }
  for (std::size_t k = 0; k < count; ++k) data.values.push_back(recipe.Value());
  if (data.kind == plot::WorkKind::wkInterval) {
    std::vector<r6::Real6> xs;
    for (std::size_t k = 0; k < count; k += 2) xs.push_back(data.values[k]);
    std::sort(xs.begin(), xs.end(), [](r6::Real6 a, r6::Real6 b) { return a < b; });
    for (std::size_t k = 0; k < xs.size(); ++k) data.values[2 * k] = xs[k];
  }
  return data;
}

// The bytes of the writer's lines, for edits that keep near its forms.
constexpr char kLineBytes[] = "0123456789 -+.E\r\n";

// One edit of `bytes`: a byte changed (to any byte, or to one of the writer's), removed or put
// in, a CR LF made LF, or the file cut.
void Edit(Recipe& recipe, std::string& bytes) {
  const std::uint8_t kind = recipe.Byte();
  const std::size_t at = bytes.empty() ? 0 : (recipe.Byte() * 256u + recipe.Byte()) % bytes.size();
  const char byte = static_cast<char>(recipe.Byte());
  switch (kind % 7) {
    case 0:
      if (!bytes.empty()) bytes[at] = byte;
      break;
    case 1:
      if (!bytes.empty()) bytes.erase(at, 1);
      break;
    case 2:
      bytes.insert(at, 1, byte);
      break;
    case 3: {
      const std::size_t end = bytes.find("\r\n", at);
      if (end != std::string::npos) bytes.erase(end, 1);
      break;
    }
    case 4:
      bytes.resize(at);
      break;
    case 5:
      if (!bytes.empty())
        bytes[at] = kLineBytes[static_cast<unsigned char>(byte) % (sizeof kLineBytes - 1)];
      break;
    default:
      break;  // no edit: the writer's file as it is
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plot::ReadOutcome outcome;
  CheckRead(std::string(reinterpret_cast<const char*>(data), size), outcome);

  Recipe recipe(data, size);
  const plot::WorkData work = MakeWork(recipe);
  std::string bytes = WriterFile(work);
  Check(CheckRead(bytes, outcome));
  Check(outcome.data.kind == work.kind && outcome.data.xCount == work.xCount &&
        outcome.data.yCount == work.yCount && outcome.data.values.size() == work.values.size());
  for (std::size_t k = 0; k < work.values.size(); ++k) {
    Check(r6::FormatScientific(outcome.data.values[k], r6::kScientificWidth) ==
          r6::FormatScientific(work.values[k], r6::kScientificWidth));
  }

  Edit(recipe, bytes);
  CheckRead(bytes, outcome);
  return 0;
}
