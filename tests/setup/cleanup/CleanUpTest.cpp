// The clean-up run in-process: what a record removes, in which order, what it reports
// and what it never touches.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Format.h"
#include "setup/engine/CleanUp.h"
#include "setup/services/ProgramStart.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/cleanup/CleanUpFixture.h"
#include "tests/support/Immutable.h"

namespace cleanuptest {
namespace {

using namespace setupstrings;
using Strings = std::vector<std::string>;

// Every uninstall entry these tests write or check lives under the local-machine root.
constexpr platform::RootKey kMachine = platform::RootKey::kLocalMachine;
// The trailing backslash lets an entry's name be appended directly, as in kUninstallList +
// "Norvane Demo".
const std::string kUninstallList = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The road of a clean-up started with "/CleanUp": a temporary copy runs from its copy of
// the record and is told the installed record as its last argument.
class CleanUpTest : public CleanUpFixture {
 protected:
  // With this command line, the tests below expect %SYSDIR% keys to resolve to C:\INST, the folder
  // given after /s:, unless a test sets SourcePath itself.
  CleanUpTest() {
    run_.Context().Run.ScriptFile = Here("C:\\temp\\NorvaneSetup.ini");
    run_.Context().Run.CommandLine = Here("C:\\temp\\NorvaneSetup /Q /s:C:\\INST\\ /RUNCLEANUP C:\\INST\\CLEANUP.INI");
  }
  // The same text goes to the installed record and to the temporary copy, so whichever one the
  // engine reads agrees. The installed CLEANUP.INI is also a file inside INST, and it must go for
  // INST to go.
  void Record(const std::string& text) const {
    File("INST/CLEANUP.INI", Here(text));
    File("temp/NorvaneSetup.ini", Here(text));
  }
};

TEST_F(CleanUpTest, RemovesWhatTheRecordNames) {
  // The files with "~" are backups of named files (BackupName: README.TXT gives README.~TXT,
  // LICENSE gives LICENSE~). No record line names them, yet they are expected to go with their
  // originals.
  for (const char* file : {"INST/README.TXT", "INST/README.~TXT", "INST/LICENSE", "INST/LICENSE~", "INST/LIB/A.DLL",
                           "INST/LIB/A.~DLL", "INST/LIB/DEEP/B.DAT", "INST/LOG/1.LOG", "INST/LOG/2.LOG",
                           "users/me/.local/share/applications/Norvane/Demo.desktop", "users/me/Desktop/Demo.desktop"})
    File(file);
  // A read-only file still goes: A.DLL is expected both gone and shown.
  ReadOnly("INST/LIB/A.DLL");
  Folder("INST/LIB/EMPTY");  // named nowhere, and empty: it goes with its parent
  ASSERT_EQ(platform::RegistryWriteString(kMachine, kUninstallList + "Norvane Demo", "DisplayName", "Demo"), 0u);
  // A second entry beside the named one, to show that only "Norvane Demo" is removed.
  ASSERT_EQ(platform::RegistryWriteString(kMachine, kUninstallList + "Other", "DisplayName", "Other"), 0u);
  // The record's folder keys use %SYSDIR% and C:\INST spellings for the same tree. LOG is cleared
  // by a mask rather than by names, and the groups name one shortcut folder that empties (Norvane)
  // and one that must stay (Desktop).
  Record(
      "[Quil CleanUp]\nSystem=Demo\nVersion=1.0\n"
      "[Quil CleanUp Directories]\nC:\\INST\\=1\n%SYSDIR%LIB=1\n%SYSDIR%LIB\\DEEP=1\nC:\\INST\\LOG=2\n"
      "[C:\\INST\\]\nREADME.TXT=\nLICENSE=\n"
      "[%SYSDIR%LIB]\nA.DLL=\n"
      "[%SYSDIR%LIB\\DEEP]\nB.DAT=\n"
      "[C:\\INST\\LOG]\n*.LOG=\n"
      "[Quil CleanUp Groups]\nC:\\users\\me\\.local\\share\\applications\\Norvane\\=\nC:\\users\\me\\Desktop\\=\n"
      "[C:\\users\\me\\.local\\share\\applications\\Norvane\\]\nDemo.desktop=\n"
      "[C:\\users\\me\\Desktop\\]\nDemo.desktop=\n"
      "[Uninstall]\nKey=Norvane Demo\n");

  // RunCleanUp returns the engine, so the tests can read what it recorded.
  const setup::TSetupEngine& engine = RunCleanUp();

  EXPECT_FALSE(Exists("INST"));
  EXPECT_FALSE(Exists("users/me/.local/share/applications/Norvane"));
  EXPECT_FALSE(Exists("users/me/Desktop/Demo.desktop"));
  EXPECT_TRUE(Exists("users/me/Desktop")) << "the desktop is never removed";
  EXPECT_TRUE(Exists("users/me/.local/share/applications")) << "nor the programs folder";
  EXPECT_FALSE(platform::RegistryKeyExists(kMachine, kUninstallList + "Norvane Demo"));
  EXPECT_TRUE(platform::RegistryKeyExists(kMachine, kUninstallList + "Other"));
  EXPECT_FALSE(engine.CleanupErrors);
  EXPECT_EQ(engine.CleanuUpErrorList(), Strings{});
  EXPECT_EQ(engine.SystemName, "Demo");
  EXPECT_EQ(engine.CleanUpDirList(), Here(Strings{"C:\\INST\\", "C:\\INST\\LIB", "C:\\INST\\LIB\\DEEP", "C:\\INST\\LOG"}));
  // The log runs from start to terminate with no error section, which matches the empty error
  // list.
  EXPECT_EQ(LogLines(), (Strings{"Start", run_.Context().Run.CommandLine, "Start clean up", "Clean up dir info",
                                 "Application Run Test", "Clean up execute", "Finish CleanUp", "Terminate"}));
  // Files are shown folder by folder in sorted key order, each one followed by its backup. Masked
  // LOG files appear in name order, and the installed record comes last.
  EXPECT_EQ(ShownItems(setup::smCleanUpFile),
            Here(Strings{"C:\\INST\\README.TXT", "C:\\INST\\README.~TXT", "C:\\INST\\LICENSE", "C:\\INST\\LICENSE~",
                     "C:\\INST\\LIB\\A.DLL", "C:\\INST\\LIB\\A.~DLL", "C:\\INST\\LIB\\DEEP\\B.DAT",
                     "C:\\INST\\LOG\\1.LOG", "C:\\INST\\LOG\\2.LOG", "C:\\INST\\CLEANUP.INI"}));
}

TEST_F(CleanUpTest, StartPageAndClosingLines) {
  // With the uk language, the uk_System value wins over System for the shown name.
  Record("[Quil CleanUp]\nSystem=Demo\nuk_System=Demo UK\nVersion=2.5\noemgui=1\n");
  const setup::TSetupEngine& engine = RunCleanUp();
  EXPECT_EQ(engine.SystemName, "Demo UK");
  EXPECT_EQ(engine.SystemVer, "2.5");
  EXPECT_TRUE(engine.OemGui);
  EXPECT_EQ(engine.FlashStr, Text(IDS_CLEANUP_BANNER));
  ASSERT_FALSE(shown_.empty());
  // The closing page is an empty line, the product name, then the removal message.
  EXPECT_EQ(shown_.back().lines, (Strings{"", "Demo UK", Text(IDS_FINISH_REMOVED)}));

  // In workstation mode, with an empty [Quil CleanUp] section, both name and version fall back to
  // the unknown text.
  run_.Context().Run.RunMode = setup::rmWorkStationCleanUp;
  Record("[Quil CleanUp]\n");
  const setup::TSetupEngine& workstation = RunCleanUp();
  EXPECT_EQ(workstation.SystemName, Text(IDS_UNKNOWN));
  EXPECT_EQ(workstation.SystemVer, Text(IDS_UNKNOWN));
}

// Keys of the same form sort parent before child; taken backwards every folder is
// empty when its turn comes, and is shown once.
TEST_F(CleanUpTest, NestedFoldersGoDeepestFirst) {
  File("INST/A/B/C.TXT");
  Record("[Quil CleanUp Directories]\nC:\\INST\\A=1\nC:\\INST=1\nC:\\INST\\A\\B=1\n[C:\\INST\\A\\B]\nC.TXT=\n");
  RunCleanUp();
  // The keys sort to C:\INST, C:\INST\A, C:\INST\A\B. Taken backwards they give the expected
  // order.
  EXPECT_EQ(ShownItems(setup::smCleanUpFolder), Here(Strings{"C:\\INST\\A\\B", "C:\\INST\\A", "C:\\INST"}));
  EXPECT_FALSE(Exists("INST"));
}

// "%SYSDIR%" and "$SYSDIR$" stand for the installation folder, with or without a
// backslash after them and whichever way the folder was given.
TEST_F(CleanUpTest, SysDirKeysNameFoldersOfTheInstallation) {
  // Eight runs in all: four key spellings times two source spellings. Files are recreated each
  // time because the previous run removed LIB. KEEP.TXT keeps INST, so only LIB goes.
  for (const std::string key : {"%SYSDIR%LIB", "%SYSDIR%\\LIB", "$SYSDIR$LIB", "$SYSDIR$\\LIB"}) {
    for (const std::string source : {"C:\\INST\\", "C:\\INST"}) {
      SCOPED_TRACE(key + " with " + source);
      run_.Context().Run.SourcePath = Here(source);
      File("INST/LIB/A.DLL");
      File("INST/KEEP.TXT");
      Record("[Quil CleanUp Directories]\n" + key + "=1\n[" + key + "]\nA.DLL=\n");
      const setup::TSetupEngine& engine = RunCleanUp();
      // Every combination yields one backslash, so "%SYSDIR%\LIB" with "C:\INST\" must not double
      // it.
      EXPECT_EQ(engine.CleanUpDirList(), Strings{Here("C:\\INST\\LIB")});
      EXPECT_FALSE(Exists("INST/LIB"));
      EXPECT_TRUE(Exists("INST/KEEP.TXT"));
    }
  }
}

TEST_F(CleanUpTest, Masks) {
  struct Case {
    std::string name;
    Strings files;  // a folder ends with "/"
    Strings readOnly;
    std::string names;  // the folder's section
    Strings gone;
    Strings kept;
  };
  // First case: *.TMP matches nothing and is dropped without an error line; A.TXT goes and so does
  // the emptied INST. Second case: L* takes the subfolder LA and the files LB.TXT and LC.TXT,
  // while X.TXT keeps INST. Third case: a folder part limits the mask to LOG. The last two cases
  // cover read-only matches and backups of matches.
  const Case cases[] = {
      {"a mask without match is dropped", {"INST/A.TXT"}, {}, "*.TMP=\nA.TXT=\n", {"INST"}, {}},
      {"a subfolder that matches first", {"INST/LA/", "INST/LB.TXT", "INST/LC.TXT", "INST/X.TXT"}, {}, "L*=\n",
       {"INST/LB.TXT", "INST/LC.TXT", "INST/LA"}, {"INST/X.TXT"}},
      {"a mask with a folder part", {"INST/LOG/1.TXT", "INST/LOG/2.TXT", "INST/1.TXT"}, {}, "LOG\\*.TXT=\n",
       {"INST/LOG/1.TXT", "INST/LOG/2.TXT"}, {"INST/1.TXT"}},
      {"read-only matches", {"INST/A.DAT", "INST/B.DAT"}, {"INST/B.DAT"}, "*.DAT=\n", {"INST"}, {}},
      {"matches with backups", {"INST/A.DAT", "INST/A.~DAT"}, {}, "*.DAT=\n", {"INST"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A trailing "/" marks a folder to create instead of a file.
    for (const std::string& file : c.files) file.ends_with('/') ? Folder(file) : File(file);
    for (const std::string& file : c.readOnly) ReadOnly(file);
    Record("[Quil CleanUp Directories]\nC:\\INST=1\n[C:\\INST]\n" + c.names);
    const setup::TSetupEngine& engine = RunCleanUp();
    for (const std::string& gone : c.gone) EXPECT_FALSE(Exists(gone)) << gone;
    for (const std::string& kept : c.kept) EXPECT_TRUE(Exists(kept)) << kept;
    // What stays keeps its folder, and says so.
    EXPECT_EQ(engine.CleanuUpErrorList(),
              c.kept.empty() ? Strings{} : Strings{Text(IDS_CANNOT_REMOVE_FOLDER, Here("C:\\INST"))});
    // INST is wiped between cases, so each case starts from its own files only.
    fs::remove_all(state_.Native("drive_c/INST"));
  }
}

// A file that cannot be deleted: one error line however often it is named, its folder
// stays with one line of its own, and everything else goes. A silent run leaves the
// lines in its log.
TEST_F(CleanUpTest, FileThatCannotBeDeletedIsReportedOnce) {
  // LOCKED.DAT is named twice, once directly and once through *.DAT, yet only one error line is
  // expected for it.
  for (const char* file : {"INST/LOCKED.DAT", "INST/FREE.DAT", "INST/LIB/X.DLL"}) File(file);
  const std::string locked = state_.Native("drive_c/INST/LOCKED.DAT");
  // Immutable pins the file so that deletion fails. Where it cannot pin, the test is skipped.
  const testsupport::Immutable pinned(locked);
  if (!pinned.Pinned()) GTEST_SKIP() << "chattr +i is not available";
  Record("[Quil CleanUp Directories]\nC:\\INST\\=1\n%SYSDIR%LIB=1\n"
         "[C:\\INST\\]\nLOCKED.DAT=\nFREE.DAT=\n*.DAT=\n[%SYSDIR%LIB]\nX.DLL=\n");

  const setup::TSetupEngine& engine = RunCleanUp();

  // The file's line comes before its folder's line. INST stays because LOCKED.DAT is still in it.
  const Strings errors{Text(IDS_CANNOT_DELETE_FILE, Here("C:\\INST\\LOCKED.DAT")),
                       Text(IDS_CANNOT_REMOVE_FOLDER, Here("C:\\INST"))};
  EXPECT_TRUE(engine.CleanupErrors);
  EXPECT_EQ(engine.CleanuUpErrorList(), errors);
  EXPECT_TRUE(Exists("INST/LOCKED.DAT"));
  EXPECT_FALSE(Exists("INST/FREE.DAT"));
  // LIB still goes, even though its parent INST stays with an error.
  EXPECT_FALSE(Exists("INST/LIB"));
  // With errors, "Clean up show errors" is logged, followed by the header and each error line in
  // order.
  EXPECT_EQ(LogLines(), (Strings{"Start", run_.Context().Run.CommandLine, "Start clean up", "Clean up dir info",
                                 "Application Run Test", "Clean up execute", "Clean up show errors",
                                 Text(IDS_CLEANUP_ERRORS_HEADER), errors[0], errors[1], "Finish CleanUp",
                                 "Terminate"}));
}

// A folder that stays is reported once, however the record and the listings spell it.
TEST_F(CleanUpTest, FolderThatStaysIsReportedOnce) {
  File("INST/LIB/A.DLL");
  // mine.txt is named nowhere, so LIB stays, and that keeps INST as well. The result is two lines:
  // LIB in the record's lower-case spelling, and C:\INST without its backslash.
  File("INST/LIB/mine.txt");
  Record("[Quil CleanUp Directories]\nC:\\INST\\=1\nc:\\inst\\lib=1\n[c:\\inst\\lib]\nA.DLL=\n");

  const setup::TSetupEngine& engine = RunCleanUp();

  EXPECT_EQ(engine.CleanuUpErrorList(),
            (Strings{Text(IDS_CANNOT_REMOVE_FOLDER, Here("c:\\inst\\lib")), Text(IDS_CANNOT_REMOVE_FOLDER, Here("C:\\INST"))}));
  EXPECT_FALSE(Exists("INST/LIB/A.DLL"));
  // The record is still removed, although its folder stays.
  EXPECT_FALSE(Exists("INST/CLEANUP.INI"));
}

// The running program, the record in use and the language module are never deleted.
TEST_F(CleanUpTest, TheRecordInUseStays) {
  // Here the program runs from the installed record itself. So CLEANUP.INI is the record in use,
  // and it stays even though the record names it as cleanup.ini.
  run_.Context().Run.ScriptFile = Here("C:\\INST\\CLEANUP.INI");
  run_.Context().Run.CommandLine = Here("C:\\INST\\setup /UNINSTALL /Q");
  File("INST/A.TXT");
  Record("[Quil CleanUp Directories]\nC:\\INST=1\n[C:\\INST]\nA.TXT=\ncleanup.ini=\n");
  const setup::TSetupEngine& engine = RunCleanUp();
  EXPECT_TRUE(Exists("INST/CLEANUP.INI"));
  EXPECT_FALSE(Exists("INST/A.TXT"));
  EXPECT_EQ(engine.CleanuUpErrorList(), Strings{Text(IDS_CANNOT_REMOVE_FOLDER, Here("C:\\INST"))});
}

TEST_F(CleanUpTest, ShortcutsAndTheirFolders) {
  const std::string programs = "C:\\users\\me\\.local\\share\\applications\\";
  for (const char* file : {"users/me/.local/share/applications/Norvane/Demo.desktop",
                           "users/me/.local/share/applications/Norvane/Tools/Tool.desktop",
                           "users/me/.local/share/applications/Shared/Demo.desktop",
                           "users/me/.local/share/applications/Shared/Foreign.desktop", "all/desktop/Demo.desktop",
                           "INST/Demo.desktop"})
    File(file);
  // The programs folder itself and INST are listed as shortcut folders. INST has no section, so
  // its Demo.desktop is named nowhere and stays.
  Record("[Quil CleanUp Groups]\n" + programs + "Norvane\\=\n" + programs + "Shared\\=\n" + programs +
         "=\nC:\\all\\desktop\\=\nC:\\INST\\=\n"
         "[" + programs + "Norvane\\]\nDemo.desktop=\n"
         "[" + programs + "Shared\\]\nDemo.desktop=\n"
         "[C:\\all\\desktop\\]\nDemo.desktop=\n");
  // Removing Tool.desktop leaves Tools as an empty subfolder inside Norvane, and it is expected to
  // go with Norvane.
  fs::remove(state_.Native("drive_c/" + Here("users/me/.local/share/applications/Norvane/Tools/Tool.desktop")));

  const setup::TSetupEngine& engine = RunCleanUp();

  EXPECT_FALSE(Exists("users/me/.local/share/applications/Norvane")) << "with its empty subfolder";
  EXPECT_FALSE(Exists("users/me/.local/share/applications/Shared/Demo.desktop"));
  EXPECT_TRUE(Exists("users/me/.local/share/applications/Shared/Foreign.desktop"));
  EXPECT_TRUE(Exists("users/me/.local/share/applications"));
  EXPECT_FALSE(Exists("all/desktop/Demo.desktop"));
  EXPECT_TRUE(Exists("all/desktop")) << "the all-users desktop stays, empty as it is";
  EXPECT_TRUE(Exists("INST")) << "the installation folder is no shortcut folder";
  // Shared and the all-users desktop stay, yet no line is reported, unlike record folders that
  // stay.
  EXPECT_EQ(engine.CleanuUpErrorList(), Strings{}) << "shortcut folders that stay are not reported";
}

TEST_F(CleanUpTest, ShortcutThatCannotBeDeletedIsReported) {
  File("users/me/Desktop/Demo.desktop");
  ReadOnly("users/me/Desktop/Demo.desktop");
  Record("[Quil CleanUp Groups]\nC:\\users\\me\\Desktop\\=\n[C:\\users\\me\\Desktop\\]\nDemo.desktop=\n");
  const setup::TSetupEngine& engine = RunCleanUp();
  // A shortcut that cannot be deleted is reported as the shortcuts' title, " : ", and its path.
  EXPECT_EQ(engine.CleanuUpErrorList(), Strings{Text(IDS_SHORTCUTS) + Here(" : C:\\users\\me\\Desktop\\Demo.desktop")});
}

// Only the entry the record names goes, never the list or another program's entry.
TEST_F(CleanUpTest, UninstallRegistration) {
  struct Case {
    std::string key;
    bool removed;
  };
  // The key matches regardless of case. An empty key, a lone backslash, a subkey path and a
  // climbing path each remove nothing.
  for (const Case& c : {Case{"Norvane Demo", true}, Case{"norvane demo", true}, Case{"", false}, Case{"\\", false},
                        Case{"Other\\Sub", false}, Case{"..\\Other", false}}) {
    SCOPED_TRACE(c.key);
    // Both entries are written again each round, because a successful case deleted the first one.
    ASSERT_EQ(platform::RegistryWriteString(kMachine, kUninstallList + "Norvane Demo", "DisplayName", "Demo"), 0u);
    ASSERT_EQ(platform::RegistryWriteString(kMachine, kUninstallList + "Other\\Sub", "DisplayName", "Other"), 0u);
    Record("[Uninstall]\nKey=" + c.key + "\n");
    RunCleanUp();
    EXPECT_EQ(platform::RegistryKeyExists(kMachine, kUninstallList + "Norvane Demo"), !c.removed);
    EXPECT_TRUE(platform::RegistryKeyExists(kMachine, kUninstallList + "Other\\Sub"));
  }
}

// An uninstaller runs to its end before the files go, and is logged.
TEST_F(CleanUpTest, RunsUninstallersFirst) {
  state_.WriteNative("drive_c/tools/uninst",
                     "#!/bin/sh\nls \"${0%/*}/../INST\" > \"${0%/*}/seen.txt\"\n");
  // Without execute permission the uninstaller could not be started.
  fs::permissions(state_.Native("drive_c/tools/uninst"), fs::perms::owner_all);
  File("INST/A.TXT");
  // The second external has a display string but no UninstallString. Only "Driver" is expected to
  // be shown.
  Record("[Quil CleanUp Directories]\nC:\\INST=1\n[C:\\INST]\nA.TXT=\n"
         "[UninstallExternals]\nKey=Driver\nDisplayString=Driver\nUninstallString=C:\\tools\\uninst\n"
         "Key1=Empty\nDisplayString1=Nothing to run\n");
  RunCleanUp();
  // Both files still existed when the uninstaller ran, which proves it finished before any
  // deletion.
  EXPECT_EQ(state_.ReadNative("drive_c/tools/seen.txt"), "A.TXT\nCLEANUP.INI\n");
  EXPECT_EQ(ShownItems(setup::smCleanUpExt), Strings{"Driver"});
  const Strings log = LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "C:\\tools\\uninst"), log.end());
  EXPECT_FALSE(Exists("INST"));
}

// Stop ends the file loops within a batch of deletions: every file shown is gone, every
// other stays; folders, shortcuts and the registration are handled all the same.
TEST_F(CleanUpTest, StopEndsTheFileLoopsOnly) {
  // The size of a batch is not fixed here; 3000 files only needs to exceed it.
  constexpr int kFiles = 3000;  // more than one batch
  // For example, nameOf(7) turns 10007 into "10007", drops the first digit and gives "F0007.TXT".
  // Every name has four digits, so names sort in creation order.
  const auto nameOf = [](int i) { return "F" + std::to_string(10000 + i).substr(1) + ".TXT"; };
  std::string record = "[Quil CleanUp Directories]\nC:\\INST=1\n[C:\\INST]\n";
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = nameOf(i);
    File("INST/" + name);
    record += name + "=\n";
  }
  File("users/me/Desktop/Demo.desktop");
  ASSERT_EQ(platform::RegistryWriteString(kMachine, kUninstallList + "Demo", "DisplayName", "Demo"), 0u);
  Record(record + "[Quil CleanUp Groups]\nC:\\users\\me\\Desktop\\=\n[C:\\users\\me\\Desktop\\]\nDemo.desktop=\n"
         "[Uninstall]\nKey=Demo\n");
  // The stop is requested at the first file step. The loop may still finish its batch, so more
  // than one file can be shown.
  onUpdate_ = [](setup::TSetupEngine& engine) {
    if (engine.StepMessage() == setup::smCleanUpFile) engine.StopCleanUp = true;
  };

  const setup::TSetupEngine& engine = RunCleanUp();

  const Strings shown = ShownItems(setup::smCleanUpFile);
  ASSERT_FALSE(shown.empty());
  EXPECT_LT(shown.size(), static_cast<std::size_t>(kFiles)) << "the stop ended the loop";
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = nameOf(i);
    const bool wasShown = std::find(shown.begin(), shown.end(), Here("C:\\INST\\" + name)) != shown.end();
    // Each file is gone exactly when it was shown. No file is deleted silently and none is shown
    // but kept.
    ASSERT_NE(Exists("INST/" + name), wasShown) << name;
  }
  EXPECT_TRUE(Exists("INST/CLEANUP.INI")) << "the record stays for the next attempt";
  EXPECT_EQ(engine.CleanuUpErrorList(), Strings{Text(IDS_CANNOT_REMOVE_FOLDER, Here("C:\\INST"))});
  // The shortcut and the registration are still removed after the stop.
  EXPECT_FALSE(Exists("users/me/Desktop/Demo.desktop"));
  EXPECT_FALSE(platform::RegistryKeyExists(kMachine, kUninstallList + "Demo"));
}

TEST_F(CleanUpTest, StopButtonAsksFirst) {
  // Answer 1 stops the clean-up and answer 2 does not. Everything else is expected to be the same
  // for both.
  for (const std::uint16_t answer : {1, 2}) {
    SCOPED_TRACE(answer);
    testsupport::ScriptedInstallerUi ui{{answer}};
    // These flags start set or cleared so the test can see the call reverse them.
    run_.Context().Run.DeleteOwnCopyAtExit = true;
    run_.Context().Run.DeleteScriptAtExit = true;
    run_.Context().StopWaitingForProgram = false;
    setup::TSetupEngine engine(run_.Context());
    // doLog is enabled so the call writes its line to the log file checked below.
    engine.doLog = true;
    engine.SystemName = "Demo";

    setup::StopCleanUpOnRequest(engine);

    EXPECT_EQ(engine.StopCleanUp, answer == 1);
    EXPECT_TRUE(run_.Context().StopWaitingForProgram);
    EXPECT_FALSE(run_.Context().Run.DeleteOwnCopyAtExit) << "the copy stays, so that the clean-up can start again";
    EXPECT_FALSE(run_.Context().Run.DeleteScriptAtExit);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, Text(IDS_CAPTION_INFORMATION));
    EXPECT_EQ(ui.messages[0].text, core::Format(Text(IDS_STOP_CLEANUP_QUESTION), {"Demo"}));
    // The cancel line is written whichever answer is given. The log is deleted so the next round
    // reads only its own line.
    EXPECT_EQ(platform::ReadFileBytes(engine.LogFileName()).value_or(""), " User Canceled\r\n");
    platform::DeleteFile(engine.LogFileName());
  }
}

TEST_F(CleanUpTest, UnreadableRecordEndsTheRun) {
  // Because the record cannot be read, the run logs the unreadable text with an empty first
  // argument and then terminates.
  Folder("temp/NorvaneSetup.ini");  // a folder cannot be read as a file
  File("INST/A.TXT");
  const setup::TSetupEngine& engine = RunCleanUp();
  EXPECT_EQ(LogLines(), (Strings{"Start", run_.Context().Run.CommandLine, "Start clean up",
                                 core::Format(Text(IDS_CLEANUP_RECORD_UNREADABLE), {"", Here("C:\\temp\\NorvaneSetup.ini")}),
                                 "Terminate"}));
  // No record is kept and nothing is removed: A.TXT stays.
  EXPECT_EQ(engine.CleanUpIni, nullptr);
  EXPECT_TRUE(Exists("INST/A.TXT"));
}

// The tilde goes after the last dot of the name, and is appended when there is no dot. A dot
// before a backslash, as in "sub.d\file", does not count.
TEST(BackupName, PutsATildeAfterThePointOfTheExtension) {
  EXPECT_EQ(setup::BackupName("A.DLL"), "A.~DLL");
  EXPECT_EQ(setup::BackupName("archive.tar.gz"), "archive.tar.~gz");
  EXPECT_EQ(setup::BackupName("README"), "README~");
  EXPECT_EQ(setup::BackupName("sub.d\\file"), "sub.d\\file~");
}

}  // namespace
}  // namespace cleanuptest
