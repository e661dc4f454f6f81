// Running a program headless: keys piped into its standard input, its dumps read from standard
// output; and temporary directories for the files it writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct HeadlessRun {
  std::string out;                 // everything the program wrote to standard output
  std::string err;                 // standard error
  int exitCode = -1;               // exit status (128+signal if killed)
  std::vector<std::string> dumps;  // `out` split into dumps: each is the 25 lines joined with
                                   // "\n" (each line already has its trailing blanks removed,
                                   // UTF-8), without the form-feed line
};

// Runs `binary` with `args` in working directory `workDir` (empty: the current one), feeding
// `input` to its standard input then closing it; standard output and error are pipes.
// Kills it after 20 s (a hang is a test failure, not a hung suite).
HeadlessRun RunHeadless(const std::string& binary, std::string_view input,
                        const std::vector<std::string>& args = {}, const std::string& workDir = "");

// A wait status as an exit code: the code, 128 + signal when killed, -1 otherwise.
int ExitStatusOf(int status);

// In a forked child: changes to `workDir` (when not empty) and runs `binary` with `args`; exits
// with 127 when either fails.
[[noreturn]] void ExecChild(const std::string& binary, const std::vector<std::string>& args,
                            const std::string& workDir);

// `out` cut into dumps (see HeadlessRun::dumps).
std::vector<std::string> SplitDumps(const std::string& out);

// The rows of a dump, 1-based: element 0 is empty, 1..25 the rows (missing rows are empty).
std::vector<std::string> DumpRows(const std::string& dump);

// A file's bytes ("" if it cannot be read).
std::string ReadFileBytes(const std::string& path);

// A fresh temporary directory, removed (recursively) by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const;
  std::string File(const std::string& name) const;  // path() + "/" + name
  std::string Read(const std::string& name) const;  // the file's bytes ("" if missing)
  void Write(const std::string& name, std::string_view bytes) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace e2e
