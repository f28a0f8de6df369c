// The demo's driver disk through the real setup program: the driver's installer runs
// once and is waited for, is not run again while its version is installed, and in a
// network installation its disk is copied to the server, noted in the record and
// removed again by the server's clean-up; a driver installer that does not end is no
// longer waited for once the user says so.
#include "tests/setup/e2e/DemoFixture.h"
#include "tests/setup/e2e/WizardFixture.h"

namespace demotest {
namespace {

const std::string kDriverSettings = "drive_c/windows/NVDRIVER.INI";

class DriverDisk : public DemoInstall {
 protected:
  long Count(const std::string& line) const {
    const std::vector<std::string> log = LogLines();
    return std::count(log.begin(), log.end(), line);
  }
};

TEST_F(DriverDisk, RunsUntilItsVersionIsInstalled) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  EXPECT_NE(ReadFile(state_.Native(kDriverSettings)).find("Version=2.0"), std::string::npos);
  EXPECT_EQ(Count("RUN: C:\\media\\DRIVER\\DRVSETUP C:\\windows\\NVDRIVER.INI"), 1);
  EXPECT_EQ(Count("   Norvane Demo Driver ended with exit code 0"), 1);

  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  EXPECT_EQ(Count("   Already installed: Norvane Demo Driver"), 1);
  EXPECT_EQ(Count("   Norvane Demo Driver ended with exit code 0"), 1) << "not run again";

  // An older driver fails the version test and is replaced.
  state_.WriteNative(kDriverSettings, "[Driver]\r\nVersion=1.5\r\n");
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  EXPECT_EQ(Count("   Norvane Demo Driver ended with exit code 0"), 2);
  EXPECT_NE(ReadFile(state_.Native(kDriverSettings)).find("Version=2.0"), std::string::npos);
}

TEST_F(DriverDisk, NetworkInstallationCopiesTheDiskAndItsCleanUpRemovesIt) {
  ASSERT_EQ(Run(" /Q /N /I:C:\\"), 0);
  EXPECT_FALSE(fs::exists(state_.Native(kDriverSettings))) << "the driver runs on the workstations";
  for (const char* file : {"DISK1.ID", "drvsetup"})
    EXPECT_EQ(ReadFile(Installed("DRIVER/" + std::string(file))), ReadFile(kMedia / "DRIVER" / file)) << file;
  const core::MemIniFile record = LoadIni("C:\\NorvaneDemo\\CLEANUP.INI");
  EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", "C:\\NorvaneDemo\\DRIVER", 0), 1);
  EXPECT_EQ(Sorted(record.KeyNames("C:\\NorvaneDemo\\DRIVER")), (std::vector<std::string>{"DISK1.ID", "drvsetup"}));

  const std::string installedCopy = "C:\\NorvaneDemo\\SETUP" + std::string(platform::kExecutableSuffix);
  EXPECT_EQ(testsupport::RunProgram(installedCopy + " /CleanUp /Q", "C:\\"), 0);
  EXPECT_FALSE(fs::exists(Installed("DRIVER")));
  EXPECT_FALSE(fs::exists(Installed("")));
}

// The user stops waiting (No on the page while the program runs): the wizard goes on,
// the program is left running.
TEST_F(WizardInstall, DriverThatDoesNotEndIsNoLongerWaitedFor) {
  // This disk's installer waits for a file beside the settings before it writes them.
  state_.WriteNative("drive_c/media/DRIVER/drvsetup",
                     "#!/bin/sh\nwhile [ ! -e \"$1.go\" ]; do sleep 0.05; done\nprintf 'Version=2.0\\n' > \"$1\"\n");
  fs::permissions(state_.Native("drive_c/media/DRIVER/drvsetup"), fs::perms::owner_all);
  const std::string program = state_.Native("drive_c/media/setup" + std::string(platform::kExecutableSuffix));
  testsupport::ProcessGroup setup({program, "/LOG"}, state_.Native("drive_c/media"));

  InstallWithDefaults();
  ClickAt("RUN: C:\\media\\DRIVER\\DRVSETUP C:\\windows\\NVDRIVER.INI", kExit);  // No
  ClickAt("Final info", kNext);
  ClickAt("Finish", kExit);  // OK
  EXPECT_EQ(setup.Wait(), 0);

  const std::vector<std::string> log = LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "   Stopped waiting for Norvane Demo Driver"), log.end());
  EXPECT_FALSE(fs::exists(state_.Native(kDriverSettings))) << "the driver was still waiting";
  // Released, the driver finishes on its own.
  state_.WriteNative(kDriverSettings + ".go", "");
  for (int polls = 0; polls < 1000 && !fs::exists(state_.Native(kDriverSettings)); ++polls)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(state_.Native(kDriverSettings)));
}

}  // namespace
}  // namespace demotest
