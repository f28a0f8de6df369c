// The server side of the workstation setup: what the sub-options give the workstations
// is collected while unpacking and written into WSTATION.INI beside the setup copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Text.h"
#include "platform/FileSystem.h"
#include "setup/engine/WorkStationFile.h"
#include "setup/install/Updgrp.h"
#include "tests/setup/engine/InstallFixture.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

class WorkStationFile : public InstallFixture {
 protected:
  WorkStationFile() {
    run_.Context().Run.SystemPath = state_.OnDrive("C:\\Srv\\Demo\\Program");
    state_.WriteNative("drive_c/Srv/Demo/Program/.keep", "");
  }

  // The workstation file of the server installation.
  const std::string file_ = state_.OnDrive("C:\\Srv\\Demo\\Program\\WSTATION.INI");

  setup::TSetupEngine& Server(int installMode) {
    setup::TSetupEngine& engine = MakeInstaller(true);
    engine.InstallMode = installMode;
    return engine;
  }

  // Collects what a sub-option with these workstation keys gives, as unpacked into folder.
  void Collect(const std::string& folder, const std::string& files, const std::string& cleanupFiles = "",
               const std::string& commonFolder = "", const std::string& commonFiles = "") {
    setup::TSubOption subOption;
    subOption.WStationFiles = files;
    subOption.WStationCleanupFiles = cleanupFiles;
    subOption.WorkStationCommonFolder = commonFolder;
    subOption.WorkStationCommonFiles = commonFiles;
    setup::CollectWorkStationEntries(*engine_, subOption, folder);
  }

  std::vector<std::string> SectionEntries(const core::MemIniFile& ini, const std::string& section) const {
    std::vector<std::string> entries;
    for (const std::string& key : ini.KeyNames(section))
      entries.push_back(key + "=" + ini.ReadString(section, key, ""));
    return entries;
  }
};

TEST_F(WorkStationFile, EverySemicolonEndsAnEntry) {
  const std::string folder = state_.OnDrive("C:\\Srv\\Demo\\Program\\Bin");
  const struct {
    const char* text;
    Lines files;
    Lines cleanupNames;
  } cases[] = {
      {"a.ini;b.ini;", {folder + "\\a.ini", folder + "\\b.ini"}, {"a.ini", "b.ini"}},
      {"a.ini;;b.ini", {folder + "\\a.ini", folder, folder + "\\b.ini"}, {"a.ini", "", "b.ini"}},  // the bare folder
      {"a.ini", {folder + "\\a.ini"}, {"a.ini"}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    setup::TSetupEngine& engine = Server(1);
    Collect(folder, c.text, c.text);
    EXPECT_EQ(engine.WorkStationFiles, c.files) << c.text;
    EXPECT_EQ(engine.WorkStationCleanupFiles, c.cleanupNames) << c.text;
  }
}

TEST_F(WorkStationFile, EncodedEntriesNameTheServerFolderAsSysDir) {
  setup::TSetupEngine& engine = Server(1);
  engine.EncodeSysDir = true;
  Collect(core::AsciiUpper(state_.OnDrive("C:\\Srv\\Demo\\Program\\Bin")), "tool.exe", "", "%COMMONFILES%\\Demo",
          "shared.dll");
  Collect(state_.OnDrive("C:\\Other"), "other.dll");
  EXPECT_EQ(engine.WorkStationFiles, (Lines{"%SYSDIR%BIN\\tool.exe", state_.OnDrive("C:\\Other\\other.dll")}));
  setup::WriteWorkStationFile(engine);
  const core::MemIniFile file = ReadIni(file_);
  EXPECT_EQ(SectionEntries(file, "Files"),
            (Lines{"0=%SYSDIR%BIN\\tool.exe", state_.OnDrive("1=C:\\Other\\other.dll")}));
  EXPECT_EQ(SectionEntries(file, "CommonFiles"),
            (Lines{"CommonFolder1=%COMMONFILES%\\Demo", "SourcePath1=%SYSDIR%BIN", "Files1=shared.dll"}));
}

TEST_F(WorkStationFile, NothingForTheWorkstationsWritesNoFile) {
  const struct {
    int installMode;
    bool commonFiles;  // collected all the same
    bool oldFileKept;
  } cases[] = {{1, false, false}, {1, true, false}, {2, true, true}};
  for (const auto& c : cases) {
    state_.WriteNative("drive_c/Srv/Demo/Program/WSTATION.INI", "[Files]\r\n0=old.dll\r\n");
    setup::TSetupEngine& engine = Server(c.installMode);
    engine.SaveCleanUpInfo = true;
    setup::OpenCleanUpRecord(engine);
    if (c.commonFiles)
      Collect(state_.OnDrive("C:\\Srv\\Demo\\Program"), "", "", state_.OnDrive("C:\\Common"), "shared.dll");
    setup::WriteWorkStationFile(engine);
    EXPECT_EQ(platform::FileExists(file_), c.oldFileKept) << c.installMode << c.commonFiles;
    EXPECT_FALSE(run_.Context().CleanUpRecord.get()->ValueExists(run_.Context().Run.SystemPath, "WSTATION.INI"));
    setup::CloseCleanUpRecord(nullptr, false);
  }
}

TEST_F(WorkStationFile, CarriesTheScriptsSettingsAndTheCollection) {
  WriteScript(
      "[System Info]\nName=Demo\ndk_Name=Demo (dansk)\nInstallRoot=%PROGRAMFILES%\n"
      "[WorkStationUnInstall]\nKey=DemoWS\nDisplayName=Demo (workstation)\n"
      "[WorkStationUninstallExternals]\nKey=Runtime\nDisplayString=Runtime\nUninstallString=C:\\rt\\remove\n"
      "[AppTest]\nDemo=Demo window\n");
  setup::TSetupEngine& engine = Server(1);
  setup::LoadExternalProgs(engine);  // reads the workstations' uninstall records
  Collect(state_.OnDrive("C:\\Srv\\Demo\\Program"), "demo.ini", "demo.log");
  setup::TSubOption withGroup;
  auto shortcut = std::make_unique<setup::TGroupCmdRec>();
  shortcut->GroupName = "Demo";
  shortcut->FileName = "%SYSDIR%\\demo";
  shortcut->Title = "Demo";
  withGroup.WStationGrpCmdList.Add(std::move(shortcut));
  setup::CollectWorkStationEntries(engine, withGroup, state_.OnDrive("C:\\Srv\\Demo\\Program"));
  setup::WriteWorkStationFile(engine);

  const core::MemIniFile file = ReadIni(file_);
  EXPECT_EQ(SectionEntries(file, "System Info"),
            (Lines{"Name=Demo", "dk_Name=Demo (dansk)", "InstallRoot=%PROGRAMFILES%"}));  // as stored
  EXPECT_EQ(file.ReadString("Language", "LangCode", ""), "uk");
  EXPECT_EQ(SectionEntries(file, "UnInstall"), (Lines{"Key=DemoWS", "DisplayName=Demo (workstation)"}));
  EXPECT_EQ(file.ReadString("UninstallExternals", "Key", ""), "Runtime");
  EXPECT_EQ(SectionEntries(file, "AppTest"), Lines{"Demo=Demo window"});
  EXPECT_EQ(SectionEntries(file, "Files"), Lines{state_.OnDrive("0=C:\\Srv\\Demo\\Program\\demo.ini")});
  EXPECT_EQ(SectionEntries(file, "CleanUpFiles"), Lines{"0=demo.log"});
  EXPECT_EQ(file.ReadString("Groups", "GroupName1", ""), "Demo");
  EXPECT_EQ(file.ReadString("Groups", "FileName1", ""), "%SYSDIR%\\demo");
}

TEST_F(WorkStationFile, UpdateReplacesOnlyTheSectionsItBringsEntriesFor) {
  state_.WriteNative("drive_c/Srv/Demo/Program/WSTATION.INI",
                     "[System Info]\r\nName=Old\r\nExtra=kept\r\n[Files]\r\n0=old.dll\r\n1=older.dll\r\n"
                     "[CleanUpFiles]\r\n0=old.log\r\n[Groups]\r\nGroupName1=Old\r\n");
  WriteScript("[System Info]\nName=Demo\n");
  setup::TSetupEngine& engine = Server(2);
  Collect(state_.OnDrive("C:\\Srv\\Demo\\Program"), "new.dll");
  setup::WriteWorkStationFile(engine);
  const core::MemIniFile file = ReadIni(file_);
  EXPECT_EQ(SectionEntries(file, "Files"), Lines{state_.OnDrive("0=C:\\Srv\\Demo\\Program\\new.dll")});
  EXPECT_EQ(SectionEntries(file, "CleanUpFiles"), Lines{"0=old.log"});
  EXPECT_EQ(SectionEntries(file, "Groups"), Lines{"GroupName1=Old"});
  EXPECT_EQ(SectionEntries(file, "System Info"), (Lines{"Name=Demo", "Extra=kept"}));
}

TEST_F(WorkStationFile, ExternalProgramsForTheWorkstationsAreNumberedWithoutGaps) {
  const std::string program1 = "[IExternal1]\nDescribe=Server only\nWorkstationRun=0\n";
  const std::string program2 = "[IExternal2]\nDescribe=Runtime\nProgName=runtime-setup\n";
  const std::string program3 = "[IExternal3]\nDescribe=Driver\nWorkstationRun=1\n";
  const struct {
    const char* name;
    int installMode;
    std::string script;
    Lines describes;  // IExternal1, 2, ... of the file
  } cases[] = {
      {"the first is skipped", 1, program1 + program2 + program3, {"Runtime", "Driver"}},
      {"the copy ends at a gap", 1, "[IExternal1]\nDescribe=Runtime\n" + program3, {"Runtime"}},
      {"an update replaces the old ones", 2, "[IExternal1]\nDescribe=New\n", {"New"}},
  };
  for (const auto& c : cases) {
    state_.WriteNative(
        "drive_c/Srv/Demo/Program/WSTATION.INI",
        "[IExternal1]\r\nDescribe=Old 1\r\n[IExternal2]\r\nDescribe=Old 2\r\n[IExternal3]\r\nDescribe=Old 3\r\n");
    WriteScript(c.script);
    setup::TSetupEngine& engine = Server(c.installMode);
    Collect(state_.OnDrive("C:\\Srv\\Demo\\Program"), "demo.ini");
    setup::WriteWorkStationFile(engine);
    const core::MemIniFile file = ReadIni(file_);
    Lines describes;
    for (int n = 1; file.SectionExists("IExternal" + std::to_string(n)); ++n)
      describes.push_back(file.ReadString("IExternal" + std::to_string(n), "Describe", ""));
    EXPECT_EQ(describes, c.describes) << c.name;
  }
}

TEST_F(WorkStationFile, ServerInstallationWritesTheFileAndRecordsIt) {
  state_.SetVariable("DISPLAY", std::nullopt);
  MakeArchive("drive_c/media/program.zip", {{"demo.ini", "[Settings]\r\n"}, {"bin/tool.exe", "tool"}});
  WriteScript(
      "[System Info]\nName=Demo\nInstallRoot=Demo\nSystemDir=Program\nCopySetup=0\nEncodeSysDir=1\n"
      "[IMainOption1]\nCaption=Program\n"
      "[ISubOption1.1]\nCaption=Program files\nSelected=1\nLibName=Program\nPackFile=program.zip\n"
      "WORKSTATIONFILES=demo.ini;bin\\tool.exe\nWorkStationCleanUpFiles=demo.log\n"
      "[IWorkStationGroups1.1]\nGroupName1=Demo\nFileName1=%SYSDIR%\\bin\\tool.exe\nIconTitle1=Demo tool\n");
  run_.Context().Run.NetworkInstall = true;
  RunSilent(state_.OnDrive("C:\\Srv"));
  const core::MemIniFile file = ReadIni(file_);
  EXPECT_EQ(SectionEntries(file, "Files"), (Lines{"0=%SYSDIR%demo.ini", "1=%SYSDIR%bin\\tool.exe"}));
  EXPECT_EQ(SectionEntries(file, "CleanUpFiles"), Lines{"0=demo.log"});
  EXPECT_EQ(file.ReadString("Groups", "IconTitle1", ""), "Demo tool");
  const core::MemIniFile record = ReadIni(state_.OnDrive("C:\\Srv\\Demo\\Program\\CLEANUP.INI"));
  EXPECT_TRUE(record.ValueExists(state_.OnDrive("C:\\Srv\\Demo\\Program"), "WSTATION.INI"));
}

}  // namespace
}  // namespace enginetest
