// Four installers started at once on one machine (one state folder, one temporary
// folder), each with a product of its own, and then their four clean-ups at once: every
// hand-over works in a folder of its own, and the registry store loses nothing.
#include <cstdlib>
#include <set>

#include "platform/Registry.h"
#include "tests/setup/e2e/DemoFixture.h"

namespace demotest {
namespace {

constexpr int kProducts = 4;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

std::string Product(int n) { return "Prod" + std::to_string(n); }

class ConcurrentInstall : public DemoInstall {
 protected:
  // Media C:\media1 ... of products named Prod1 ...: the demo with its names changed.
  ConcurrentInstall() {
    const std::string script = ReadFile(state_.Native("drive_c/media/setup.ini"));
    for (int n = 1; n <= kProducts; ++n) {
      const fs::path media = state_.Native("drive_c/media" + std::to_string(n));
      fs::copy(state_.Native("drive_c/media"), media, fs::copy_options::recursive);
      std::string own = Replaced(script, "NorvaneDemo", Product(n));
      own = Replaced(own, "Norvane Demo", "Product " + std::to_string(n));
      own = Replaced(own, "Software\\Norvane\\Demo", "Software\\Norvane\\" + Product(n));
      state_.WriteNative("drive_c/media" + std::to_string(n) + "/setup.ini", own);
    }
  }

  std::string Shell(const std::string& folder, const std::string& command) const {
    return "cd '" + state_.Native(folder) + "' && " + command + " >/dev/null 2>&1";
  }

  bool UninstallEntry(int n) const {
    return platform::RegistryKeyExists(platform::RootKey::kLocalMachine,
                                       "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + Product(n));
  }
  std::optional<std::string> ProductValue(int n) const {
    const auto value = platform::RegistryReadValue(platform::RootKey::kCurrentUser, "Software\\Norvane\\" + Product(n), "Folder");
    return value ? std::optional<std::string>(value->text) : std::nullopt;
  }
  bool Shortcut(int n) const {
    return fs::exists(state_.Native("home/.local/share/applications/Product " + std::to_string(n) + "/Product " +
                                    std::to_string(n) + ".desktop"));
  }
};

TEST_F(ConcurrentInstall, FourProductsInstallAndCleanUpAtOnce) {
  std::vector<std::string> installs;
  for (int n = 1; n <= kProducts; ++n)
    installs.push_back(Shell("drive_c/media" + std::to_string(n), "./setup /Q '/I:C:\\'"));
  EXPECT_EQ(AtOnce(installs), std::vector<int>(kProducts, 0));

  const std::string program = "SETUP" + std::string(platform::kExecutableSuffix);
  for (int n = 1; n <= kProducts; ++n) {
    SCOPED_TRACE(Product(n));
    const std::string folder = "drive_c/" + Product(n) + "/";
    for (const char* file : {"demo", "readme.txt", "HELP/index.htm", "CLEANUP.INI"})
      EXPECT_TRUE(fs::is_regular_file(state_.Native(folder + file))) << file;
    EXPECT_EQ(ReadFile(state_.Native(folder + "demo")), ReadFile(kPayload / "program/demo"));
    const core::MemIniFile record = LoadIni("C:\\" + Product(n) + "\\CLEANUP.INI");
    EXPECT_EQ(record.ReadString("Quil CleanUp", "System", ""), "Product " + std::to_string(n));
    EXPECT_EQ(record.ReadString("Uninstall", "Key", ""), Product(n));
    EXPECT_TRUE(UninstallEntry(n));
    EXPECT_EQ(ProductValue(n), "C:\\" + Product(n) + "\\");
    EXPECT_TRUE(Shortcut(n));
  }

  std::vector<std::string> cleanUps;
  for (int n = 1; n <= kProducts; ++n)
    cleanUps.push_back(Shell("drive_c", "'" + state_.Native("drive_c/" + Product(n) + "/" + program) + "' /CleanUp /Q"));
  EXPECT_EQ(AtOnce(cleanUps), std::vector<int>(kProducts, 0));

  for (int n = 1; n <= kProducts; ++n) {
    SCOPED_TRACE(Product(n));
    EXPECT_FALSE(fs::exists(state_.Native("drive_c/" + Product(n))));
    EXPECT_FALSE(UninstallEntry(n));
    EXPECT_FALSE(Shortcut(n));
  }
  for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp")))
    EXPECT_EQ(entry.path().extension(), ".log") << "a hand-over left " << entry.path();
}

}  // namespace
}  // namespace demotest
