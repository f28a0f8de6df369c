// An installation of a few thousand files killed (the whole process group: the program
// and the copy it handed over to) at random moments spread over its run, then cleaned
// up: whatever moment the kill came, the clean-up record names everything written and
// the clean-up leaves nothing of the product behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Registry.h"
#include "tests/setup/e2e/MadeProduct.h"
#include "tests/support/ChildProcess.h"

namespace crashtest {
namespace {

namespace fs = std::filesystem;

const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CrashProduct";

// Two archives, the first larger than one save of the record holds, a shortcut and an
// uninstall entry: the record is saved several times during a run.
constexpr const char* kScript = R"([Language]
LangCode=uk

[System Info]
Name=Crash Product
Version=1.0
InstallRoot=CrashProduct
SaveCleanUp=1
CopySetup=1

[UnInstall]
Key=CrashProduct
DisplayName=Crash Product
UninstallString=%SYSDIR%\SETUP /UNINSTALL

[IMainOption1]
Caption=Crash Product

[ISubOption1.1]
Caption=Parts
Selected=1
PackFile=parts.zip

[ISubOption1.2]
Caption=Help
Selected=1
LibName=Help
PackFile=help.zip

[IGroups1.1]
GroupName1=Crash Product
FileName1=%SYSDIR%\lib00\part0000.txt
IconTitle1=Crash Parts
ForceCreate1=1
)";

constexpr int kParts = 1100;
constexpr int kHelpPages = 100;
constexpr int kKills = 20;

std::vector<testsupport::Item> Files(const char* pattern, int count) {
  std::vector<testsupport::Item> items;
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, i / 100, i);
    items.push_back({name, std::string(name) + "\n"});
  }
  return items;
}

class CrashCleanUp : public producttest::MadeProduct {
 protected:
  CrashCleanUp() : MadeProduct(kScript, "CrashProduct") {
    MakeArchive("parts.zip", Files("lib%02d/part%04d.txt", kParts));
    MakeArchive("help.zip", Files("page%02d-%04d.htm", kHelpPages));
  }

  // A silent installation into C:\, killed after the delay.
  void InstallKilledAfter(std::chrono::microseconds delay) const {
    testsupport::ProcessGroup run({(Media() / Program()).string(), "/Q", "/I:C:\\"}, Media().string());
    std::this_thread::sleep_for(delay);
    run.Kill();
  }

  static bool UninstallEntryExists() {
    return platform::RegistryKeyExists(platform::RootKey::kLocalMachine, kUninstallKey);
  }
};

TEST_F(CrashCleanUp, KilledAnywhereTheCleanUpRemovesEverythingWritten) {
  const std::set<std::string> before = state_.Entries();
  // An uninterrupted run gives the length of a run, and a complete installation to remove.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Install(), 0);
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(ProductFiles().size(), static_cast<std::size_t>(kParts + kHelpPages + 3));  // copy, module, record
  ASSERT_EQ(CleanUp(), 0);
  ASSERT_EQ(LeftOver(before), std::vector<std::string>{});

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> within(0.0, 1.0);
  for (int kill = 0; kill < kKills; ++kill) {
    // One moment in each twentieth of the run.
    const auto delay = std::chrono::microseconds(
        static_cast<std::int64_t>(static_cast<double>(length.count()) * (kill + within(random)) / kKills));
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us of " + std::to_string(length.count()));
    InstallKilledAfter(delay);
    if (fs::exists(Product() / "CLEANUP.INI")) {
      EXPECT_EQ(CleanUp(), 0);
    } else {
      // Killed before the installing step: nothing was written but the folder itself.
      EXPECT_EQ(ProductFiles(), std::vector<std::string>{});
      fs::remove_all(Product());
    }
    EXPECT_FALSE(UninstallEntryExists());
    ASSERT_EQ(LeftOver(before), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace crashtest
