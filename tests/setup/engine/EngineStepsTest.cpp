// The step machine: step orders per run mode, with and without an interface, default
// answers, history and the finish and terminate work.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "setup/services/UserRights.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {

using setup::TSetupEngine;
using Steps = std::vector<std::string>;

// The full step chain of a silent installation with shortcuts and an uninstall entry enabled. It
// is the expected order for an installation run.
const Steps kInstallOrder = {
    "Start", "Install or Update", "Verify SystemInfo Users rights", "Application Run Test", "Read Options",
    "Start Info", "User Accept Licenses", "Where To Install", "Check Installpath", "Read Externals",
    "Default or Custom", "Verify user rigths", "Confirm", "Install files", "Update shortcuts", "do Force shortcuts",
    "Update Uninstall info", "Copy Externals", "Execute externals", "Final info", "Finish", "Terminate",
};

TEST(StepNames, NameEveryStepAndRunState) {
  EXPECT_EQ(setup::GetStepName(setup::stStart), "Start");
  EXPECT_EQ(setup::GetStepName(setup::stVerifyUserRights), "Verify user rigths");
  EXPECT_EQ(setup::GetStepName(setup::stWait), "Wait");
  // A number past stWait gets a generic name carrying the number. GetRunStateName gives the same
  // text for -1.
  EXPECT_EQ(setup::GetStepName(setup::stWait + 1), "Unknown step: 33");
  EXPECT_EQ(setup::GetRunStateName(setup::rs_extAppIsRunning), "Prog is Running");
  EXPECT_EQ(setup::GetRunStateName(-1), "Unknown step: -1");
}

class SilentRun : public EngineFixture {};

// In silent mode no step waits for an answer, so a single ExecuteStep call runs the whole chain
// from start to terminate.
TEST_F(SilentRun, InstallationChainsEveryStepInOneCall) {
  TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  // The command line is logged as the second line of the log.
  run_.Context().Run.CommandLine = "setup /Q";
  // The uninstall key and GroupUpdate switch on the shortcut and uninstall-entry steps that
  // kInstallOrder includes.
  engine.UninstallInfo.Key = "Demo";
  engine.GroupUpdate = true;
  engine.ExecuteStep();
  EXPECT_EQ(LoggedSteps(), kInstallOrder);
  EXPECT_EQ(LogLines().at(1), "setup /Q");
  EXPECT_EQ(engine.InstallMode, 1);  // a silent run with Instmode 0 installs
  // A silent run makes every shortcut without asking.
  EXPECT_NE(std::find(work_->calls.begin(), work_->calls.end(), "UpdateGroups all quiet"), work_->calls.end());
}

// A selected size of 0 skips confirmation and file installation, but the externals are still
// copied.
TEST_F(SilentRun, NothingSelectedSkipsConfirmationAndInstallation) {
  TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  work_->installSize = 0;
  engine.ExecuteStep();
  const Steps steps = LoggedSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Install files"), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Confirm"), 0);
  EXPECT_NE(std::find(steps.begin(), steps.end(), "Copy Externals"), steps.end());
}

// A network installation without a terminal server makes neither the forced shortcuts nor the
// uninstall entry.
TEST_F(SilentRun, NetworkInstallationWithoutTerminalServerSkipsShortcutsAndUninstallEntry) {
  TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  engine.GroupUpdate = true;
  engine.UninstallInfo.Key = "Demo";
  run_.Context().Run.NetworkInstall = true;
  engine.ExecuteStep();
  const Steps steps = LoggedSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "do Force shortcuts"), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Update Uninstall info"), 0);
}

// The platform settings deny administrator rights while the script demands them. The run stops
// after the rights step, logs no Terminate, ends with the failure exit code, and logs the reason
// as its last line.
TEST_F(SilentRun, FailedRightsTestEndsWithoutTerminate) {
  state_.SetPlatformIni("[System]\nAdministrator=0\n");
  state_.WriteNative("drive_c/media/setup.ini", "[System Info]\r\nIUserRights=Administrator\r\n");
  // Opened again because the script file was just rewritten.
  setup::OpenScript();
  TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  engine.ExecuteStep();
  EXPECT_EQ(LoggedSteps(), (Steps{"Start", "Install or Update", "Verify SystemInfo Users rights"}));
  EXPECT_EQ(engine.StepMessage(), setup::smSysAdmRightsFailed);
  EXPECT_EQ(engine.Outcome.ExitCode(), setup::kExitFailed);
  EXPECT_EQ(engine.Outcome.Reason(), "Administrator rights are required.");
  EXPECT_EQ(LogLines().back(), "Administrator rights are required.");
}

TEST_F(SilentRun, CleanUpOrderAndErrorPage) {
  run_.Context().Run.RunMode = setup::rmCleanUp;
  // Each pass builds a fresh engine. The shared log file is deleted at the end of each pass, so
  // the next pass's LoggedSteps sees only its own lines.
  for (const bool errors : {false, true}) {
    TSetupEngine& engine = MakeEngine();
    engine.Silent = true;
    work_->cleanUpErrors = errors;
    engine.ExecuteStep();
    Steps expected = {"Start", "Start clean up", "Clean up dir info", "Application Run Test", "Clean up execute"};
    // The error page step appears only when ExecuteCleanUp set CleanupErrors.
    if (errors) expected.push_back("Clean up show errors");
    expected.insert(expected.end(), {"Finish CleanUp", "Terminate"});
    EXPECT_EQ(LoggedSteps(), expected) << "errors " << errors;
    EXPECT_EQ(engine.Outcome.ExitCode(), errors ? setup::kExitFailed : setup::kExitDone);
    platform::DeleteFile(engine.LogFileName());
  }
}

// A workstation setup leaves out start info, licences, the default or custom choice, the rights
// check, confirmation, forced shortcuts and the uninstall entry.
TEST_F(SilentRun, WorkStationSetupOrder) {
  run_.Context().Run.RunMode = setup::rmWorkStationSetup;
  TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  engine.ExecuteStep();
  EXPECT_EQ(LoggedSteps(), (Steps{"Start", "Install or Update", "Verify SystemInfo Users rights",
                                  "Application Run Test", "Read Options", "Where To Install", "Check Installpath",
                                  "Read Externals", "Install files", "Update shortcuts", "Copy Externals",
                                  "Execute externals", "Final info", "Finish", "Terminate"}));
}

// Uses the engine's own step work instead of ScriptedWork. It reads the single option from the
// script, reaches the folder check, fails to create C:\, and goes straight to Terminate.
TEST_F(SilentRun, WorkOfThisBuildReadsTheOptionsAndStopsWhereItsWorkEnds) {
  state_.WriteNative("drive_c/media/setup.ini",
                     "[IMainOption1]\r\nCaption=Program\r\n[ISubOption1.1]\r\nCaption=Core\r\nSelected=1\r\n");
  setup::OpenScript();
  // This engine is built without a work argument and on the stack, so work_ and engine_ stay unset
  // for this test.
  TSetupEngine engine(run_.Context());  // the build's own step work
  engine.doLog = true;
  engine.Silent = true;
  engine.ExecuteStep();
  ASSERT_NE(engine.MainOptionList, nullptr);
  EXPECT_EQ(engine.MainOptionList->Count(), 1u);
  const std::string log = platform::ReadFileBytes(engine.LogFileName()).value_or("");
  // The whole block is searched as one string, so no other line may come between these steps and
  // the folder message.
  EXPECT_NE(log.find("Read Options\r\nStart Info\r\nUser Accept Licenses\r\nWhere To Install\r\nCheck Installpath\r\n"
                     "The installation folder C:\\ cannot be created.\r\nTerminate\r\n"),
            std::string::npos)
      << log;
}

// The base fixture's script has no option sections. The real work stops at Read Options, logs and
// reports the missing first option section, and the run ends with the failure exit code.
TEST_F(SilentRun, ScriptWithoutOptionsEndsAtReadOptions) {
  TSetupEngine engine(run_.Context());
  engine.doLog = true;
  engine.Silent = true;
  engine.ExecuteStep();
  const std::string log = platform::ReadFileBytes(engine.LogFileName()).value_or("");
  EXPECT_NE(log.find("Read Options\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[IMainOption1]"), std::string::npos) << log;
  EXPECT_NE(log.find("Terminate\r\n"), std::string::npos) << log;
  EXPECT_EQ(engine.Outcome.ExitCode(), setup::kExitFailed);
  EXPECT_NE(engine.Outcome.Reason().find("[IMainOption1]"), std::string::npos) << engine.Outcome.Reason();
}

// Finish writes a marker line followed by each error entry. The reason names the first entry and
// counts the rest, so two entries give "(and 1 more, see above)".
TEST_F(SilentRun, FinishWritesTheErrorLog) {
  TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  engine.ErrorLog = {"first problem", "second problem"};
  engine.ExecuteStep();
  const std::vector<std::string> lines = LogLines();
  const auto at = std::find(lines.begin(), lines.end(), "ERRORLOG");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), "first problem");
  EXPECT_EQ(*(at + 2), "second problem");
  EXPECT_EQ(engine.Outcome.Reason(), "first problem (and 1 more, see above)");
}

// The exit command is written with ? marks where quotes go, and the engine turns them back into
// quotes before running it. The command is not waited for, so the test polls for its marker file
// up to 500 times at 10 ms each, about five seconds.
TEST_F(SilentRun, TerminateRunsTheExitCommandWithQuotesRestored) {
  const std::string marker = state_.Native("ran on exit");
  TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  engine.RunOnExit = "Z:\\bin\\sh -c ?echo done > '" + marker + "'?";
  engine.ExecuteStep();
  EXPECT_TRUE(engine.DoRunOnExit);
  for (int wait = 0; wait < 500 && state_.ReadNative("ran on exit").empty(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(state_.ReadNative("ran on exit"), "done\n");
}

// The interface as the wizard drives it: it records what it is told, and when the
// engine waits it presses the button the page offers, deferred until the engine's call
// has returned.
class Wizard {
 public:
  // The OnStep handler records the step name on each saEnter in entered and on each saUpdate in
  // updated. A step that goes on by itself is entered but never updated.
  explicit Wizard(TSetupEngine& engine) : engine_(engine) {
    engine.OnStep = [this](TSetupEngine& sender) {
      if (sender.StepAction() == setup::saEnter) entered.push_back(setup::GetStepName(sender.Step()));
      if (sender.StepAction() == setup::saUpdate) updated.push_back(setup::GetStepName(sender.Step()));
    };
  }

  // Runs until the engine has executed stTerminate (or gives up after many presses).
  // backFromOptions: press Prev once on the option page.
  void Run(bool chooseCustom, bool backFromOptions = false) {
    // The first call runs the machine until it waits on a page.
    engine_.ExecuteStep();
    // The loop is capped at 100 presses, so a machine that never reaches stTerminate fails the
    // test instead of hanging.
    for (int presses = 0; presses < 100 && engine_.Step() != setup::stTerminate; ++presses) {
      // The default or custom page is answered through its choice method, not through Next.
      if (engine_.Step() == setup::stDeftCust) {
        chooseCustom ? engine_.ExecuteUseCustomOptions() : engine_.ExecuteUseDefaultOptions();
        continue;
      }
      // Simulates one Prev: the history is popped and that step is executed again.
      if (engine_.Step() == setup::stIoptions && backFromOptions && !wentBack) {  // Prev once on the option page
        wentBack = true;
        engine_.NextStep = engine_.PopPrevStep();
        engine_.ExecuteStep();
        continue;
      }
      // The finish pages need NextStep set to terminate explicitly before the press.
      if (engine_.Step() == setup::stFinish || engine_.Step() == setup::stFinishCleanUp)
        engine_.NextStep = setup::stTerminate;
      engine_.ExecuteStep();  // Next, Yes or Ok
    }
  }

  std::vector<std::string> entered;
  std::vector<std::string> updated;
  bool wentBack = false;

 private:
  TSetupEngine& engine_;
};

class InteractiveRun : public EngineFixture {};

// With DeftCustMode 0 and Instmode 1 the choice page is shown. Custom is chosen, and Prev on the
// option page returns to the choice. That is why Default or Custom and Options each appear twice,
// in both the entered list and the log.
TEST_F(InteractiveRun, InstallationWaitsOnEveryPageAndPrevReturnsToTheChoice) {
  TSetupEngine& engine = MakeEngine();
  engine.DeftCustMode = 0;
  engine.Instmode = 1;
  engine.GroupUpdate = true;
  Wizard wizard(engine);
  wizard.Run(true, true);
  const Steps expected = {
      "Start", "Install or Update", "Verify SystemInfo Users rights", "Application Run Test", "Read Options",
      "Start Info", "User Accept Licenses", "Where To Install", "Check Installpath", "Read Externals",
      "Default or Custom", "Options", "Default or Custom", "Options", "Verify user rigths", "Confirm",
      "Install files", "Update shortcuts", "do Force shortcuts", "Update Uninstall info", "Copy Externals",
      "Execute externals", "Final info", "Finish", "Terminate",
  };
  EXPECT_EQ(wizard.entered, expected);
  EXPECT_EQ(LoggedSteps(), expected);
  // An interactive run makes only the forced shortcuts, asking for user-defined ones.
  EXPECT_NE(std::find(work_->calls.begin(), work_->calls.end(), "UpdateGroups forced asking"), work_->calls.end());
}

// With DeftCustMode 2 and the install path taken from the command line, neither the choice page
// nor the folder page is shown. Prev from Options therefore lands on Install or Update.
TEST_F(InteractiveRun, ChoiceNotAskedIsNotInTheHistory) {
  TSetupEngine& engine = MakeEngine();
  engine.DeftCustMode = 2;
  engine.cmdLineInstallPath = true;
  Wizard wizard(engine);
  wizard.Run(false, true);
  // Prev on the option page skips the default/custom page that was never shown.
  const auto options = std::find(wizard.entered.begin(), wizard.entered.end(), "Options");
  ASSERT_NE(options, wizard.entered.end());
  EXPECT_EQ(*(options + 1), "Install or Update");
  EXPECT_EQ(wizard.entered.back(), "Terminate");
  EXPECT_EQ(std::count(wizard.updated.begin(), wizard.updated.end(), "Default or Custom"), 0);
}

// Two engines in one test: without start-info pages the step sends no update, and with two pages
// it sends exactly one.
TEST_F(InteractiveRun, StartInformationWithoutPagesGoesOnByItself) {
  TSetupEngine& engine = MakeEngine();
  Wizard wizard(engine);
  wizard.Run(false);
  EXPECT_EQ(std::count(wizard.updated.begin(), wizard.updated.end(), "Start Info"), 0);
  // The second MakeEngine replaces engine_ and work_, so startInfo must be set after it, on the
  // new work.
  TSetupEngine& withPages = MakeEngine();
  work_->startInfo = 2;
  Wizard second(withPages);
  second.Run(false);
  EXPECT_EQ(std::count(second.updated.begin(), second.updated.end(), "Start Info"), 1);
}

TEST_F(InteractiveRun, FailedFolderCheckWaitsOnTheFolderPage) {
  TSetupEngine& engine = MakeEngine();
  work_->pathChecked = false;
  // The Wizard is built only to install OnStep, so that steps wait as they do with an interface.
  // Its Run is never called, and the presses here are plain ExecuteStep calls.
  Wizard wizard(engine);
  engine.ExecuteStep();
  // Presses Next at most 20 times until the machine sits on the path check.
  for (int presses = 0; presses < 20 && engine.Step() != setup::stCheckWhereTo; ++presses) engine.ExecuteStep();
  ASSERT_EQ(engine.Step(), setup::stCheckWhereTo);
  EXPECT_EQ(engine.NextStep, setup::stCheckWhereTo);  // Next repeats the check
  // Prev after a failed check goes to the page before the folder page.
  engine.PopPrevStep();
  EXPECT_EQ(engine.PopPrevStep(), setup::stInstUpd);
}

// The history is last in, first out, and popping an empty history yields stStart.
TEST_F(InteractiveRun, HistoryPopsInReverseAndEndsAtStart) {
  TSetupEngine& engine = MakeEngine();
  engine.PushPrevStep(setup::stInstUpd);
  engine.PushPrevStep(setup::stWhereTo);
  EXPECT_EQ(engine.PopPrevStep(), setup::stWhereTo);
  EXPECT_EQ(engine.PopPrevStep(), setup::stInstUpd);
  EXPECT_EQ(engine.PopPrevStep(), setup::stStart);
}

// Built without the fixture. Notify returns false and stores no message while OnStep is unset.
// Once a handler is set, it returns true and keeps the message.
TEST(Notify, WithoutInterfaceChangesNothing) {
  setup::TRunScope run;
  TSetupEngine engine(run.Context());
  EXPECT_FALSE(engine.Notify(setup::saUpdate, setup::smShowErrorLog));
  EXPECT_EQ(engine.StepMessage(), setup::smNone);
  engine.OnStep = [](TSetupEngine&) {};
  EXPECT_TRUE(engine.Notify(setup::saUpdate, setup::smShowErrorLog));
  EXPECT_EQ(engine.StepMessage(), setup::smShowErrorLog);
}

}  // namespace
}  // namespace enginetest
