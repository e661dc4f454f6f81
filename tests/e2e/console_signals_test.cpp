// consoledemo in a pseudo-terminal meets every signal of the table: the end signals end it through
// the end sequence and then by the signal itself; the emergency signals restore the terminal and
// take their course; SIGPIPE and SIGXFSZ, and any signal ignored at start, leave it running. After
// every end the terminal is back: out of the alternate screen and keypad mode, cursor shown, line
// mode with echo.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "harness/pty.h"
#include "tests/support/signal_cases.h"

namespace {

const char kNamePrompt[] = "Név:";

using testsupport::SignalCase;

// No core files from the signals whose default action dumps one.
void NoCoreFiles() {
  rlimit none{};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &none), 0);
}

// The last time the program entered the alternate screen, keypad mode or bracketed paste or hid
// the cursor, it left them again afterwards, and the terminal's modes are those it had before.
void ExpectRestored(const e2e::PtySession& session) {
  const std::string& out = session.Output();
  struct Pair {
    const char* name;
    const char* set;
    const char* reset;
  };
  for (const Pair& pair :
       {Pair{"alternate screen", "\x1b[?1049h", "\x1b[?1049l"},
        Pair{"keypad mode", "\x1b[?1h", "\x1b[?1l"}, Pair{"cursor", "\x1b[?25l", "\x1b[?25h"},
        Pair{"bracketed paste", "\x1b[?2004h", "\x1b[?2004l"}}) {
    SCOPED_TRACE(pair.name);
    const std::size_t set = out.rfind(pair.set);
    if (set == std::string::npos) continue;
    EXPECT_NE(out.find(pair.reset, set), std::string::npos) << "never reset afterwards";
  }
  EXPECT_NE(out.find("\x1b[?1049h"), std::string::npos) << "the program set the terminal up";
  EXPECT_NE(out.find("\x1b[?2004h"), std::string::npos) << "the program set the terminal up";
  EXPECT_TRUE(session.ModesAsAtStart());
}

class SignalInPty : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    NoCoreFiles();
    ASSERT_TRUE(session_.WaitForText(kNamePrompt)) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForCursor(8, 12));
  }

  e2e::PtySession session_{CONSOLEDEMO_BIN};
};

using EndSignalInPty = SignalInPty;
using EmergencySignalInPty = SignalInPty;
using IgnoredSignalInPty = SignalInPty;

// Every signal whose default action ends the process, at a key wait: the end sequence runs (the
// program's screen goes, the modes come back), then the signal ends the process: the caller sees
// the signal, not an exit code.
TEST_P(EndSignalInPty, EndsThroughTheEndSequenceThenByTheSignal) {
  session_.Send("x");
  ASSERT_TRUE(session_.WaitForText("Név: x"));
  ASSERT_TRUE(session_.WaitForKeyWait());
  session_.Signal(GetParam().signal);
  session_.WaitExit();
  EXPECT_EQ(session_.EndingSignal(), GetParam().signal);
  ExpectRestored(session_);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalInPty,
                         ::testing::ValuesIn(testsupport::EndSignalCases()),
                         testsupport::SignalCaseName());

TEST_P(EmergencySignalInPty, RestoresTheTerminalAndEndsByTheSignal) {
  session_.Signal(GetParam().signal);
  session_.WaitExit();
  EXPECT_EQ(session_.EndingSignal(), GetParam().signal);
  ExpectRestored(session_);
}

INSTANTIATE_TEST_SUITE_P(Signals, EmergencySignalInPty,
                         ::testing::Values(SignalCase{"SEGV", SIGSEGV}, SignalCase{"BUS", SIGBUS},
                                           SignalCase{"FPE", SIGFPE}, SignalCase{"ILL", SIGILL},
                                           SignalCase{"TRAP", SIGTRAP}, SignalCase{"SYS", SIGSYS},
                                           SignalCase{"ABRT", SIGABRT}),
                         testsupport::SignalCaseName());

// A closed pipe and a file-size limit fail the write that meets them; the signal itself does
// nothing.
TEST_P(IgnoredSignalInPty, LeavesTheProgramRunning) {
  session_.Signal(GetParam().signal);
  session_.Send("x");
  EXPECT_TRUE(session_.WaitForText("Név: x")) << session_.ScreenText();
  session_.Send("\x03");
  EXPECT_EQ(session_.WaitExit(), 255);
  ExpectRestored(session_);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignalInPty,
                         ::testing::Values(SignalCase{"PIPE", SIGPIPE},
                                           SignalCase{"XFSZ", SIGXFSZ}),
                         testsupport::SignalCaseName());

// What the program's parent ignores (nohup ignores SIGHUP, a background job SIGINT and SIGQUIT)
// the program ignores too.
TEST(SignalsIgnoredAtStart, StayIgnored) {
  NoCoreFiles();
  const SignalCase cases[] = {{"HUP", SIGHUP},   {"INT", SIGINT},   {"QUIT", SIGQUIT},
                              {"TERM", SIGTERM}, {"USR1", SIGUSR1}, {"TRAP", SIGTRAP}};
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.name);
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(c.signal, &ignore, &old), 0);
    e2e::PtySession session(CONSOLEDEMO_BIN);
    sigaction(c.signal, &old, nullptr);
    ASSERT_TRUE(session.WaitForText(kNamePrompt));
    session.Signal(c.signal);
    session.Send("x");
    EXPECT_TRUE(session.WaitForText("Név: x")) << session.ScreenText();
    session.Send("\x03");
    EXPECT_EQ(session.WaitExit(), 255);
  }
}

// Byte 3 from the keyboard is the keyboard break, whatever signal SIGINT does.
TEST(KeyboardBreak, IsTheExitCode255NotASignal) {
  e2e::PtySession session(CONSOLEDEMO_BIN);
  ASSERT_TRUE(session.WaitForText(kNamePrompt));
  session.Send("\x03");
  EXPECT_EQ(session.WaitExit(), 255);
  EXPECT_EQ(session.EndingSignal(), 0);
  ExpectRestored(session);
}

// A fault of an instruction (a store to an unmapped address) restores the terminal, then goes on
// to the action that was there before (the default, which ends the process by SIGSEGV, or a
// sanitizer's report, which ends it with an exit code).
TEST(InstructionFault, RestoresTheTerminal) {
  NoCoreFiles();
  e2e::PtySession session(CONSOLEDEMO_BIN, {"--fault"});
  ASSERT_TRUE(session.WaitForText("q : kil"));
  session.Send(" ");
  const int status = session.WaitExit();
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1);
  ExpectRestored(session);
}

}  // namespace
