// The desk side of the workstation setup: the workstation file's copies with their
// options and masks, the clean-up names, the INI commands and the desk's own clean-up
// record; entries that would lead outside the desk folder or change the server folder
// are refused and counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "setup/engine/WorkStationSetup.h"
#include "tests/setup/engine/InstallFixture.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

const std::string kSystemInfo = "[System Info]\nName=Demo\nVersion=2.0\nFlash=Demo 2.0\nWSFlash=Demo desk\n";

// The server folder is C:\media (where the workstation file lies), the desk folder
// C:\Desk\Demo.
class WorkStationSetup : public InstallFixture {
 protected:
  WorkStationSetup() {
    run_.Context().Run.RunMode = setup::rmWorkStationSetup;
    run_.Context().Run.SystemPath = state_.OnDrive("C:\\Desk\\Demo");
    state_.WriteNative("drive_c/Desk/Demo/.keep", "");
  }

  // Reads the workstation file and sets the desk up from it as stInstallFiles does; the
  // record is saved and closed afterwards.
  setup::TSetupEngine& SetUp(const std::string& workstationFile) {
    WriteScript(state_.OnDrive(workstationFile));
    setup::TSetupEngine& engine = MakeInstaller(true);
    setup::LoadSystemInfo(engine);
    setup::LoadExternalProgs(engine);
    EXPECT_TRUE(setup::ReadWorkStationSettings(engine));
    setup::OpenCleanUpRecord(engine);
    EXPECT_TRUE(setup::InstallWorkStation(engine));
    setup::CloseCleanUpRecord(&engine, true);
    return engine;
  }

  // The desk folder, with a closing backslash.
  const std::string desk_ = state_.OnDrive("C:\\Desk\\Demo\\");

  core::MemIniFile Record() const { return ReadIni(desk_ + "CLEANUP.INI"); }
  // A file of the desk folder, found without regard to case as Windows finds it (the
  // workstation file's names are read in upper case).
  std::string Desk(const std::string& name) const { return platform::ReadFileBytes(desk_ + name).value_or(""); }
  bool OnDesk(const std::string& name) const { return platform::FileExists(desk_ + name); }
};

TEST_F(WorkStationSetup, EachCopyOptionAsksForTheTarget) {
  const struct {
    const char* tag;
    bool targetThere;
    bool copied;
  } cases[] = {
      {"", false, true},          {"", true, true},
      {"<FILEEXISTS>", false, false}, {"<FILEEXISTS>", true, true},
      {"<FileNotExists>", false, true}, {"<FILENOTEXISTS>", true, false},
  };
  state_.WriteNative("drive_c/media/a.txt", "from the server");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.targetThere ? " over a file" : " into nothing"));
    platform::DeleteFile(desk_ + "CLEANUP.INI");
    platform::DeleteFile(desk_ + "a.txt");
    if (c.targetThere) state_.WriteNative("drive_c/Desk/Demo/a.txt", "the desk's own");
    SetUp(kSystemInfo + "[Files]\n0=" + c.tag + "C:\\media\\a.txt\n");
    EXPECT_EQ(Desk("a.txt"), c.copied ? "from the server" : c.targetThere ? "the desk's own" : "");
    EXPECT_EQ(Record().ValueExists(desk_, "a.txt"), c.copied);
    EXPECT_EQ(engine_->Outcome.ExitCode(), 0);
  }
}

TEST_F(WorkStationSetup, MaskRecordsItselfAndEveryFileItCopies) {
  state_.WriteNative("drive_c/media/sub/a.dat", "a");
  state_.WriteNative("drive_c/media/sub/b.dat", "b");
  state_.WriteNative("drive_c/media/sub/c.txt", "c");
  state_.WriteNative("drive_c/media/sub/folder.dat/inside", "");
  const std::string b = state_.OnDrive("C:\\media\\sub\\b.dat");
  platform::SetFileAttributes(b, platform::attr::kReadOnly | platform::attr::kHidden);

  SetUp(kSystemInfo + "[Files]\n0=C:\\media\\sub\\*.dat\n");
  EXPECT_EQ(Desk("a.dat"), "a");
  EXPECT_EQ(Desk("b.dat"), "b");
  EXPECT_EQ(platform::GetFileAttributes(desk_ + "b.dat") & platform::attr::kReadOnly, 0u)
      << "a read-only source gives a writable copy";
  EXPECT_FALSE(OnDesk("c.txt"));
  EXPECT_FALSE(platform::DirectoryExists(desk_ + "folder.dat"));
  for (const char* key : {"*.dat", "a.dat", "b.dat"}) EXPECT_TRUE(Record().ValueExists(desk_, key)) << key;

  // Only over existing files: a fresh desk gets none of them, the mask is recorded all the same.
  platform::DeleteFile(desk_ + "CLEANUP.INI");
  for (const char* name : {"a.dat", "b.dat"}) platform::DeleteFile(desk_ + std::string(name));
  SetUp(kSystemInfo + "[Files]\n0=<FILEEXISTS>C:\\media\\sub\\*.dat\n");
  EXPECT_FALSE(OnDesk("a.dat"));
  EXPECT_FALSE(Record().ValueExists(desk_, "a.dat"));
  EXPECT_TRUE(Record().ValueExists(desk_, "*.dat"));
}

TEST_F(WorkStationSetup, FilesLandInTheDeskFolderByNameAndTheLaterEntryWins) {
  state_.WriteNative("drive_c/media/one/x.ini", "one");
  state_.WriteNative("drive_c/media/two/x.ini", "two");
  SetUp(kSystemInfo + "[Files]\n0=C:\\media\\one\\x.ini\n1=C:\\media\\two\\x.ini\n");
  EXPECT_EQ(Desk("x.ini"), "two");
  EXPECT_FALSE(platform::DirectoryExists(desk_ + "one"));
}

TEST_F(WorkStationSetup, RecordHoldsTheProductEntriesUnlessSaveProgInfoIsOff) {
  state_.WriteNative("drive_c/media/a.txt", "a");
  const std::string file = "OemGui=1\n[UninstallExternals]\nKey=DemoRuntime\nUninstallString=C:\\rt\\remove\n"
                           "[Files]\n0=C:\\media\\a.txt\n[CleanUpFiles]\n0=logs\\run.log\n";
  SetUp(kSystemInfo + file);
  core::MemIniFile record = Record();
  EXPECT_EQ(record.ReadString("Quil CleanUp", "System", ""), "Demo");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "Version", ""), "2.0");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "flash", ""), "Demo desk");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "CLflash", ""), "Demo desk");
  EXPECT_EQ(record.ReadInteger("Quil CleanUp", "oemgui", 0), 1);
  EXPECT_EQ(record.KeyNames("Quil CleanUp Directories"), Lines{desk_});
  EXPECT_EQ(record.KeyNames(desk_), (Lines{"CLEANUP.INI", "A.TXT", "run.log"}));
  EXPECT_EQ(record.ReadString("Language", "LangCode", ""), "uk");
  EXPECT_EQ(record.ReadString("UninstallExternals", "Key", ""), "DemoRuntime");

  platform::DeleteFile(desk_ + "CLEANUP.INI");
  SetUp("[System Info]\nName=Demo\nSaveProgInfo=0\n" + file);
  record = Record();
  EXPECT_FALSE(record.SectionExists("Quil CleanUp"));
  EXPECT_FALSE(record.SectionExists("Quil CleanUp Directories"));
  EXPECT_EQ(record.KeyNames(desk_), (Lines{"A.TXT", "run.log"}));
}

TEST_F(WorkStationSetup, CommandsRunOnTheDeskButNeverChangeTheServerFolder) {
  state_.WriteNative("drive_c/media/shared.dll", "shared");
  setup::TSetupEngine& engine =
      SetUp(kSystemInfo + "[IniFiles]\nC:\\Desk\\Demo\\demo.ini,Paths,Server=%SYSDIR%\n"
                          "HKEY_CURRENT_USER,Software\\Demo,Desk=1\n"
                          "C:\\media\\setup.ini,System Info,Name=Changed\n"
                          "C:\\MEDIA\\new\\made.ini,A,B=C\n"
                          "[CommonFiles]\nCommonFolder1=C:\\Common\nSourcePath1=C:\\media\nFiles1=shared.dll\n"
                          "CommonFolder2=%SYSDIR%\\common\nSourcePath2=C:\\media\nFiles2=shared.dll\n");
  EXPECT_EQ(ReadIni(state_.OnDrive("C:\\Desk\\Demo\\demo.ini")).ReadString("Paths", "Server", ""),
            state_.OnDrive("C:\\media\\"));
  EXPECT_EQ(platform::RegistryReadValue(platform::RootKey::kCurrentUser, "Software\\Demo", "Desk")->text, "1");
  EXPECT_EQ(ReadIni(state_.OnDrive("C:\\media\\setup.ini")).ReadString("System Info", "Name", ""), "Demo");
  EXPECT_FALSE(platform::DirectoryExists(state_.OnDrive("C:\\media\\new")));
  EXPECT_TRUE(platform::FileExists(state_.OnDrive("C:\\Common\\shared.dll")));
  EXPECT_FALSE(platform::DirectoryExists(state_.OnDrive("C:\\media\\common")));
  EXPECT_EQ(engine.Outcome.ProblemCount(), 3);
  EXPECT_EQ(Logged("The command " + core::AsciiUpper(state_.OnDrive("C:\\MEDIA\\SETUP.INI")) +
                   ",System Info,Name is refused: a workstation does not change the server folder " +
                   state_.OnDrive("C:\\media\\") + ".")
                .size(),
            1u);
}

TEST_F(WorkStationSetup, EntriesLeadingOutOfTheDeskFolderAreRefused) {
  state_.WriteNative("drive_c/secret.txt", "secret");
  setup::TSetupEngine& engine =
      SetUp(kSystemInfo + "[Files]\n0=C:\\media\\..\n1=C:\\media\\\n[CleanUpFiles]\n0=..\n1=C:\\Desk\\..\n"
                          "[Groups]\nGroupName1=Demo\nFileName1=%SYSDIR%\\demo\nIconTitle1=Demo\n"
                          "GroupName2=..\\..\\Desk\nFileName2=%SYSDIR%\\demo\nIconTitle2=Escape\n"
                          "GroupName3=Demo\nFileName3=%SYSDIR%\\demo\nIconTitle3=C:\\Desk\\Escape\n");
  EXPECT_EQ(engine.Outcome.ProblemCount(), 6);
  ASSERT_EQ(engine.WorkStationGroupCmdList.Count(), 1u);
  EXPECT_EQ(engine.WorkStationGroupCmdList.ItemAs<setup::TGroupCmdRec>(0)->Title, "Demo");
  EXPECT_EQ(Record().KeyNames(desk_), Lines{"CLEANUP.INI"});
  EXPECT_EQ(Logged("The entry .. of section [CleanUpFiles] is refused: it leads outside the workstation folder " +
                   desk_ + ".")
                .size(),
            1u);
}

TEST_F(WorkStationSetup, FileThatNamesNoWorkIsNoWorkStationFile) {
  WriteScript(kSystemInfo + "[Language]\nLangCode=uk\n");
  setup::TSetupEngine& engine = MakeInstaller(true);
  EXPECT_FALSE(setup::ReadWorkStationSettings(engine));
  EXPECT_EQ(
      Logged(state_.OnDrive("C:\\media\\WSTATION.INI is not a workstation file: it names nothing to set up.")).size(),
      1u);
}

}  // namespace
}  // namespace enginetest
