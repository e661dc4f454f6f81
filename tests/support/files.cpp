/*
 * Gives tests a directory that lives as long as its object, optionally as the process's working
 * directory, and whole-file reads and writes. The TempDir methods turn a name into a path and pass
 * it to the free functions, which also work on paths elsewhere.
 */
#include "tests/support/files.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "exprtest-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Read(const std::string& name) const {
  return ReadFileBytes(File(name));
}

void TempDir::Write(const std::string& name, std::string_view bytes) const {
  WriteFileBytes(File(name), bytes);
}

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(File(name));
}

std::vector<std::string> TempDir::Names() const {
  return DirectoryNames(path_);
}

// old_ is declared before dir_, so the old directory is recorded first.
TempWorkingDir::TempWorkingDir() : old_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir_.path());
}

// This body runs before dir_ is destroyed, so the process has left the directory when it is
// removed.
TempWorkingDir::~TempWorkingDir() {
  std::error_code ignored;
  std::filesystem::current_path(old_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> DirectoryNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
