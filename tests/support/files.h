// Files in the tests: a temporary directory of a test's own, a working directory for a while, and
// a file's bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh directory under the system's temporary directory, removed with everything in it by the
// destructor. Throws std::runtime_error when it cannot be made.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Read(const std::string& name) const;  // the file's bytes ("" if it cannot be read)
  void Write(const std::string& name, std::string_view bytes) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> Names() const;  // the directory's entries, sorted

 private:
  std::string path_;
};

// A fresh temporary directory made the working directory while this lives; the old one is the
// working directory again after.
class TempWorkingDir {
 public:
  TempWorkingDir();
  ~TempWorkingDir();
  TempWorkingDir(const TempWorkingDir&) = delete;
  TempWorkingDir& operator=(const TempWorkingDir&) = delete;

  const TempDir& dir() const { return dir_; }

 private:
  std::filesystem::path old_;
  TempDir dir_;
};

// A file's bytes ("" if it cannot be read).
std::string ReadFileBytes(const std::string& path);

// Creates or empties the file and writes `bytes` to it.
void WriteFileBytes(const std::string& path, std::string_view bytes);

// The entries of a directory, sorted.
std::vector<std::string> DirectoryNames(const std::string& path);

}  // namespace testsupport
