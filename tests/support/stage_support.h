// Helpers of the stage tests: a temporary directory, file bytes, the dumps of an in-process
// console, and the stage programs' dialogue texts and colours.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace stagetest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pipeline-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// The dumps of a log: each the 25 lines of a screen (UTF-8, trailing blanks removed).
inline std::vector<std::vector<std::string>> SplitDumps(const std::string& log) {
  std::vector<std::vector<std::string>> dumps;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n', start)) {
    std::string line = log.substr(start, end - start);
    start = end + 1;
    if (line == "\f") {
      dumps.push_back(lines);
      lines.clear();
    } else {
      lines.push_back(line);
    }
  }
  return dumps;
}

// The file dialogues' texts (code page 852) and the attribute of the dialogue screens.
inline constexpr unsigned kGreyBackground = 0x70;
inline constexpr std::string_view kFileTitleRow =
    "                         Lengyelforma -- file-megnyit\xA0s";
inline constexpr std::string_view kCannotOpen = "A file nem nyithat\xA2 meg:";
inline constexpr std::string_view kBadName = "  Hib\xA0s file-n\x82v.";
inline constexpr std::string_view kOverwriteWarning =
    "  Ilyen file m\xA0r van. A file fel\x81l\xA1r\xA2"
    "dik.";

// Starts an in-process console over `keys` in the stage programs' dialogue colours (black on
// light grey).
void StartStage(std::string_view keys);

// The text of one screen row (1-based) without its trailing blanks, in code page bytes.
std::string Row(int row);

// The attribute byte of a cell (1-based column and row).
unsigned Attribute(int column, int row);

}  // namespace stagetest
