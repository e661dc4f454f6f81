// One-variable tabulation and two-variable grid. Every point is computed before the work file is
// touched: its lines are kept in memory (at most 1 + 2 * 800 or 2 + 30 * 30 of them), so a fault
// at any point leaves the old file, and the file is then written whole in one go.
#include "exprcalc/tabulate.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/frame.h"
#include "exprcalc/workfile.h"
#include "real6/real6.h"

namespace calc {

namespace {

constexpr std::uint16_t kMaxIntervalPoints = 800;
constexpr std::uint16_t kMaxGridPoints = 30;
constexpr int kWorkFileWidth = 17;

constexpr std::string_view kIntervalIntro =
    "K\x82rem adja meg az \xA0"
    "br\xA0zoland\xA2 intervallum kezdet\x82t \x82s v\x82g\x82t!";
constexpr std::string_view kIntervalStart = "    Kezdet :";
constexpr std::string_view kIntervalEnd = "    V\x82g    :";
constexpr std::string_view kIntervalCount =
    "H\xA0ny db pontban sz\xA0moljunk fv.\x82rt\x82ket?   psz(1< <=800!):=";

constexpr std::string_view kGridIntro =
    "K\x82rem adja meg az \xA0"
    "br\xA0zoland\xA2 tartom\xA0ny adatait!";
constexpr std::string_view kGridXStart = "   X Kezdet :";
constexpr std::string_view kGridXEnd = "   X V\x82g    :";
constexpr std::string_view kGridXCount =
    "Az X tengely ment\x82n h\xA0ny db pontban sz\xA0moljunk fv.\x82rt\x82ket? (<=30)"
    "   xpsz(>1!):=";
constexpr std::string_view kGridYStart = "   Y Kezdet :";
constexpr std::string_view kGridYEnd = "   Y V\x82g    :";
constexpr std::string_view kGridYCount =
    "Az Y tengely ment\x82n h\xA0ny db pontban sz\xA0moljunk fv.\x82rt\x82ket? (<=30)"
    "   ypsz(>1!):=";

// The line after a faulted point, and the line of a file that could not be written.
std::string NotReplacedLine(std::string_view fileName) {
  return "Hib\xA0s pont miatt a " + std::string(fileName) +
         " nem \xA1r\xA2"
         "dott fel\x81l!";
}
std::string NotWritableLine(std::string_view fileName) {
  return "A " + std::string(fileName) + " file nem \xA1rhat\xA2!";
}

// One axis of a tabulation: its start, its step and its number of points.
struct Axis {
  r6::Real6 start;
  r6::Real6 step;
  std::uint16_t count = 0;
};

// Reads start and end until both convert, start < end, and end - start is a Real6 (a difference
// beyond the largest magnitude has no step). Each refusal writes both prompts again; a word that
// does not convert is refused at once.
void ReadRange(std::string_view startPrompt, std::string_view endPrompt, r6::Real6& start,
               r6::Real6& width) {
  con::Channel& out = con::Output();
  for (;;) {
    r6::Real6 end;
    out.Write(startPrompt);
    if (!ReadTypedReal(start)) continue;
    out.Write(endPrompt);
    if (!ReadTypedReal(end)) continue;
    if (!(start < end)) continue;
    const r6::Result difference = r6::Sub(end, start);
    if (difference.status != r6::Status::rsOk) continue;
    width = difference.value;
    return;
  }
}

// Reads a count until it is a whole number in 2..`max`, writing `prompt` before every try.
std::uint16_t ReadCount(std::string_view prompt, std::uint16_t max) {
  for (;;) {
    con::Output().Write(prompt);
    std::uint16_t count = 0;
    if (ReadTypedCount(count) && count >= 2 && count <= max) return count;
  }
}

// The step (width / (count - 1)) is computed once, as one Real6 division.
Axis MakeAxis(r6::Real6 start, r6::Real6 width, std::uint16_t count) {
  return {start, r6::Div(width, r6::FromInteger(count - 1)).value, count};
}

// The next running coordinate; an addition beyond the largest Real6 makes the coordinate invalid.
struct Coordinate {
  r6::Real6 value;
  bool valid = true;

  void Advance(r6::Real6 step) {
    const r6::Result next = r6::Add(value, step);
    value = next.value;
    if (next.status != r6::Status::rsOk) valid = false;
  }
  std::string Shown() const {
    return valid ? r6::FormatFixed(value, 5, 2) : std::string(FaultText(EvalFault::efOverflow));
  }
};

// The value at a point, or the overflow fault when a coordinate is no longer a Real6.
EvalResult EvaluateAt(const Formula& formula, const Coordinate& x, const Coordinate& y) {
  if (!x.valid || !y.valid) return {r6::Real6{}, EvalFault::efOverflow};
  return Evaluate(formula, x.value, y.value);
}

std::string ValueShown(const EvalResult& result) {
  if (result.fault != EvalFault::efNone) return std::string(FaultText(result.fault));
  return r6::FormatScientific(result.value, kWorkFileWidth);
}

// After the points: replaces the work file unless a point faulted, and says what went wrong.
void FinishWorkFile(const char* fileName, bool faulted, const std::vector<std::string>& lines) {
  if (faulted) {
    con::Output().WriteLine(NotReplacedLine(fileName));
  } else if (!WriteWorkFile(fileName, lines)) {
    con::Output().WriteLine(NotWritableLine(fileName));
  }
}

}  // namespace

void TabulateInterval(const Formula& formula) {
  con::Channel& out = con::Output();
  out.WriteLine(kIntervalIntro);
  r6::Real6 start, width;
  ReadRange(kIntervalStart, kIntervalEnd, start, width);
  const Axis axis = MakeAxis(start, width, ReadCount(kIntervalCount, kMaxIntervalPoints));

  std::vector<std::string> lines;
  lines.reserve(1 + 2 * axis.count);
  lines.push_back(r6::FormatInteger(axis.count));
  bool faulted = false;
  Coordinate x{axis.start};
  const Coordinate y{r6::Real6{}};
  std::string shown;  // each point's screen line, in one buffer for all of them
  for (int i = 0; i < axis.count; ++i) {
    const EvalResult result = EvaluateAt(formula, x, y);
    faulted = faulted || result.fault != EvalFault::efNone;
    std::string value = ValueShown(result);
    shown.assign("f(").append(x.Shown()).append(")= ").append(value);
    out.WriteLine(shown);
    if (!faulted) {
      lines.push_back(r6::FormatScientific(x.value, kWorkFileWidth));
      lines.push_back(std::move(value));
    }
    x.Advance(axis.step);
  }
  FinishWorkFile(kIntervalFileName, faulted, lines);
}

void TabulateGrid(const Formula& formula) {
  con::Channel& out = con::Output();
  out.WriteLine(kGridIntro);
  r6::Real6 start, width;
  ReadRange(kGridXStart, kGridXEnd, start, width);
  const Axis xAxis = MakeAxis(start, width, ReadCount(kGridXCount, kMaxGridPoints));
  ReadRange(kGridYStart, kGridYEnd, start, width);
  const Axis yAxis = MakeAxis(start, width, ReadCount(kGridYCount, kMaxGridPoints));

  std::vector<std::string> lines;
  lines.reserve(2 + xAxis.count * yAxis.count);
  lines.push_back(r6::FormatInteger(xAxis.count));
  lines.push_back(r6::FormatInteger(yAxis.count));
  bool faulted = false;
  Coordinate y{yAxis.start};
  std::string shown;  // each point's screen line, in one buffer for all of them
  for (int row = 0; row < yAxis.count; ++row) {
    Coordinate x{xAxis.start};
    for (int column = 0; column < xAxis.count; ++column) {
      const EvalResult result = EvaluateAt(formula, x, y);
      faulted = faulted || result.fault != EvalFault::efNone;
      std::string value = ValueShown(result);
      shown.assign("f(").append(x.Shown()).append(",").append(y.Shown()).append(")= ").append(
          value);
      out.WriteLine(shown);
      if (!faulted) lines.push_back(std::move(value));
      x.Advance(xAxis.step);
    }
    y.Advance(yAxis.step);
  }
  FinishWorkFile(kGridFileName, faulted, lines);
}

}  // namespace calc
