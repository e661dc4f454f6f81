// The end sequence: end handlers, exit codes, run-time errors and the closing of the channels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "tests/support/files.h"

namespace {

// Filled by Note() and shared by the tests, so a test that compares it clears it first.
std::vector<std::string> gTrace;
// The handler that ChainingHandler puts back; it must be set before Run() starts the end sequence.
con::EndHandler gSaved = nullptr;

// Records what a handler can see while the program is ending: a halt with 3 gives "second code=3
// rte=0" from ChainingHandler.
void Note(const char* who) {
  gTrace.push_back(std::string(who) + " code=" + std::to_string(con::ExitCode()) +
                   " rte=" + (con::RunTimeErrorRecorded() ? "1" : "0"));
}

void FirstHandler() {
  Note("first");
}
// Installing another handler from inside a handler is what keeps the chain going: the end sequence
// calls FirstHandler next only because it is set here.
void ChainingHandler() {
  Note("second");
  con::SetEndHandler(gSaved);
}
// The note comes before the halt, so the trace still shows code=0 although the run ends with 7.
void HaltingHandler() {
  Note("halting");
  con::EndProgram(7);
}

TEST(EndSequence, HandlersRunLastInstalledFirstAndKnowTheExit) {
  struct Case {
    const char* name;
    void (*body)();
    int code;
    std::vector<std::string> trace;
  };
  const Case cases[] = {
      {"normal end", [] {}, 0, {"second code=0 rte=0", "first code=0 rte=0"}},
      {"halt", [] { con::EndProgram(3); }, 3, {"second code=3 rte=0", "first code=3 rte=0"}},
      {"keyboard break",
       [] { con::ReadKeyCode(); },
       255,
       {"second code=255 rte=0", "first code=255 rte=0"}},
      {"run-time error",
       [] { con::RunTimeError("writing x", "Disk full"); },
       con::kRunTimeErrorExitCode,
       {"second code=2 rte=1", "first code=2 rte=1"}},
      {"an exception is a run-time error",
       [] { throw std::runtime_error("oops"); },
       2,
       {"second code=2 rte=1", "first code=2 rte=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No keys are given, so the ReadKeyCode() of the keyboard break case finds none and ends the
    // program with 255.
    con::StartInProcess(con::CodePage::cp852, "");
    gTrace.clear();
    EXPECT_EQ(con::GetEndHandler(), nullptr);
    con::SetEndHandler(FirstHandler);
    // Read before ChainingHandler is installed; read afterwards, it would hold ChainingHandler
    // itself, which would then keep reinstalling itself.
    gSaved = con::GetEndHandler();
    con::SetEndHandler(ChainingHandler);
    EXPECT_EQ(con::Run(c.body), c.code);
    EXPECT_EQ(gTrace, c.trace);
  }
}

TEST(EndSequence, AHandlerThatDoesNotChainEndsTheChain) {
  con::StartInProcess(con::CodePage::cp852, "");
  gTrace.clear();
  con::SetEndHandler(FirstHandler);
  con::SetEndHandler(HaltingHandler);  // replaces FirstHandler without keeping it
  EXPECT_EQ(con::Run([] {}), 7) << "a halt inside a handler sets the code and ends that handler";
  EXPECT_EQ(gTrace, (std::vector<std::string>{"halting code=0 rte=0"}));
}

TEST(EndSequence, StartInProcessForgetsTheLastSession) {
  // The key "k" is never read, so a queue that survived the second start would make the last Run()
  // return 0 instead of the break code.
  con::StartInProcess(con::CodePage::cp852, "k");
  con::SetEndHandler(FirstHandler);
  con::SetWindow(5, 5, 10, 10);
  con::SetForeground(3);
  con::WriteLayer("x");
  ASSERT_TRUE(con::Output().BindToDevice());
  con::StartInProcess(con::CodePage::cp437, "");
  EXPECT_EQ(con::GetEndHandler(), nullptr);
  EXPECT_EQ(con::Attribute(), 0x07);
  EXPECT_EQ(con::Output().binding(), con::Channel::Binding::bnLayer);
  EXPECT_EQ(con::RowText(5), std::string(80, ' '));
  EXPECT_EQ(con::DumpLog(), "");
  EXPECT_EQ(con::Run([] { con::ReadKeyCode(); }), con::kBreakExitCode) << "no keys left over";
}

TEST(EndSequence, AFailedWriteToTheOutputFileIsARunTimeError) {
  con::StartInProcess(con::CodePage::cp852, "");
  // /dev/full opens normally and fails writes with ENOSPC, which gives a full disk without filling
  // one.
  con::TextFile full("/dev/full");
  ASSERT_TRUE(full.CreateForWriting());
  con::Output().BindToFile(std::move(full));
  std::string message;
  try {
    // About 100,000 characters, enough to push the channel's buffer out inside the loop. There is
    // no Run() here, so the ProgramEnd reaches the test's own catch; if nothing were thrown, the
    // message would stay empty and the last check would fail.
    for (int i = 0; i < 1000; ++i) con::Output().WriteLine(std::string(100, 'w'));
  } catch (const con::ProgramEnd& end) {
    EXPECT_TRUE(end.runTimeError);
    EXPECT_EQ(end.code, con::kRunTimeErrorExitCode);
    message = end.message;
  }
  EXPECT_EQ(message, "program: run-time error: writing /dev/full: No space left on device");
}

TEST(EndSequence, UnflushedOutputIsWrittenWhenTheChannelsCloseAndAFailureSetsCode2) {
  const testsupport::TempDir dir;
  con::StartInProcess(con::CodePage::cp852, "");
  con::TextFile file(dir.File("out.txt"));
  ASSERT_TRUE(file.CreateForWriting());
  con::Output().BindToFile(std::move(file));
  // The body does not flush, so the line reaches the file when Run() closes the channels; the file
  // is read only after that.
  EXPECT_EQ(con::Run([] { con::Output().WriteLine("kept"); }), 0);
  EXPECT_EQ(dir.Read("out.txt"), "kept\r\n");

  con::StartInProcess(con::CodePage::cp852, "");
  con::TextFile full("/dev/full");
  ASSERT_TRUE(full.CreateForWriting());
  con::Output().BindToFile(std::move(full));
  // Five characters stay in the buffer, so the body ends normally and the write fails only at the
  // close, which turns the code from 0 into 2.
  EXPECT_EQ(con::Run([] { con::Output().Write("small"); }), con::kRunTimeErrorExitCode);
}

TEST(EndSequence, TheLastDumpIsWrittenOnlyWhenTheScreenChanged) {
  con::StartInProcess(con::CodePage::cp437, "a");
  // The key wait dumps the screen, and nothing changes after it, so the end adds no second dump.
  EXPECT_EQ(con::Run([] {
              con::WriteLayer("before");
              con::ReadKeyCode();
            }),
            0);
  EXPECT_EQ(con::DumpLog(), "before\n" + std::string(24, '\n') + "\f\n");

  con::StartInProcess(con::CodePage::cp437, "a");
  // Here the key wait dumps 25 empty rows, and the text written afterwards makes the end sequence
  // add a dump of its own.
  con::Run([] {
    con::ReadKeyCode();
    con::WriteLayer("after");
  });
  EXPECT_EQ(con::DumpLog(),
            std::string(25, '\n') + "\f\n" + "after\n" + std::string(24, '\n') + "\f\n");
}

}  // namespace
