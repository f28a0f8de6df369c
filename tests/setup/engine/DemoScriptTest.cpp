// The demo product's setup script, read by every loader, checked field by field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/Text.h"
#include "platform/FileNames.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "setup/script/UserVariables.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {

using setup::TIniFileCmd;
using setup::TMainOption;

// Replaces the base fixture's one-line script with the demo script and points the run's source
// folder at the emulated medium. Each test then builds its engine through Loaded, so every test
// reads the same script from scratch.
class DemoScript : public EngineFixture {
 protected:
  DemoScript() {
    // The file is read in binary mode, so the script's line endings reach the emulated medium
    // unchanged.
    std::ifstream file(NORVANE_DEMO_SCRIPT, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    state_.WriteNative("drive_c/media/setup.ini", text.str());
    // The empty program.zip makes that archive exist on the medium, so its sub-option gets a size.
    // The help sub-option's archive is never written, so its Size stays 0.
    state_.WriteNative("drive_c/media/program.zip", "");  // present: measured
    // The base fixture opened its own one-line script at the same path during construction, so the
    // script is opened again to pick up the demo text just written.
    setup::OpenScript();
    // OnDrive maps the drive path into the state folder, so the source folder resolves to where
    // setup.ini and program.zip were written.
    run_.Context().Run.SourcePath = state_.OnDrive("C:\\media\\");
    run_.Context().Run.SystemPath = "C:\\NorvaneDemo";
  }

  // Loads system information and then the main options of the given mode. The tests pass 1 for the
  // installation set and 2 for the update set. Any load failure is recorded as a test failure, and
  // the engine is returned even then.
  setup::TSetupEngine& Loaded(int installMode) {
    setup::TSetupEngine& engine = MakeEngine();
    engine.Silent = true;
    setup::LoadSystemInfo(engine);
    // The mode is set after LoadSystemInfo and before LoadMainOptions, because it is the main
    // options that depend on it.
    engine.InstallMode = installMode;
    // The size callback returns 4096 whatever file it is asked about. Installsize comes to exactly
    // 4096 only because the callback counts for program.zip, the one archive present.
    EXPECT_TRUE(setup::LoadMainOptions(engine, [](const std::string&, const std::string&) { return 4096; }));
    return engine;
  }
};

// After an installation-mode load: the System Info fields, install root, uninstall entry, licence
// agreement and welcome picture, and an empty log.
TEST_F(DemoScript, SystemInformationAgreementAndPicture) {
  setup::TSetupEngine& engine = Loaded(1);
  EXPECT_EQ(engine.SystemName, "Norvane Demo");
  EXPECT_EQ(engine.SystemTitle, "Norvane Demo 1.0");
  EXPECT_EQ(engine.FlashStr, "Norvane Demo 1.0");
  // The script gives one install root and no system folder list.
  EXPECT_EQ(run_.Context().Loader.InstallRootList, (std::vector<std::string>{"NorvaneDemo"}));
  EXPECT_TRUE(run_.Context().Loader.SystemDirList.empty());
  EXPECT_EQ(run_.Context().Loader.WorkStationFolder, "Norvane Demo");
  EXPECT_EQ(setup::GetVariable("SysVer"), "1.0");
  EXPECT_EQ(engine.UninstallInfo.Key, "NorvaneDemo");
  // %SYSDIR% is still unexpanded in the uninstall string at load time.
  EXPECT_EQ(engine.UninstallInfo.UninstallString, "%SYSDIR%\\setup /UNINSTALL");
  EXPECT_TRUE(engine.LicensAgreementTest);
  // The declared agreement size and the number of entries read agree at three.
  EXPECT_EQ(engine.LicensAgreementSize, 3);
  EXPECT_EQ(engine.LicensAgreement.size(), 3u);
  ASSERT_NE(engine.WelcomePicture(), nullptr);
  EXPECT_EQ(engine.WelcomePicture()->kind, 6);
  EXPECT_TRUE(engine.ShowWelcomePicture);
  // LogLines reads the engine's log file. An empty list means loading wrote no message.
  EXPECT_TRUE(LogLines().empty()) << "the demo script loads without a message";
}

// The installation set: button captions, info page lists, and both main options with their
// sub-options as the loader fills them.
TEST_F(DemoScript, InstallSetOptions) {
  setup::TSetupEngine& engine = Loaded(1);
  EXPECT_EQ(engine.DefaultBtnCaption, "Typical");
  EXPECT_EQ(engine.CustomBtnCaption, "Choose");
  EXPECT_EQ(engine.StartInfoList.Count(), 1u);
  EXPECT_EQ(engine.FinalInfoList.Count(), 1u);
  ASSERT_EQ(engine.MainOptionList->Count(), 2u);

  const auto* demo = engine.MainOptionList->ItemAs<TMainOption>(0);
  ASSERT_EQ(demo->SubOption.Count(), 2u);
  const setup::TSubOption& program = demo->SubOptionAt(0);
  EXPECT_EQ(program.LibName, "");  // the installation folder itself
  EXPECT_EQ(program.Packfile, (std::vector<std::string>{"program.zip"}));
  // The callback's 4096 for the one archive that is present.
  EXPECT_EQ(program.Size, 4096);
  EXPECT_EQ(program.Files, "*.*;demo");
  EXPECT_EQ(program.State, 2);  // "demo" has no dot: a mask of its own
  EXPECT_EQ(program.DeleteFiles, (std::vector<std::string>{"old.dll", "obsolete file.txt"}));
  EXPECT_EQ(program.FileAttrList.Count(), 2u);
  EXPECT_EQ(program.CommonFolder, "%COMMONFILES%\\Norvane");
  EXPECT_EQ(program.Commonfiles, "shared.dll");
  EXPECT_EQ(program.WStationFiles, "demo.ini;symbols.lib;demo");
  EXPECT_EQ(program.WStationCleanupFiles, "demo.ini");
  EXPECT_EQ(program.WorkStationCommonFiles, "shared.dll");
  EXPECT_EQ(program.WStationGrpCmdList.Count(), 0u);  // read with the commands, at installation
  const setup::TSubOption& help = demo->SubOptionAt(1);
  EXPECT_EQ(help.Files, "*.txt;*.htm");
  EXPECT_EQ(help.FileAttr, 1);
  EXPECT_EQ(help.State, 2);  // a file subset
  EXPECT_EQ(help.Size, 0);   // its archive is not on the medium

  const auto* symbols = engine.MainOptionList->ItemAs<TMainOption>(1);
  EXPECT_EQ(symbols->RootLib, "Symbols");
  // A pack file name containing a space stays one entry of the list.
  EXPECT_EQ(symbols->SubOptionAt(0).Packfile, (std::vector<std::string>{"iec.zip", "iec extra.zip"}));
  EXPECT_EQ(symbols->State(), 0);
  // The total is the single 4096 of program.zip, since no other sub-option's archive was measured.
  EXPECT_EQ(engine.Installsize, 4096);
}

// Command and group sections are loaded after the options, from the installation set's section
// names, and then the external programs.
TEST_F(DemoScript, CommandsGroupsAndUninstallRecords) {
  setup::TSetupEngine& engine = Loaded(1);
  // Commands and groups are read only by this call. That is why the workstation group list was
  // still empty in the option test.
  setup::LoadSubOptionCommands(engine, "IIniFiles", "IGroups");
  setup::LoadExternalProgs(engine);

  const setup::TSubOption& program = engine.MainOptionList->ItemAs<TMainOption>(0)->SubOptionAt(0);
  EXPECT_EQ(program.UpdateInifiles, 0);
  // Six commands and the workstation-update copy of the "<WSU>" line; the definition
  // ran while loading.
  ASSERT_EQ(program.IniFileCmdList.Count(), 7u);
  const auto* first = program.IniFileCmdList.ItemAs<TIniFileCmd>(0);
  // The INI file name comes out upper-cased. The value keeps the system path's case and gains a
  // trailing backslash.
  EXPECT_EQ(first->IniFileName, "C:\\NORVANEDEMO\\DEMO.INI");
  EXPECT_EQ(first->Section, "Paths");
  EXPECT_EQ(first->Key, "Program");
  EXPECT_EQ(first->Value, "C:\\NorvaneDemo\\");
  // The third command runs only when its key does not exist yet.
  EXPECT_EQ(program.IniFileCmdList.ItemAs<TIniFileCmd>(2)->Option, setup::inicmd::kKeyNotExists);
  // The seventh entry is the registry command, which follows the six INI and workstation entries.
  const auto* registry = program.IniFileCmdList.ItemAs<TIniFileCmd>(6);
  EXPECT_EQ(registry->CmdType, setup::itRegistry);
  EXPECT_EQ(registry->Section, "Software\\Norvane\\Demo");
  EXPECT_EQ(setup::GetVariable("Edition"), "Standard");

  ASSERT_EQ(program.GroupCmdList.Count(), 1u);
  EXPECT_EQ(program.WStationGrpCmdList.Count(), 1u);
  EXPECT_TRUE(engine.GroupUpdate);
  // The clean-up group is optional and must be present here.
  ASSERT_TRUE(engine.CleanUpGrp.has_value());
  EXPECT_EQ(engine.CleanUpGrp->Title, "Remove Norvane Demo");
  EXPECT_EQ(engine.CleanUpGrp->Arguments, "/CleanUp");

  // The driver disk, with the drive scan the loader hands every record.
  ASSERT_EQ(engine.ExternalProgList.size(), 1u);
  const setup::TExternalProg& driver = engine.ExternalProgList[0];
  EXPECT_EQ(driver.Describe, "Norvane Demo Driver");
  // The program name gains the platform's executable suffix and is compared upper-cased.
  EXPECT_EQ(driver.ProgName, core::AsciiUpper("drvsetup" + std::string(platform::kExecutableSuffix)));
  EXPECT_EQ(driver.ProgParams, "C:\\windows\\NVDRIVER.INI");
  // The file looked for is the upper-cased form of the parameter path.
  EXPECT_EQ(driver.FindFileName, "C:\\WINDOWS\\NVDRIVER.INI");
  EXPECT_TRUE(driver.VersionCheck.has_value());
  EXPECT_TRUE(driver.RunOnlyIfNotInstalled && driver.AskRunFromDrive && !driver.AskUserAccept);
  EXPECT_TRUE(driver.NetCopy && driver.CopySubFolders);
  EXPECT_TRUE(static_cast<bool>(driver.OnFindFile));
  ASSERT_EQ(engine.UninstallExternals.size(), 1u);
  EXPECT_EQ(engine.UninstallExternals[0].DisplayName, "Norvane Runtime");
  EXPECT_EQ(engine.UninstallExternals[0].UninstallString, "C:\\NorvaneDemo\\tools\\runtime-remove.sh");
}

// Update mode loads a one-option set whose sub-option defaults to NewerOnly. Version checks are
// then loaded twice, once for a local run and once for a network run.
TEST_F(DemoScript, UpdateSetAndVersionChecks) {
  setup::TSetupEngine& engine = Loaded(2);
  ASSERT_EQ(engine.MainOptionList->Count(), 1u);
  EXPECT_TRUE(engine.MainOptionList->ItemAs<TMainOption>(0)->SubOptionAt(0).NewerOnly);  // the update default
  // The second load yields one check, not three, so the list is rebuilt on each call rather than
  // appended.
  setup::LoadVersionChecks(engine);
  ASSERT_EQ(engine.VersionCheckList.size(), 2u);
  EXPECT_EQ(engine.VersionCheckList[0].Section, "Settings");
  EXPECT_EQ(engine.VersionCheckList[0].Key, "Version");
  EXPECT_EQ(engine.VersionCheckList[0].ErrorText, "The installed demo is older than 1.0.");
  // The network flag is read when the checks load, so it must be set before the second load.
  run_.Context().Run.NetworkInstall = true;
  setup::LoadVersionChecks(engine);
  EXPECT_EQ(engine.VersionCheckList.size(), 1u);  // "<NONET>" drops the second in a network installation
}

}  // namespace
}  // namespace enginetest
