// Key decoding and ReadKeyCode: the bytes of standard input (or the script) become key codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/page_text.h"
#include "console/testing.h"

namespace {

// Every code ReadKeyCode gives for `keys`, until the keyboard break at their end.
std::vector<int> CodesOf(con::CodePage page, const std::string& keys) {
  con::StartInProcess(page, keys);
  std::vector<int> codes;
  try {
    // The loop has no exit of its own: ReadKeyCode throws ProgramEnd at the end of the keys or at
    // byte 3. The codes read so far survive the throw because the vector is declared outside the
    // try.
    for (;;) codes.push_back(con::ReadKeyCode());
  } catch (const con::ProgramEnd& end) {
    EXPECT_EQ(end.code, con::kBreakExitCode);
    EXPECT_FALSE(end.runTimeError);
  }
  return codes;
}

TEST(Keys, BytesDecodeToCodes) {
  struct Case {
    const char* name;
    con::CodePage page;
    std::string keys;
    std::vector<int> codes;
  };
  using con::CodePage;
  // Strings holding NUL are built with an explicit length, since a plain literal would end at its
  // first NUL. Some literals are split because a hex escape takes in every hex digit after it:
  // "\xc3b" would be one escape. Only CR followed by LF merges, so the "\n\r" after x counts as
  // two Enters. In "\0\0z" the second NUL is the scan code of the first and starts no new pair.
  // The overlong bytes E0 81 81 would come to 0x41, 'A', if they were accepted.
  const Case cases[] = {
      {"plain characters", CodePage::cp437, "a1 ~", {'a', '1', ' ', '~'}},
      {"CR, LF and CR LF are one Enter each",
       CodePage::cp437,
       "\r\n\r\nx\n\r",
       {13, 13, 'x', 13, 13}},
      {"DEL is Backspace", CodePage::cp437, "\x7f\b", {8, 8}},
      {"Esc, Tab and Ctrl-Z are themselves", CodePage::cp437, "\x1b\t\x1a", {27, 9, 26}},
      {"NUL and a byte is an extended key",
       CodePage::cp437,
       std::string("\0;\0\x86", 4),
       {0, 59, 0, 134}},
      {"extended key with a NUL scan code", CodePage::cp437, std::string("\0\0z", 3), {0, 0, 'z'}},
      {"UTF-8 letters of page 437", CodePage::cp437, "éüô", {0x82, 0x81, 0x93}},
      {"UTF-8 letters of page 852", CodePage::cp852, "őűÜ", {0x8B, 0xFB, 0x9A}},
      {"o, u, O and U with double acute in page 437: its circumflex and diaeresis letters",
       CodePage::cp437,
       "őűŐŰ",
       {0x93, 0x96, 0x99, 0x9A}},
      {"the same letters in page 852 are its own", CodePage::cp852, "ŐŰ", {0x8A, 0xEB}},
      {"a letter page 437 lacks is a key all the same",
       CodePage::cp437,
       "ał€"
       "b",
       {'a', con::kKeyNotInPage, con::kKeyNotInPage, 'b'}},
      {"box drawing from UTF-8", CodePage::cp437, "╔", {0xC9}},
      {"stray high bytes are dropped",
       CodePage::cp437,
       "\xff"
       "a\x80\xc3"
       "b",
       {'a', 'b'}},
      {"overlong forms are dropped",
       CodePage::cp437,
       "\xe0\x81\x81"
       "c",
       {'c'}},
      {"a truncated sequence at the end", CodePage::cp437, "d\xe2\x95", {'d'}},
      {"an extended key cut by the end", CodePage::cp437, std::string("e\0", 2), {'e'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodesOf(c.page, c.keys), c.codes);
  }
}

TEST(Keys, CtrlCIsAKeyboardBreakWithExitCode255) {
  // The bytes after 3 stay unread, so c and d never show up among the codes.
  EXPECT_EQ(CodesOf(con::CodePage::cp437,
                    "ab\x03"
                    "cd"),
            (std::vector<int>{'a', 'b'}));
  con::StartInProcess(con::CodePage::cp437, "\x03");
  // CodesOf catches ProgramEnd itself, so the exit status is checked through Run, which turns the
  // break into its return value.
  EXPECT_EQ(con::Run([] { con::ReadKeyCode(); }), 255);
}

// The keys a terminal's bytes give: `pieces` are fed one after the other, taking every key they
// complete after each; "|" between pieces is a pause long enough for the escape delay to pass.
std::vector<con::Key> TerminalKeys(const std::vector<std::string>& pieces) {
  // With this syntax Esc starts sequences and NUL stands alone: "\0v" gives extended key 3 and
  // then v, where ReadKeyCode's input in the test above takes NUL and the next byte as one
  // extended key.
  con::KeyDecoder decoder(con::CodePage::cp437, con::KeySyntax::ksTerminal);
  decoder.AddSequence("\x1b[99z", {con::KeyKind::kkExtended, con::scan::kInsert});
  std::vector<con::Key> keys;
  for (const std::string& piece : pieces) {
    // An undecided Esc yields nothing until TimeOut settles it, so the draining loop below runs
    // after a pause as well as after a feed. For "\x1b", "|", "x" the three rounds give no key,
    // Esc, then x.
    if (piece == "|") {
      decoder.TimeOut();
    } else {
      decoder.Feed(piece);
    }
    while (std::optional<con::Key> key = decoder.Next()) keys.push_back(*key);
  }
  // No pause is implied at the end: a case whose last byte is an undecided Esc needs a closing
  // "|", as "two Escs" has, or that key would be absent here.
  return keys;
}

TEST(Keys, TerminalBytesDecodeToKeys) {
  const con::Key enter{con::KeyKind::kkCharacter, 13};
  const con::Key escape{con::KeyKind::kkCharacter, 27};
  const con::Key backspace{con::KeyKind::kkCharacter, 8};
  auto character = [](std::uint8_t code) { return con::Key{con::KeyKind::kkCharacter, code}; };
  auto extended = [](std::uint8_t scan) { return con::Key{con::KeyKind::kkExtended, scan}; };
  // The bounds of a paste are told apart by their kind alone; their code is 0.
  auto paste = [](con::KeyKind bound) { return con::Key{bound, 0}; };
  const con::Key refused{con::KeyKind::kkRefused, 0};
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<con::Key> keys;
  };
  // An unfinished sequence ends in one of two ways. A byte that cannot continue it releases what
  // was held as separate keys, so "\x1b[é" gives Esc, [ and 0x82; a pause drops it, so "\x1b["
  // gives nothing. In the paste case CR LF is one Enter only between the bounds: the "\r\n" after
  // the end mark, itself split over two pieces, gives two. Outside a paste a CR is thus given
  // without waiting to see whether LF follows.
  const Case cases[] = {
      {"cursor keys in both modes",
       {"\x1b[A\x1bOB\x1b[D"},
       {extended(con::scan::kUp), extended(con::scan::kDown), extended(con::scan::kLeft)}},
      {"function keys of xterm, rxvt and the Linux console",
       {"\x1bOP\x1b[21~\x1b[[E\x1b[24~"},
       {extended(con::scan::kF1), extended(con::scan::kF10), extended(con::scan::kF1 + 4),
        extended(con::scan::kF12)}},
      {"a sequence in pieces is one key", {"\x1b", "[", "3", "~"}, {extended(con::scan::kDelete)}},
      {"a sequence taught by the terminal's description",
       {"\x1b[99z"},
       {extended(con::scan::kInsert)}},
      {"other keys' sequences are dropped whole",
       {"a\x1b[1;5A\x1b[Z\x1bOkb"},
       {character('a'), character('b')}},
      {"a lone Esc is taken once the delay passed", {"\x1b", "|", "x"}, {escape, character('x')}},
      {"a sequence whose tail comes late but within the delay is one key",
       {"\x1b", "[", "A"},
       {extended(con::scan::kUp)}},
      {"Esc at once before a character, DEL or a letter is Esc and that key",
       {"\x1bx\x1b\x7f\x1béy"},
       {escape, character('x'), escape, backspace, escape, character(0x82), character('y')}},
      {"Esc and a typed line in one read",
       {"123\x1b"
        "abcd"},
       {character('1'), character('2'), character('3'), escape, character('a'), character('b'),
        character('c'), character('d')}},
      {"Esc before a letter in pieces",
       {"\x1b\xc3", "\xa9", "z"},
       {escape, character(0x82), character('z')}},
      {"Esc before a control character is Esc and that character",
       {"\x1b\r\x1b\t"},
       {escape, enter, escape, character('\t')}},
      {"Esc before a key's sequence is Esc and that key",
       {"\x1b\x1b[A\x1b\x1bOP"},
       {escape, extended(con::scan::kUp), escape, extended(con::scan::kF1)}},
      {"Esc, [ and a byte no sequence goes on with are three keys",
       {"\x1b[é"},
       {escape, character('['), character(0x82)}},
      {"an SS3 sequence of another key with a parameter is dropped whole",
       {"\x1bO2Pq"},
       {character('q')}},
      {"Ctrl-@ is the extended key 3, never the start of another",
       {std::string("\0v", 2)},
       {extended(3), character('v')}},
      {"two Escs", {"\x1b\x1b", "|"}, {escape, escape}},
      {"a sequence cut by the delay is dropped, no Esc", {"\x1b[", "|", "2"}, {character('2')}},
      {"a bracketed paste: its bounds around its keys, CR LF in it one Enter",
       {"\x1b[200~a\r\nb\rc\n\x1b[20", "1~\r\n"},
       {paste(con::KeyKind::kkPasteStart), character('a'), enter, character('b'), enter,
        character('c'), enter, paste(con::KeyKind::kkPasteEnd), enter, enter}},
      {"CR and LF are Enter at once, each", {"\r", "\n", "\r\n"}, {enter, enter, enter, enter}},
      {"DEL and Ctrl-H are Backspace", {"\x7f\b"}, {backspace, backspace}},
      {"keypad Enter", {"\x1bOM"}, {enter}},
      {"Ctrl-C is the keyboard break", {"\x03"}, {con::Key{con::KeyKind::kkBreak, 0}}},
      {"Ctrl-Z is the stop key", {"\x1a"}, {con::Key{con::KeyKind::kkStop, 0}}},
      {"UTF-8 in pieces", {"\xc3", "\xa9", "\xe2\x95", "\x94"}, {character(0x82), character(0xC9)}},
      {"a letter the page lacks is refused", {"łz"}, {refused, character('z')}},
      {"o with double acute is o with circumflex", {"ő"}, {character(0x93)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TerminalKeys(c.pieces), c.keys);
  }
}

TEST(Keys, EachReadKeyWaitDumpsTheScreen) {
  // The explicit length keeps the NUL, which with H forms the extended key for Up.
  con::StartInProcess(con::CodePage::cp437, std::string("x\0H", 3));
  con::WriteLayer(con::Cp437<"╔═╗">);
  EXPECT_EQ(con::ReadKeyCode(), 'x');
  EXPECT_EQ(con::ReadKeyCode(), 0);
  EXPECT_EQ(con::ReadKeyCode(), con::scan::kUp);  // the second code does not wait: no dump
  // The first newline ends row 1 and the other 24 stand for the blank rows 2 to 25; the form feed
  // line closes the dump. Three codes are read but only two reads wait, hence two dumps.
  const std::string dump = "╔═╗\n" + std::string(24, '\n') + "\f\n";
  EXPECT_EQ(con::DumpLog(), dump + dump);
}

TEST(Keys, PauseDoesNotWaitAndTheTimeOfDayIsInRange) {
  con::StartInProcess(con::CodePage::cp437, "");
  con::Pause(100000);  // would take 100 s with a real wait
  const con::TimeOfDay t = con::TimeOfDayNow();
  EXPECT_TRUE(t.hours >= 0 && t.hours < 24);
  EXPECT_TRUE(t.minutes >= 0 && t.minutes < 60);
  // The bound is 61 because the C library's broken-down time allows second 60 for a leap second.
  EXPECT_TRUE(t.seconds >= 0 && t.seconds < 61);
  EXPECT_TRUE(t.hundredths >= 0 && t.hundredths < 100);
}

TEST(Keys, AClockReadingBecomesTheLocalTimeOfDay) {
  const char* const zone = std::getenv("TZ");
  // The value is copied before setenv can change or free the storage getenv points to. Afterwards
  // the pointer serves only to tell an unset TZ from an empty one.
  const std::string saved = zone != nullptr ? zone : "";
  struct Case {
    const char* zone;
    con::ClockReading reading;
    con::TimeOfDay time;
  };
  // A reading is seconds and microseconds since the epoch. 45296 is 12*3600 + 34*60 + 56, and
  // hundredths are cut, not rounded: 78900 / 10000 gives 7 and 9999 gives 0. In TZ strings a minus
  // sign means east, so XYZ-2 adds two hours.
  const Case cases[] = {
      {"UTC0", {0, 0}, {0, 0, 0, 0}},
      {"UTC0", {86399, 999999}, {23, 59, 59, 99}},
      {"UTC0", {45296, 78900}, {12, 34, 56, 7}},
      {"XYZ-2", {45296, 9999}, {14, 34, 56, 0}},  // two hours east of UTC
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    // The C library caches the zone, so a changed TZ is sure to count only after tzset.
    tzset();
    const con::TimeOfDay t = con::TimeOfDayAt(c.reading);
    // These are EXPECT checks, which go on after a failure; an ASSERT would return and leave TZ
    // changed for the tests that follow in this process.
    EXPECT_EQ(t.hours, c.time.hours);
    EXPECT_EQ(t.minutes, c.time.minutes);
    EXPECT_EQ(t.seconds, c.time.seconds);
    EXPECT_EQ(t.hundredths, c.time.hundredths);
  }
  if (zone != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(Keys, CommandLineArguments) {
  // Arguments are numbered from 1, and an index below or past them gives an empty string instead
  // of an error.
  con::StartInProcess(con::CodePage::cp852, "", {"in.txt", "out.txt"});
  EXPECT_EQ(con::ArgumentCount(), 2);
  EXPECT_EQ(con::Argument(1), "in.txt");
  EXPECT_EQ(con::Argument(2), "out.txt");
  EXPECT_EQ(con::Argument(3), "");
  EXPECT_EQ(con::Argument(-1), "");
}

}  // namespace
