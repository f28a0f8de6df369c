// The engine's shortcut and uninstall steps with this build's work: a silent run from
// stUpdGroups makes the shortcuts, registers the uninstall entry and saves both in
// CLEANUP.INI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/MemIniFile.h"
#include "localisation/Language.h"
#include "platform/Registry.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"
#include "setup/services/PathUtils.h"
#include "tests/setup/shortcuts/ShortcutFixture.h"
#include "tests/support/Immutable.h"

namespace {

using setup::TGroupCmdRec;

class EngineShortcutsTest : public shortcuttest::ShortcutFixture {
 protected:
  // Removes any CLEANUP.INI already on the drive, so SavedRecord reads only what this test's run
  // wrote.
  EngineShortcutsTest() {
    state.SetTemporaryFolder("tmp");
    std::filesystem::remove(state.Native("drive_c/norvane/CLEANUP.INI"));
  }

  // A silent engine at the shortcut step of an installation whose option makes a
  // desktop shortcut, with the clean-up shortcut and an uninstall entry.
  std::unique_ptr<setup::TSetupEngine> Engine() {
    // The engine works on run_'s context, which outlives it, so flags the run sets, such as
    // CleanUpWriteFailed, can be read from run_ afterwards.
    auto engine = std::make_unique<setup::TSetupEngine>(run_.Context());
    engine->Silent = true;
    engine->doLog = true;
    engine->NormalMainOptionList = std::make_unique<setup::TMainOptionList>();
    AddMainOption(*engine->NormalMainOptionList, {1},
                  {{Command("GroupName1=Norvane\nFileName1=" + Target() +
                            "\nIconTitle1=Norvane\nDeskTopShortCut1=2\n")}});
    // MainOptionList only points at the list the engine owns through NormalMainOptionList, so it
    // stays valid as long as the engine does.
    engine->MainOptionList = engine->NormalMainOptionList.get();
    // The clean-up shortcut starts setup in the run's system folder with /CleanUp; its Exec line
    // is checked by TheCleanUpEntryRunsTheSetupProgramToCleanUp.
    TGroupCmdRec& cleanUp = engine->CleanUpGrp.emplace();
    cleanUp.GroupName = "Norvane";
    cleanUp.Title = "Remove Norvane";
    cleanUp.FileName = setup::JoinPath(run_.Context().Run.SystemPath, "setup");
    cleanUp.Arguments = "/CleanUp";
    engine->GroupUpdate = true;
    engine->UninstallInfo.Key = kUninstallKey;
    engine->UninstallInfo.DisplayName = "Norvane 2.0";
    // %SYSDIR% is expanded when saved: record and registry both hold the drive form of the setup
    // path in the system folder followed by /CleanUp.
    engine->UninstallInfo.UninstallString = "%SYSDIR%\\setup /CleanUp";
    engine->SaveCleanUpProgInfo = true;
    // Opened before the step, so the step can note each shortcut folder and save the record.
    setup::OpenCleanUpRecord(*engine);
    // ExecuteStep starts at the shortcut step; the log shows it goes on through the uninstall step
    // to Copy Externals.
    engine->NextStep = setup::stUpdGroups;
    return engine;
  }

  core::MemIniFile SavedRecord() const {
    core::MemIniFile record(state.Native("drive_c/norvane/CLEANUP.INI"));
    // A failed load adds a test failure, yet the record is returned all the same.
    EXPECT_TRUE(record.Load().Ok());
    return record;
  }

  std::string Log(const setup::TSetupEngine& engine) const {
    return platform::ReadFileBytes(engine.LogFileName()).value_or("");
  }
};

TEST_F(EngineShortcutsTest, SilentRunMakesTheShortcutsAndRegistersTheEntry) {
  const auto engine = Engine();
  engine->ExecuteStep();
  const std::string programs = UserPrograms() + "\\Norvane";
  EXPECT_TRUE(Starts(Link(UserDesktop(), "Norvane"), Target()));
  EXPECT_TRUE(Starts(Link(programs, "Remove Norvane"), state.OnDrive("C:\\NORVANE\\setup")));
  const core::MemIniFile record = SavedRecord();
  // The clean-up groups section lists each folder that got a shortcut, with a trailing backslash,
  // desktop before the program group.
  EXPECT_EQ(record.KeyNames("Quil CleanUp Groups"), (std::vector<std::string>{UserDesktop() + "\\", programs + "\\"}));
  // Each folder's own section lists its shortcut file names with the platform's shortcut suffix.
  EXPECT_EQ(record.KeyNames(programs + "\\"),
            std::vector<std::string>{"Remove Norvane" + std::string(platform::kShortcutSuffix)});
  EXPECT_EQ(record.ReadString("Uninstall", "Key", ""), kUninstallKey);
  const std::string uninstall = state.OnDrive("C:\\NORVANE\\setup /CleanUp");
  EXPECT_EQ(record.ReadString("Uninstall", "UnInstallString", ""), uninstall);
  const auto value = platform::RegistryReadValue(platform::RootKey::kLocalMachine,
                                                 setup::UninstallKeyPath(kUninstallKey), "Uninstallstring");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->text, uninstall);
  const std::string log = Log(*engine);
  // Each step name must appear at the end of a log line, ended by CR LF.
  for (const char* step : {"Update shortcuts", "do Force shortcuts", "Update Uninstall info", "Copy Externals"})
    EXPECT_NE(log.find(std::string(step) + "\r\n"), std::string::npos) << step;
}

TEST_F(EngineShortcutsTest, TheCleanUpEntryRunsTheSetupProgramToCleanUp) {
  Engine()->ExecuteStep();
  EXPECT_EQ(EntryValue(Link(UserPrograms() + "\\Norvane", "Remove Norvane"), "Exec"),
            state.Native("drive_c/norvane/setup") + " /CleanUp");
}

TEST_F(EngineShortcutsTest, ARecordThatCannotBeSavedIsReportedOnceAtTheShortcutStep) {
  // An empty record file is made immutable, so the save at the shortcut step fails; where that
  // cannot be done the test is skipped.
  std::ofstream(state.Native("drive_c/norvane/CLEANUP.INI")).flush();
  const testsupport::Immutable pinned(state.Native("drive_c/norvane/CLEANUP.INI"));
  if (!pinned.Pinned()) GTEST_SKIP() << "no file can be made immutable here";
  const auto engine = Engine();
  engine->ExecuteStep();
  // The shortcuts are made and noted in memory; the save's reason is logged and the
  // record's write failure reported once.
  EXPECT_TRUE(Exists(Link(UserDesktop(), "Norvane")));
  EXPECT_TRUE(run_.Context().Run.CleanUpWriteFailed);
  const std::string log = Log(*engine);
  const std::string record = state.OnDrive("C:\\NORVANE\\CLEANUP.INI");
  // Language string 201 with the record's drive path filled in; searching again from one past its
  // first place must find nothing, so it is logged once.
  const std::string warning = core::Format(localisation::GetLanguageString(201), {record});
  const std::size_t first = log.find(warning + "\r\n");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("Cannot write \"" + record + "\""), std::string::npos) << log;
}

TEST_F(EngineShortcutsTest, ARefusedRegistryValueEndsTheRunNamed) {
  // The uninstall key exists and then the registry file is made read-only, so the engine's write
  // of the uninstall value is refused with access denied.
  ASSERT_EQ(platform::RegistryCreateKey(platform::RootKey::kLocalMachine, setup::UninstallKeyPath(kUninstallKey)),
            platform::error::kSuccess);
  ASSERT_EQ(platform::SetFileAttributes(Drive("registry/HKEY_LOCAL_MACHINE.reg"), platform::attr::kReadOnly),
            platform::error::kSuccess);
  const auto engine = Engine();
  engine->ExecuteStep();
  const std::string log = Log(*engine);
  // The log names the key path and the error message joined by &&.
  EXPECT_NE(log.find("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneTest&&" +
                     platform::ErrorMessage(platform::error::kAccessDenied)),
            std::string::npos)
      << log;
  // The run stops before Copy Externals and logs Terminate.
  EXPECT_EQ(log.find("Copy Externals"), std::string::npos);
  EXPECT_NE(log.find("Terminate"), std::string::npos);
  // The record knows the key, so that the clean-up removes what was written.
  EXPECT_EQ(SavedRecord().ReadString("Uninstall", "Key", ""), kUninstallKey);
}

}  // namespace
