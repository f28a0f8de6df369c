#pragma once
// Unpacking in a private state folder: archives made here with libzip (and, for the
// hostile corpus, with Python's zipfile and Info-ZIP's zip), a target folder C:\target
// as the current folder, the installer's English texts and a monitor whose log lines
// are kept.
#include <gtest/gtest.h>
#include <zip.h>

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

namespace unpacktest {

namespace fs = std::filesystem;

struct Item {
  std::string name;  // as stored ("/" between folders; a final "/" makes a folder entry)
  std::string content;
  std::optional<std::time_t> time = std::nullopt;        // the entry's time stamp; default: libzip's (now)
  bool stored = false;                                   // no compression
  std::optional<std::uint32_t> unixMode = std::nullopt;  // file type and permissions in the external attributes
  zip_flags_t encoding = ZIP_FL_ENC_UTF_8;
};

// Writes a zip archive with libzip.
inline void MakeArchive(const std::string& nativePath, const std::vector<Item>& items) {
  int error = 0;
  zip_t* archive = zip_open(nativePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const Item& item : items) {
    zip_int64_t index = 0;
    if (!item.name.empty() && item.name.back() == '/') {
      index = zip_dir_add(archive, item.name.c_str(), item.encoding);
    } else {
      zip_source_t* source = zip_source_buffer(archive, item.content.data(), item.content.size(), 0);
      index = zip_file_add(archive, item.name.c_str(), source, item.encoding | ZIP_FL_OVERWRITE);
    }
    ASSERT_GE(index, 0) << item.name << ": " << zip_strerror(archive);
    const auto i = static_cast<zip_uint64_t>(index);
    if (item.time) {
      ASSERT_EQ(zip_file_set_mtime(archive, i, *item.time, 0), 0);
    }
    if (item.stored) {
      ASSERT_EQ(zip_set_file_compression(archive, i, ZIP_CM_STORE, 0), 0);
    }
    if (item.unixMode) {
      ASSERT_EQ(zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, *item.unixMode << 16), 0);
    }
  }
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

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
  static constexpr const char* kTarget = "C:\\target";

  UnpackFixture() {
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage("uk");
    fs::create_directories(state_.Native("drive_c/target"));
    fs::create_directories(state_.Native("drive_c/media"));
    EXPECT_EQ(platform::SetCurrentFolder(kTarget), platform::error::kSuccess);
    monitor_.OnLogMessage = [this](const std::string& line) { log_.push_back(line); };
  }

  // The native path of a media archive and of a target file.
  std::string Media(const std::string& name) const { return state_.Native("drive_c/media/" + name); }
  std::string Target(const std::string& relative) const { return state_.Native("drive_c/target/" + relative); }

  void Unpack(const std::string& archive, const std::vector<std::string>& masks = {"*.*"}, bool newerOnly = false,
              std::int32_t unpackMode = 0, std::uint16_t fileAttr = 0) {
    setup::UnpackArchive(std::string("C:\\media\\") + archive, masks, newerOnly, unpackMode, fileAttr, monitor_,
                         &record_, recordFailed_, kTarget);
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
  setup::TProgressMonitor monitor_;
  core::MemIniFile record_;
  bool recordFailed_ = false;
  std::vector<std::string> log_;
};

}  // namespace unpacktest
