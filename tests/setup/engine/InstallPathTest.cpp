// The folder check of every run mode, the search for an installed system when updating,
// and the rights check of the chosen options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Text.h"
#include "platform/FileSystem.h"
#include "setup/engine/InstallFiles.h"
#include "setup/engine/InstallPath.h"
#include "setup/services/UserRights.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/engine/InstallFixture.h"

namespace enginetest {
namespace {

using setup::TMainOption;
using Lines = std::vector<std::string>;

// A script with one main option that has no RootLib and one with RootLib=symbols. InstallRoot=Demo
// and SystemDir=Program put the system folder at base\Program, and WorkStationRoot names the
// folder of workstation runs. The U sections are the only options an update reads, so an update
// yields one option path.
const std::string kScript =
    "[System Info]\nName=Demo\nInstallRoot=Demo\nSystemDir=Program\nWorkStationRoot=\"Demo WS\"\n"
    "[IMainOption1]\nCaption=Program\n[ISubOption1.1]\nCaption=Files\nSelected=1\nLibName=Lib\n"
    "[IMainOption2]\nCaption=Symbols\nRootLib=symbols\n[ISubOption2.1]\nCaption=IEC\nSelected=1\nLibName=IEC\n"
    "[UMainOption1]\nCaption=Program\n[USubOption1.1]\nCaption=Files\nSelected=1\nLibName=Lib\n";

class InstallPathCheck : public InstallFixture {
 protected:
  // Every test starts from kScript. A test that calls WriteScript again replaces the file and
  // reopens it for the rest of that test.
  InstallPathCheck() { WriteScript(kScript); }

  // The folder check of stCheckWhereTo for a typed folder, after the system
  // information and the options of the set have been read.
  bool Check(const std::string& installPath, int installMode = 1, bool silent = true) {
    // A new engine is made on each call, so cases in a loop do not share options or NextStep. The
    // run context and the files on disk do carry over from case to case.
    setup::TSetupEngine& engine = MakeInstaller(silent);
    setup::LoadSystemInfo(engine);
    engine.InstallMode = installMode;
    // With mode 0 no options are read. The refusal test and the workstation test rely on this.
    if (installMode != 0) {
      EXPECT_TRUE(engine.Work().ReadOptions(engine));
    }
    run_.Context().Run.InstallPath = installPath;
    // NextStep is set here so the tests can see a passing check move it on to
    // StReadInstallIniExternals.
    engine.NextStep = setup::stCheckWhereTo;
    return engine.Work().CheckInstallPath(engine);
  }

  // Gives the Path of each main option in list order. It needs engine_ from an earlier Check.
  std::vector<std::string> OptionPaths() const {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < engine_->MainOptionList->Count(); ++i)
      paths.push_back(engine_->MainOptionList->ItemAs<TMainOption>(i)->Path);
    return paths;
  }
};

TEST_F(InstallPathCheck, NewInstallationCreatesTheSystemFolderBelowTheTypedBase) {
  // The platform INI maps drive D to a native folder, and the .keep file makes that folder exist,
  // so a bare "D" can resolve.
  state_.SetPlatformIni("[Drives]\nD=" + state_.Native("drive_d") + "\n");
  state_.WriteNative("drive_d/.keep", "");
  const struct {
    const char* typed;
    const char* installPath;
    const char* base;  // of the main options
  } cases[] = {
      {"D", "D:\\", "D:\\Demo"},  // a bare drive letter is the drive's root
      {"C:\\Apps", "C:\\Apps", "C:\\Apps\\Demo"},
      {"C:\\Apps\\Demo", "C:\\Apps", "C:\\Apps\\Demo"},  // the full folder typed: its parent
      {"C:\\Apps\\demo\\", "C:\\Apps", "C:\\Apps\\Demo"},
      {"C:\\Demo\\Apps", "C:\\Demo\\Apps", "C:\\Demo\\Apps\\Demo"},  // the name inside is no end
  };
  for (const auto& c : cases) {
    // The base is the expected path of the first main option. SystemPath is base\Program and the
    // second option is base\symbols from its RootLib. For "C:\Apps\demo\", the last folder matches
    // InstallRoot regardless of case, so the install path falls back to C:\Apps.
    const std::string base = state_.OnDrive(c.base);
    ASSERT_TRUE(Check(state_.OnDrive(c.typed))) << c.typed;
    EXPECT_EQ(run_.Context().Run.InstallPath, state_.OnDrive(c.installPath)) << c.typed;
    EXPECT_EQ(run_.Context().Run.SystemPath, base + "\\Program") << c.typed;
    EXPECT_TRUE(platform::DirectoryExists(run_.Context().Run.SystemPath)) << c.typed;
    EXPECT_EQ(OptionPaths(), (Lines{base, base + "\\symbols"})) << c.typed;
    EXPECT_EQ(engine_->NextStep, setup::StReadInstallIniExternals) << c.typed;
    // A passing check also makes the install path the current folder.
    EXPECT_EQ(platform::GetCurrentFolder(), state_.OnDrive(c.installPath)) << c.typed;
  }
}

// Without InstallRoot, SystemDir is joined straight to the typed folder, and RootLib=Bin lies
// beside it in that same base.
TEST_F(InstallPathCheck, SystemFolderWithoutInstallRootIsAbsoluteAndTheOptionsLieInTheBase) {
  WriteScript(
      "[System Info]\nSystemDir=Program\n[IMainOption1]\nCaption=Program\nRootLib=Bin\n"
      "[ISubOption1.1]\nCaption=Files\nSelected=1\n");
  ASSERT_TRUE(Check(state_.OnDrive("C:\\Apps")));
  EXPECT_EQ(run_.Context().Run.SystemPath, state_.OnDrive("C:\\Apps\\Program"));
  EXPECT_EQ(OptionPaths(), Lines{state_.OnDrive("C:\\Apps\\Bin")});
}

TEST_F(InstallPathCheck, AnExistingSystemFolderIsTakenOnlyWithTheUsersConsent) {
  // The file makes the system folder exist already, so the check has to ask before using it.
  state_.WriteNative("drive_c/Apps/Demo/Program/old.txt", "");
  EXPECT_TRUE(Check(state_.OnDrive("C:\\Apps"))) << "a silent run takes it";
  const struct {
    std::uint16_t answer;
    bool passes;
  } cases[] = {{1, true}, {2, false}, {0, false}};
  for (const auto& c : cases) {
    testsupport::ScriptedInstallerUi ui{{c.answer}};
    EXPECT_EQ(Check(state_.OnDrive("C:\\Apps"), 1, false), c.passes) << c.answer;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Attention");
    // The folder in the question is shown upper-cased.
    EXPECT_EQ(ui.messages[0].text, "The folder " + core::AsciiUpper(state_.OnDrive("C:\\APPS\\DEMO\\PROGRAM")) +
                                       " already exists.&&Do you want to install into it anyway?");
  }
}

TEST_F(InstallPathCheck, FoldersThatCannotBeMadeFailWithTheirName) {
  // A file sits where a folder is needed, so C:\blocker\Apps cannot be created.
  state_.WriteNative("drive_c/blocker", "a file where a folder should be");
  const struct {
    const char* script;
    const char* typed;
    const char* logged;
  } cases[] = {
      {nullptr, "Q:\\Apps", "The installation folder Q:\\Apps cannot be created."},  // no drive Q:
      {nullptr, "C:\\blocker\\Apps", "The installation folder C:\\blocker\\Apps cannot be created."},
      {"[System Info]\nName=Demo\n[IMainOption1]\nCaption=P\n[ISubOption1.1]\nCaption=F\n", "C:\\Apps",
       "The installation folder C:\\Apps cannot be created."},  // no folder names at all
  };
  for (const auto& c : cases) {
    // The first two cases keep kScript. A script written by a case stays for any case after it.
    if (c.script) WriteScript(c.script);
    EXPECT_FALSE(Check(state_.OnDrive(c.typed))) << c.typed;
    EXPECT_EQ(LogLines(), Lines{state_.OnDrive(c.logged)});
    // Deleting the log makes the next case's LogLines hold only that case's line.
    platform::DeleteFile(engine_->LogFileName());
  }
}

TEST_F(InstallPathCheck, UpdateFindsTheInstallationBelowTheTypedFolder) {
  // Other holds only a file named Program.txt, not a Program folder, so the search must pass it
  // by. Demo\Program holding setup is taken as the installation.
  state_.WriteNative("drive_c/Apps/Other/Program.txt", "");
  state_.WriteNative("drive_c/Apps/Demo/Program/setup", "");
  ASSERT_TRUE(Check(state_.OnDrive("C:\\"), 2));
  EXPECT_EQ(run_.Context().Run.SystemPath, state_.OnDrive("C:\\Apps\\Demo\\Program"));
  // The install path becomes the folder above the InstallRoot folder, with a trailing backslash.
  // InstallRootIndex 0 records that the system folder was found below InstallRoot.
  EXPECT_EQ(run_.Context().Run.InstallPath, state_.OnDrive("C:\\Apps\\"));
  EXPECT_EQ(run_.Context().Loader.InstallRootIndex, 0);
  EXPECT_EQ(OptionPaths(), Lines{state_.OnDrive("C:\\Apps\\Demo")});
  EXPECT_EQ(engine_->NextStep, setup::StReadInstallIniExternals);
}

TEST_F(InstallPathCheck, UpdateOfTheSystemFolderItselfNeedsNoSearch) {
  state_.WriteNative("drive_c/Tools/Program/setup", "");
  // The typed folder is the system folder itself. The option path is then its parent, and the
  // index is -1.
  ASSERT_TRUE(Check(state_.OnDrive("C:\\Tools\\Program"), 2));
  EXPECT_EQ(run_.Context().Run.SystemPath, state_.OnDrive("C:\\Tools\\Program"));
  EXPECT_EQ(run_.Context().Run.InstallPath, state_.OnDrive("C:\\Tools"));  // not below an InstallRoot folder
  EXPECT_EQ(run_.Context().Loader.InstallRootIndex, -1);
  EXPECT_EQ(OptionPaths(), Lines{state_.OnDrive("C:\\Tools")});
}

TEST_F(InstallPathCheck, UpdateNotFoundIsShownWithTheSystemAndTheFolder) {
  state_.WriteNative("drive_c/Apps/readme.txt", "");
  // The folder has no installation. The single answer closes the information message, and the
  // check fails.
  testsupport::ScriptedInstallerUi ui{{1}};
  EXPECT_FALSE(Check(state_.OnDrive("C:\\Apps"), 2, false));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Information");
  EXPECT_EQ(ui.messages[0].text, state_.OnDrive("No installation of Demo was found in C:\\Apps."));
  EXPECT_EQ(ui.messages[0].dlgType, setup::mtInformation);
}

TEST_F(InstallPathCheck, TheUserChoosesAmongTheFoldersFound) {
  state_.WriteNative("drive_c/Apps/A/Program/setup", "");
  state_.WriteNative("drive_c/Apps/B/Program/setup", "");
  {
    // The first prompt offers three buttons. Answer 2 passes over A and goes on to B, and the next
    // answer 1 takes B.
    testsupport::ScriptedInstallerUi ui{{2}, {1}};  // search on, then take it
    ASSERT_TRUE(Check(state_.OnDrive("C:\\Apps"), 2, false));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].caption, "Demo found");
    EXPECT_EQ(ui.messages[0].text,
              state_.OnDrive("Found C:\\Apps\\A\\Program.&&Is this the installation you want to update?"));
    EXPECT_EQ(ui.messages[0].buttons.size(), 3u);
    EXPECT_EQ(run_.Context().Run.SystemPath, state_.OnDrive("C:\\Apps\\B\\Program"));
  }
  {
    // Answer 3 stops the search. The second answer then closes the not-found message.
    testsupport::ScriptedInstallerUi ui{{3}, {1}};  // stop: nothing found
    EXPECT_FALSE(Check(state_.OnDrive("C:\\Apps"), 2, false));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, state_.OnDrive("No installation of Demo was found in C:\\Apps."));
  }
}

TEST_F(InstallPathCheck, TheStopButtonEndsTheSearch) {
  state_.WriteNative("drive_c/Apps/A/x.txt", "");
  state_.WriteNative("drive_c/Apps/B/Program/setup", "");
  int polls = 0;
  // The poll gets the engine's StopBtnHandle, and returning true ends the search with an empty
  // result. A has no Program folder, so the search has reached B when it polls.
  setup::SetStopButtonPoll([&](std::intptr_t button) {
    EXPECT_EQ(button, 7);
    ++polls;
    return true;
  });
  setup::TSetupEngine& engine = MakeInstaller(true);
  setup::LoadSystemInfo(engine);
  engine.StopBtnHandle = 7;
  EXPECT_EQ(setup::FindInstalledSystem(engine, state_.OnDrive("C:\\Apps")), "");
  EXPECT_EQ(polls, 1);  // at the second folder of the first level
  // With the handle cleared, the search runs on and finds B's system folder.
  engine.StopBtnHandle = 0;
  EXPECT_EQ(setup::FindInstalledSystem(engine, state_.OnDrive("C:\\Apps")), state_.OnDrive("C:\\Apps\\B\\Program"));
  // The poll is set globally, so it is cleared here to keep it out of later tests.
  setup::SetStopButtonPoll(nullptr);
}

TEST_F(InstallPathCheck, FailedVersionTestKeepsTheUpdateFromStarting) {
  // The check reads Version from section Settings of DEMO.INI in the found system folder and needs
  // it to be at least 2.0.
  WriteScript(kScript + "[UVersionCheck]\nFile=%SYSDIR%\\DEMO.INI,Settings,Version>=2.0\nError=Too old.\n");
  state_.WriteNative("drive_c/Apps/Demo/Program/DEMO.INI", "[Settings]\nVersion=1.5\n");
  EXPECT_FALSE(Check(state_.OnDrive("C:\\Apps"), 2));
  // A silent run logs the refusal instead of showing it. The message names the base folder, not
  // the system folder, and then gives the script's Error text.
  EXPECT_EQ(LogLines(), Lines{state_.OnDrive("The installation in C:\\Apps\\Demo cannot be updated:&&Too old.")});
  state_.WriteNative("drive_c/Apps/Demo/Program/DEMO.INI", "[Settings]\nVersion=2.1\n");
  EXPECT_TRUE(Check(state_.OnDrive("C:\\Apps"), 2));
}

TEST_F(InstallPathCheck, SilentUpdateOfAMissingFolderTerminatesOnce) {
  // The whole silent step chain runs. A missing folder must reach Terminate exactly once and never
  // reach Install files.
  RunSilent(state_.OnDrive("C:\\Missing"), true);
  const Lines steps = LoggedSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Terminate"), 1);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Install files"), 0);
  EXPECT_EQ(Logged(state_.OnDrive("No installation of Demo was found in C:\\Missing.")).size(), 1u);
}

TEST_F(InstallPathCheck, InstallationWithoutAChosenModeIsRefused) {
  testsupport::ScriptedInstallerUi ui{{1}};
  // Mode 0 outside a workstation run is refused with the general folder message.
  EXPECT_FALSE(Check(state_.OnDrive("C:\\Apps"), 0, false));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, state_.OnDrive("The folder C:\\Apps does not exist or cannot be used."));
}

TEST_F(InstallPathCheck, WorkStationRunsCheckTheirOwnFolder) {
  // A workstation setup puts its system folder at the typed folder plus WorkStationRoot and
  // creates it.
  run_.Context().Run.RunMode = setup::rmWorkStationSetup;
  ASSERT_TRUE(Check(state_.OnDrive("C:\\Local"), 0));
  EXPECT_EQ(run_.Context().Run.SystemPath, state_.OnDrive("C:\\Local\\Demo WS"));
  EXPECT_TRUE(platform::DirectoryExists(state_.OnDrive("C:\\Local\\Demo WS")));

  run_.Context().Run.RunMode = setup::rmWorkStationUpdate;
  // A workstation update must be given the existing workstation folder itself. Any other folder
  // fails and is logged once.
  ASSERT_TRUE(Check(state_.OnDrive("C:\\Local\\Demo WS"), 0));
  EXPECT_EQ(run_.Context().Run.SystemPath, state_.OnDrive("C:\\Local\\Demo WS"));
  EXPECT_FALSE(Check(state_.OnDrive("C:\\Elsewhere"), 0));
  EXPECT_FALSE(platform::DirectoryExists(state_.OnDrive("C:\\Elsewhere")));  // an update creates nothing
  EXPECT_EQ(Logged(state_.OnDrive("The folder C:\\Elsewhere does not exist or cannot be used.")).size(), 1u);
}

class OptionRights : public InstallFixture {
 protected:
  // Administrator and power user rights are both denied, so any rights requirement fails.
  OptionRights() { state_.SetPlatformIni("[System]\nAdministrator=0\nPowerUser=0\n"); }
};

TEST_F(OptionRights, MissingRightsOfSelectedOptionsAreListedBeforeThePrograms) {
  WriteScript(
      "[System Info]\nName=Demo\n[IMainOption1]\nCaption=Program\n"
      "[ISubOption1.1]\nCaption=Driver\nSelected=1\nUserRights=Administrator\n"
      "[ISubOption1.2]\nCaption=Unused\nSelected=0\nUserRights=Administrator\n");
  setup::TSetupEngine& engine = MakeInstaller(true);
  engine.InstallMode = 1;
  ASSERT_TRUE(engine.Work().ReadOptions(engine));
  // An external program that needs administrator rights, so the program list has something to
  // report once the options pass.
  setup::TExternalProg program;
  program.Describe = "Runtime";
  program.UserRights = setup::kAdministratorRights;
  engine.ExternalProgList.push_back(program);

  // While an option fails, only the options are listed and the programs are not mentioned.
  EXPECT_FALSE(engine.Work().CheckOptionRights(engine));
  EXPECT_EQ(engine.InfoLines(), (Lines{"", "The following parts need rights that you do not have:", "",
                                       "Driver requires administrator rights.", "",
                                       "Click Back to change your choice, or Next to try anyway."}));

  // With the only failing option deselected, the check moves on to the programs.
  engine.MainOptionList->ItemAs<TMainOption>(0)->SubOptionAt(0).State = 0;  // the options pass now
  EXPECT_FALSE(engine.Work().CheckOptionRights(engine));
  EXPECT_EQ(engine.InfoLines(), (Lines{"", "The following programs need rights that you do not have:", "",
                                       "Runtime requires administrator rights.", "",
                                       "Click Back to change your choice, or Next to try anyway."}));

  engine.ExternalProgList.clear();
  // With nothing left to fail, the check passes and clears the info lines from the last failure.
  EXPECT_TRUE(engine.Work().CheckOptionRights(engine));
  EXPECT_TRUE(engine.InfoLines().empty());
}

}  // namespace
}  // namespace enginetest
