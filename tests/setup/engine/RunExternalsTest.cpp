// The external programs of stExecuteExternals: each transition of the run-state machine
// with the record as a script writes it, the user's answers on the page and in the
// message boxes, and what the log says; the disk scan and the program folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/MemIniFile.h"
#include "setup/engine/InstallPath.h"
#include "setup/engine/RunExternals.h"
#include "setup/services/ProgramStart.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using setup::TSetupEngine;
using testsupport::ScriptedInstallerUi;
using Press = ScriptedInstallerUi::Press;

// Stands for a vendor's driver installer: notes that it ran in the file its first
// argument names and, given a second, waits until that file appears and notes that too.
constexpr const char* kDriverScript =
    "#!/bin/sh\n"
    "printf 'ran\\n' > \"$1\"\n"
    "if [ -n \"$2\" ]; then while [ ! -e \"$2\" ]; do sleep 0.02; done; echo released >> \"$1\"; fi\n"
    "exit 7\n";

// The record every row starts from; a row's keys follow and override.
constexpr const char* kRecord =
    "[IExternal1]\n"
    "Describe=Demo Driver\n"
    "LibName=DRIVER\n"
    "ProgName=DRVSETUP\n"
    "ProgParams=C:\\out\\marker.txt\n"
    "DiskID=Driver disk 1\n"
    "FileId=DISK1.ID\n";

// The answers on the external-program page.
enum class PageAnswer { Yes, No, Abort };

// One row of the run-state table. A row that starts at rs_getprog enters through the
// stExecuteExternals step; any other start sets RunExtState and runs the machine directly. The
// trailing fields have defaults, so short rows may leave them out.
struct Transition {
  const char* name;
  setup::TRunStates start;
  const char* keys;  // the record's further keys
  bool silent;
  const char* source;  // SourcePath
  std::vector<Press> dialogs;
  std::vector<PageAnswer> page;
  std::vector<std::string> log;  // in this order, each the start of a log line
  const char* where;             // the state the machine waits in, or the step after it
  bool ran;                      // the program wrote its marker
  int problems;                  // counted against the run
  const char* platformIni = "";
  bool cancelWhileRunning = false;
  std::size_t insertDiskAtDialog = 0;  // from 1: the user puts the disk into D: before answering
  bool leftoverDeleted = false;        // the record's DeleteFiles went after the program ran
};

// Gives gtest the row's name in failure messages and parameter listings, instead of a dump of the
// struct's bytes.
void PrintTo(const Transition& row, std::ostream* os) { *os << row.name; }

class RunExternals : public EngineFixture, public ::testing::WithParamInterface<Transition> {
 protected:
  // The disk holds the LibName folder DRIVER, with the FileId file containing the record's DiskID
  // text and the program as drvsetup. owner_all makes the shell script executable.
  void WriteDisk(const std::string& folder) {
    state_.WriteNative(folder + "/DRIVER/DISK1.ID", "Driver disk 1\n");
    state_.WriteNative(folder + "/DRIVER/drvsetup", kDriverScript);
    fs::permissions(state_.Native(folder + "/DRIVER/drvsetup"), fs::perms::owner_all);
  }

  void UsePlatform(const std::string& extra) {
    // Maps D: to the native cdrom folder as a cdrom drive. That folder has no disk until
    // WriteDisk("cdrom") runs, which is how the disk-not-ready rows arise. extra lets a row add
    // sections such as [System].
    state_.SetPlatformIni("[Drives]\nD=" + state_.Native("cdrom") + "\n[DriveTypes]\nD=cdrom\n" + extra);
  }

  // Builds the engine directly instead of calling MakeEngine, so the row's silent flag and its
  // parsed record apply. The record is kRecord with the row's keys appended.
  TSetupEngine& MakeRunEngine(const Transition& row) {
    engine_ = std::make_unique<TSetupEngine>(run_.Context());
    engine_->doLog = true;
    engine_->Silent = row.silent;
    engine_->SystemName = "Demo";
    if (!row.silent) engine_->OnStep = [](TSetupEngine&) {};
    core::MemIniFile script;
    script.LoadFromBytes(std::string(kRecord) + row.keys);
    setup::TExternalProg program;
    EXPECT_TRUE(program.LoadFromIniFile(*engine_, &script, "IExternal1"));
    // The program's file lookups go through the engine's ExternalFindFile, which the drive-scan
    // row depends on.
    program.OnFindFile = engine_->ExternalFindFile;
    engine_->ExternalProgList.push_back(std::move(program));
    return *engine_;
  }

  // The page's buttons, as the wizard answers them.
  static void Answer(TSetupEngine& engine, PageAnswer answer) {
    // No and Abort both set rs_getnextprog, so the program is passed over. Abort also logs "
    // Aborted" first. Then the machine resumes from that state.
    if (answer != PageAnswer::Yes) engine.RunExtState = setup::rs_getnextprog;
    if (answer == PageAnswer::Abort) engine.Log(" Aborted");
    engine.ExecuteRunState();
  }

  static std::string Where(const TSetupEngine& engine) {
    // While the engine is in stExecuteExternals or stStart, the result is a run-state name;
    // otherwise it is the step the machine moved on to, such as Finish or Terminate.
    const bool inMachine = engine.Step() == setup::stExecuteExternals || engine.Step() == setup::stStart;
    return inMachine ? setup::GetRunStateName(engine.RunExtState) : setup::GetStepName(engine.Step());
  }
};

TEST_P(RunExternals, TransitionsLogAndEndWhereTheAnswersLead) {
  const Transition& row = GetParam();
  UsePlatform(row.platformIni);
  WriteDisk("drive_c/media");
  state_.WriteNative("drive_c/out/.keep", "");
  state_.WriteNative("drive_c/out/sub/INSTALLED.INI", "[Driver]\nVersion=1.0\n");
  state_.WriteNative("drive_c/out/leftover.tmp", "");
  run_.Context().Run.SourcePath = row.source;
  TSetupEngine& engine = MakeRunEngine(row);
  std::vector<Press> dialogs = row.dialogs;
  if (row.insertDiskAtDialog > 0) {
    // insertDiskAtDialog counts from 1. The chosen press first writes the disk into the folder D:
    // maps to and then presses its button, so the retry finds the disk.
    Press& press = dialogs.at(row.insertDiskAtDialog - 1);
    press = Press::After([this] { WriteDisk("cdrom"); }, press.button);
  }
  ScriptedInstallerUi ui(dialogs);

  // Cancel while the program runs: the wait ends, the program goes on until released.
  const std::string marker = state_.Native("drive_c/out/marker.txt");
  bool cancelled = false;
  // The pump runs while the engine waits for the program. Once the marker shows that the program
  // started, it logs the cancel and sets StopWaitingForProgram exactly once. That ends the wait,
  // while the program keeps running.
  setup::SetMessagePump([&] {
    if (row.cancelWhileRunning && !cancelled && fs::exists(marker)) {
      engine.Log(" User Canceled");
      engine.Context().StopWaitingForProgram = true;
      cancelled = true;
    }
    return true;
  });
  // Only lines logged after this point are compared, so earlier lines do not count.
  const std::size_t before = LogLines().size();
  if (row.start == setup::rs_getprog) {
    engine.NextStep = setup::stExecuteExternals;
    engine.ExecuteStep();
  } else {
    engine.RunExtState = row.start;
    engine.ExecuteRunState();
  }
  for (const PageAnswer answer : row.page) {
    // Each page answer is given while the engine still waits in the step it started in:
    // stExecuteExternals when entered through the step, stStart otherwise.
    ASSERT_EQ(engine.Step(), row.start == setup::rs_getprog ? setup::stExecuteExternals : setup::stStart);
    Answer(engine, answer);
  }
  // The pump is removed so that later waits do not run this row's cancel hook.
  setup::SetMessagePump(nullptr);
  if (row.cancelWhileRunning) {
    // The program outlived the wait; it ends once released, before its folder goes.
    state_.WriteNative("drive_c/out/release", "");
    // The program waits for the release file. The loop polls up to 5000 times at 2 ms, about 10 s,
    // until the marker holds both lines.
    for (int i = 0; i < 5000 && state_.ReadNative("drive_c/out/marker.txt") != "ran\nreleased\n"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(state_.ReadNative("drive_c/out/marker.txt"), "ran\nreleased\n");
  }

  const std::vector<std::string> all = LogLines();
  const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  std::size_t at = 0;
  // Expected lines are matched as prefixes and in order, with any other lines allowed between
  // them.
  for (const std::string& expected : row.log) {
    while (at < lines.size() && !lines[at].starts_with(expected)) ++at;
    ASSERT_LT(at, lines.size()) << "missing, or out of order: \"" << expected << "\"\n"
                                << ::testing::PrintToString(lines);
    ++at;
  }
  EXPECT_EQ(Where(engine), row.where);
  // Every dialog shown is recorded in ui.messages, so this count must equal the scripted presses.
  EXPECT_EQ(ui.messages.size(), dialogs.size()) << "every question asked, and no other";
  EXPECT_EQ(fs::exists(marker), row.ran);
  // leftover.tmp exists exactly when the row does not expect DeleteFiles to have removed it.
  EXPECT_NE(fs::exists(state_.Native("drive_c/out/leftover.tmp")), row.leftoverDeleted);
  EXPECT_EQ(engine.Outcome.ProblemCount(), row.problems) << engine.Outcome.Reason();
}

const std::string kProgram = "C:\\MEDIA\\DRIVER\\DRVSETUP";

INSTANTIATE_TEST_SUITE_P(
    StateMachine, RunExternals,
    ::testing::Values(
        Transition{"accepted_program_runs_and_its_exit_is_logged", setup::rs_getprog,
                   "ProgName=C:\\media\\DRIVER\\drvsetup\nDeleteFiles=C:\\out\\leftover.tmp\n", false, "C:\\media", {},
                   {PageAnswer::Yes},
                   {"Getprog", "Demo Driver", "Run Prog", "Running:", kProgram, "RUN: " + kProgram + " C:\\out\\marker.txt",
                    "   Demo Driver ended with exit code 7", "Get Next Prog", "Final info"},
                   "Finish", true, 0, "", false, 0, true},
        Transition{"declined_program_is_passed_over", setup::rs_getprog, "ProgName=C:\\media\\DRIVER\\drvsetup\n",
                   false, "C:\\media", {}, {PageAnswer::No}, {"Getprog", "Demo Driver", "Get Next Prog", "Final info"},
                   "Finish", false, 0},
        Transition{"already_installed_program_is_skipped_without_a_question", setup::rs_getprog,
                   "RunOnlyIfNotInstalled=1\nFindFile=C:\\out\\sub\\installed.ini\nAskRunFromDrive=1\n", false,
                   "C:\\media", {}, {}, {"Getprog", "   Already installed: Demo Driver", "Get Next Prog"}, "Finish",
                   false, 0},
        Transition{"failing_version_check_counts_as_not_installed", setup::rs_getprog,
                   "RunOnlyIfNotInstalled=1\nFindFile=C:\\out\\sub\\installed.ini\nAskRunFromDrive=1\nAskUserAccept=0\n"
                   "VersionCheck=C:\\out\\sub\\installed.ini,Driver,Version>=2.0\n",
                   false, "C:\\media", {}, {},
                   {"Getprog", "Force Run Prog", "C:\\media\\DRIVER", "Run Prog", "RUN: C:\\media\\DRIVER\\DRVSETUP"},
                   "Finish", true, 0},
        Transition{"installed_file_found_by_the_drive_scan", setup::rs_getprog,
                   "RunOnlyIfNotInstalled=1\nFindFile=installed.ini\nScanDrive=1\nAskRunFromDrive=1\n", false,
                   "C:\\media", {Press(1)}, {},
                   {"Getprog", "Found External Prog: C:\\out\\sub\\INSTALLED.INI", "   Already installed", "Get Next Prog"},
                   "Finish", false, 0},
        Transition{"ask_run_from_drive_asks_then_finds_the_disk_and_runs", setup::rs_getprog, "AskRunFromDrive=1\n",
                   false, "C:\\media", {}, {PageAnswer::Yes},
                   {"Getprog", "Ask user", "Please insert the disk of", "Demo Driver", "Driver disk 1",
                    "in the drive or folder:", "C:\\media\\DRIVER", "Run Prog", "RUN: C:\\media\\DRIVER\\DRVSETUP"},
                   "Finish", true, 0},
        Transition{"disk_not_ready_answered_try_again_after_inserting_it", setup::rs_getprog,
                   "AskRunFromDrive=1\nAskUserAccept=0\n", false, "D:\\", {Press(1)}, {},
                   {"Force Run Prog", "D:\\DRIVER", "Run Prog", "Please insert the disk Driver disk 1 in drive D:.",
                    "RUN: D:\\DRIVER\\DRVSETUP"},
                   "Finish", true, 0, "", false, 1},
        Transition{"disk_not_ready_aborted_puts_the_disk_question", setup::rs_getprog,
                   "AskRunFromDrive=1\nAskUserAccept=0\n", false, "D:\\", {Press(2)}, {PageAnswer::Abort},
                   {"Run Prog", "Please insert the disk Driver disk 1 in drive D:.", " Aborted", "Ask user",
                    "Please insert the disk of", " Aborted", "Get Next Prog"},
                   "Finish", false, 0},
        Transition{"missing_program_goes_back_to_the_disk_question", setup::rs_runprog,
                   "ProgName=C:\\media\\DRIVER\\gone\n", false, "C:\\media", {Press(1)}, {},
                   {"Run Prog", "The program C:\\MEDIA\\DRIVER\\GONE was not found.", "Ask user"}, "Run Prog", false,
                   0},
        Transition{"silent_without_support_for_silent_mode_passes_over", setup::rs_getprog,
                   "AskRunFromDrive=1\nAskUserAccept=0\n", true, "C:\\media", {}, {},
                   {"Getprog", "   Not run in a silent installation: Demo Driver", "Get Next Prog", "Terminate"},
                   "Terminate", false, 0},
        Transition{"silent_with_support_takes_the_acceptance_as_given", setup::rs_getprog,
                   "ProgName=C:\\media\\DRIVER\\drvsetup\nSupportSilent=1\n", true, "C:\\media", {}, {},
                   {"Getprog", "Run Prog", "RUN: " + kProgram, "   Demo Driver ended with exit code 7", "Terminate"},
                   "Terminate", true, 0},
        Transition{"silent_without_the_disk_leaves_the_program_out", setup::rs_getprog,
                   "AskRunFromDrive=1\nAskUserAccept=0\nSupportSilent=1\n", true, "D:\\", {}, {},
                   {"Run Prog", "Please insert the disk", " Aborted", "Ask user", "   Left out Demo Driver: ",
                    "Get Next Prog", "Terminate"},
                   "Terminate", false, 1},
        Transition{"missing_rights_warn_and_the_next_program_follows", setup::rs_getprog,
                   "ProgName=C:\\media\\DRIVER\\drvsetup\nAskUserAccept=0\nUserRights=Administrator\n", false,
                   "C:\\media", {Press(1)}, {}, {"Run Prog", "Demo Driver requires administrator rights.", "Get Next Prog"},
                   "Finish", false, 1, "[System]\nAdministrator=0\n"},
        Transition{"cancel_while_the_program_runs_ends_the_wait", setup::rs_getprog,
                   "ProgName=C:\\media\\DRIVER\\drvsetup\nAskUserAccept=0\n"
                   "ProgParams=C:\\out\\marker.txt C:\\out\\release\n",
                   false, "C:\\media", {}, {},
                   {"Run Prog", "RUN: ", " User Canceled", "   Stopped waiting for Demo Driver", "Get Next Prog"},
                   "Finish", true, 0, "", true}),
    [](const ::testing::TestParamInfo<Transition>& info) { return std::string(info.param.name); });

// A click that reaches the machine after its last program changes nothing.
class LateAnswer : public RunExternals {};

// After the step has run past its last program and reached stFinish, one more ExecuteRunState, as
// from a late click, logs nothing and leaves the step unchanged.
TEST_F(LateAnswer, AfterTheLastProgramFindsNothingToDo) {
  UsePlatform("");
  const Transition row{"late", setup::rs_getprog, "AskUserAccept=0\nAskRunFromDrive=1\n", false, "C:\\media", {}, {},
                       {}, "", false, 0};
  WriteDisk("drive_c/media");
  state_.WriteNative("drive_c/out/.keep", "");
  run_.Context().Run.SourcePath = row.source;
  TSetupEngine& engine = MakeRunEngine(row);
  engine.NextStep = setup::stExecuteExternals;
  engine.ExecuteStep();
  ASSERT_EQ(engine.Step(), setup::stFinish);
  const std::size_t logged = LogLines().size();
  engine.ExecuteRunState();
  EXPECT_EQ(LogLines().size(), logged);
  EXPECT_EQ(engine.Step(), setup::stFinish);
}

using ExternalSearch = EngineFixture;

// The folder a program's media are read from, walking up from where setup started.
TEST_F(ExternalSearch, ProgramFolderIsTheNearestLibNameFolderAbove) {
  // Walking up from the start folder, the first folder with a LibName subfolder holding FileId
  // wins, and an empty LibName keeps the start folder. When nothing is found, the result is
  // LibName under the root: the share root for a UNC path, otherwise the drive root, the first
  // three characters of Drive().
  state_.WriteNative("drive_c/media/DRIVER/DISK1.ID", "");
  state_.WriteNative("drive_c/media/sub/deeper/.keep", "");
  const struct {
    const char* start;
    const char* libName;
    const char* folder;
  } cases[] = {
      {"C:\\media\\sub\\deeper", "DRIVER", "C:\\media\\DRIVER"},
      {"C:\\media\\", "DRIVER", "C:\\media\\DRIVER"},
      {"C:\\media\\sub", "", "C:\\media\\sub"},
      {"\\\\srv\\share\\disks\\one", "DRIVER", "\\\\srv\\share\\DRIVER"},
  };
  setup::TExternalProg program;
  program.FileId = "DISK1.ID";
  for (const auto& c : cases) {
    program.LibName = c.libName;
    EXPECT_EQ(setup::FindProgramFolder(state_.OnDrive(c.start), program), state_.OnDrive(c.folder))
        << c.start << " " << c.libName;
  }
  // Found nowhere: below the drive's root.
  program.LibName = "OTHER";
  EXPECT_EQ(setup::FindProgramFolder(state_.OnDrive("C:\\media"), program), state_.Drive().substr(0, 3) + "OTHER");
}

// The drive scan offers what it finds and can be stopped between folders.
TEST_F(ExternalSearch, DriveScanFindsTheFileUnlessStopped) {
  state_.WriteNative("drive_c/a/.keep", "");
  state_.WriteNative("drive_c/b/c/NVDRIVER.INI", "");
  TSetupEngine& engine = MakeEngine();
  engine.OnStep = [](TSetupEngine&) {};
  {
    ScriptedInstallerUi ui{Press(1)};  // Yes, use it
    EXPECT_EQ(setup::FindFileOnDrives(engine, "NVDRIVER.INI", -1, "Driver"), "C:\\b\\c\\NVDRIVER.INI");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Searching for Driver");
  }
  {
    ScriptedInstallerUi ui{Press(2)};  // No: the scan goes on and finds nothing else
    EXPECT_EQ(setup::FindFileOnDrives(engine, "NVDRIVER.INI", -1, "Driver"), "");
  }
  engine.StopBtnHandle = 1;
  setup::SetStopButtonPoll([](std::intptr_t) { return true; });
  EXPECT_EQ(setup::FindFileOnDrives(engine, "NVDRIVER.INI", -1, "Driver"), "") << "stopped before the second folder";
  // The poll is reset so that later scans are not stopped.
  setup::SetStopButtonPoll(nullptr);
}

}  // namespace
}  // namespace enginetest
