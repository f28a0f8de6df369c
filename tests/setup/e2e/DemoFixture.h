#pragma once
// The demo product's media (the real setup program, its language modules, the script
// and the archives the build packed) on a private drive C:, with the test's own home
// for shortcuts; runs the program as a process and reads what it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "tests/support/Programs.h"
#include "tests/support/TempState.h"

namespace demotest {

namespace fs = std::filesystem;

const fs::path kProgram = NORVANE_SETUP_PROGRAM;
const fs::path kMedia = NORVANE_DEMO_MEDIA;
const fs::path kPayload = NORVANE_DEMO_PAYLOAD;
const std::string kDemoUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneDemo";

// What removing the demo leaves in a state folder by design, "/" after folders: the
// shared common file, the folders of shortcuts and the registry, and the driver the
// installation ran, which is the vendor's and not the product's.
inline const std::set<std::string> kDemoStays = {
    "drive_c/Program Files/", "drive_c/Program Files/Common Files/",
    "drive_c/Program Files/Common Files/Norvane/", "drive_c/Program Files/Common Files/Norvane/shared.dll",
    "home/", "home/.local/", "home/.local/share/", "home/.local/share/applications/", "registry/",
    "registry/.lock", "registry/HKEY_LOCAL_MACHINE.reg", "registry/HKEY_CURRENT_USER.reg",
    "drive_c/windows/", "drive_c/windows/NVDRIVER.INI"};

// Runs the shell commands at once; their exit codes, -1 for one that did not exit.
inline std::vector<int> AtOnce(const std::vector<std::string>& commands) {
  std::vector<std::future<int>> runs;
  for (const std::string& command : commands)
    runs.push_back(std::async(std::launch::async, [command] { return std::system(command.c_str()); }));
  std::vector<int> codes;
  for (auto& run : runs) {
    const int status = run.get();
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return codes;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

using testsupport::Lines;

inline std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Prepares a state folder for program runs and puts the demo media on its drive C:.
inline void PrepareDemoMedia(testsupport::TempState& state) {
  testsupport::PrepareProgramRun(state);
  const fs::path media = state.Native("drive_c/media");
  fs::create_directories(media);
  fs::copy(kMedia, media, fs::copy_options::recursive);
  const std::string program = "setup" + std::string(platform::kExecutableSuffix);
  fs::copy_file(kProgram, media / program);
  for (const char* code : {"uk", "dk"}) {
    const std::string module = "setup_" + std::string(code) + std::string(platform::kLibrarySuffix);
    fs::copy_file(kProgram.parent_path() / module, media / module);
  }
}

class DemoInstall : public ::testing::Test {
 protected:
  DemoInstall() { PrepareDemoMedia(state_); }

  static int Run(const std::string& arguments) {
    const std::string program = "C:\\media\\setup" + std::string(platform::kExecutableSuffix);
    return testsupport::RunProgram(program + arguments, "C:\\media");
  }

  // The lines of the logs in the temporary folder, oldest first, each log once.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp")))
      if (entry.path().extension() == ".log") names.push_back(entry.path().string());
    std::vector<std::string> lines;
    for (const std::string& name : Sorted(names))
      for (const std::string& line : Lines(ReadFile(name))) lines.push_back(line);
    return lines;
  }

  static core::MemIniFile LoadIni(const std::string& drivePath) {
    core::MemIniFile ini(drivePath);
    EXPECT_TRUE(static_cast<bool>(ini.Load())) << drivePath;
    return ini;
  }

  // What a removal leaves that was not there before, without the logs and what is meant
  // to stay.
  std::vector<std::string> LeftOver(const std::set<std::string>& before) const {
    std::vector<std::string> left;
    for (const std::string& entry : state_.Entries())
      if (!before.count(entry) && !kDemoStays.count(entry) && fs::path(entry).extension() != ".log") left.push_back(entry);
    return left;
  }

  static bool UninstallEntryExists() {
    return platform::RegistryKeyExists(platform::RootKey::kLocalMachine, kDemoUninstallKey);
  }

  std::string Installed(const std::string& relative) const { return state_.Native("drive_c/NorvaneDemo/" + relative); }

  testsupport::TempState state_;
};

}  // namespace demotest
