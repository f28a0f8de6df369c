// A clean-up killed at any moment (kill -9 of the setup program and of the copy it hands
// the run over to) is finished by the next one, started the way the uninstall entry and
// the shortcut start it: the installed program, its language module and its record go
// last, after everything else of the product.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "tests/setup/cleanup/CleanUpFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Programs.h"
#include "tests/support/TempState.h"
#include "tests/support/ZipArchives.h"

namespace cleanuptest {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltProgram = NORVANE_SETUP_PROGRAM;
const std::string kProgram = "setup" + std::string(platform::kExecutableSuffix);
const std::string kModule = "setup_uk" + std::string(platform::kLibrarySuffix);
const std::string kUninstallEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RestartTest";
const std::string kGroup = "drive_c/users/me/.local/share/applications/Restart Test";
// What an installation makes: the product, its shortcuts, its uninstall entry.
const std::vector<std::string> kMade = {"drive_c/Product", kGroup, "registry"};
constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr int kKills = 10;

const std::string kScript =
    "[Language]\nLangCode=uk\n"
    "[System Info]\nName=Restart Test\nVersion=1.0\nInstallRoot=Product\nSaveCleanUp=1\nCopySetup=1\n"
    "[UnInstall]\nKey=RestartTest\nDisplayName=Restart Test\nUninstallString=%SYSDIR%\\setup /UNINSTALL\n"
    "[IMainOption1]\nCaption=Product\n"
    "[ISubOption1.1]\nCaption=Files\nSelected=1\nFiles=*.*\nPackFile=files.zip\n"
    "[IGroups1.1]\nGroupName1=Restart Test\nFileName1=%SYSDIR%\\F00\\FILE000.DAT\nIconTitle1=Restart Test\n"
    "ForceCreate1=1\n"
    "[Cleanup]\nGroup=Restart Test\nTitle=Remove Restart Test\n";

class CleanUpRestartTest : public ::testing::Test {
 protected:
  CleanUpRestartTest() { testsupport::PrepareProgramRun(state_); }

  // Installs the product with the real program from media on C:, and keeps what the
  // installation made, so that every round starts from the same fresh installation.
  void InstallOnce() {
    const fs::path media = state_.Native("drive_c/media");
    fs::create_directories(media);
    fs::copy_file(kBuiltProgram, media / kProgram);
    fs::copy_file(kBuiltProgram.parent_path() / kModule, media / kModule);
    state_.WriteNative("drive_c/media/setup.ini", kScript);
    std::vector<testsupport::Item> files;
    for (int folder = 0; folder < kFolders; ++folder)
      for (int file = 0; file < kFilesPerFolder; ++file)
        files.push_back({Name("F", folder, 2) + "/" + Name("FILE", file, 3) + ".DAT", "x"});
    testsupport::MakeArchive((media / "files.zip").string(), files);
    ASSERT_EQ(testsupport::RunProgram("C:\\media\\" + kProgram + " /Q /I:C:\\", "C:\\media"), 0);
    ASSERT_FALSE(NothingLeft()) << "the installation made nothing";
    for (const std::string& made : kMade) {
      fs::create_directories(fs::path(state_.Native("made/" + made)).parent_path());
      fs::copy(state_.Native(made), state_.Native("made/" + made), fs::copy_options::recursive);
    }
  }

  void Restore() const {
    for (const std::string& made : kMade) {
      fs::remove_all(state_.Native(made));
      fs::copy(state_.Native("made/" + made), state_.Native(made), fs::copy_options::recursive);
    }
  }

  // The installed program as the shortcut starts it.
  std::vector<std::string> CleanUpCommand() const {
    return {platform::ToNativePath("C:\\Product\\" + kProgram).value_or(""), "/CleanUp", "/Q"};
  }

  // Runs the clean-up again after a kill, when its program is still there to start.
  void CleanUpAgain() const {
    if (!platform::FileExists("C:\\Product\\" + kProgram)) return;
    testsupport::ProcessGroup again(CleanUpCommand());
    again.Wait();
  }

  bool NothingLeft() const {
    return !fs::exists(state_.Native("drive_c/Product")) && !fs::exists(state_.Native(kGroup)) &&
           !platform::RegistryKeyExists(platform::RootKey::kLocalMachine, kUninstallEntry);
  }

  // A killed hand-over leaves its temporary copy behind; the next round does not need it.
  void ForgetTemporaryCopies() const {
    for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp")))
      if (entry.is_directory()) fs::remove_all(entry.path());
  }

  static std::string Name(const std::string& prefix, int number, int digits) {
    std::string text = std::to_string(number);
    return prefix + std::string(static_cast<std::size_t>(digits) - text.size(), '0') + text;
  }

  testsupport::TempState state_;
  const std::unique_ptr<testsupport::ShellFolders> shellFolders_ = MakeUserFolders(state_);
};

TEST_F(CleanUpRestartTest, ASecondCleanUpFinishesWhatAKilledOneBegan) {
  InstallOnce();
  // One whole clean-up, to spread the kills over its duration.
  const auto start = std::chrono::steady_clock::now();
  {
    testsupport::ProcessGroup whole(CleanUpCommand());
    whole.Wait();
  }
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(NothingLeft()) << "an uninterrupted clean-up left part of the product";

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> moment(0, duration.count());
  for (int round = 0; round < kKills; ++round) {
    Restore();
    const std::chrono::microseconds killedAfter(moment(random));
    SCOPED_TRACE("killed after " + std::to_string(killedAfter.count()) + " us");
    {
      testsupport::ProcessGroup killed(CleanUpCommand());
      std::this_thread::sleep_for(killedAfter);
      killed.Kill();
      killed.Wait();
    }
    ForgetTemporaryCopies();
    CleanUpAgain();
    EXPECT_TRUE(NothingLeft());
    EXPECT_FALSE(fs::exists(state_.Native("drive_c/Product"))) << "the product folder stays";
  }
}

}  // namespace
}  // namespace cleanuptest
