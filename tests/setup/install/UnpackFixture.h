#pragma once
// Unpacking in a private state folder: archives made here with libzip (and, for the
// hostile corpus, with Python's zipfile and Info-ZIP's zip), a target folder C:\target
// (on the test's own drive) as the current folder, the installer's English texts and a
// monitor whose log lines are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/install/zip.h"
#include "tests/support/TempState.h"
#include "tests/support/ZipArchives.h"

namespace unpacktest {

namespace fs = std::filesystem;

using testsupport::Item;
using testsupport::MakeArchive;

inline std::string ReadNativeFile(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteNativeFile(const std::string& nativePath, const std::string& bytes) {
  fs::create_directories(fs::path(nativePath).parent_path());
  std::ofstream(nativePath, std::ios::binary) << bytes;
}

// A local time as the seconds the zip format can hold (even seconds).
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class UnpackFixture : public ::testing::Test {
 protected:
  UnpackFixture() {
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage("uk");
    fs::create_directories(state_.Native("drive_c/target"));
    fs::create_directories(state_.Native("drive_c/media"));
    EXPECT_EQ(platform::SetCurrentFolder(target_), platform::error::kSuccess);
    monitor_.OnLogMessage = [this](const std::string& line) { log_.push_back(line); };
  }

  // The native path of a media archive and of a target file.
  std::string Media(const std::string& name) const { return state_.Native("drive_c/media/" + name); }
  std::string Target(const std::string& relative) const { return state_.Native("drive_c/target/" + relative); }

  void Unpack(const std::string& archive, const std::vector<std::string>& masks = {"*.*"}, bool newerOnly = false,
              std::int32_t unpackMode = 0, std::uint16_t fileAttr = 0) {
    setup::UnpackArchive(state_.OnDrive("C:\\media\\") + archive, masks, newerOnly, unpackMode, fileAttr, monitor_,
                         &record_, recordFailed_, target_);
  }

  // Every file and folder below the target folder, relative, "/" between folders.
  std::vector<std::string> TargetTree() const {
    std::vector<std::string> names;
    const fs::path root = Target("");
    for (const auto& entry : fs::recursive_directory_iterator(root))
      names.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
  }

  bool LogHas(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }

  testsupport::TempState state_;
  // The target folder in drive form.
  const std::string target_ = state_.OnDrive("C:\\target");
  setup::TProgressMonitor monitor_;
  // Saved as the unpacking goes, beside the target folder.
  core::MemIniFile record_{state_.OnDrive("C:\\CLEANUP.INI")};
  bool recordFailed_ = false;
  std::vector<std::string> log_;
};

}  // namespace unpacktest
