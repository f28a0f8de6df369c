// The one route from how a run ended to its exit code and reason.
#include "setup/engine/RunOutcome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace setup {
namespace {

TEST(RunOutcome, EndsMapToExitCodesAndTheirReasons) {
  struct Case {
    const char* name;
    std::function<void(TRunOutcome&)> events;
    int exitCode;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"nothing happened", [](TRunOutcome&) {}, kExitDone, ""},
      {"a failure", [](TRunOutcome& o) { o.Fail("disk"); }, kExitFailed, "disk"},
      {"the first failure is the reason", [](TRunOutcome& o) { o.Fail("archive"); o.Fail("later"); }, kExitFailed,
       "archive"},
      {"a stop after a failure keeps the failure", [](TRunOutcome& o) { o.Fail("archive"); o.Stop("Cancel"); },
       kExitFailed, "archive"},
      {"the user stopped", [](TRunOutcome& o) { o.Stop("Cancel"); }, kExitStopped, "Cancel"},
      {"fatal wins over everything", [](TRunOutcome& o) { o.Stop("Cancel"); o.Fatal("attributes"); }, kExitFatal,
       "attributes"},
      {"problems the run went on after",
       [](TRunOutcome& o) { o.CountProblem("a.txt"); o.CountProblem("b.txt", 2); }, kExitFailed,
       "a.txt (and 2 more, see above)"},
      {"a failure names itself, not the problems before",
       [](TRunOutcome& o) { o.CountProblem("a.txt"); o.Fail("disk"); }, kExitFailed, "disk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRunOutcome outcome;
    c.events(outcome);
    EXPECT_EQ(outcome.ExitCode(), c.exitCode);
    EXPECT_EQ(outcome.Reason(), c.reason);
  }
}

TEST(RunOutcome, TheClosingLineIsOneLine) {
  TRunOutcome outcome;
  outcome.Fail("Please insert disk 2.&&The archives are read from C:\\media\\.\r\n");
  EXPECT_EQ(OutcomeLine(outcome),
            "Setup failed (exit code 2): Please insert disk 2. The archives are read from C:\\media\\.");
  TRunOutcome stopped;
  stopped.Stop("User Canceled");
  EXPECT_EQ(OutcomeLine(stopped), "Setup stopped (exit code 3): User Canceled");
}

}  // namespace
}  // namespace setup
