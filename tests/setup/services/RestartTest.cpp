// Restart and log-off reach the session control with the reason; a recorder stands in
// for the system's.
#include "setup/services/restart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempState.h"

namespace setup {
namespace {

// Records each request as its kind and reason in call order and answers both with accept, so a
// test can make the session refuse.
class RecordingSession final : public platform::SessionControl {
 public:
  bool Reboot(std::uint32_t reason) override {
    calls.push_back("reboot " + std::to_string(reason));
    return accept;
  }
  bool LogOff(std::uint32_t reason) override {
    calls.push_back("logoff " + std::to_string(reason));
    return accept;
  }

  bool accept = true;
  std::vector<std::string> calls;
};

class RestartTest : public ::testing::Test {
 protected:
  // Members are built before this body runs and destroyed after the destructor's body, so the
  // session control never points at a destroyed recorder.
  RestartTest() { SetSessionControl(&session_); }
  ~RestartTest() override { SetSessionControl(nullptr); }

  testsupport::TempState state_;
  RecordingSession session_;
};

// Decimal text, matching the std::to_string used in the recorder.
const std::string kReason = std::to_string(kInstallationShutdownReason);

TEST_F(RestartTest, RebootAndLogOffWithTheReason) {
  EXPECT_EQ(kInstallationShutdownReason, 0x80040002u);
  EXPECT_TRUE(RebootSystem(kInstallationShutdownReason));
  EXPECT_TRUE(LogOffUser(kInstallationShutdownReason));
  EXPECT_EQ(session_.calls, (std::vector<std::string>{"reboot " + kReason, "logoff " + kReason}));
}

TEST_F(RestartTest, ARefusedRequestIsReported) {
  session_.accept = false;
  EXPECT_FALSE(RebootSystem(kInstallationShutdownReason));
  EXPECT_FALSE(LogOffUser(kInstallationShutdownReason));
}

// With NTFamily=0 a log-off reaches the session control as a reboot with the same reason, and no
// logoff call is made.
TEST_F(RestartTest, LogOffRestartsOnThe9xFamily) {
  state_.SetPlatformIni("[System]\nNTFamily=0\nWindowsVersion=4.10\n");
  EXPECT_TRUE(LogOffUser(kInstallationShutdownReason));
  EXPECT_EQ(session_.calls, (std::vector<std::string>{"reboot " + kReason}));
}

}  // namespace
}  // namespace setup
