// The work files' reader against good and bad files: exactly what the calculator writes is read,
// every other file refused naming the file, the line and what was expected; the newer file is
// chosen when none is named.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "system/messages.h"
#include "workfile/reader.h"

namespace {

// The messages are checked here in Hungarian, through the catalogue the build makes: the
// translation gives back the reader's Hungarian texts to the letter. The end-to-end tests check
// the English ones, and which language a run chooses.
class HungarianMessages : public ::testing::Environment {
 public:
  // Googletest calls this once, before the first test of the run, so the language is set before
  // any reader call builds a message. Without it the expected texts below would not match, since
  // the tests compare whole messages.
  void SetUp() override { con::ChooseLanguage(con::Language::lgHungarian); }
};
// The initializer runs before main, which registers the environment in time for the test run.
// Googletest takes ownership of the object and deletes it, so nothing here may. The constant
// exists only to have the call made.
[[maybe_unused]] const ::testing::Environment* const kHungarianMessages =
    ::testing::AddGlobalTestEnvironment(new HungarianMessages);

// A fresh directory for the files of one test.
class WorkDir {
 public:
  // mkdtemp replaces the six X characters in place and creates the directory, so it needs a
  // writable buffer and `pattern` holds the final name afterwards. If it fails, path_ is left
  // empty.
  WorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "exprplot-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  // The overload with an error_code is used because a destructor must not throw; a failed removal
  // is ignored and does not fail the test. The removal takes whatever the test left inside, the
  // FIFO included.
  ~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Only joins the name to the directory and creates nothing, so a test can also use it for a FIFO
  // it makes itself or for a file that must be missing.
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before the path is returned and read. An existing file of that name is
    // replaced.
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A file's lines, each ended in CR LF as the calculator ends them.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  // An empty element gives a bare CR LF, which the tests use for an empty line. To test a missing
  // or different line end, the bytes are appended outside this helper.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A value in the 17-character form.
std::string Value(double number) {
  // The first character is the sign's place, a blank or "-": Value(1) is " 1.0000000000E+00" and
  // Value(-3.5) is "-3.5000000000E+00".
  return r6::FormatScientific(r6::FromDouble(number).value, r6::kScientificWidth);
}

// An interval file of `count` points x = k, f(x) = k * k, as the calculator writes it.
std::string IntervalFile(int count) {
  // The result has 1 + 2 * count lines: IntervalFile(2) holds "2" and then the values 0, 0, 1, 1.
  // The x values rise by 1, so the reader's order check passes.
  std::string bytes = std::to_string(count) + "\r\n";
  for (int k = 0; k < count; ++k) bytes += Value(k) + "\r\n" + Value(k * k) + "\r\n";
  return bytes;
}

TEST(WorkFileReader, ReadsBothKindsAsTheCalculatorWritesThem) {
  const plot::ReadOutcome interval = plot::ParseWorkFile(IntervalFile(800), "munka1.tmp");
  ASSERT_TRUE(interval.ok) << interval.error;
  EXPECT_EQ(interval.data.kind, plot::WorkKind::wkInterval);
  EXPECT_EQ(interval.data.xCount, 800);
  EXPECT_EQ(interval.data.X(799), 799);
  // 799 * 799 is 638401, six digits where the written form keeps eleven, so nothing is rounded and
  // exact equality can be asked for.
  EXPECT_EQ(interval.data.Y(799), 799.0 * 799);

  const plot::ReadOutcome grid = plot::ParseWorkFile(
      Lines({"2", "3", Value(1), Value(2), Value(-3.5), Value(40), Value(5), Value(0.625)}),
      "munka2.tmp");
  ASSERT_TRUE(grid.ok) << grid.error;
  EXPECT_EQ(grid.data.kind, plot::WorkKind::wkGrid);
  EXPECT_EQ(grid.data.xCount, 2);
  EXPECT_EQ(grid.data.yCount, 3);
  EXPECT_EQ(grid.data.Z(1, 0), 2);  // X runs fastest
  // With two points along X, the value at (i, j) is number i + 2 * j counted from 0: (0, 1) is
  // number 2, which is -3.5, and (1, 2) is number 5, the last one, 0.625. Unequal counts make a
  // swap of the axes show.
  EXPECT_EQ(grid.data.Z(0, 1), -3.5);
  EXPECT_EQ(grid.data.Z(1, 1), 40);
  EXPECT_EQ(grid.data.Z(1, 2), 0.625);
}

TEST(WorkFileReader, ValuesAreTheRealsTheCalculatorReads) {
  const plot::ReadOutcome outcome =
      plot::ParseWorkFile(Lines({"2", "-1.7014118346E+38", " 3.1415926536E+00", " 2.9387358771E-39",
                                 " 5.0000000000E-01"}),
                          "f");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  r6::Real6 expected;
  // The text is given without its leading blank, as CheckValue also strips it before parsing.
  ASSERT_TRUE(r6::ParseTypedReal("3.1415926536E+00", expected));
  EXPECT_EQ(outcome.data.values[1], expected);
  // `values` and `numbers` are filled together, x and f(x) in turn: index 0 is the first x, 1 its
  // f(x), 3 the second f(x). `values` holds the Real6 numbers and `numbers` the same ones as
  // doubles.
  EXPECT_EQ(r6::FormatScientific(outcome.data.values[0], 17), "-1.7014118346E+38");
  EXPECT_EQ(outcome.data.numbers[3], 0.5);
}

// Every value the calculator can write reads back as a value that it writes the same way, so
// the reader's round trip refuses no file of the calculator's: the values of every exponent, with
// significands from the smallest to the largest and pseudo-random ones between.
TEST(WorkFileReader, EveryWrittenValueReadsBackAsItIsWritten) {
  // A fixed start makes every run test the same values. It must not be zero, because the shifts
  // and exclusive ors below would then give zero for ever.
  std::uint64_t state = 88172645463325252ULL;
  for (int exponent = r6::kMinExponent; exponent <= r6::kMaxExponent; ++exponent) {
    for (int k = 0; k < 400; ++k) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      r6::Real6 value;
      value.exponent = exponent;
      const std::uint64_t top = std::uint64_t{1} << r6::kFractionBits;
      // Every significand keeps the bit `top` set and stays from top to 2 * top - 1. If
      // kFractionBits were 3, top would be 8: k = 0 gives 8, k = 1 gives 15, and low state bits of
      // 5 give 8 | 5 = 13.
      value.significand = k == 0 ? top : k == 1 ? 2 * top - 1 : top | (state & (top - 1));
      // The sign comes from the highest bit of the state, so both signs turn up, for the smallest
      // and largest significands too.
      value.negative = (state >> 63) != 0;
      const std::string text = r6::FormatScientific(value, r6::kScientificWidth);
      // The text stands in the two f(x) places while x runs 0, 1. As an x it could fall below the
      // one before and be refused for that reason instead.
      const plot::ReadOutcome outcome =
          plot::ParseWorkFile(Lines({"2", Value(0), text, Value(1), text}), "f");
      ASSERT_TRUE(outcome.ok) << outcome.error;
    }
  }
}

TEST(WorkFileReader, XMayStandStillButNeverFall) {
  // The calculator's running sum of a step too small for the number type leaves every x alike.
  const std::string same = Value(1e6);
  // Only x is held at one value; f(x) goes 1, 2, 3. ReadPoints refuses an x strictly less than the
  // one before, so equal neighbours pass.
  const plot::ReadOutcome still =
      plot::ParseWorkFile(Lines({"3", same, Value(1), same, Value(2), same, Value(3)}), "f");
  ASSERT_TRUE(still.ok) << still.error;
  EXPECT_EQ(still.data.X(2), 1e6);
}

TEST(WorkFileReader, RefusesMalformedFilesNamingTheLineAndWhatIsExpected) {
  struct Case {
    const char* name;
    // A std::string and not a C string, since some cases hold NUL bytes. The case with a NUL in
    // the count passes its length, 5, for that reason, and its literal is split so that the 0
    // after \0 is not taken into the octal escape.
    std::string bytes;
    // The whole message, compared to the letter. It begins with "f" because that is the name the
    // loop passes as the file's.
    std::string error;
  };
  // Good value lines to fill the cases with, so that the fault a case is about is the first one
  // the reader meets.
  const std::string zero = Value(0), one = Value(1), two = Value(2), three = Value(3);
  const Case cases[] = {
      {"empty file", "", "f, 1. sor: a fájl üres"},
      {"empty first line", "\r\n", "f, 1. sor: üres sor, egész szám kell ide"},
      {"count not a whole number", Lines({"2.0", zero, one, two, three}),
       "f, 1. sor: nem egész szám: »2.0« (csak számjegyek kellenek, előjel, szóköz és kezdő "
       "nulla nélkül)"},
      {"count with a sign", Lines({"+2", zero, one, two, three}),
       "f, 1. sor: nem egész szám: »+2« (csak számjegyek kellenek, előjel, szóköz és kezdő "
       "nulla nélkül)"},
      {"count with a blank", Lines({"2 ", zero, one, two, three}),
       "f, 1. sor: nem egész szám: »2 « (csak számjegyek kellenek, előjel, szóköz és kezdő "
       "nulla nélkül)"},
      {"count with a leading zero", Lines({"02", zero, one, two, three}),
       "f, 1. sor: nem egész szám: »02« (csak számjegyek kellenek, előjel, szóköz és kezdő "
       "nulla nélkül)"},
      {"count below 2", Lines({"1", zero, zero}),
       "f, 1. sor: a pontok száma »1«, de 2 és 800 között kell lennie"},
      {"count above 800", "801\r\n",
       "f, 1. sor: a pontok száma »801«, de 2 és 800 között kell lennie"},
      {"huge count, quoted to 40 characters", std::string(1000000, '9') + "\r\n",
       "f, 1. sor: a pontok száma »" + std::string(40, '9') +
           "...«, de 2 és 800 között kell lennie"},
      {"grid count above 30", Lines({"31", "2"}),
       "f, 1. sor: az X menti pontok száma »31«, de 2 és 30 között kell lennie"},
      {"grid Y count below 2", Lines({"2", "1", zero, one}),
       "f, 2. sor: »1« sem 2 és 30 közötti pontszám (munka2.tmp: az Y menti pontok száma), sem "
       "17 karakteres alakú szám (munka1.tmp: az első x, pl. » 1.2345000000E+03«)"},
      {"grid Y count above 30", Lines({"2", "31", zero, one}),
       "f, 2. sor: »31« sem 2 és 30 közötti pontszám (munka2.tmp: az Y menti pontok száma), sem "
       "17 karakteres alakú szám (munka1.tmp: az első x, pl. » 1.2345000000E+03«)"},
      {"an interval of short whole numbers", Lines({"2", "0", "1", "1", "2"}),
       "f, 2. sor: »0« sem 2 és 30 közötti pontszám (munka2.tmp: az Y menti pontok száma), sem "
       "17 karakteres alakú szám (munka1.tmp: az első x, pl. » 1.2345000000E+03«)"},
      {"an empty line 2", Lines({"2", "", zero, one}),
       "f, 2. sor: »« sem 2 és 30 közötti pontszám (munka2.tmp: az Y menti pontok száma), sem "
       "17 karakteres alakú szám (munka1.tmp: az első x, pl. » 1.2345000000E+03«)"},
      {"a 3 x 2 grid of 5 values", Lines({"3", "2", zero, one, two, three, one}),
       "f, 8. sor: túl kevés sor: a fájl a 7. sor után véget ér, a számai szerint 8 soros"},
      {"a grid of 7 values for 6", Lines({"3", "2", zero, one, two, three, one, two, three}),
       "f, 9. sor: túl sok sor: a számai szerint a fájl 8 soros"},
      {"line 2 neither a count nor a value", Lines({"2", "abc", zero, one, two}),
       "f, 2. sor: »abc« sem 2 és 30 közötti pontszám (munka2.tmp: az Y menti pontok száma), sem "
       "17 karakteres "
       "alakú szám (munka1.tmp: az első x, pl. » 1.2345000000E+03«)"},
      {"a short number", Lines({"2", zero, " 1.0E+00", one, two}),
       "f, 3. sor: nem 17 karakteres alakú szám: » 1.0E+00«; így kell: » 1.0000000000E+00«"},
      {"a short negative first x", Lines({"2", "-1.5", one, two, three}),
       "f, 2. sor: nem 17 karakteres alakú szám: »-1.5«; így kell: »-1.5000000000E+00«"},
      {"a value without its blank", Lines({"2", zero, "1.0000000000E+00", one, two}),
       "f, 3. sor: nem 17 karakteres alakú szám: »1.0000000000E+00«; így kell: » "
       "1.0000000000E+00«"},
      {"a value that is no number", Lines({"2", zero, one, " abcdefghijklmnop", three}),
       "f, 4. sor: nem 17 karakteres alakú szám: » abcdefghijklmnop«; ilyen kell: » "
       "1.2345000000E+03«"},
      {"two numbers on a line", Lines({"2", zero, " 1 2", one, three}),
       "f, 3. sor: nem 17 karakteres alakú szám: » 1 2«; ilyen kell: » 1.2345000000E+03«"},
      {"an empty value line", Lines({"2", zero, "", one, three}),
       "f, 3. sor: nem 17 karakteres alakú szám: »«; ilyen kell: » 1.2345000000E+03«"},
      {"a value beyond the Real6 range", Lines({"2", zero, " 1.0000000000E+39", one, three}),
       "f, 3. sor: a szám kívül esik az ábrázolható tartományon: » 1.0000000000E+39«"},
      {"a value below the smallest Real6", Lines({"2", zero, " 1.0000000000E-45", one, three}),
       "f, 3. sor: a szám nem így íródik: » 1.0000000000E-45«; az exprcalc így írja: » "
       "0.0000000000E+00«"},
      {"a leading zero digit", Lines({"2", zero, " 0.5000000000E+00", one, three}),
       "f, 3. sor: a szám nem így íródik: » 0.5000000000E+00«; az exprcalc így írja: » "
       "5.0000000000E-01«"},
      {"a negative zero", Lines({"2", zero, "-0.0000000000E+00", one, three}),
       "f, 3. sor: a szám nem így íródik: »-0.0000000000E+00«; az exprcalc így írja: » "
       "0.0000000000E+00«"},
      {"x falling", Lines({"3", zero, one, two, two, one, three}),
       "f, 6. sor: az x kisebb az előzőnél (» 2.0000000000E+00« után » 1.0000000000E+00«); az "
       "x-ek nem csökkenhetnek"},
      {"control bytes shown safely", Lines({"2", zero, " 1\x01x\xFF", one, three}),
       "f, 3. sor: nem 17 karakteres alakú szám: » 1?x?«; ilyen kell: » 1.2345000000E+03«"},
      {"a line too long, quoted to 40 characters",
       Lines({"2", zero, std::string(300, '1'), one, three}),
       "f, 3. sor: nem 17 karakteres alakú szám: »" + std::string(40, '1') +
           "...«; ilyen kell: » 1.2345000000E+03«"},
      {"LF-only line ends", "2\n" + zero + "\n" + one + "\n" + two + "\n" + three + "\n",
       "f, 1. sor: a sor LF-fel végződik, CR LF kell: »2«"},
      {"one LF-only line end", Lines({"2", zero, one}) + two + "\n" + three + "\r\n",
       "f, 4. sor: a sor LF-fel végződik, CR LF kell: » 2.0000000000E+00«"},
      {"a CR inside a line", Lines({"2", zero}) + " 1.0000000000E+00\r\r\n" + two + "\r\n",
       "f, 3. sor: nem 17 karakteres alakú szám: » 1.0000000000E+00?«; ilyen kell: » "
       "1.2345000000E+03«"},
      {"the last line without its end", Lines({"2", zero, one, two}) + three,
       "f, 5. sor: a sor végén nincs sorvég (CR LF kell): » 3.0000000000E+00«"},
      {"too few lines", Lines({"3", zero, one, two, three}),
       "f, 6. sor: túl kevés sor: a fájl a 5. sor után véget ér, a számai szerint 7 soros"},
      {"too many lines", Lines({"2", zero, one, two, three, three}),
       "f, 6. sor: túl sok sor: a számai szerint a fájl 5 soros"},
      {"bytes after the last line", Lines({"2", zero, one, two, three}) + "x",
       "f, 6. sor: túl sok sor: a számai szerint a fájl 5 soros"},
      {"only the count", "2\r\n", "f, 2. sor: túl kevés sor: a fájl a 1. sor után véget ér"},
      {"a NUL-filled first line", std::string(4000, '\0'),
       "f, 1. sor: a sor végén nincs sorvég (CR LF kell): »" + std::string(40, '?') + "...«"},
      {"a NUL in a count",
       std::string("2\0"
                   "0\r\n",
                   5),
       "f, 1. sor: nem egész szám: »2?0« (csak számjegyek kellenek, előjel, szóköz és kezdő "
       "nulla nélkül)"},
  };
  // The trace puts the case's name into a failure's report, and the EXPECT checks let the
  // remaining cases run after one fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plot::ReadOutcome outcome = plot::ParseWorkFile(c.bytes, "f");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, c.error);
  }
}

// A value line is taken whole only in the writer's form, its CR LF right after the 17
// characters; every other line is refused as the full checks find it, at its own line number
// after the lines taken whole.
TEST(WorkFileReader, TakesAValueLineWholeOnlyInTheWritersForm) {
  // The lambda returns a value, so it cannot use ASSERT_FALSE, which needs a void function. If a
  // file is wrongly accepted, the failure is recorded and the error returned is compared all the
  // same.
  const auto refusal = [](const std::string& bytes) {
    const plot::ReadOutcome outcome = plot::ParseWorkFile(bytes, "f");
    EXPECT_FALSE(outcome.ok);
    return outcome.error;
  };
  const std::string zero = Value(0), one = Value(1), two = Value(2);
  // An LF among the 17 bytes before a CR LF.
  EXPECT_EQ(refusal(Lines({"2", zero, " 1.0", "00000000000", one})),
            "f, 3. sor: nem 17 karakteres alakú szám: » 1.0«; így kell: » 1.0000000000E+00«");
  EXPECT_EQ(refusal(Lines({"2", zero, one, " 1.0000000000E-00", two})),
            "f, 4. sor: a szám nem így íródik: » 1.0000000000E-00«; az exprcalc így írja: » "
            "1.0000000000E+00«");
  // ":" is the character right after "9" in ASCII, so it catches a digit test with a loose upper
  // bound. The text does not read as a number either, so the message shows the example form.
  EXPECT_EQ(refusal(Lines({"2", zero, one, two, " 1.000:000000E+00"})),
            "f, 5. sor: nem 17 karakteres alakú szám: » 1.000:000000E+00«; ilyen kell: » "
            "1.2345000000E+03«");
  // An exponent beyond the reading's.
  EXPECT_EQ(refusal(Lines({"2", zero, " 1.0000000000E+64", one, two})),
            "f, 3. sor: a szám kívül esik az ábrázolható tartományon: » 1.0000000000E+64«");
  // A value the reading rounds to zero.
  EXPECT_EQ(refusal(Lines({"2", zero, one, " 2.9387358770E-39", two})),
            "f, 4. sor: a szám nem így íródik: » 2.9387358770E-39«; az exprcalc így írja: » "
            "0.0000000000E+00«");
}

TEST(WorkFileReader, RefusesWhatIsNoRegularFileWithoutBlocking) {
  WorkDir dir;
  const std::string fifo = dir.File("munka1.tmp");
  // Nobody opens the FIFO for writing, the state in which an ordinary open for reading waits. With
  // O_NONBLOCK the open succeeds at once, and the file type check then refuses it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const plot::ReadOutcome fromFifo = plot::ReadWorkFile(fifo);  // would hang on a blocking open
  EXPECT_FALSE(fromFifo.ok);
  EXPECT_EQ(fromFifo.error,
            fifo + ": nem közönséges fájl (könyvtár, FIFO vagy eszköz), nem olvasom");
  // A directory can be opened for reading as well, so it too gets past the open and is stopped by
  // the file type check.
  EXPECT_FALSE(plot::ReadWorkFile(dir.path()).ok);

  // The path is only composed, never created, so the open fails with ENOENT, for which the
  // catalogue has its own text.
  const plot::ReadOutcome missing = plot::ReadWorkFile(dir.File("nincs.tmp"));
  EXPECT_EQ(missing.error, dir.File("nincs.tmp") + ": nem nyitható meg (nincs ilyen fájl)");
}

TEST(WorkFileReader, ReadsAFileFromTheDisk) {
  WorkDir dir;
  // The file has 3 + 10 * 19 = 193 bytes. The reader's buffer starts one byte larger, so it sees
  // the end of the file without growing.
  const plot::ReadOutcome outcome = plot::ReadWorkFile(dir.Write("munka1.tmp", IntervalFile(5)));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // ReadWorkFile hands its path on as the name, so fileName is the full path and not just
  // "munka1.tmp".
  EXPECT_EQ(outcome.data.fileName, dir.File("munka1.tmp"));
  EXPECT_EQ(outcome.data.Y(4), 16);
}

TEST(WorkFileReader, ChoosesTheWorkFileWrittenLast) {
  WorkDir dir;
  std::string path, error;
  // The directory is still empty, so neither file is found; this is the one case in which the
  // choice fails.
  EXPECT_FALSE(plot::ChooseWorkFile(dir.path(), path, error));
  EXPECT_EQ(error,
            "nincs munka1.tmp és munka2.tmp sem a munkakönyvtárban; adjon meg egy fájlt, vagy "
            "tabuláljon az exprcalc-kal");

  const std::string interval = dir.Write("munka1.tmp", IntervalFile(2));
  // With one file present it is chosen whatever its time. The choice looks at presence and time
  // only and does not read the contents.
  ASSERT_TRUE(plot::ChooseWorkFile(dir.path(), path, error));
  EXPECT_EQ(path, interval);

  const std::string grid =
      dir.Write("munka2.tmp", Lines({"2", "2", Value(1), Value(2), Value(3), Value(4)}));
  // utimensat takes the access time first and the modification time second. Both are set alike,
  // though the choice compares only the modification times. The ASSERT leaves just this lambda,
  // not the test.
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
  // Both files get the same second, so the nanoseconds decide. The grid wins only when strictly
  // newer, so on equal times the interval is chosen. The file system of the temporary directory
  // must keep single nanoseconds, or the first case becomes a tie.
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
  // The last case left both times equal, where the interval would win, so the grid can be chosen
  // now only because the other file is gone.
  std::filesystem::remove(interval);
  ASSERT_TRUE(plot::ChooseWorkFile(dir.path(), path, error));
  EXPECT_EQ(path, grid);
}

}  // namespace
