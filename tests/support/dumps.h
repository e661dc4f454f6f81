// The screen dumps a program writes: each the 25 rows of the screen as UTF-8 lines without their
// trailing blanks, followed by a line of one form feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The dumps of `out`, each its lines joined with "\n" (without the form-feed line).
std::vector<std::string> SplitDumps(std::string_view out);

// The dumps of `out`, each as its lines (0-based).
std::vector<std::vector<std::string>> SplitDumpLines(std::string_view out);

// The rows of a joined dump, 1-based: element 0 is empty, 1..25 the rows (missing rows empty).
std::vector<std::string> DumpRows(const std::string& dump);

// The part of a dump row inside the calculator's frame, between its sides ("║", three bytes
// each), without trailing blanks; a row too short for both sides as it is.
std::string FrameInner(const std::string& row);

}  // namespace testsupport
