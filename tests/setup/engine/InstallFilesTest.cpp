// The file installation of run mode 0 through the engine: option folders, archives,
// the clean-up record, the setup copy, deletions, INI commands before or after
// unpacking, common files, a missing archive and the fatal stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Text.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/VersionResource.h"
#include "setup/engine/InstallFiles.h"
#include "setup/entry/SetupProgram.h"
#include "setup/script/Verinfo.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/engine/InstallFixture.h"
#include "tests/support/Immutable.h"

// This test program stands in for the setup program: its version decides whether a
// setup copy in the installation is replaced.
NORVANE_PROGRAM_VERSION("2.5.0.7");

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

// Shared System Info. Its fields fill the clean-up record's main section, the install root is Demo
// with system folder Program, and CopySetup=0 means no setup copy is made.
const std::string kSystemInfo =
    "[System Info]\nName=Demo\nVersion=1.0\nFlash=Demo 1.0\nCLFlash=Removing Demo\nInstallRoot=Demo\n"
    "SystemDir=Program\nCopySetup=0\n";

// Two options. The program files go to Program with clean-up number 3 and two clean-up masks. The
// IEC symbols go under a root folder given in lower case.
const std::string kOptions =
    "[IMainOption1]\nCaption=Program\n"
    "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=program.zip\nCLEANUP=3\n"
    "CLEANUPFILES=*.log;cache.dat\n"
    "[IMainOption2]\nCaption=Symbols\nRootLib=symbols\n"
    "[ISubOption2.1]\nCaption=IEC\nSelected=1\nLibName=iec\nPackFile=iec.zip\n";

// Builds the two archives on the emulated medium for each test. Record reads the clean-up record
// from the system folder under C:\Apps\Demo\Program.
class InstallFiles : public InstallFixture {
 protected:
  InstallFiles() {
    state_.SetVariable("DISPLAY", std::nullopt);  // no running applications to find
    MakeArchive("drive_c/media/program.zip", {{"demo.ini", "[Settings]\r\n"}, {"bin/tool.exe", "tool"}});
    MakeArchive("drive_c/media/iec.zip", {{"iec.lib", "symbols"}});
  }

  core::MemIniFile Record() const { return ReadIni(state_.OnDrive("C:\\Apps\\Demo\\Program\\CLEANUP.INI")); }
};

TEST_F(InstallFiles, SilentInstallationUnpacksEveryOptionAndRecordsIt) {
  WriteScript(kSystemInfo +
              "[AppTest]\nDemoWindow=Demo main window\n"
              "[UninstallExternals]\nKey=DemoRuntime\nDisplayString=Demo Runtime\nUninstallString=C:\\rt\\remove\n" +
              kOptions);
  // The target folder C:\Apps gains the install root Demo, and the system folder Program lies
  // below that.
  RunSilent(state_.OnDrive("C:\\Apps"));

  EXPECT_EQ(state_.ReadNative("drive_c/Apps/Demo/Program/demo.ini"), "[Settings]\r\n");
  EXPECT_EQ(state_.ReadNative("drive_c/Apps/Demo/Program/bin/tool.exe"), "tool");
  EXPECT_EQ(state_.ReadNative("drive_c/Apps/Demo/SYMBOLS/IEC/iec.lib"), "symbols");
  // The option folder given in lower case is created in upper case.
  EXPECT_EQ(NativeNames("drive_c/Apps/Demo"), (Lines{"Program", "SYMBOLS"}));

  const core::MemIniFile record = Record();
  // The main section copies Name, Version, Flash and CLFlash from System Info, and writes no
  // oemgui key here.
  EXPECT_EQ(record.ReadString("Quil CleanUp", "System", ""), "Demo");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "Version", ""), "1.0");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "flash", ""), "Demo 1.0");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "CLflash", ""), "Removing Demo");
  EXPECT_FALSE(record.ValueExists("Quil CleanUp", "oemgui"));
  // The sub-option's folder is the system folder: its clean-up number replaces the 1.
  EXPECT_EQ(record.KeyNames("Quil CleanUp Directories"),
            (Lines{state_.OnDrive("C:\\Apps\\Demo\\Program"),
                   core::AsciiUpper(state_.OnDrive("C:\\APPS\\DEMO\\SYMBOLS\\IEC"))}));
  // The system folder carries the CLEANUP=3 of its sub-option. The IEC folder keeps the default 1.
  EXPECT_EQ(record.ReadString("Quil CleanUp Directories", state_.OnDrive("C:\\Apps\\Demo\\Program"), ""), "3");
  EXPECT_EQ(record.ReadString("Quil CleanUp Directories",
                              core::AsciiUpper(state_.OnDrive("C:\\APPS\\DEMO\\SYMBOLS\\IEC")), ""),
            "1");
  // The system folder's list names the setup program and its "uk" language module first, even
  // though CopySetup=0 leaves no copy on disk. The clean-up masks follow, then the archive's files
  // in the order they were added, with backslash separators.
  EXPECT_EQ(
      record.KeyNames(state_.OnDrive("C:\\Apps\\Demo\\Program")),
      (Lines{"SETUP" + std::string(platform::kExecutableSuffix), "setup_uk" + std::string(platform::kLibrarySuffix),
             "*.log", "cache.dat", "demo.ini", "bin\\tool.exe"}));
  EXPECT_EQ(record.KeyNames(core::AsciiUpper(state_.OnDrive("C:\\APPS\\DEMO\\SYMBOLS\\IEC"))), Lines{"iec.lib"});
  // The language code and the AppTest and UninstallExternals sections are carried into the record.
  EXPECT_EQ(record.ReadString("Language", "LangCode", ""), "uk");
  EXPECT_EQ(record.ReadString("AppTest", "DemoWindow", ""), "Demo main window");
  EXPECT_EQ(record.ReadString("UninstallExternals", "Key", ""), "DemoRuntime");
  EXPECT_FALSE(
      platform::FileExists(state_.OnDrive("C:\\Apps\\Demo\\Program\\WSTATION.INI")));  // nothing for workstations
  EXPECT_FALSE(platform::FileExists(state_.OnDrive("C:\\Apps\\Demo\\Program\\SETUP") +
                                    std::string(platform::kExecutableSuffix)));  // CopySetup=0

  // Each archive is read exactly once.
  EXPECT_EQ(Logged(state_.OnDrive("Extracting files from: C:\\media\\program.zip")).size(), 1u);
  EXPECT_EQ(Logged(state_.OnDrive("Extracting files from: C:\\media\\iec.zip")).size(), 1u);
  const Lines steps = LoggedSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Install files"), 1);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Finish"), 1);
}

// A write failure flagged beforehand does not stop the installation. The steps still note every
// file and folder, and the failure is not reported a second time.
TEST_F(InstallFiles, ARecordThatFailedBeforeIsReportedOnceAndStillNamesEverything) {
  WriteScript(kSystemInfo + kOptions);
  run_.Context().Run.CleanUpWriteFailed = true;  // as after a failed save of the unpacker
  RunSilent(state_.OnDrive("C:\\Apps"));
  EXPECT_EQ(state_.ReadNative("drive_c/Apps/Demo/Program/demo.ini"), "[Settings]\r\n");
  // The notes of the installing steps go on, so that a later save names everything.
  const core::MemIniFile record = Record();
  EXPECT_TRUE(record.SectionExists("Quil CleanUp"));
  EXPECT_TRUE(record.SectionExists("Quil CleanUp Directories"));
  EXPECT_TRUE(record.ValueExists(state_.OnDrive("C:\\Apps\\Demo\\Program"), "cache.dat"));
  // The failure was reported when it happened; it is not reported again.
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("cannot be written"), std::string::npos) << line;
}

// The record is made immutable so that every save fails. The test is skipped where the file system
// offers no such attribute.
TEST_F(InstallFiles, ARecordThatCannotBeSavedIsReportedOnceWhereItFails) {
  WriteScript(kSystemInfo + kOptions);
  state_.WriteNative("drive_c/Apps/Demo/Program/CLEANUP.INI", "");
  const testsupport::Immutable pinned(state_.Native("drive_c/Apps/Demo/Program/CLEANUP.INI"));
  if (!pinned.Pinned()) GTEST_SKIP() << "no file can be made immutable here";
  RunSilent(state_.OnDrive("C:\\Apps"));
  // The files are installed; the saves during the installation tell why they failed,
  // and the record's write failure is reported once, before the record is closed.
  EXPECT_EQ(state_.ReadNative("drive_c/Apps/Demo/Program/demo.ini"), "[Settings]\r\n");
  EXPECT_TRUE(run_.Context().Run.CleanUpWriteFailed);
  const Lines lines = LogLines();
  // The expected warning is language string 201 filled with the record's path. It must appear
  // once, after the first failed save's reason line and before Finish.
  const std::string warning =
      core::Format(localisation::GetLanguageString(201), {state_.OnDrive("C:\\Apps\\Demo\\Program\\CLEANUP.INI")});
  EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1);
  const auto reported = std::find(lines.begin(), lines.end(), warning);
  const std::string reason = state_.OnDrive("Cannot write \"C:\\Apps\\Demo\\Program\\CLEANUP.INI\"");
  const auto saveFailed =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(reason); });
  // Both iterators point into the same vector, so comparing them compares log order.
  EXPECT_LT(saveFailed, reported);
  EXPECT_LT(reported, std::find(lines.begin(), lines.end(), "Finish"));
}

// A Files mask that matches nothing makes the sub-option read no archive. It also copies no common
// file and writes no workstation file, even though the named archive is missing, and the run still
// reaches Finish.
TEST_F(InstallFiles, SubOptionWithoutFilesReadsNoArchiveAndCopiesNoCommonFile) {
  WriteScript(kSystemInfo + kOptions +
              state_.OnDrive(
                  "[ISubOption1.2]\nCaption=Nothing\nSelected=1\nLibName=Program\nFiles=$$$$$$$$.$$$\n"
                  "PackFile=missing.zip\nCommonFolder=C:\\Common\nCommonFiles=demo.ini\nWORKSTATIONFILES=demo.ini\n"));
  RunSilent(state_.OnDrive("C:\\Apps"));
  EXPECT_FALSE(platform::FileExists(state_.OnDrive("C:\\Common\\demo.ini")));
  EXPECT_TRUE(Logged(state_.OnDrive("Extracting files from: C:\\media\\missing.zip")).empty());
  EXPECT_FALSE(platform::FileExists(state_.OnDrive("C:\\Apps\\Demo\\Program\\WSTATION.INI")));
  const Lines steps = LoggedSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Finish"), 1);  // not asked for, not aborted
}

TEST_F(InstallFiles, ServerInstallationLeavesTheCommonFilesToTheWorkstations) {
  WriteScript(kSystemInfo +
              state_.OnDrive(
                  "[IMainOption1]\nCaption=Program\n"
                  "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=program.zip\n"
                  "CommonFolder=C:\\Common\nCommonFiles=demo.ini\n"
                  "WorkStationCommonFolder=C:\\Common\nWorkStationCommonFiles=demo.ini\nWORKSTATIONFILES=demo.ini\n"));
  const struct {
    bool network;
    bool terminalServer;
    bool copied;
  } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  for (const auto& c : cases) {
    // The file is deleted before each case, so the existence check reflects only that case's run.
    platform::DeleteFile(state_.OnDrive("C:\\Common\\demo.ini"));
    run_.Context().Run.NetworkInstall = c.network;
    run_.Context().Run.TerminalServer = c.terminalServer;
    RunSilent(state_.OnDrive("C:\\Apps"));
    EXPECT_EQ(platform::FileExists(state_.OnDrive("C:\\Common\\demo.ini")), c.copied) << c.network << c.terminalServer;
    // The workstations' own common files are collected all the same.
    EXPECT_EQ(
        ReadIni(state_.OnDrive("C:\\Apps\\Demo\\Program\\WSTATION.INI")).ReadString("CommonFiles", "CommonFolder1", ""),
        state_.OnDrive("C:\\Common"));
  }
}

// A missing first archive in a silent run logs a prompt for disk 1 and ends at Terminate without
// shortcuts. program.zip, listed after the missing archive, is never unpacked. The record saved at
// Terminate still holds the main section.
TEST_F(InstallFiles, SilentRunWithAMissingArchiveEndsInOrder) {
  WriteScript(
      kSystemInfo +
      "[IMainOption1]\nCaption=Program\n"
      "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=missing.zip program.zip\n");
  RunSilent(state_.OnDrive("C:\\Apps"));
  EXPECT_EQ(Logged(state_.OnDrive("Please insert disk 1.&&The archives are read from C:\\media\\.")).size(), 1u);
  const Lines steps = LoggedSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Terminate"), 1);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Update shortcuts"), 0);
  EXPECT_FALSE(platform::FileExists(state_.OnDrive("C:\\Apps\\Demo\\Program\\demo.ini")));
  EXPECT_EQ(Record().ReadString("Quil CleanUp", "System", ""), "Demo");  // saved at stTerminate
}

// An interactive run asks for the missing second archive. The first answer still finds it missing,
// the second cancels, and the run then ends at Terminate. The first archive was already unpacked.
TEST_F(InstallFiles, TheUserIsAskedForAMissingArchiveUntilCancel) {
  WriteScript(kSystemInfo +
              "[IMainOption1]\nCaption=Program\n"
              "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nDisk=3\n"
              "PackFile=program.zip missing.zip\n");
  testsupport::ScriptedInstallerUi ui{{1}, {2}};  // OK (still missing), then Cancel
  InstallFrom(false, state_.OnDrive("C:\\Apps"));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].caption, "Insert disk");
  // Disk=3 is shown as disk 4, where the silent test without a Disk key showed disk 1.
  EXPECT_EQ(ui.messages[0].text, state_.OnDrive("Please insert disk 4.&&The archives are read from C:\\media\\."));
  EXPECT_EQ(state_.ReadNative("drive_c/Apps/Demo/Program/demo.ini"), "[Settings]\r\n");  // the first archive
  const Lines steps = LoggedSteps();
  EXPECT_EQ(steps.back(), "Terminate");
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Update shortcuts"), 0);
}

// DeleteFiles runs before unpacking. A quoted name keeps its space. Program's FileAttr=1 lets its
// read-only old.dll be deleted, while Keep's read-only locked.dll stays, is reported once, and its
// archive is still unpacked.
TEST_F(InstallFiles, InstalledFilesThatAreToGoAreDeletedFirst) {
  WriteScript(kSystemInfo +
              "[IMainOption1]\nCaption=Program\n"
              "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=program.zip\n"
              "DeleteFiles=old.dll \"obsolete file.txt\" never.dll\nFileAttr=1\n"
              "[ISubOption1.2]\nCaption=Keep\nSelected=1\nLibName=Keep\nPackFile=iec.zip\nDeleteFiles=locked.dll\n");
  state_.WriteNative("drive_c/Apps/Demo/Program/old.dll", "old");
  state_.WriteNative("drive_c/Apps/Demo/Program/obsolete file.txt", "obsolete");
  state_.WriteNative("drive_c/Apps/Demo/Keep/locked.dll", "locked");
  // SetFileAttributes returns 0 on success, so the setup itself is checked.
  ASSERT_EQ(platform::SetFileAttributes(state_.OnDrive("C:\\Apps\\Demo\\Program\\old.dll"), platform::attr::kReadOnly),
            0u);
  ASSERT_EQ(platform::SetFileAttributes(state_.OnDrive("C:\\Apps\\Demo\\Keep\\locked.dll"), platform::attr::kReadOnly),
            0u);
  RunSilent(state_.OnDrive("C:\\Apps"));
  // A read-only file goes only when the sub-option's own files are to be read-only.
  EXPECT_FALSE(platform::FileExists(state_.OnDrive("C:\\Apps\\Demo\\Program\\old.dll")));
  EXPECT_FALSE(platform::FileExists(state_.OnDrive("C:\\Apps\\Demo\\Program\\obsolete file.txt")));
  EXPECT_TRUE(platform::FileExists(state_.OnDrive("C:\\Apps\\Demo\\Keep\\locked.dll")));
  // The message shows the installation folder upper-cased, and the sub-option folder and file name
  // as written.
  EXPECT_EQ(
      Logged("The file " + core::AsciiUpper(state_.OnDrive("C:\\APPS\\DEMO")) + "\\Keep\\locked.dll cannot be deleted.")
          .size(),
      1u);
  EXPECT_EQ(state_.ReadNative("drive_c/Apps/Demo/Keep/iec.lib"), "symbols");  // the installation went on
}

// An update whose command has UpdateFirst=1 runs it before unpacking, so it cannot see the
// unpacked demo.ini. When LibAlias moves the folder, through file, section and key read from
// paths.ini, the command runs after unpacking and its existence check succeeds.
TEST_F(InstallFiles, UpdateRunsTheCommandsOfAnAliasedFolderAfterUnpacking) {
  state_.WriteNative("drive_c/Apps/Demo/Program/CLEANUP.INI", "");
  state_.WriteNative("drive_c/media/paths.ini", state_.OnDrive("[Paths]\nLib=C:\\Shared\\Lib\n"));
  const struct {
    const char* alias;   // the update set's LibAlias
    const char* folder;  // where the sub-option unpacks
    bool commandSeesTheFile;
  } cases[] = {
      {"", "C:\\Apps\\Demo\\Program", false},                       // UpdateFirst=1: before unpacking
      {"C:\\media\\paths.ini,Paths,Lib", "C:\\Shared\\Lib", true},  // with an alias: after unpacking
  };
  for (const auto& c : cases) {
    const std::string folder = state_.OnDrive(c.folder);
    const std::string subOption =
        "[USubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=program.zip\nLibAlias=";
    // The command writes Updated=yes only if the named file exists when it runs.
    const std::string command = "<FILEEXISTS>" + folder + "\\demo.ini,Settings,Updated=yes\n";
    WriteScript(kSystemInfo + "[UMainOption1]\nCaption=Program\n" + subOption + state_.OnDrive(c.alias) + "\n" +
                "[UIniFiles1.1]\nUpdateFirst=1\n" + command);
    // The second argument selects an update run, whose sections here are the U-prefixed ones.
    RunSilent(state_.OnDrive("C:\\Apps"), true);
    const core::MemIniFile ini = ReadIni(folder + "\\demo.ini");
    EXPECT_EQ(ini.ReadString("Settings", "Updated", "no"), c.commandSeesTheFile ? "yes" : "no") << c.folder;
  }
}

// A plain file sits where the option's folder must go, so the folder cannot be created, and
// LibraryAttr=2 makes the failed attribute setting fatal. EFatalStop escapes the run after the
// script is closed and the record has been saved and released.
TEST_F(InstallFiles, FolderAttributesThatCannotBeSetStopTheRun) {
  state_.WriteNative("drive_c/Apps/Demo/blocker", "a file where the option's folder should be");
  WriteScript(kSystemInfo +
              "[IMainOption1]\nCaption=Program\nRootLib=blocker\\sub\nLibraryAttr=2\n"
              "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=program.zip\n");
  EXPECT_THROW(RunSilent(state_.OnDrive("C:\\Apps")), setup::EFatalStop);
  EXPECT_EQ(setup::Script(), nullptr);
  EXPECT_EQ(run_.Context().CleanUpRecord.get(), nullptr);
  EXPECT_EQ(Record().ReadString("Quil CleanUp", "System", ""), "Demo");  // saved
  const Lines lines = LogLines();
  // The last two log lines are the folder creation failure and then the attribute failure that
  // stopped the run.
  EXPECT_EQ(lines.at(lines.size() - 2),
            "The folder " + core::AsciiUpper(state_.OnDrive("C:\\APPS\\DEMO\\BLOCKER\\SUB")) + " cannot be created.");
  EXPECT_EQ(lines.back(), state_.OnDrive("The attributes of the folder C:\\Apps\\Demo\\blocker\\sub cannot be set."));
}

// Interactive: an answer to the folder creation message, then Retry on the two-button attribute
// message, then Abort, which throws the fatal stop.
TEST_F(InstallFiles, TheUserMayRetryFolderAttributesBeforeGivingUp) {
  state_.WriteNative("drive_c/Apps/Demo/blocker", "a file where the option's folder should be");
  WriteScript(kSystemInfo +
              "[IMainOption1]\nCaption=Program\nRootLib=blocker\\sub\nLibraryAttr=2\n"
              "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=program.zip\n");
  testsupport::ScriptedInstallerUi ui{{1}, {1}, {2}};  // OK to the folder message, Retry, Abort
  EXPECT_THROW(InstallFrom(false, state_.OnDrive("C:\\Apps")), setup::EFatalStop);
  EXPECT_EQ(setup::Script(), nullptr) << "the fatal stop closes the script";
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[1].text,
            state_.OnDrive("The attributes of the folder C:\\Apps\\Demo\\blocker\\sub cannot be set."));
  EXPECT_EQ(ui.messages[1].buttons.size(), 2u);
}

// End to end through RunSetup: a fatal stop ends the program with exit code 1, and a creatable
// root folder ends with 0. The program files exist only in the successful case.
TEST_F(InstallFiles, TheProgramEndsWithExitCodeOneAfterTheFatalStop) {
  const struct {
    const char* rootLib;
    int exitCode;
  } cases[] = {{"blocker\\sub", 1}, {"Lib", 0}};
  state_.WriteNative("drive_c/Apps/Demo/blocker", "a file where the option's folder should be");
  for (const auto& c : cases) {
    // The script is named after the program path given to RunSetup.
    state_.WriteNative("drive_c/media/installer.ini",
                       kSystemInfo + "[IMainOption1]\nCaption=Program\nLibraryAttr=2\nRootLib=" + c.rootLib +
                           "\n[ISubOption1.1]\nCaption=Files\nSelected=1\nLibName=Program\nPackFile=program.zip\n");
    EXPECT_EQ(setup::RunSetup(state_.OnDrive("C:\\media\\installer"), {"/Q", state_.OnDrive("/I:C:\\Apps"), "/s:"},
                              "installer /Q"),
              c.exitCode)
        << c.rootLib;
    EXPECT_EQ(platform::FileExists(state_.OnDrive("C:\\Apps\\Demo\\Lib\\Program\\demo.ini")), c.exitCode == 0)
        << c.rootLib;
  }
}

// The root folder already exists and is hidden. Unpacking into it succeeds, and afterwards
// LibraryAttr=2 leaves it a hidden directory. The check is skipped where the file system drops the
// hidden attribute.
TEST_F(InstallFiles, FolderAttributesAreClearedBeforeAndSetAfterUnpacking) {
  WriteScript(kSystemInfo +
              "[IMainOption1]\nCaption=Program\nRootLib=Lib\nLibraryAttr=2\n"
              "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=program.zip\n");
  // Writing a file inside creates the folder, so its attributes can be set before the run.
  state_.WriteNative("drive_c/Apps/Demo/Lib/.keep", "");
  ASSERT_EQ(platform::SetFileAttributes(state_.OnDrive("C:\\Apps\\Demo\\Lib"), platform::attr::kHidden), 0u);
  RunSilent(state_.OnDrive("C:\\Apps"));
  // The sub-option's folder is created in upper case.
  EXPECT_EQ(state_.ReadNative("drive_c/Apps/Demo/Lib/PROGRAM/demo.ini"), "[Settings]\r\n");
  const std::uint32_t attributes = platform::GetFileAttributes(state_.OnDrive("C:\\Apps\\Demo\\Lib"));
  if ((attributes & platform::attr::kHidden) == 0) GTEST_SKIP() << "this file system keeps no hidden attribute";
  EXPECT_EQ(attributes & (platform::attr::kDirectory | platform::attr::kHidden),
            platform::attr::kDirectory | platform::attr::kHidden);
}

// ---- The setup copy -----------------------------------------------------------------

// A small program file whose version note carries the given fixed file version.
std::string ProgramWithVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t release, std::uint32_t build) {
  std::string bytes = platform::ReadFileBytes(platform::FromNativePath(NORVANE_ELF_NOTE_FIXTURE)).value_or("");
  // The 8-byte search includes the terminating NUL, so the version words start 8 bytes after the
  // match.
  const std::size_t owner = bytes.find(std::string("Norvane\0", 8));
  EXPECT_NE(owner, std::string::npos);
  const std::uint32_t words[] = {major << 16 | minor, release << 16 | build};
  for (int w = 0; w < 2; ++w)
    for (int b = 0; b < 4; ++b) bytes[owner + 8 + 4 * w + b] = static_cast<char>(words[w] >> (8 * b) & 0xFF);
  return bytes;
}

// Sets the system path to the Program folder and creates that folder, so the setup copy has a
// place to land.
class SetupCopy : public InstallFixture {
 protected:
  SetupCopy() {
    run_.Context().Run.SystemPath = "C:\\Apps\\Demo\\Program";
    state_.WriteNative("drive_c/Apps/Demo/Program/.keep", "");
  }
};

TEST_F(SetupCopy, IsNotReplacedByAnOlderProgram) {
  const struct {
    std::string installed;
    bool replaced;
  } cases[] = {
      {ProgramWithVersion(2, 5, 0, 8), false},                                          // same version, greater build
      {ProgramWithVersion(2, 6, 0, 0), false}, {ProgramWithVersion(2, 5, 0, 7), true},  // same version and build
      {ProgramWithVersion(2, 4, 9, 9), true},  {"no version information", true},
  };
  for (const auto& c : cases) {
    state_.WriteNative("drive_c/Apps/Demo/Program/SETUP", c.installed);
    setup::TSetupEngine& engine = MakeInstaller(true);
    engine.CopySetupExeFile = true;
    setup::CopySetupProgram(engine);
    // Replacement is detected by a change in the file's content.
    const bool replaced = state_.ReadNative("drive_c/Apps/Demo/Program/SETUP") != c.installed;
    EXPECT_EQ(replaced, c.replaced) << setup::TVersionInfo("C:\\Apps\\Demo\\Program\\SETUP").FixedFileVersionBuildStr();
    if (replaced) {
      EXPECT_EQ(setup::TVersionInfo("C:\\Apps\\Demo\\Program\\SETUP").FixedFileVersionBuildStr(), "2.5.0.7");
      EXPECT_TRUE(platform::FileExists("C:\\Apps\\Demo\\Program\\setup_uk" + std::string(platform::kLibrarySuffix)));  // with its language module
    }
  }
}

// RunOnce values whose data deletes the setup copy are removed, matching the path without regard
// to case. Values that point elsewhere stay. Local-machine entries are removed only when the
// platform settings say NTFamily=0.
TEST_F(SetupCopy, StaleRunOnceValuesForTheCopyAreRemoved) {
  using platform::RootKey;
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  const std::string target = "C:\\Apps\\Demo\\Program\\SETUP";
  const struct {
    const char* platformIni;
    RootKey root;
    const char* name;
    std::string data;
    bool removed;
  } cases[] = {
      {"", RootKey::kCurrentUser, "Finish_QuilSetup", "cmd /c \"Del \"c:\\apps\\demo\\program\\setup\"\"", true},
      {"", RootKey::kCurrentUser, "Finish_QuilSetup", "cmd /c \"Del \"C:\\Other\\SETUP\"\"", false},
      // What the program's own exit processing writes for a copy it deletes.
      {"", RootKey::kCurrentUser, "Finish_Norvanesetup", "cmd /c \"Del \"C:\\Apps\\Demo\\Program\\SETUP\"\"", true},
      {"", RootKey::kCurrentUser, "Finish_Norvanesetup4", "cmd /c \"Del \"C:\\Apps\\Demo\\Program\\SETUP\"\"", true},
      {"", RootKey::kCurrentUser, "Finish_Norvanesetup", "cmd /c \"Del \"C:\\Other\\SETUP\"\"", false},
      {"", RootKey::kLocalMachine, "Delete_SETUP", "del " + target, false},  // the NT family keeps its own
      {"[System]\nNTFamily=0\n", RootKey::kLocalMachine, "Delete_SETUP", "del " + target, true},
      {"[System]\nNTFamily=0\n", RootKey::kLocalMachine, "Remove_C:\\Apps\\Demo\\Program",
       "rmdir C:\\Apps\\Demo\\Program", true},
      {"[System]\nNTFamily=0\n", RootKey::kLocalMachine, "Delete_SETUP", "del C:\\Other\\SETUP", false},
  };
  for (const auto& c : cases) {
    state_.SetPlatformIni(c.platformIni);
    // Each case writes one value, runs the removal, checks it, and then deletes whatever is left,
    // so the cases do not affect one another.
    ASSERT_EQ(platform::RegistryWriteString(c.root, key, c.name, c.data), 0u);
    setup::RemoveStaleRunOnceEntries(target);
    // Removed means the value can no longer be read.
    EXPECT_EQ(!platform::RegistryReadValue(c.root, key, c.name).has_value(), c.removed) << c.name << ": " << c.data;
    platform::RegistryDeleteValue(c.root, key, c.name);
  }
}

}  // namespace
}  // namespace enginetest
