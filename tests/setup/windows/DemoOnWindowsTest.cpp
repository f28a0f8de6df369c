// The demo product installed silently by the real setup program into the system's own
// registry and start menu, then removed by its clean-up and by the commands it leaves for
// the next log-on, which the test runs in the log-on's place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/MemIniFile.h"
#include "core/Text.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Shortcut.h"
#include "platform/System.h"
#include "tests/support/Programs.h"
#include "tests/support/TempState.h"

namespace {

namespace fs = std::filesystem;

using platform::RootKey;

const fs::path kProgram = NORVANE_SETUP_PROGRAM;
const fs::path kMedia = NORVANE_DEMO_MEDIA;
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneDemo";
const std::string kProductKey = "Software\\Norvane\\Demo";

std::string ReadString(RootKey root, const std::string& key, const std::string& name) {
  const std::optional<platform::RegistryValue> value = platform::RegistryReadValue(root, key, name);
  return value ? value->text : std::string("(none)");
}

class DemoOnWindows : public ::testing::Test {
 protected:
  DemoOnWindows() {
    fs::copy(kMedia, media_, fs::copy_options::recursive);
    fs::copy_file(kProgram, media_ / kProgram.filename());
    for (const char* module : {"setup_uk.dll", "setup_dk.dll"})
      fs::copy_file(kProgram.parent_path() / module, media_ / module);
  }

  std::string Drive(const fs::path& native) const { return platform::FromNativePath(native.string()); }

  // What the system's own registry tool lists under a key, as a reader independent of
  // the layer's; empty when it finds no such key.
  std::string SystemRegistryQuery(const std::string& key) const {
    const fs::path listing = fs::path(state_.Root()) / "reg-query.txt";
    if (testsupport::RunProgram("cmd /c reg query \"" + key + "\" > \"" + Drive(listing) + '"') != 0) return "";
    return platform::ReadFileBytes(Drive(listing)).value_or("");
  }

  testsupport::TempState state_;
  const fs::path media_ = fs::path(state_.Root()) / "media";
  const fs::path target_ = fs::path(state_.Root()) / "target";
};

TEST_F(DemoOnWindows, SilentInstallWritesRegistryAndLinksAndTheCleanUpRemovesThem) {
  ASSERT_FALSE(platform::RegistryKeyExists(RootKey::kLocalMachine, kUninstallKey))
      << "the demo is installed already on this machine";
  const fs::path installed = target_ / "NorvaneDemo";
  const std::string setup = Drive(media_ / "setup.exe");
  ASSERT_EQ(testsupport::RunProgram('"' + setup + "\" /Q \"/I:" + Drive(target_) + '"', Drive(media_)), 0);

  // Files, the driver the script ran, and the registry.
  for (const char* file : {"demo", "readme.txt", "DEMO.INI", "CLEANUP.INI", "SETUP.exe", "setup_uk.dll", "HELP/index.htm"})
    EXPECT_TRUE(fs::is_regular_file(installed / file)) << file;
  core::MemIniFile driver(platform::GetWindowsFolder() + "\\NVDRIVER.INI");
  EXPECT_TRUE(static_cast<bool>(driver.Load()));
  EXPECT_EQ(driver.ReadString("Driver", "Version", ""), "2.0");
  EXPECT_EQ(ReadString(RootKey::kLocalMachine, kUninstallKey, "DisplayName"), "Norvane Demo 1.0");
  EXPECT_EQ(ReadString(RootKey::kLocalMachine, kUninstallKey, "UninstallString"),
            Drive(installed) + "\\setup /UNINSTALL");
  EXPECT_EQ(ReadString(RootKey::kCurrentUser, kProductKey, "Folder"), Drive(installed) + "\\");
  const std::string listed = SystemRegistryQuery("HKLM\\" + kUninstallKey);
  EXPECT_NE(listed.find("DisplayName    REG_SZ    Norvane Demo 1.0\r\n"), std::string::npos) << listed;

  // The start-menu group: shell links whose targets read back.
  const fs::path group = fs::path(platform::ToNativePath(platform::GetSpecialFolder(platform::SpecialFolder::kPrograms))
                                      .value_or("")) / "Norvane Demo";
  for (const auto& [link, target] : {std::pair{"Norvane Demo.lnk", "demo"}, {"Remove Norvane Demo.lnk", "SETUP.exe"}}) {
    const std::string stored = platform::ShortcutTarget(Drive(group / link)).value_or("(unreadable)");
    EXPECT_TRUE(core::EqualsNoCase(stored, Drive(installed / target))) << link << ": " << stored;
  }

  // The clean-up, and the next log-on's commands: the running copy of the setup program
  // and its language module go only then.
  ASSERT_EQ(testsupport::RunProgram('"' + Drive(installed / "SETUP.exe") + "\" /UNINSTALL /Q", Drive(target_)), 0);
  // The user's own settings under the product's key are not the record's to remove.
  EXPECT_FALSE(platform::RegistryKeyExists(RootKey::kLocalMachine, kUninstallKey));
  EXPECT_EQ(SystemRegistryQuery("HKLM\\" + kUninstallKey), "");
  EXPECT_FALSE(fs::exists(group));
  testsupport::RunLogOnCommands();
  EXPECT_FALSE(fs::exists(installed));
}

}  // namespace
