// The loaders that run after the options: version tests of an update, update paths,
// external programs and their uninstall records, per sub-option commands and groups,
// the clean-up shortcut, and the lists of the workstation file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Text.h"
#include "platform/FileNames.h"
#include "setup/engine/RunState.h"
#include "setup/install/Updgrp.h"
#include "setup/script/Loadinif.h"
#include "setup/script/UserVariables.h"
#include "setup/script/WSUpdateFile.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {

// Fixture for the loaders that run after the options step. Each helper rewrites the script file
// and opens a new engine, so one test may build several engines in turn and read each through the
// returned reference.
class Loaders : public EngineFixture {
 protected:
  Loaders() {
    // The install folder lies under the test drive, and the empty .keep file makes that folder
    // exist on disk. The clean-up shortcut case expects the setup program path to start with this
    // folder.
    run_.Context().Run.SystemPath = state_.OnDrive("C:\\inst");
    state_.WriteNative("drive_c/inst/.keep", "");
  }

  // A silent engine over a new script text.
  setup::TSetupEngine& Open(const std::string& script, int installMode = 1) {
    // The script is written before OpenScript so the new engine reads this text. As the cases
    // below show, installMode 1 reads the I-prefixed sections and 2 reads the U-prefixed update
    // sections.
    state_.WriteNative("drive_c/media/setup.ini", script);
    setup::OpenScript();
    setup::TSetupEngine& engine = MakeEngine();
    engine.Silent = true;
    engine.InstallMode = installMode;
    return engine;
  }

  // Options of the script, then its commands and groups.
  setup::TSetupEngine& LoadCommands(const std::string& script) {
    setup::TSetupEngine& engine = Open(kOptions + script);
    // The options must load first, because the command loader fills lists of the sub-options that
    // LoadMainOptions built. The measuring callback returns 0, so archive sizes play no part here.
    EXPECT_TRUE(setup::LoadMainOptions(engine, [](const std::string&, const std::string&) { return 0; }));
    // The two names are section prefixes read per sub-option in use, so sub-option 1.1 reads
    // [IIniFiles1.1] and [IGroups1.1].
    setup::LoadSubOptionCommands(engine, "IIniFiles", "IGroups");
    return engine;
  }

  // Both m and s count from zero, so SubOption(0, 0) is the script's sub-option 1.1 and
  // SubOption(1, 0) is sub-option 2.1.
  setup::TSubOption& SubOption(std::size_t m, std::size_t s) const {
    return engine_->MainOptionList->ItemAs<setup::TMainOption>(m)->SubOptionAt(s);
  }

  // Collects the target of each command. The loader upper-cases file targets, so the expected
  // lists below are written in upper case.
  static std::vector<std::string> Targets(const setup::TOptionList& commands) {
    std::vector<std::string> targets;
    for (std::size_t i = 0; i < commands.Count(); ++i)
      targets.push_back(commands.ItemAs<setup::TIniFileCmd>(i)->IniFileName);
    return targets;
  }

  // Returns nullopt for an undefined variable, so a row can tell a variable that was never defined
  // from one defined as empty.
  static std::optional<std::string> Variable(const std::string& name) {
    if (!setup::VariableExists(name)) return std::nullopt;
    return setup::GetVariable(name);
  }

  // Option 1 is in use; option 2 has nothing selected.
  const std::string kOptions =
      "[IMainOption1]\r\nCaption=Program\r\n[ISubOption1.1]\r\nCaption=Core\r\nSelected=1\r\n"
      "[IMainOption2]\r\nCaption=Extras\r\n[ISubOption2.1]\r\nCaption=Extra\r\n";
};

// The <NONET> and <NET> tags match without regard to case (<net> on File1). An untagged line is
// kept in both modes, and a line carrying both tags is kept in neither.
TEST_F(Loaders, VersionChecksFollowTheNetworkTags) {
  const std::string script =
      "[UVersionCheck]\r\nFile=<NONET>C:\\local.ini,S,V>=1\r\nError=local too old\r\n"
      "File1=<net>C:\\net.ini,S,V>=1\r\nFile2=C:\\both.ini,S,V>=1\r\nFile3=<NoNet><NET>C:\\never.ini,S,V>=1\r\n";
  const struct {
    bool network;
    std::vector<std::string> targets;
  } cases[] = {
      {false, {"C:\\local.ini", "C:\\both.ini"}},
      {true, {"C:\\net.ini", "C:\\both.ini"}},
  };
  for (const auto& c : cases) {
    run_.Context().Run.NetworkInstall = c.network;
    setup::TSetupEngine& engine = Open(script, 2);
    setup::LoadVersionChecks(engine);
    std::vector<std::string> targets;
    for (const setup::TFileVersionCheck& check : engine.VersionCheckList) targets.push_back(check.filename);
    EXPECT_EQ(targets, c.targets) << "network " << c.network;
    // The Error key of the section attaches its text to the first check, which is the local file
    // only in the non-network row.
    if (!c.network) {
      EXPECT_EQ(engine.VersionCheckList.front().ErrorText, "local too old");
    }
  }
}

// The script file is rewritten after Open and OpenScript ran, yet the loader finds the new
// [UVersionCheck] line. So LoadVersionChecks reads the file as it is at call time.
TEST_F(Loaders, VersionChecksReadTheScriptAsItIsOnDisk) {
  setup::TSetupEngine& engine = Open("[System Info]\r\nName=Demo\r\n", 2);
  state_.WriteNative("drive_c/media/setup.ini", "[UVersionCheck]\r\nFile=C:\\later.ini,S,V>=1\r\n");
  setup::LoadVersionChecks(engine);
  ASSERT_EQ(engine.VersionCheckList.size(), 1u);
  EXPECT_EQ(engine.VersionCheckList[0].filename, "C:\\later.ini");
}

// In mode 1 the [IExternalN] sections are read from 1 upward and the list stops at IExternal3,
// which has no Describe, so IExternal4 is never reached. Mode 2 reads only the [UExternalN]
// sections.
TEST_F(Loaders, ExternalProgramsOfTheSetEndAtTheFirstSectionWithoutDescribe) {
  const std::string script =
      "[IExternal1]\r\nDescribe=Driver\r\n[IExternal2]\r\nDescribe=Runtime\r\n[IExternal3]\r\nProgName=x.exe\r\n"
      "[IExternal4]\r\nDescribe=Never\r\n[UExternal1]\r\nDescribe=Patch\r\n";
  const struct {
    int installMode;
    std::vector<std::string> programs;
  } cases[] = {{1, {"Driver", "Runtime"}}, {2, {"Patch"}}};
  for (const auto& c : cases) {
    setup::TSetupEngine& engine = Open(script, c.installMode);
    setup::LoadExternalProgs(engine);
    std::vector<std::string> programs;
    for (const setup::TExternalProg& program : engine.ExternalProgList) programs.push_back(program.Describe);
    EXPECT_EQ(programs, c.programs) << "install mode " << c.installMode;
  }
}

// Uninstall keys may skip numbers: Key, Key2 and Key10 are read and Key5 is dropped for its empty
// value. The expected list ends at C, so Key11 is not read. Loading twice still gives three
// entries because each load replaces the lists.
TEST_F(Loaders, UninstallRecordsOfExternalsAllowGapsAndReplaceTheOldLists) {
  setup::TSetupEngine& engine = Open(
      "[UninstallExternals]\r\nKey=A\r\nKey2=B\r\nDisplayString2=Bee\r\nKey5=\r\nDisplayString5=empty key\r\n"
      "Key10=C\r\nKey11=not read\r\n[WorkStationUninstallExternals]\r\nKey3=W\r\n");
  setup::LoadExternalProgs(engine);
  setup::LoadExternalProgs(engine);
  std::vector<std::string> keys;
  for (const setup::TUnInstallInfo& info : engine.UninstallExternals) keys.push_back(info.Key);
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "C"}));
  // DisplayString2 pairs with Key2 by its number and gives the second record its display name.
  EXPECT_EQ(engine.UninstallExternals[1].DisplayName, "Bee");
  ASSERT_EQ(engine.WorkStationUninstallExternals.size(), 1u);
  EXPECT_EQ(engine.WorkStationUninstallExternals[0].Key, "W");
}

// ScriptFile is redirected after the engine opened the script, and the loader reads from
// ScriptFile. The missing file leaves the list empty and writes exactly one log line naming the
// file.
TEST_F(Loaders, ExternalsOfAMissingScriptAreReported) {
  setup::TSetupEngine& engine = Open("[IExternal1]\r\nDescribe=Driver\r\n");
  run_.Context().Run.ScriptFile = "C:\\media\\gone.ini";
  setup::LoadExternalProgs(engine);
  EXPECT_TRUE(engine.ExternalProgList.empty());
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("gone.ini"), std::string::npos);
}

// UpdateFirst is -1 when the key is absent, and then the whole section is skipped, DEFVAL lines
// included. With the key present, a <DEFVAL X> line defines X while loading and adds no command,
// and a line without a target is dropped. The <NET><DEFVAL Y> line stays as a command to
// C:\NET.INI, yet Y remains undefined.
TEST_F(Loaders, CommandSectionsOfTheSubOptionsInUse) {
  const struct {
    const char* name;
    std::string sections;
    int updateFirst;
    std::vector<std::string> commands;  // targets of sub-option 1.1
    std::optional<std::string> defined;  // the variable X after loading
  } cases[] = {
      {"without UpdateFirst the section is ignored",
       "[IIniFiles1.1]\r\nC:\\a.ini,S,K=V\r\n<DEFVAL X>C:\\none.ini,S,K=def\r\n", -1, {}, std::nullopt},
      {"definitions run while loading, lines without target are dropped",
       "[IIniFiles1.1]\r\nUpdateFirst=0\r\nC:\\a.ini,S,K=V\r\n<DEFVAL X>C:\\none.ini,S,K=def\r\nno target\r\n"
       "<NET><DEFVAL Y>C:\\net.ini,S,K=y\r\n",
       0,
       {"C:\\A.INI", "C:\\NET.INI"},
       "def"},
      {"UpdateFirst 1 runs before unpacking", "[IIniFiles1.1]\r\nUpdateFirst=1\r\nHKEY_CU,Software\\Demo,K=V\r\n", 1,
       {"HKEY_CU"}, std::nullopt},
      {"an option not in use is not read", "[IIniFiles2.1]\r\nUpdateFirst=0\r\n<DEFVAL X>C:\\none.ini,S,K=def\r\n", -1,
       {}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Variables are cleared for each row. Otherwise X defined by an earlier row would still exist
    // and break the rows that expect nullopt.
    run_.Context().Variables = {};
    LoadCommands(c.sections);
    EXPECT_EQ(SubOption(0, 0).UpdateInifiles, c.updateFirst) << c.name;
    EXPECT_EQ(Targets(SubOption(0, 0).IniFileCmdList), c.commands) << c.name;
    EXPECT_EQ(Variable("X"), c.defined) << c.name;
    EXPECT_FALSE(Variable("Y").has_value()) << c.name;
    // Option 2 has no selected sub-option, so its command section is never read and its list stays
    // empty in every row.
    EXPECT_EQ(SubOption(1, 0).IniFileCmdList.Count(), 0u) << c.name;
  }
}

// A <WSU> line, with the tag in either case, yields two commands. The first is the line itself on
// its target. The second records the line in the workstation update file under section Inifiles,
// keyed by the text up to the first '=', with the rest as value, so "V,W=X" stays whole. The
// record encodes the system folder unless the line has <NOSYSDIR>; that tag then stays in the key.
TEST_F(Loaders, WorkStationUpdateLinesAreRecordedAndReplayable) {
  setup::TSetupEngine& engine = LoadCommands(state_.OnDrive(
      "[IIniFiles1.1]\r\nUpdateFirst=0\r\n<WSU>C:\\a.ini,S,K=V,W=X\r\n<wsu><NOSYSDIR>C:\\b.ini,S,K=B\r\n"));
  const setup::TOptionList& commands = SubOption(0, 0).IniFileCmdList;
  // The update file name is upper-cased to match the targets, which the loader upper-cases.
  const std::string updateFile = core::AsciiUpper(run_.Context().WSUpdateFile);
  ASSERT_FALSE(updateFile.empty());
  EXPECT_EQ(Targets(commands), (std::vector<std::string>{core::AsciiUpper(state_.OnDrive("C:\\A.INI")), updateFile,
                                                         core::AsciiUpper(state_.OnDrive("C:\\B.INI")), updateFile}));
  const setup::TIniFileCmd& recorded = *commands.ItemAs<setup::TIniFileCmd>(1);
  EXPECT_EQ(recorded.Section, "Inifiles");
  EXPECT_EQ(recorded.Key, state_.OnDrive("C:\\a.ini,S,K"));
  EXPECT_EQ(recorded.Value, "V,W=X");
  EXPECT_TRUE(recorded.EncodeSysDir);
  EXPECT_FALSE(commands.ItemAs<setup::TIniFileCmd>(0)->EncodeSysDir);  // the engine's setting
  EXPECT_EQ(commands.ItemAs<setup::TIniFileCmd>(3)->Key, state_.OnDrive("<NOSYSDIR>C:\\b.ini,S,K"));
  EXPECT_FALSE(commands.ItemAs<setup::TIniFileCmd>(3)->EncodeSysDir);

  // Executing the commands writes the value into A.INI. A fresh engine then reads the recorded
  // value back through a file,section,key reference to the update file, which shows the record is
  // a readable ini entry.
  setup::ExecuteIniFileCmds(engine, commands);
  EXPECT_NE(state_.ReadNative("drive_c/A.INI").find("K=V,W=X"), std::string::npos);
  setup::TSetupEngine& replay = Open("[System Info]\r\n");
  EXPECT_EQ(setup::ReadIniReference(replay, run_.Context().WSUpdateFile + state_.OnDrive(",Inifiles,C:\\a.ini,S,K")),
            "V,W=X");
}

// GroupName keys are read from 1 and stop at the first missing number, so GroupName3 after the gap
// is dropped. GroupUpdate turns true when groups or the clean-up shortcut load, but stays false
// for workstation groups alone. [Cleanup] makes a shortcut only with both Group and Title present.
TEST_F(Loaders, GroupsAndTheCleanUpShortcut) {
  const struct {
    const char* name;
    std::string sections;
    bool groupUpdate;
    std::size_t groups;
    std::size_t workStationGroups;
    bool cleanUpShortcut;
  } cases[] = {
      {"nothing", "", false, 0, 0, false},
      {"groups end at the first gap",
       "[IGroups1.1]\r\nGroupName1=Demo\r\nFileName1=C:\\demo.exe\r\nGroupName3=Late\r\n", true, 1, 0, false},
      {"workstation groups alone", "[IWorkStationGroups1.1]\r\nGroupName1=WS\r\nGroupName2=WS2\r\n", false, 0, 2,
       false},
      {"groups of an option not in use", "[IGroups2.1]\r\nGroupName1=Demo\r\n", false, 0, 0, false},
      {"clean-up shortcut", "[Cleanup]\r\nGroup=Demo\r\nTitle=Remove Demo\r\n", true, 0, 0, true},
      {"clean-up without title", "[Cleanup]\r\nGroup=Demo\r\n", false, 0, 0, false},
      {"clean-up without group", "[Cleanup]\r\nTitle=Remove Demo\r\n", false, 0, 0, false},
  };
  for (const auto& c : cases) {
    setup::TSetupEngine& engine = LoadCommands(c.sections);
    EXPECT_EQ(engine.GroupUpdate, c.groupUpdate) << c.name;
    EXPECT_EQ(SubOption(0, 0).GroupCmdList.Count(), c.groups) << c.name;
    EXPECT_EQ(SubOption(0, 0).WStationGrpCmdList.Count(), c.workStationGroups) << c.name;
    EXPECT_EQ(engine.CleanUpGrp.has_value(), c.cleanUpShortcut) << c.name;
  }
}

// The shortcut starts setup, with the platform's executable suffix, inside the SystemPath the
// fixture set, and passes /CleanUp. ForceCreate stays off.
TEST_F(Loaders, CleanUpShortcutStartsTheInstalledSetup) {
  setup::TSetupEngine& engine = LoadCommands("[Cleanup]\r\nGroup=Demo\r\nTitle=Remove Demo\r\n");
  ASSERT_TRUE(engine.CleanUpGrp.has_value());
  EXPECT_EQ(engine.CleanUpGrp->GroupName, "Demo");
  EXPECT_EQ(engine.CleanUpGrp->Title, "Remove Demo");
  EXPECT_EQ(engine.CleanUpGrp->FileName, state_.OnDrive("C:\\inst\\setup") + std::string(platform::kExecutableSuffix));
  EXPECT_EQ(engine.CleanUpGrp->Arguments, "/CleanUp");
  EXPECT_FALSE(engine.CleanUpGrp->ForceCreate);
}

// RunMode is set to workstation setup before the engine is built. In [Files], a <FILEEXISTS> line
// gives wsFileExists and an untagged line gives wsCopyAllways, and names are upper-cased.
// [CleanUpFiles] is read from key 0. [IniFiles] loads like a sub-option command section: DEFVAL
// runs at load time and a line without a target is dropped.
TEST_F(Loaders, WorkStationFileLists) {
  run_.Context().Run.RunMode = setup::rmWorkStationSetup;
  setup::TSetupEngine& engine = Open(
      "[Files]\r\n1=<FILEEXISTS>C:\\a.dll\r\n2=C:\\b.txt\r\n"
      "[CleanUpFiles]\r\n0=x.tmp\r\n1=y.tmp\r\n"
      "[IniFiles]\r\nC:\\ws.ini,S,K=V\r\n<DEFVAL WSV>C:\\none.ini,S,K=wsdef\r\nno target\r\n"
      "[Groups]\r\nGroupName1=G\r\nGroupName2=H\r\n");
  setup::LoadWorkStationLists(engine);
  setup::LoadWorkStationLists(engine);  // a second load replaces the lists
  ASSERT_EQ(engine.WorkStationCopyFiles.Count(), 2u);
  const auto* first = engine.WorkStationCopyFiles.ItemAs<setup::TWorkStationFileCmd>(0);
  EXPECT_EQ(first->FileName, "C:\\A.DLL");
  EXPECT_EQ(first->Option, setup::wsFileExists);
  EXPECT_EQ(engine.WorkStationCopyFiles.ItemAs<setup::TWorkStationFileCmd>(1)->Option, setup::wsCopyAllways);
  EXPECT_EQ(engine.WorkStationCleanupFiles, (std::vector<std::string>{"x.tmp", "y.tmp"}));
  EXPECT_EQ(Targets(engine.WorkStationIniFiles), (std::vector<std::string>{"C:\\WS.INI"}));
  EXPECT_EQ(Variable("WSV"), "wsdef");

  // Groups load by a separate call into the list passed in. Reloading after the script lost its
  // [Groups] section empties the list and clears GroupUpdate, so each call sets both afresh.
  setup::LoadWorkStationGroups(engine, engine.WorkStationGroupCmdList);
  EXPECT_TRUE(engine.GroupUpdate);
  EXPECT_EQ(engine.WorkStationGroupCmdList.Count(), 2u);
  state_.WriteNative("drive_c/media/setup.ini", "[Files]\r\n");
  setup::OpenScript();
  setup::LoadWorkStationGroups(engine, engine.WorkStationGroupCmdList);
  EXPECT_FALSE(engine.GroupUpdate);
  EXPECT_EQ(engine.WorkStationGroupCmdList.Count(), 0u);
}

// A reference is file,section,key. An empty reference, one without a key, one without a target,
// and one to a missing file all give an empty string. Tags such as <FILEEXISTS> are accepted, and
// file, section and key match without regard to case. The uk_Lib value is returned rather than the
// plain Lib value "wrong".
TEST_F(Loaders, IniReferences) {
  state_.WriteNative("drive_c/ref.ini", "[Paths]\r\nMain=C:\\old\\prog\\\r\nLib=wrong\r\nuk_Lib=C:\\old\\lib\r\n");
  setup::TSetupEngine& engine = Open("[System Info]\r\n");
  const struct {
    const char* reference;
    const char* value;
  } cases[] = {
      {"", ""},
      {"C:\\ref.ini,Paths,Main", "C:\\old\\prog\\"},
      {"<FILEEXISTS>c:\\REF.ini,paths,lib", "C:\\old\\lib"},
      {"C:\\gone.ini,Paths,Main", ""},
      {"C:\\ref.ini,Paths", ""},
      {"no target", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(setup::ReadIniReference(engine, state_.OnDrive(c.reference)), c.value) << c.reference;
}

TEST_F(Loaders, UpdatePathsReplaceTheOptionFolderAndSetTheAliases) {
  state_.WriteNative("drive_c/ref.ini", "[Paths]\r\nMain=C:\\old\\prog\\\r\nLib=C:\\old\\lib\r\n");
  setup::TSetupEngine& engine = Open(
      state_.OnDrive(
          "[UMainOption1]\r\nCaption=Program\r\nMainPath=C:\\ref.ini,Paths,Main\r\n"
          "[USubOption1.1]\r\nCaption=Core\r\nLibAlias=C:\\ref.ini,Paths,Lib\r\n[USubOption1.2]\r\nCaption=Help\r\n"
          "[UMainOption2]\r\nCaption=Extras\r\nMainPath=C:\\ref.ini,Paths,Missing\r\n[USubOption2.1]\r\nCaption="
          "Extra\r\n"),
      2);
  ASSERT_TRUE(setup::LoadMainOptions(engine, [](const std::string&, const std::string&) { return 0; }));
  // Path is saved before LoadUpdatePaths so the test can show that option 2, whose key is missing,
  // keeps it.
  const std::string untouched = engine.MainOptionList->ItemAs<setup::TMainOption>(1)->Path;
  setup::LoadUpdatePaths(engine);
  EXPECT_EQ(engine.MainOptionList->ItemAs<setup::TMainOption>(0)->Path, "C:\\OLD\\PROG");
  EXPECT_EQ(SubOption(0, 0).LibAlias, "C:\\OLD\\LIB");
  EXPECT_EQ(SubOption(0, 1).LibAlias, "");
  EXPECT_EQ(engine.MainOptionList->ItemAs<setup::TMainOption>(1)->Path, untouched);
}

}  // namespace
}  // namespace enginetest
