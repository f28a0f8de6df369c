// The demo product installed silently and removed again through the setup copy in its
// folder: "/CleanUp" (the shortcut's way) and the registered uninstall command
// ("/UNINSTALL", in place). Afterwards the machine is as before, but for the logs, the
// registry store's files, the shared common files, the user's programs folder and the
// driver the installation ran.
#include <cstdlib>
#include <set>

#include "platform/Registry.h"
#include "tests/setup/e2e/DemoFixture.h"

namespace demotest {
namespace {

class DemoCleanUp : public DemoInstall {
 protected:
  std::vector<std::string> Shortcuts() const {
    std::vector<std::string> names;
    const fs::path programs = state_.Native("home/.local/share/applications");
    if (fs::exists(programs))
      for (const auto& entry : fs::recursive_directory_iterator(programs))
        if (entry.path().extension() == ".desktop") names.push_back(entry.path().filename().string());
    return Sorted(names);
  }

  // The folder, the shortcuts and the registration are gone, and so is whatever else the
  // installation brought.
  void ExpectEverythingRemoved(const std::set<std::string>& before) const {
    EXPECT_FALSE(fs::exists(state_.Native("drive_c/NorvaneDemo")));
    EXPECT_TRUE(Shortcuts().empty());
    EXPECT_FALSE(UninstallEntryExists());
    EXPECT_EQ(LeftOver(before), std::vector<std::string>{});
  }
};

TEST_F(DemoCleanUp, CleanUpThroughTheInstalledCopyRemovesEverything) {
  const std::set<std::string> before = state_.Entries();
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  EXPECT_EQ(Shortcuts(), (std::vector<std::string>{"Norvane Demo.desktop", "Remove Norvane Demo.desktop"}));
  ASSERT_TRUE(UninstallEntryExists());

  const std::string installedCopy = "C:\\NorvaneDemo\\SETUP" + std::string(platform::kExecutableSuffix);
  EXPECT_EQ(testsupport::RunProgram(installedCopy + " /CleanUp /Q", "C:\\"), 0);

  ExpectEverythingRemoved(before);
  const std::vector<std::string> log = LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "Start clean up"), log.end());
}

TEST_F(DemoCleanUp, RegisteredUninstallCommandRemovesEverythingInPlace) {
  const std::set<std::string> before = state_.Entries();
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  const auto registered = platform::RegistryReadValue(platform::RootKey::kLocalMachine, kDemoUninstallKey, "Uninstallstring");
  ASSERT_TRUE(registered.has_value());
  const std::string command = registered->text;

  EXPECT_EQ(testsupport::RunProgram(command + " /Q", "C:\\"), 0);

  ExpectEverythingRemoved(before);
}

// In a folder with a blank, the registered command and the desktop's "Remove" entry each
// start as written: the first through the platform, the second as a desktop runs Exec.
TEST_F(DemoCleanUp, UninstallCommandsStartAsWrittenFromAFolderWithABlank) {
  for (const bool fromDesktop : {false, true}) {
    SCOPED_TRACE(fromDesktop ? "desktop entry" : "registered command");
    const std::set<std::string> before = state_.Entries();
    ASSERT_EQ(Run(" /Q \"/I:C:\\My Prog\""), 0);
    const auto registered = platform::RegistryReadValue(platform::RootKey::kLocalMachine, kDemoUninstallKey, "Uninstallstring");
    ASSERT_TRUE(registered.has_value());
    EXPECT_EQ(registered->text, "\"C:\\My Prog\\NorvaneDemo\\SETUP" + std::string(platform::kExecutableSuffix) + "\" /UNINSTALL");
    if (fromDesktop) {
      const std::string entry =
          ReadFile(state_.Native("home/.local/share/applications/Norvane Demo/Remove Norvane Demo.desktop"));
      const std::size_t exec = entry.find("\nExec=");
      ASSERT_NE(exec, std::string::npos) << entry;
      const std::string command = entry.substr(exec + 6, entry.find('\n', exec + 1) - exec - 6);
      EXPECT_EQ(std::system(("cd / && " + command + " /Q >/dev/null 2>&1").c_str()), 0) << command;
    } else {
      EXPECT_EQ(testsupport::RunProgram(registered->text + " /Q", "C:\\"), 0);
    }
    EXPECT_FALSE(fs::exists(state_.Native("drive_c/My Prog/NorvaneDemo")));
    EXPECT_TRUE(Shortcuts().empty());
    EXPECT_FALSE(UninstallEntryExists());
    fs::remove_all(state_.Native("drive_c/My Prog"));
    EXPECT_EQ(LeftOver(before), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace demotest
