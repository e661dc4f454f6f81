// The harnesses' waits end as soon as the program waits for a key without the screen awaited: a
// fault that leaves a screen unshown fails at once, with the screen that is there, instead of by
// the wait's time limit. The limit here is far longer than the suite's own, so a wait that did not
// end early would fail the test by the suite's timeout.
#include <gtest/gtest.h>

#include "harness/headless.h"
#include "harness/pty.h"

namespace {

constexpr int kHourMs = 3600 * 1000;

TEST(HarnessPty, AWaitForAScreenNotShownEndsOnceTheProgramWaitsForAKey) {
  e2e::PtySession session(CONSOLEDEMO_BIN);
  ASSERT_TRUE(session.WaitForText("Név:")) << session.ScreenText();
  EXPECT_FALSE(session.WaitForText("not on the screen", kHourMs));
  EXPECT_FALSE(session.WaitForRow(1, "not the first row", kHourMs));
  EXPECT_FALSE(session.WaitForCursor(80, 25, kHourMs));
  EXPECT_FALSE(session.WaitForOutput("never sent", 0, kHourMs));
  session.Send("x");
  EXPECT_TRUE(session.WaitForText("Név: x", kHourMs)) << "what the keys bring is awaited";
}

TEST(HarnessPty, AWaitEndsOnceTheProgramHasEnded) {
  e2e::PtySession session(CONSOLEDEMO_BIN);
  ASSERT_TRUE(session.WaitForText("Név:")) << session.ScreenText();
  session.Send("\x03");
  EXPECT_FALSE(session.WaitForText("not on the screen", kHourMs));
  EXPECT_EQ(session.WaitExit(), 255);
}

TEST(HarnessHeadless, AWaitForDumpsNotWrittenEndsOnceTheProgramWaitsForAKey) {
  e2e::HeadlessSession session(CONSOLEDEMO_BIN);
  EXPECT_FALSE(session.WaitForDumps(1, kHourMs)) << "the name is read without a dump";
  session.Send("x\n");
  ASSERT_TRUE(session.WaitForDumps(1, kHourMs)) << session.out();
  EXPECT_FALSE(session.WaitForDumps(2, kHourMs));
  session.CloseInput();
  session.Wait();
}

}  // namespace
