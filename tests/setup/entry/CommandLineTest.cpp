// The installer's command line: the mode scan, the switch parser and the decision
// whether a process runs the engine itself or hands over to a temporary copy.
#include "setup/entry/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lexmod/SetupStrings.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/entry/ExitProcessing.h"
#include "setup/entry/Relaunch.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

using Arguments = std::vector<std::string>;

// A program file name as this platform writes it ("setup.exe" on Windows).
std::string Exe(const std::string& name) { return name + std::string(platform::kExecutableSuffix); }

// The program as it lies in the distribution folder. Its stem "setup" gives the default script
// setup.INI beside it (kDefaultScript), and that name is also the one the run-here decision treats
// as a program that hands over.
const std::string kProgram = "C:\\dist\\" + Exe("setup");
const std::string kDefaultScript = "C:\\dist\\setup.INI";
// A temporary copy as a hand-over makes it: in a private folder of the temporary folder.
const std::string kCopy = "C:\\temp\\NorvaneSetup.a1B2c3\\" + Exe("NorvaneSetup");

// A distribution folder C:\dist with the program's run state at its defaults. Files
// named by the cases live on drive C: of a private state folder.
class CommandLineTest : public ::testing::Test {
 protected:
  // Every case starts from these files. x.ini lets a plain argument count as an existing script.
  // ws/CLEANUP.INI is the workstation record that /UNINSTALLWORKSTATION copies. The defaults are
  // set from the unmapped kProgram, so the fixture's own state holds plain "C:\\dist\\" paths.
  CommandLineTest() {
    // Set before any case runs, because ModeScan builds the record copy's path from
    // platform::GetTempFolder() and reads it back under drive_c/temp.
    state_.SetTemporaryFolder("drive_c/temp");
    state_.WriteNative("drive_c/other/x.ini", "[Language]\n");
    // ModeScan compares this text byte for byte with the copy in the temporary folder, so any
    // change here must be made there too.
    state_.WriteNative("drive_c/ws/CLEANUP.INI", "[Quil CleanUp]\nSystem=Demo\n");
    SetRunStateDefaults(kProgram);
  }

  // The text with "C:\\" naming the test's own drive, where the file system is asked.
  std::string OnDrive(const std::string& text) const { return state_.OnDrive(text); }
  // The arguments with each that names a file or folder (no switch) on the test's drive.
  Arguments OnDrive(Arguments arguments) const {
    // Switches are left unmapped, so a path inside one, such as "/gu:C:\\Ws Root", reaches the run
    // state as typed. That is why ModeScan compares InstallPath without OnDrive.
    for (std::string& argument : arguments)
      if (!argument.starts_with('/')) argument = OnDrive(argument);
    return arguments;
  }

  // Members are built in declaration order, and engine_ takes run_.Context(), so run_ must stay
  // declared above engine_.
  TRunScope run_;
  testsupport::TempState state_;
  TSetupEngine engine_{run_.Context()};
};

// The script name is the program's stem plus ".INI", and the folder keeps its trailing backslash.
// Each call to SetRunStateDefaults derives these anew from the name it is given.
TEST_F(CommandLineTest, DefaultsFollowTheProgramName) {
  const TRunState& run = run_.Context().Run;
  EXPECT_EQ(run.ScriptFile, kDefaultScript);
  EXPECT_EQ(run.InstallPath, "C:\\");
  EXPECT_EQ(run.RunMode, rmInstall);
  EXPECT_EQ(ProgramFolder(kProgram), "C:\\dist\\");

  SetRunStateDefaults("C:\\dist\\" + Exe("NorvaneSetup"));
  EXPECT_EQ(run_.Context().Run.ScriptFile, "C:\\dist\\NorvaneSetup.INI");
  // A dot in the folder name does not cut the stem: C:\v1.2\setup gives C:\v1.2\setup.INI, not
  // C:\v1.INI.
  SetRunStateDefaults("C:\\v1.2\\" + Exe("setup"));
  EXPECT_EQ(run_.Context().Run.ScriptFile, "C:\\v1.2\\setup.INI");
}

// What the mode scan leaves in the run state.
struct ScanCase {
  // Names the case in the trace.
  const char* name;
  Arguments arguments;
  // Each default equals what SetRunStateDefaults(kProgram) leaves, so a case lists only the fields
  // the scan changes.
  std::uint8_t runMode = rmInstall;
  std::string scriptFile = kDefaultScript;
  std::string sourcePath = {};
  std::string installPath = "C:\\";
  bool runHere = false;
  bool deleteOwnCopyAtExit = false;
  bool deleteScriptAtExit = false;
  bool cmdLineInstallPath = false;
};

TEST_F(CommandLineTest, ModeScan) {
  // Where /UNINSTALLWORKSTATION puts its copy of the record found in the named folder. The copy's
  // content is checked after the loop.
  const std::string quilClean = platform::GetTempFolder() + "QUILCLEAN.INI";
  // The short and long forms differ. "/G" and "/gu:" also set the script (WSTATION.INI,
  // WSUPDATE.INI), while the long forms do not. Only "/WORKSTATIONUPDATE:" sets
  // cmdLineInstallPath, with its quotes removed. The run forms take the next argument as the
  // script unchanged and set RunHere. /UNINSTALLWORKSTATION falls back to the folder's CLEANUP.INI
  // when no record exists. A missing file or a folder leaves the default script.
  const ScanCase cases[] = {
      {.name = "no mode argument", .arguments = {"/Q", "/D"}},
      {.name = "/CLEANUP",
       .arguments = {"/cleanup"},
       .runMode = rmCleanUp,
       .scriptFile = "C:\\dist\\CLEANUP.INI",
       .sourcePath = "C:\\dist\\"},
      {.name = "/RUNCLEANUP",
       .arguments = {"/RUNCLEANUP", "C:\\Prog\\CLEANUP.INI"},
       .runMode = rmCleanUp,
       .runHere = true},
      {.name = "/UNINSTALL",
       .arguments = {"/UNINSTALL"},
       .runMode = rmCleanUp,
       .scriptFile = "C:\\dist\\CLEANUP.INI",
       .sourcePath = "C:\\dist\\",
       .runHere = true,
       .deleteOwnCopyAtExit = true,
       .deleteScriptAtExit = true},
      {.name = "/G", .arguments = {"/g"}, .runMode = rmWorkStationSetup, .scriptFile = "C:\\dist\\WSTATION.INI"},
      {.name = "/WORKSTATIONSETUP", .arguments = {"/WorkStationSetup"}, .runMode = rmWorkStationSetup},
      {.name = "/GU",
       .arguments = {"/gu:C:\\Ws Root"},
       .runMode = rmWorkStationUpdate,
       .scriptFile = "C:\\dist\\WSUPDATE.INI",
       .installPath = "C:\\Ws Root"},
      {.name = "/WORKSTATIONUPDATE:",
       .arguments = {"/WORKSTATIONUPDATE:\"C:\\Ws Root\""},
       .runMode = rmWorkStationUpdate,
       .installPath = "C:\\Ws Root",
       .cmdLineInstallPath = true},
      {.name = "/UNINSTALLWORKSTATION, record copied",
       .arguments = {"/UNINSTALLWORKSTATION", "C:\\ws"},
       .runMode = rmWorkStationCleanUp,
       .scriptFile = quilClean,
       .runHere = true,
       .deleteScriptAtExit = true},
      {.name = "/UNINSTALLWORKSTATION, record missing",
       .arguments = {"/UNINSTALLWORKSTATION", "C:\\nowhere"},
       .runMode = rmWorkStationCleanUp,
       .scriptFile = "C:\\nowhere\\CLEANUP.INI",
       .runHere = true,
       .deleteScriptAtExit = true},
      {.name = "/CLEANUPWORKSTATION",
       .arguments = {"/CLEANUPWORKSTATION", "C:\\ws\\"},
       .runMode = rmWorkStationCleanUp,
       .scriptFile = "C:\\ws\\CLEANUP.INI"},
      {.name = "/CLEANUPWORKSTATION without folder",
       .arguments = {"/CLEANUPWORKSTATION"},
       .runMode = rmWorkStationCleanUp,
       .scriptFile = "CLEANUP.INI"},
      {.name = "/RUNCLEANUPWORKSTATION",
       .arguments = {"/RUNCLEANUPWORKSTATION", "C:\\ws\\CLEANUP.INI"},
       .runMode = rmWorkStationCleanUp,
       .runHere = true},
      {.name = "the first mode argument ends the scan",
       .arguments = {"/G", "/CLEANUP", "C:\\other\\x.ini"},
       .runMode = rmWorkStationSetup,
       .scriptFile = "C:\\dist\\WSTATION.INI"},
      {.name = "an existing file is the script",
       .arguments = {"/Q", "c:\\OTHER\\x.ini"},
       .scriptFile = "c:\\OTHER\\x.ini"},
      {.name = "the scan goes on after a script",
       .arguments = {"C:\\other\\x.ini", "/CLEANUP"},
       .runMode = rmCleanUp,
       .scriptFile = "C:\\other\\CLEANUP.INI",
       .sourcePath = "C:\\dist\\"},
      {.name = "a missing file is no script", .arguments = {"C:\\other\\missing.ini"}},
      {.name = "a folder is no script", .arguments = {"C:\\other"}},
  };
  // The program is mapped onto the test drive because the scan asks the file system whether
  // scripts and records exist beside it.
  const std::string program = OnDrive(kProgram);
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Defaults are reset and a fresh engine is made for each case, because cmdLineInstallPath
    // lives on the engine, not in the run state.
    SetRunStateDefaults(program);
    TSetupEngine engine(run_.Context());
    ScanRunMode(OnDrive(c.arguments), program, engine);
    const TRunState& run = run_.Context().Run;
    EXPECT_EQ(run.RunMode, c.runMode);
    EXPECT_EQ(run.ScriptFile, OnDrive(c.scriptFile));
    EXPECT_EQ(run.SourcePath, OnDrive(c.sourcePath));
    // Compared unmapped, since the install path comes from a switch that OnDrive leaves as typed.
    EXPECT_EQ(run.InstallPath, c.installPath);
    EXPECT_EQ(run.RunHere, c.runHere);
    EXPECT_EQ(run.DeleteOwnCopyAtExit, c.deleteOwnCopyAtExit);
    EXPECT_EQ(run.DeleteScriptAtExit, c.deleteScriptAtExit);
    EXPECT_EQ(engine.cmdLineInstallPath, c.cmdLineInstallPath);
    // The scan adds nothing to PassOnSwitches for typed arguments; ParseSwitches builds that list.
    EXPECT_EQ(run.PassOnSwitches, "");
  }
  // The record is copied, not moved or rewritten: the temporary file holds exactly what
  // drive_c/ws/CLEANUP.INI held.
  EXPECT_EQ(state_.ReadNative("drive_c/temp/QUILCLEAN.INI"), "[Quil CleanUp]\nSystem=Demo\n");
}

// The clean-up's run switches make only a copy in a hand-over folder delete itself; the
// same switches typed to the program on the media or in the installation leave it be.
TEST_F(CommandLineTest, OnlyAHandOverCopyDeletesItself) {
  // Each literal is copied into a std::string so that it can be joined with the program name for
  // the trace.
  for (const std::string mode : {"/RUNCLEANUP", "/RUNCLEANUPWORKSTATION"}) {
    // Three places: kCopy in a private folder inside the temporary folder, the program on the
    // media, and a copy lying directly in the temporary folder. Only the first counts as a
    // hand-over copy.
    for (const std::string& typed : {kCopy, kProgram, "C:\\temp\\" + Exe("NorvaneSetup")}) {
      SCOPED_TRACE(mode + " " + typed);
      const std::string program = OnDrive(typed);
      SetRunStateDefaults(program);
      // The script path is unmapped, since the run forms take it as given without checking that it
      // exists.
      ScanRunMode({mode, "C:\\Prog\\CLEANUP.INI"}, program, engine_);
      EXPECT_EQ(run_.Context().Run.DeleteOwnCopyAtExit, typed == kCopy);
    }
  }
}

// Without arguments a WSTATION.INI beside a missing script starts a workstation setup.
TEST_F(CommandLineTest, WorkStationFallbackWithoutArguments) {
  struct Case {
    const char* name;
    bool script;
    bool workStationFile;
    Arguments arguments;
    bool workStationSetup;
  };
  // The last case shows that any argument, even "/Q", turns the fallback off.
  const Case cases[] = {
      {"only WSTATION.INI", false, true, {}, true},
      {"the script wins", true, true, {}, false},
      {"neither file", false, false, {}, false},
      {"only with no arguments at all", false, true, {"/Q"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh state per case keeps files written by one case from being seen by the next.
    testsupport::TempState state;
    // The files are written in lower case while the run state names them in upper case, so the
    // fallback must find them regardless of letter case.
    if (c.script) state.WriteNative("drive_c/dist/setup.ini", "[System Info]\n");
    if (c.workStationFile) state.WriteNative("drive_c/dist/wstation.ini", "[System Info]\n");
    const std::string program = state.OnDrive(kProgram);
    SetRunStateDefaults(program);
    TSetupEngine engine(run_.Context());
    ScanRunMode(c.arguments, program, engine);
    const TRunState& run = run_.Context().Run;
    EXPECT_EQ(run.RunMode, c.workStationSetup ? rmWorkStationSetup : rmInstall);
    EXPECT_EQ(run.ScriptFile, state.OnDrive(c.workStationSetup ? "C:\\dist\\WSTATION.INI" : kDefaultScript));
    // The fallback also records " /WORKSTATIONSETUP", so a hand-over copy is started in the same
    // mode.
    EXPECT_EQ(run.PassOnSwitches, c.workStationSetup ? " /WORKSTATIONSETUP" : "");
  }
}

// What the switch parser sets on the engine and the run state.
struct SwitchCase {
  Arguments arguments;
  std::string passOn = {};
  bool silent = false;
  bool doLog = false;
  // Defaults are what a fresh engine and SetRunStateDefaults(kProgram) hold: Instmode 0 and
  // DeftCustMode -1.
  int instmode = 0;
  int deftCustMode = -1;
  bool cmdLineInstallPath = false;
  std::string installPath = "C:\\";
  std::string runOnExit = {};
  bool overrideVersionCheck = false;
  bool networkInstall = false;
  bool terminalServer = false;
  bool ignoreExternalVersionChecks = false;
};

TEST_F(CommandLineTest, SwitchParser) {
  // Switches are passed on upper-cased under one canonical spelling ("/qn" and "/y" become " /Q").
  // Silent also turns logging on. A value with a blank is quoted by QuoteIfBlank, so "/I:C:\\My
  // Prog" passes on as /I:"C:\\My Prog" while InstallPath gets the bare folder. "/gu:" passes on
  // its path upper-cased and quoted. The long workstation forms and the script itself are accepted
  // but pass nothing on.
  const SwitchCase cases[] = {
      {.arguments = {"/Q"}, .passOn = " /Q", .silent = true, .doLog = true},
      {.arguments = {"/qn"}, .passOn = " /Q", .silent = true, .doLog = true},
      {.arguments = {"/y"}, .passOn = " /Q", .silent = true, .doLog = true},
      {.arguments = {"/i"}, .passOn = " /I", .instmode = 1},
      {.arguments = {"/i:c:\\Prog"},
       .passOn = " /I:c:\\Prog",
       .instmode = 1,
       .cmdLineInstallPath = true,
       .installPath = "c:\\Prog"},
      {.arguments = {"/I:C:\\My Prog"},
       .passOn = " /I:\"C:\\My Prog\"",
       .instmode = 1,
       .cmdLineInstallPath = true,
       .installPath = "C:\\My Prog"},
      {.arguments = {"/I:\"C:\\My Prog\""},
       .passOn = " /I:\"C:\\My Prog\"",
       .instmode = 1,
       .cmdLineInstallPath = true,
       .installPath = "C:\\My Prog"},
      {.arguments = {"/U"}, .passOn = " /U", .instmode = 2},
      {.arguments = {"/u:C:\\My Prog"},
       .passOn = " /U:\"C:\\My Prog\"",
       .instmode = 2,
       .cmdLineInstallPath = true,
       .installPath = "C:\\My Prog"},
      {.arguments = {"/L:notepad C:\\x?y?"}, .passOn = " /L:\"notepad C:\\x?y?\"", .runOnExit = "notepad C:\\x?y?"},
      {.arguments = {"/l:\"C:\\a b\" /x"}, .passOn = " /L:\"C:\\a b\" /x", .runOnExit = "\"C:\\a b\" /x"},
      {.arguments = {"/LOG"}, .passOn = " /LOG", .doLog = true},
      {.arguments = {"/d"}, .passOn = " /D", .deftCustMode = 1},
      {.arguments = {"/C"}, .passOn = " /C", .deftCustMode = 2},
      {.arguments = {"/O"}, .passOn = " /O", .deftCustMode = 0},
      {.arguments = {"/n"}, .passOn = " /N", .networkInstall = true},
      {.arguments = {"/ts"}, .passOn = " /TS", .terminalServer = true},
      {.arguments = {"/g"}, .passOn = " /WORKSTATIONSETUP"},
      {.arguments = {"/gu:c:\\Ws Root"}, .passOn = " /WORKSTATIONUPDATE:\"C:\\WS ROOT\""},
      {.arguments = {"/v"}, .passOn = " /V", .overrideVersionCheck = true},
      {.arguments = {"/X"}, .passOn = " /X", .ignoreExternalVersionChecks = true},
      {.arguments = {"/WORKSTATIONSETUP"}},
      {.arguments = {"/workstationupdate:C:\\ws"}},
      {.arguments = {"c:\\DIST\\SETUP.ini"}},  // the script itself, in another letter case
      {.arguments = {"/Q", "/I:C:\\A B", "/D", "/LOG"},
       .passOn = " /Q /I:\"C:\\A B\" /D /LOG",
       .silent = true,
       .doLog = true,
       .instmode = 1,
       .deftCustMode = 1,
       .cmdLineInstallPath = true,
       .installPath = "C:\\A B"},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    SetRunStateDefaults(kProgram);
    TSetupEngine engine(run_.Context());
    // std::nullopt means every argument was accepted.
    EXPECT_EQ(ParseSwitches(c.arguments, kProgram, engine), std::nullopt);
    const TRunState& run = run_.Context().Run;
    EXPECT_EQ(run.PassOnSwitches, c.passOn);
    EXPECT_EQ(engine.Silent, c.silent);
    EXPECT_EQ(engine.doLog, c.doLog);
    EXPECT_EQ(engine.Instmode, c.instmode);
    EXPECT_EQ(engine.DeftCustMode, c.deftCustMode);
    EXPECT_EQ(engine.cmdLineInstallPath, c.cmdLineInstallPath);
    EXPECT_EQ(run.InstallPath, c.installPath);
    EXPECT_EQ(engine.RunOnExit, c.runOnExit);
    EXPECT_EQ(engine.OverrideVersionCheck, c.overrideVersionCheck);
    EXPECT_EQ(run.NetworkInstall, c.networkInstall);
    EXPECT_EQ(run.TerminalServer, c.terminalServer);
    EXPECT_EQ(run.IgnoreExternalVersionChecks, c.ignoreExternalVersionChecks);
    // None of these arguments makes the parser set RunHere for the program named "setup".
    EXPECT_FALSE(run.RunHere);
  }
}

// "/s:" names the source folder of a temporary copy; in clean-up runs it only sets the
// source folder. Only a copy in a hand-over folder may delete itself: the program on the
// media, given such a switch by hand, runs in place and leaves the media alone.
TEST_F(CommandLineTest, SourceSwitch) {
  struct Case {
    std::string program;
    std::uint8_t runMode;
    // The flag as a mode scan would have left it before the parser runs.
    bool deleteOwnCopyBefore;
    std::string argument;
    std::string sourcePath;
    bool deleteOwnCopyAtExit;
    bool runHere;
    bool programIsSetupExe;
  };
  // The value starts after the third character, so "/SILENT" gives "LENT". An empty value, as with
  // "/S" or "/s:", becomes the program folder in installation runs but stays empty in clean-up
  // runs. Only a copy in a private temporary folder sets DeleteOwnCopyAtExit. Clean-up runs keep
  // the scan's flag and leave RunHere false. ProgramIsSetupExe is true only for the program named
  // "setup" in an installation run.
  const Case cases[] = {
      {kProgram, rmInstall, false, "/s:", "C:\\dist\\", false, true, true},
      {kProgram, rmInstall, false, "/S", "C:\\dist\\", false, true, true},
      {kProgram, rmInstall, false, "/s:C:\\src\\", "C:\\src\\", false, true, true},
      {kProgram, rmInstall, false, "/SILENT", "LENT", false, true, true},
      {kCopy, rmInstall, false, "/s:C:\\src\\", "C:\\src\\", true, true, false},
      {kCopy, rmInstall, false, "/S:\"C:\\my src\\\"", "C:\\my src\\", true, true, false},
      {kCopy, rmWorkStationSetup, false, "/s:C:\\src", "C:\\src", true, true, false},
      {"C:\\temp\\" + Exe("NorvaneSetup"), rmInstall, false, "/s:C:\\src", "C:\\src", false, true, false},
      {"C:\\dist\\" + Exe("other"), rmInstall, false, "/s:C:\\src", "C:\\src", false, true, false},
      {"C:\\dist\\" + Exe("quilsetup"), rmInstall, false, "/s:", "C:\\dist\\", false, true, false},
      {kProgram, rmCleanUp, true, "/s:C:\\Prog\\", "C:\\Prog\\", true, false, false},
      {kProgram, rmCleanUp, true, "/s:", "", true, false, false},
      {kProgram, rmWorkStationCleanUp, false, "/s:C:\\ws", "C:\\ws", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.argument + " in mode " + std::to_string(c.runMode));
    const std::string program = OnDrive(c.program);
    SetRunStateDefaults(program);
    TRunState& run = run_.Context().Run;
    // The mode and the delete flag are set by hand in place of a mode scan.
    run.RunMode = c.runMode;
    run.DeleteOwnCopyAtExit = c.deleteOwnCopyBefore;
    TSetupEngine engine(run_.Context());
    // The single-string OnDrive maps the path inside the switch as well, so the expected folder is
    // mapped the same way.
    EXPECT_EQ(ParseSwitches({OnDrive(c.argument)}, program, engine), std::nullopt);
    EXPECT_EQ(run.SourcePath, OnDrive(c.sourcePath));
    EXPECT_EQ(run.DeleteOwnCopyAtExit, c.deleteOwnCopyAtExit);
    EXPECT_EQ(run.RunHere, c.runHere);
    EXPECT_EQ(run.ProgramIsSetupExe, c.programIsSetupExe);
    // "/s:" is never passed on; TemporaryCopyCommandLine adds its own from SourcePath.
    EXPECT_EQ(run.PassOnSwitches, "");
  }
}

// Installation and workstation setup or update runs report the first argument they do not know,
// including a file that does not exist. Both clean-up modes ignore such arguments.
TEST_F(CommandLineTest, UnknownArgumentsStopOnlyInstallationRuns) {
  struct Case {
    std::uint8_t runMode;
    Arguments arguments;
    std::optional<std::string> unknown;
  };
  const Case cases[] = {
      {rmInstall, {"/Q", "/Bogus", "/D"}, "/Bogus"},
      {rmInstall, {"C:\\other\\missing.ini"}, "C:\\other\\missing.ini"},
      {rmWorkStationSetup, {"/G", "/Z"}, "/Z"},
      {rmWorkStationUpdate, {"/K"}, "/K"},
      {rmCleanUp, {"/Bogus", "C:\\Prog\\CLEANUP.INI", "/CLEANUP"}, std::nullopt},
      {rmWorkStationCleanUp, {"/UNINSTALLWORKSTATION", "C:\\ws", "/Bogus"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    SetRunStateDefaults(kProgram);
    run_.Context().Run.RunMode = c.runMode;
    TSetupEngine engine(run_.Context());
    const std::optional<TSwitchError> error = ParseSwitches(c.arguments, kProgram, engine);
    // Only the argument text is compared; a std::nullopt on either side must match exactly.
    EXPECT_EQ(error ? std::optional<std::string>(error->argument) : std::nullopt, c.unknown);
    if (error) {
      EXPECT_TRUE(error->unknown);
    }
  }
}

// A path switch without a folder would install into the current folder (the media), and
// an unclosed double quote would swallow the switches after it on the copy's command
// line: both are refused before anything is done.
TEST_F(CommandLineTest, ValuesThatWouldBeMisread) {
  struct Case {
    std::string argument;
    std::uint16_t text;  // 0: accepted
  };
  // "/i:\"\"" counts as empty once its quotes are removed. "C:\\a\"b\"c\"" holds three double
  // quotes, so one stays open. The '?' in an /L command is accepted.
  const Case cases[] = {
      {"/I:", setupstrings::IDS_SWITCH_FOLDER_MISSING},
      {"/i:\"\"", setupstrings::IDS_SWITCH_FOLDER_MISSING},
      {"/U:", setupstrings::IDS_SWITCH_FOLDER_MISSING},
      {"/I:\"C:\\my dir", setupstrings::IDS_SWITCH_QUOTE_NOT_CLOSED},
      {"/U:C:\\a\"b\"c\"", setupstrings::IDS_SWITCH_QUOTE_NOT_CLOSED},
      {"/L:\"C:\\run me.cmd", setupstrings::IDS_SWITCH_QUOTE_NOT_CLOSED},
      {"/I:\"C:\\my dir\"", 0},
      {"/L:C:\\run.cmd ?a b?", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    SetRunStateDefaults(kProgram);
    TSetupEngine engine(run_.Context());
    // "/Q" goes first, so the refusal comes after an accepted switch and must still name the bad
    // argument.
    const std::optional<TSwitchError> error = ParseSwitches({"/Q", c.argument}, kProgram, engine);
    if (c.text == 0) {
      EXPECT_EQ(error, std::nullopt);
      continue;
    }
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(error->argument, c.argument);
    // unknown stays false, which separates a misread value from an argument that is not recognized
    // at all.
    EXPECT_FALSE(error->unknown);
    EXPECT_EQ(error->text, c.text);
  }
}

TEST_F(CommandLineTest, ParserWithoutArguments) {
  TRunState& run = run_.Context().Run;
  // Set beforehand to show that a parse without arguments clears it.
  run.DeleteOwnCopyAtExit = true;
  EXPECT_EQ(ParseSwitches({}, kProgram, engine_), std::nullopt);
  // With no "/s:" the source folder becomes the program folder.
  EXPECT_EQ(run.SourcePath, "C:\\dist\\");
  EXPECT_FALSE(run.DeleteOwnCopyAtExit);
  EXPECT_TRUE(run.RunHere);
}

// An argument may matter to both passes: the script named as a plain argument, "/G"
// and the mode arguments of clean-up runs.
TEST_F(CommandLineTest, ArgumentsReadByBothPasses) {
  // The scan runs first and the parser then sees the same list. The parser must accept the script,
  // "/CLEANUP" and the folder after "/UNINSTALLWORKSTATION" without reporting them.
  struct Case {
    Arguments arguments;
    std::uint8_t runMode;
    std::string passOn;
  };
  const Case cases[] = {
      {{"C:\\other\\x.ini", "/Q"}, rmInstall, " /Q"},
      {{"/G", "/Q"}, rmWorkStationSetup, " /WORKSTATIONSETUP /Q"},
      {{"/gu:C:\\ws"}, rmWorkStationUpdate, " /WORKSTATIONUPDATE:\"C:\\WS\""},
      {{"/CLEANUP", "/Q"}, rmCleanUp, " /Q"},
      {{"/UNINSTALLWORKSTATION", "C:\\ws", "/Q"}, rmWorkStationCleanUp, " /Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const std::string program = OnDrive(kProgram);
    SetRunStateDefaults(program);
    TSetupEngine engine(run_.Context());
    ScanRunMode(OnDrive(c.arguments), program, engine);
    EXPECT_EQ(ParseSwitches(OnDrive(c.arguments), program, engine), std::nullopt);
    EXPECT_EQ(run_.Context().Run.RunMode, c.runMode);
    EXPECT_EQ(run_.Context().Run.PassOnSwitches, c.passOn);
  }
}

// A program named "setup" hands over unless started with "/s:"; another name runs in
// place without arguments; with arguments only "quilsetup" or a copy runs in place.
TEST_F(CommandLineTest, RunHereDecision) {
  // The calls run in the program's order: scan, then parse, then decide.
  struct Case {
    std::string name;
    Arguments arguments;
    bool runHere;
  };
  // Letter case of the name does not matter ("Setup", "QuilSetup"). "/CLEANUP" still hands over,
  // while "/UNINSTALL" and "/UNINSTALLWORKSTATION" run in place. "setup2" is not "setup", so it
  // runs in place.
  const Case cases[] = {
      {Exe("setup"), {}, false},
      {Exe("Setup"), {"/Q"}, false},
      {Exe("setup"), {"/s:"}, true},
      {Exe("setup"), {"/Q", "/s:C:\\src\\"}, true},
      {Exe("setup"), {"/CLEANUP"}, false},
      {Exe("setup"), {"/RUNCLEANUP", "C:\\Prog\\CLEANUP.INI"}, false},
      {Exe("setup"), {"/UNINSTALL"}, true},
      {Exe("setup"), {"/UNINSTALLWORKSTATION", "C:\\ws"}, true},
      {Exe("setup"), {"/CLEANUPWORKSTATION", "C:\\ws"}, false},
      {Exe("quilsetup"), {}, true},
      {Exe("QuilSetup"), {"/Q"}, true},
      {Exe("other"), {}, true},
      {Exe("other"), {"/Q"}, false},
      {Exe("other"), {"/s:"}, true},
      {Exe("NorvaneSetup"), {"/Q", "/s:C:\\src\\"}, true},
      {Exe("setup2"), {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.arguments.empty() ? "" : " " + c.arguments.front()));
    const std::string program = "C:\\dist\\" + c.name;
    SetRunStateDefaults(program);
    TSetupEngine engine(run_.Context());
    ScanRunMode(c.arguments, program, engine);
    ParseSwitches(c.arguments, program, engine);
    // DecideRunHere is given only the program path and reads everything else from what the two
    // passes left in the run state.
    DecideRunHere(program);
    EXPECT_EQ(run_.Context().Run.RunHere, c.runHere);
  }
}

TEST_F(CommandLineTest, QuotingOfPassedOnValues) {
  // Quotes are added only when the value holds a blank and neither starts nor ends with a double
  // quote. An empty value stays empty.
  EXPECT_EQ(QuoteIfBlank("C:\\Prog"), "C:\\Prog");
  EXPECT_EQ(QuoteIfBlank("C:\\My Prog"), "\"C:\\My Prog\"");
  EXPECT_EQ(QuoteIfBlank("\"C:\\My Prog"), "\"C:\\My Prog");
  EXPECT_EQ(QuoteIfBlank("C:\\My Prog\""), "C:\\My Prog\"");
  EXPECT_EQ(QuoteIfBlank(""), "");
}

// The copy reads its program, every passed-on value, the source folder and the
// clean-up record as one argument each.
TEST_F(CommandLineTest, TemporaryCopyCommandLine) {
  // The line is the program, quoted if blank, then PassOnSwitches as stored with its leading
  // blanks, then " /s:" with the quoted source folder. Clean-up modes add their run form and the
  // quoted script. The split check proves that each value comes back as one argument.
  struct Case {
    std::uint8_t runMode;
    std::string passOn;
    std::string sourcePath;
    std::string scriptFile;
    std::string program;
    std::string expected;
    Arguments split;
  };
  // Installation and workstation setup runs put neither a mode argument nor the script on the
  // line; the copy finds the script again from its "/s:" folder.
  const Case cases[] = {
      {rmInstall, " /Q", "C:\\dist\\", kDefaultScript, "C:\\temp\\NorvaneSetup",
       "C:\\temp\\NorvaneSetup /Q /s:C:\\dist\\", {"C:\\temp\\NorvaneSetup", "/Q", "/s:C:\\dist\\"}},
      {rmInstall, " /I:\"C:\\a b\" /LOG", "C:\\my dist\\", kDefaultScript, "C:\\temp\\NorvaneSetup",
       "C:\\temp\\NorvaneSetup /I:\"C:\\a b\" /LOG /s:\"C:\\my dist\\\"",
       {"C:\\temp\\NorvaneSetup", "/I:C:\\a b", "/LOG", "/s:C:\\my dist\\"}},
      {rmWorkStationSetup, " /WORKSTATIONSETUP", "C:\\dist\\", "C:\\dist\\WSTATION.INI", "C:\\temp\\NorvaneSetup",
       "C:\\temp\\NorvaneSetup /WORKSTATIONSETUP /s:C:\\dist\\",
       {"C:\\temp\\NorvaneSetup", "/WORKSTATIONSETUP", "/s:C:\\dist\\"}},
      {rmCleanUp, " /Q", "C:\\Prog\\", "C:\\Prog\\CLEANUP.INI", "C:\\temp\\NorvaneSetup",
       "C:\\temp\\NorvaneSetup /Q /s:C:\\Prog\\ /RUNCLEANUP C:\\Prog\\CLEANUP.INI",
       {"C:\\temp\\NorvaneSetup", "/Q", "/s:C:\\Prog\\", "/RUNCLEANUP", "C:\\Prog\\CLEANUP.INI"}},
      {rmWorkStationCleanUp, "", "C:\\dist\\", "C:\\my ws\\CLEANUP.INI", "C:\\my temp\\NorvaneSetup",
       "\"C:\\my temp\\NorvaneSetup\" /s:C:\\dist\\ /RUNCLEANUPWORKSTATION \"C:\\my ws\\CLEANUP.INI\"",
       {"C:\\my temp\\NorvaneSetup", "/s:C:\\dist\\", "/RUNCLEANUPWORKSTATION", "C:\\my ws\\CLEANUP.INI"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The run state is reused across cases without resetting defaults, so each case sets every
    // field the command line reads.
    TRunState& run = run_.Context().Run;
    run.RunMode = c.runMode;
    run.PassOnSwitches = c.passOn;
    run.SourcePath = c.sourcePath;
    run.ScriptFile = c.scriptFile;
    const std::string line = TemporaryCopyCommandLine(c.program);
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(platform::SplitCommandLine(line), c.split);
  }
}

// The RunOnce command removes the copy and its module, and the program folder after an
// in-place clean-up or a hand-over copy's private folder.
TEST_F(CommandLineTest, FinishCommand) {
  // The command deletes the program and the module beside it in a single cmd.exe call wrapped in
  // outer quotes. It adds "&& rmdir" when the source folder is the program's own folder.
  const std::string program = "C:\\Prog\\" + Exe("setup");
  const std::string module = "setup_uk" + std::string(platform::kLibrarySuffix);
  const std::string del = "C:\\windows\\system32\\cmd.exe /c \"Del \"" + program + "\" \"C:\\Prog\\" + module + "\"";
  // A source folder other than the program's own leaves out the rmdir.
  run_.Context().Run.SourcePath = "C:\\dist\\";
  EXPECT_EQ(FinishCommand(program, module), del + "\"");
  // The folders match regardless of letter case. rmdir gets the source folder as stored, without
  // its trailing backslash.
  run_.Context().Run.SourcePath = "c:\\PROG\\";
  EXPECT_EQ(FinishCommand(program, module), del + " && rmdir \"c:\\PROG\"\"");

  // A hand-over copy's private folder is removed even though SourcePath still names C:\Prog.
  const std::string copy = OnDrive(kCopy);
  // The copy's folder is its path up to the last backslash, without that backslash.
  const std::string folder = copy.substr(0, copy.rfind('\\'));
  EXPECT_EQ(FinishCommand(copy, module), "C:\\windows\\system32\\cmd.exe /c \"Del \"" + copy + "\" \"" + folder + "\\" +
                                             module + "\" && rmdir \"" + folder + "\"\"");
}

}  // namespace
}  // namespace setup
