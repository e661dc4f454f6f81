// The work files' reader against good and bad files: every fault names the file, the line and
// what was wrong; CR LF and LF both read; the newer file is chosen when none is named.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "workfile/reader.h"

namespace {

// A fresh directory for the files of one test.
class WorkDir {
 public:
  WorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "exprplot-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A file's lines joined with `end`, each line ended.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// An interval file of `count` points x = k, f(x) = k * k, as the calculator writes it.
std::string IntervalFile(int count, const std::string& end = "\r\n") {
  std::string bytes = std::to_string(count) + end;
  for (int k = 0; k < count; ++k) {
    bytes += r6::FormatScientific(r6::FromInteger(k), 17) + end;
    bytes += r6::FormatScientific(r6::FromInteger(k * k), 17) + end;
  }
  return bytes;
}

TEST(WorkFileReader, ReadsBothKindsWithEitherLineEnd) {
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    const plot::ReadOutcome interval = plot::ParseWorkFile(IntervalFile(800, end), "munka1.tmp");
    ASSERT_TRUE(interval.ok) << interval.error;
    EXPECT_EQ(interval.data.kind, plot::WorkKind::wkInterval);
    EXPECT_EQ(interval.data.xCount, 800);
    EXPECT_EQ(interval.data.X(799), 799);
    EXPECT_EQ(interval.data.Y(799), 799.0 * 799);

    const plot::ReadOutcome grid = plot::ParseWorkFile(
        Lines({"2", "3", " 1.0E+00", "2", "-3.5", "4e1", " 5 ", "6.25E-01"}, end), "munka2.tmp");
    ASSERT_TRUE(grid.ok) << grid.error;
    EXPECT_EQ(grid.data.kind, plot::WorkKind::wkGrid);
    EXPECT_EQ(grid.data.xCount, 2);
    EXPECT_EQ(grid.data.yCount, 3);
    EXPECT_EQ(grid.data.Z(1, 0), 2);  // X runs fastest
    EXPECT_EQ(grid.data.Z(0, 1), -3.5);
    EXPECT_EQ(grid.data.Z(1, 1), 40);
    EXPECT_EQ(grid.data.Z(1, 2), 0.625);
  }
}

TEST(WorkFileReader, ValuesAreTheRealsTheCalculatorReads) {
  const plot::ReadOutcome outcome =
      plot::ParseWorkFile(Lines({"2", " 3.1415926536E+00", "-1.7E+38", ".5", "1E-38"}), "f");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  r6::Real6 expected;
  ASSERT_TRUE(r6::ParseTypedReal("3.1415926536E+00", expected));
  EXPECT_EQ(outcome.data.values[0], expected);
  EXPECT_EQ(r6::FormatScientific(outcome.data.values[1], 17), "-1.7000000000E+38");
  EXPECT_EQ(outcome.data.numbers[2], 0.5);
}

TEST(WorkFileReader, ALastLineWithoutItsEndCounts) {
  const plot::ReadOutcome outcome = plot::ParseWorkFile("2\r\n0\r\n1\r\n2\r\n3", "f");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.data.Y(1), 3);
}

TEST(WorkFileReader, RefusesBadFilesNamingTheLineAndTheFault) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const Case cases[] = {
      {"empty file", "", "f, 1. sor: a fájl üres"},
      {"empty first line", "\r\n", "f, 1. sor: üres sor, egész szám kell ide"},
      {"count not a whole number", Lines({"2.0", "1", "2", "3", "4"}),
       "f, 1. sor: nem egész szám: »2.0«"},
      {"count below 2", Lines({"1", "0", "0"}),
       "f, 1. sor: a pontok száma 1, de 2 és 800 között kell lennie"},
      {"count above 800", "801\r\n",
       "f, 1. sor: a pontok száma 801, de 2 és 800 között kell lennie"},
      {"huge count", "99999999999999999999\r\n",
       "f, 1. sor: a pontok száma 99999999999999999999, de 2 és 800 között kell lennie"},
      {"grid count above 30", Lines({"31", "2"}),
       "f, 1. sor: az X menti pontok száma 31, de 2 és 30 között kell lennie"},
      {"grid Y count below 2", Lines({"2", "1", "5", "6"}),
       "f, 2. sor: az Y menti pontok száma 1, de 2 és 30 között kell lennie"},
      {"a value that is no number", Lines({"2", "0", "1", "abc", "3"}),
       "f, 4. sor: nem szám: »abc«"},
      {"two numbers on a line", Lines({"2", "0", "1 2", "1", "3"}), "f, 3. sor: nem szám: »1 2«"},
      {"an empty value line", Lines({"2", "0", "", "1", "3"}),
       "f, 3. sor: üres sor, szám kell ide"},
      {"a value beyond the Real6 range", Lines({"2", "0", "1E+39", "1", "3"}),
       "f, 3. sor: nem szám: »1E+39«"},
      {"control bytes shown safely", Lines({"2", "0", "a\x01x\xFF", "1", "3"}),
       "f, 3. sor: nem szám: »a?x?«"},
      {"a line too long", Lines({"2", "0", std::string(300, '1'), "1", "3"}),
       "f, 3. sor: túl hosszú sor (legfeljebb 255 karakter lehet)"},
      {"too few lines", Lines({"3", " 0.0E+00", "1", "2", "3"}),
       "f, 6. sor: túl kevés sor: a fájl a 5. sor után véget ér"},
      {"too many lines", Lines({"2", " 0.0E+00", "1", "2", "3", "4"}),
       "f, 6. sor: túl sok sor: a számai szerint a fájl 5 soros"},
      {"a grid too short", Lines({"2", "2", "1", "2"}),
       "f, 5. sor: túl kevés sor: a fájl a 4. sor után véget ér"},
      {"a grid too long", Lines({"2", "2", "1", "2", "3", "4", "5", "6"}),
       "f, 7. sor: túl sok sor: a számai szerint a fájl 6 soros"},
      {"a NUL-filled first line", std::string(4000, '\0'),
       "f, 1. sor: üres sor, egész szám kell ide"},
      {"a NUL in a count",
       std::string("2\0"
                   "0\n",
                   4),
       "f, 1. sor: nem egész szám: »2?0«"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plot::ReadOutcome outcome = plot::ParseWorkFile(c.bytes, "f");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, c.error);
  }
}

TEST(WorkFileReader, TellsAGridFromAnIntervalOfWholeNumbers) {
  // x values written as plain whole numbers: the line count fits only an interval.
  const plot::ReadOutcome interval = plot::ParseWorkFile(Lines({"2", "1", "5", "2", "7"}), "f");
  ASSERT_TRUE(interval.ok) << interval.error;
  EXPECT_EQ(interval.data.kind, plot::WorkKind::wkInterval);
  EXPECT_EQ(interval.data.Y(1), 7);
}

TEST(WorkFileReader, RefusesWhatIsNoRegularFileWithoutBlocking) {
  WorkDir dir;
  const std::string fifo = dir.File("munka1.tmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const plot::ReadOutcome fromFifo = plot::ReadWorkFile(fifo);  // would hang on a blocking open
  EXPECT_FALSE(fromFifo.ok);
  EXPECT_EQ(fromFifo.error,
            fifo + ": nem közönséges fájl (könyvtár, FIFO vagy eszköz), nem olvasom");
  EXPECT_FALSE(plot::ReadWorkFile(dir.path()).ok);

  const plot::ReadOutcome missing = plot::ReadWorkFile(dir.File("nincs.tmp"));
  EXPECT_EQ(missing.error, dir.File("nincs.tmp") + ": nem nyitható meg (nincs ilyen fájl)");
}

TEST(WorkFileReader, ReadsAFileFromTheDisk) {
  WorkDir dir;
  const plot::ReadOutcome outcome = plot::ReadWorkFile(dir.Write("munka1.tmp", IntervalFile(5)));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.data.fileName, dir.File("munka1.tmp"));
  EXPECT_EQ(outcome.data.Y(4), 16);
}

TEST(WorkFileReader, ChoosesTheWorkFileWrittenLast) {
  WorkDir dir;
  std::string path, error;
  EXPECT_FALSE(plot::ChooseWorkFile(dir.path(), path, error));
  EXPECT_EQ(error,
            "nincs munka1.tmp és munka2.tmp sem a munkakönyvtárban; adjon meg egy fájlt, vagy "
            "tabuláljon az exprcalc-kal");

  const std::string interval = dir.Write("munka1.tmp", IntervalFile(2));
  ASSERT_TRUE(plot::ChooseWorkFile(dir.path(), path, error));
  EXPECT_EQ(path, interval);

  const std::string grid = dir.Write("munka2.tmp", Lines({"2", "2", "1", "2", "3", "4"}));
  const auto setTime = [](const std::string& file, long seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  };
  struct Case {
    const char* name;
    long intervalNs;
    long gridNs;
    std::string expected;
  };
  const Case cases[] = {
      {"grid newer by a nanosecond", 100, 101, grid},
      {"interval newer", 101, 100, interval},
      {"the same time", 100, 100, interval},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setTime(interval, 1700000000, c.intervalNs);
    setTime(grid, 1700000000, c.gridNs);
    ASSERT_TRUE(plot::ChooseWorkFile(dir.path(), path, error));
    EXPECT_EQ(path, c.expected);
  }
  std::filesystem::remove(interval);
  ASSERT_TRUE(plot::ChooseWorkFile(dir.path(), path, error));
  EXPECT_EQ(path, grid);
}

}  // namespace
