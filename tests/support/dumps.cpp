/*
 * Cuts a program's captured output into dumps at the form feeds, either as joined text or as
 * separate lines, and takes rows and their inner text out of a joined dump. Whatever follows the
 * last form-feed line belongs to no dump and is dropped.
 */
#include "tests/support/dumps.h"

#include <sstream>

#include "tests/support/screen.h"

namespace testsupport {

std::vector<std::string> SplitDumps(std::string_view out) {
  std::vector<std::string> dumps;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find("\f\n", start)) != std::string_view::npos;
       start = end + 2) {
    std::string dump(out.substr(start, end - start));
    // Only the newline that ends the last row goes: "a\n\n\f\n" gives "a\n", which keeps the empty
    // second row.
    if (!dump.empty() && dump.back() == '\n') dump.pop_back();
    dumps.push_back(std::move(dump));
  }
  return dumps;
}

std::vector<std::vector<std::string>> SplitDumpLines(std::string_view out) {
  std::vector<std::vector<std::string>> dumps;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = out.find('\n'); end != std::string_view::npos;
       end = out.find('\n', start)) {
    std::string line(out.substr(start, end - start));
    start = end + 1;
    if (line == "\f") {
      dumps.push_back(std::move(lines));
      // A moved-from vector has no guaranteed content, so it is emptied before the next dump.
      lines.clear();
    } else {
      lines.push_back(std::move(line));
    }
  }
  return dumps;
}

std::vector<std::string> DumpRows(const std::string& dump) {
  std::vector<std::string> rows{""};
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // Pads or cuts to 26 elements, so indexes 1 to 25 are valid whatever the dump's length.
  rows.resize(26);
  return rows;
}

std::string FrameInner(const std::string& row) {
  constexpr std::size_t kSideBytes = 3;
  if (row.size() < 2 * kSideBytes) return row;
  return TrimmedRight(std::string_view(row).substr(kSideBytes, row.size() - 2 * kSideBytes));
}

}  // namespace testsupport
