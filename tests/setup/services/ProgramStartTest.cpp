// Starting programs, and the wait that the user, the application or the program ends.
#include "setup/services/ProgramStart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

// The programs run in jobs on the test's drive C:; files they leave show what they did.
class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::ForceDirectories(state_.Drive() + "jobs"), platform::error::kSuccess);
    ASSERT_EQ(platform::SetCurrentFolder(state_.Drive() + "jobs"), platform::error::kSuccess);
  }
  void TearDown() override { SetMessagePump({}); }
  bool Exists(const std::string& name) const { return fs::exists(state_.Native("drive_c/jobs/" + name)); }

  testsupport::TempState state_;
  bool stopWaiting_ = false;
};

// Marks that it runs, then waits for the file "release" and marks its end. It also ends
// when its folder goes away with the test.
const std::string kWaitsForRelease =
    "sh -c \"touch running; while [ -e running ] && [ ! -e release ]; do sleep 0.01; done; touch ended 2>/dev/null\"";

TEST_F(ProgramStartTest, WaitsUntilTheProgramEnds) {
  int pumped = 0;
  SetMessagePump([&] {
    if (++pumped == 1) state_.WriteNative("drive_c/jobs/release", "");
    return true;
  });
  stopWaiting_ = true;  // left over from an earlier wait: cleared
  EXPECT_TRUE(StartProgramAndWait(kWaitsForRelease, stopWaiting_));
  EXPECT_TRUE(Exists("ended"));
  EXPECT_GT(pumped, 0);
}

TEST_F(ProgramStartTest, StopWaitingEndsTheWaitNotTheProgram) {
  SetMessagePump([&] {
    if (Exists("running")) stopWaiting_ = true;
    return true;
  });
  EXPECT_TRUE(StartProgramAndWait(kWaitsForRelease, stopWaiting_));
  EXPECT_TRUE(stopWaiting_);
  EXPECT_FALSE(Exists("ended"));  // still waiting for its release
}

TEST_F(ProgramStartTest, AnEndingApplicationEndsTheWait) {
  SetMessagePump([&] { return !Exists("running"); });
  EXPECT_TRUE(StartProgramAndWait(kWaitsForRelease, stopWaiting_));
  EXPECT_FALSE(Exists("ended"));
}

TEST_F(ProgramStartTest, WithoutPumpTheWaitLastsUntilTheEnd) {
  EXPECT_TRUE(StartProgramAndWait("sh -c \"sleep 0.05; touch ended; exit 4\"", stopWaiting_));
  EXPECT_TRUE(Exists("ended"));
}

TEST_F(ProgramStartTest, ProgramsThatCannotStart) {
  state_.WriteNative("drive_c/jobs/notes.txt", "not a program");
  const std::string jobs = state_.Drive() + "jobs\\";
  for (const std::string& line : {jobs + "missing", std::string("no-such-program-anywhere /x"), jobs + "notes.txt",
                                  std::string()}) {
    EXPECT_FALSE(StartProgram(line)) << line;
    EXPECT_FALSE(StartProgramAndWait(line, stopWaiting_)) << line;
  }
}

TEST_F(ProgramStartTest, StartWithoutWaiting) {
  SetMessagePump([] {
    ADD_FAILURE() << "nothing is pumped without a wait";
    return true;
  });
  EXPECT_TRUE(StartProgram(kWaitsForRelease));
  SetMessagePump({});
  // The program runs on its own and waits for its release.
  ASSERT_TRUE(StartProgramAndWait("sh -c \"while [ ! -e running ]; do sleep 0.01; done\"", stopWaiting_));
  EXPECT_FALSE(Exists("ended"));
  state_.WriteNative("drive_c/jobs/release", "");
  ASSERT_TRUE(StartProgramAndWait("sh -c \"while [ ! -e ended ]; do sleep 0.01; done\"", stopWaiting_));
}

}  // namespace
}  // namespace setup
