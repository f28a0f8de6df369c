// The setup program removing an installation, started as a process the way the
// installation's shortcut and the list of installed programs start it: "/CleanUp" hands
// over to a temporary copy, "/UNINSTALL" runs in place. Afterwards the machine is as it
// was before the installation, but for the log and the registry store.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/Registry.h"
#include "platform/Session.h"
#include "tests/setup/cleanup/CleanUpFixture.h"
#include "tests/support/Immutable.h"
#include "tests/support/Programs.h"
#include "tests/support/TempState.h"

namespace cleanuptest {
namespace {

namespace fs = std::filesystem;
using testsupport::Lines;
using Strings = std::vector<std::string>;

const fs::path kBuiltProgram = NORVANE_SETUP_PROGRAM;
const std::string kProgram = "setup" + std::string(platform::kExecutableSuffix);
const std::string kModule = "setup_uk" + std::string(platform::kLibrarySuffix);
constexpr platform::RootKey kMachine = platform::RootKey::kLocalMachine;
const std::string kUninstallEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane Demo";

const std::string kRecord =
    "[Quil CleanUp]\nSystem=Demo\nVersion=1.0\n"
    "[Quil CleanUp Directories]\nC:\\INST\\=1\n%SYSDIR%LIB=1\n%SYSDIR%LIB\\DEEP=1\n%SYSDIR%LOG=2\n"
    "[C:\\INST\\]\n" + kProgram + "=\n" + kModule + "=\nREADME.TXT=\nLOCKED.DAT=\n"
    "[%SYSDIR%LIB]\nA.DLL=\n[%SYSDIR%LIB\\DEEP]\nB.DAT=\n[%SYSDIR%LOG]\n*.LOG=\n"
    "[Quil CleanUp Groups]\nC:\\users\\me\\.local\\share\\applications\\Norvane\\=\nC:\\users\\me\\Desktop\\=\n"
    "[C:\\users\\me\\.local\\share\\applications\\Norvane\\]\nDemo.desktop=\nUninstall.desktop=\n"
    "[C:\\users\\me\\Desktop\\]\nDemo.desktop=\n"
    "[Language]\nLangCode=uk\n"
    "[Uninstall]\nKey=Norvane Demo\n";

// A private drive C: with the user's own folder C:\users\me and the temporary folder
// C:\temp, and no display.
class CleanUpProgramTest : public ::testing::Test {
 protected:
  CleanUpProgramTest() {
    testsupport::PrepareProgramRun(state_);
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage("uk");
  }
  ~CleanUpProgramTest() override { testsupport::ForgetLogOnCommands(); }

  std::string Here(const std::string& text) const { return cleanuptest::Here(state_, text); }

  // What an installation of the demo product leaves: the setup copy with its language
  // module and record, files with backups, folders, shortcuts and the uninstall entry.
  void Install() const {
    fs::create_directories(state_.Native("drive_c/INST"));
    fs::copy_file(kBuiltProgram, state_.Native("drive_c/INST/" + kProgram));
    fs::copy_file(kBuiltProgram.parent_path() / kModule, state_.Native("drive_c/INST/" + kModule));
    for (const char* file : {"INST/README.TXT", "INST/README.~TXT", "INST/LOCKED.DAT", "INST/LIB/A.DLL",
                             "INST/LIB/A.~DLL", "INST/LIB/DEEP/B.DAT", "INST/LOG/1.LOG", "INST/LOG/2.LOG",
                             "users/me/.local/share/applications/Norvane/Demo.desktop",
                             "users/me/.local/share/applications/Norvane/Uninstall.desktop",
                             "users/me/Desktop/Demo.desktop"})
      state_.WriteNative("drive_c/" + Here(file), "x");
    fs::create_directories(state_.Native("drive_c/INST/DOC"));
    fs::permissions(state_.Native("drive_c/INST/LIB/A.DLL"), fs::perms::owner_write | fs::perms::group_write |
                    fs::perms::others_write, fs::perm_options::remove);
    state_.WriteNative("drive_c/INST/CLEANUP.INI", Here(kRecord));
    ASSERT_EQ(platform::RegistryWriteString(kMachine, kUninstallEntry, "DisplayName", "Demo"), 0u);
  }

  std::set<std::string> Tree() const { return RemovableEntries(state_); }

  // What is left below C:\INST, relative to drive C:.
  std::set<std::string> LeftOfTheInstallation() const {
    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(state_.Native("drive_c/INST")))
      left.insert(entry.path().lexically_relative(state_.Native("drive_c")).generic_string());
    return left;
  }

  // Starts the installed program with the arguments and waits, also for a copy it left
  // running: its exit code.
  int RunInstalled(const std::string& arguments) const {
    const int exitCode = testsupport::RunProgram(Here("C:\\INST\\") + kProgram + arguments);
    testsupport::WaitForCopiesLeftRunning(state_.Root());
    return exitCode;
  }

  // The lines of the one log in the temporary folder.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp")))
      if (entry.path().extension() == ".log") {
        EXPECT_TRUE(lines.empty()) << "a second log " << entry.path();
        lines = Lines(state_.ReadNative("drive_c/temp/" + entry.path().filename().string()));
      }
    return lines;
  }

  testsupport::TempState state_;
  const std::unique_ptr<testsupport::ShellFolders> shellFolders_ = MakeUserFolders(state_);
};

TEST_F(CleanUpProgramTest, RemovesTheInstallationCompletely) {
  for (const std::string road : {" /CLEANUP /Q", " /UNINSTALL /Q"}) {
    SCOPED_TRACE(road);
    const std::set<std::string> before = Tree();
    Install();

    EXPECT_EQ(RunInstalled(road), 0);
    testsupport::RunLogOnCommands();

    EXPECT_EQ(Tree(), before);
    EXPECT_FALSE(platform::RegistryKeyExists(kMachine, kUninstallEntry));
    const Strings log = LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Terminate");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Clean up execute"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Clean up show errors"), 0);
    for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp"))) fs::remove(entry.path());
  }
}

// A read-only file goes; a file that cannot be removed is reported once and keeps its
// folder, which is reported too; everything else goes but the program, its module and
// the record, so that the clean-up can run again once the file is free.
TEST_F(CleanUpProgramTest, WhatCannotBeRemovedStaysAndIsReported) {
  Install();
  const std::string locked = state_.Native("drive_c/INST/LOCKED.DAT");
  auto pinned = std::make_unique<testsupport::Immutable>(locked);
  if (!pinned->Pinned()) GTEST_SKIP() << "chattr +i is not available";

  // What stayed is a failure, which the caller learns where it waits for the copy.
  EXPECT_EQ(RunInstalled(" /CLEANUP /Q"), platform::LogOnRunsRunOnce() ? 0 : 2);

  EXPECT_EQ(LeftOfTheInstallation(),
            (std::set<std::string>{"INST/LOCKED.DAT", "INST/" + kProgram, "INST/" + kModule, "INST/CLEANUP.INI"}));
  const Strings log = LogLines();
  const std::string fileError = Text(setupstrings::IDS_CANNOT_DELETE_FILE, Here("C:\\INST\\LOCKED.DAT"));
  const std::string folderError = Text(setupstrings::IDS_CANNOT_REMOVE_FOLDER, Here("C:\\INST"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Setup failed (exit code 2): " + fileError + " (and 1 more, see above)");
  EXPECT_EQ(std::count(log.begin(), log.end(), fileError), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), folderError), 1);
  EXPECT_FALSE(fs::exists(state_.Native("drive_c/users/me/.local/share/applications/Norvane")));
  EXPECT_FALSE(platform::RegistryKeyExists(kMachine, kUninstallEntry));

  pinned.reset();
  EXPECT_EQ(RunInstalled(" /CLEANUP /Q"), 0) << "the second run finishes the work";
  EXPECT_FALSE(fs::exists(state_.Native("drive_c/INST")));
}

// In place the program's own folder stays while the program runs: only its subfolders
// go, and nothing is reported for it. What the record does not name keeps it after the
// run, too.
TEST_F(CleanUpProgramTest, UninstallInPlaceKeepsTheProgramFolderWhileItRuns) {
  Install();
  state_.WriteNative("drive_c/INST/user notes.txt", "mine");

  EXPECT_EQ(RunInstalled(" /UNINSTALL /Q"), 0);
  testsupport::RunLogOnCommands();

  EXPECT_EQ(LeftOfTheInstallation(), std::set<std::string>{"INST/user notes.txt"});
  const Strings log = LogLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Clean up show errors"), 0);
}

}  // namespace
}  // namespace cleanuptest
