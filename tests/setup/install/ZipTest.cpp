// Mask lists over archive entries, on real zip archives made here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "setup/install/zip.h"
#include "tests/support/TempState.h"
#include "tests/support/ZipArchives.h"

namespace setup {
namespace {

TEST(MatchesMaskList, SplitsAtEverySemicolon) {
  const struct {
    const char* name;
    const char* masks;
    bool expected;
  } cases[] = {
      {"a.txt", "*.dll;*.txt", true}, {"a.txt", "*.dll", false}, {"a.txt", "", false},
      {"", "*.dll;;*.txt", true},       // ";;" gives an empty mask
      {"", "*.dll;", false},            // nothing after the last ";" is no mask
      {"a.txt", "[a-;*.txt", true},     // a mask that cannot be parsed matches nothing
      {"A.TXT", "*.txt", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMaskList(c.name, c.masks), c.expected) << c.name << " ~ " << c.masks;
}

class ArchiveSize : public ::testing::Test {
 protected:
  // Writes an archive with entries of the given sizes (stored paths with "/").
  void MakeArchive(const std::string& relative, const std::vector<std::pair<std::string, std::size_t>>& entries) {
    std::vector<testsupport::Item> items;
    for (const auto& [name, size] : entries) items.push_back({name, std::string(size, 'x')});
    testsupport::MakeArchive(state_.Native(relative), items);
  }

  testsupport::TempState state_;
};

TEST_F(ArchiveSize, SumsEntriesWhoseBareNameMatches) {
  state_.WriteNative("drive_c/media/.keep", "");
  MakeArchive("drive_c/media/core.zip",
              {{"bin/app.exe", 1000}, {"bin/readme.txt", 200}, {"doc.d/LICENCE", 30}, {"top.txt", 4}});
  // "LICENCE" has no dot; its folder's does not count.
  EXPECT_EQ(ArchiveMatchSize(state_.OnDrive("C:\\media\\CORE.ZIP"), "*.*"), 1204);
  EXPECT_EQ(ArchiveMatchSize(state_.OnDrive("C:\\media\\core.zip"), "*.txt"), 204);
  EXPECT_EQ(ArchiveMatchSize(state_.OnDrive("C:\\media\\core.zip"), "app.exe;LICENCE"), 1030);
  EXPECT_EQ(ArchiveMatchSize(state_.OnDrive("C:\\media\\core.zip"), ""), 0);
}

TEST_F(ArchiveSize, UnreadableArchiveCountsNothing) {
  state_.WriteNative("drive_c/media/broken.zip", "PK\x03\x04 not really");
  EXPECT_EQ(ArchiveMatchSize(state_.OnDrive("C:\\media\\broken.zip"), "*.*"), 0);
  EXPECT_EQ(ArchiveMatchSize(state_.OnDrive("C:\\media\\missing.zip"), "*.*"), 0);
  EXPECT_EQ(ArchiveMatchSize("Q:\\unmapped.zip", "*.*"), 0);
}

}  // namespace
}  // namespace setup
