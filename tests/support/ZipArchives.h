#pragma once
// Zip archives made by a test with libzip: names, contents, time stamps, compression,
// Unix modes and name encodings as the test needs them.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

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

}  // namespace testsupport
