// FolderEntries: one listing of a folder answers names as paths are looked up, and
// deletes its files relative to the open folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using testsupport::TempState;
namespace fs = std::filesystem;

// Find returns the entry that matches the name exactly if there is one, otherwise one that matches
// ignoring case, including non-ASCII letters.
TEST(FolderEntries, FindsNamesAsPathsAreLookedUp) {
  TempState state;
  const std::string drive = state.Drive();
  // Exact.txt and exact.TXT differ only in case. For EXACT.txt, which matches neither exactly, the
  // cases expect Exact.txt.
  for (const char* name : {"Exact.txt", "exact.TXT", "Other.txt", "Ærø.txt"})
    state.WriteNative(std::string("drive_c/f/") + name, "");
  fs::create_directories(state.Native("drive_c/f/Sub"));
  fs::create_directory_symlink(state.Native("drive_c/f/Sub"), state.Native("drive_c/f/SubLink"));
  FolderEntries entries(drive + "F");
  ASSERT_TRUE(entries.IsOpen());
  const struct {
    const char* name;
    const char* found;  // empty: none
    // This tells whether the found entry is reported as a folder.
    bool folder;
  } cases[] = {
      {"Exact.txt", "Exact.txt", false}, {"exact.TXT", "exact.TXT", false}, {"EXACT.txt", "Exact.txt", false},
      {"other.TXT", "Other.txt", false}, {"ærØ.TXT", "Ærø.txt", false},     {"sub", "Sub", true},
      {"sublink", "SubLink", false},     {"missing", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto entry = entries.Find(c.name);
    // The entry must exist exactly when the expected name is non-empty.
    ASSERT_EQ(entry.has_value(), *c.found != '\0');
    if (!entry) continue;
    EXPECT_EQ(entry->name, c.found);
    // "sublink" is expected with folder false, so a link to a folder is not reported as a folder.
    EXPECT_EQ(entry->folder, c.folder);
  }
  // Once one spelling is deleted, the name finds the spelling that is left.
  ASSERT_EQ(entries.DeleteFile("Exact.txt"), error::kSuccess);
  // The listing drops the deleted spelling, so the case-insensitive lookup now falls to exact.TXT.
  const auto left = entries.Find("EXACT.txt");
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->name, "exact.TXT");
}

// Files go whatever their attributes, also by another spelling; links go themselves,
// folders stay; the listing and the path view both learn of it.
TEST(FolderEntries, DeletesFilesAndLinksButNoFolders) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/f/ReadOnly.txt", "");
  state.WriteNative("drive_c/target.txt", "kept");
  // Removing every write bit makes the file read-only natively, yet DeleteFile is still expected
  // to remove it.
  fs::permissions(state.Native("drive_c/f/ReadOnly.txt"), fs::perms::owner_write | fs::perms::group_write |
                  fs::perms::others_write, fs::perm_options::remove);
  // Deleting Link.txt must remove the link only; the target's content is checked at the end.
  fs::create_symlink(state.Native("drive_c/target.txt"), state.Native("drive_c/f/Link.txt"));
  fs::create_directories(state.Native("drive_c/f/Sub"));
  FolderEntries entries(drive + "F");
  ASSERT_TRUE(entries.IsOpen());
  EXPECT_TRUE(FileExists(drive + "F\\readonly.TXT"));

  // The name given differs in case from the native ReadOnly.txt.
  EXPECT_EQ(entries.DeleteFile("READONLY.txt"), error::kSuccess);
  EXPECT_EQ(entries.DeleteFile("Link.txt"), error::kSuccess);
  // Cut is written natively after the listing was made.
  state.WriteNative("drive_c/f/Cut", "");
  // Each name must give kFileNotFound. Sub is a folder. Missing.txt never existed. ReadOnly.txt is
  // already deleted. ".." is no entry. "Sub/x" holds a separator. "Cut\0.OLD" is 8 bytes long with
  // an embedded NUL.
  const std::vector<std::string> noFiles = {"Sub", "Missing.txt", "ReadOnly.txt", "..", "Sub/x",
                                            std::string("Cut\0.OLD", 8)};
  for (const std::string& none : noFiles)
    EXPECT_EQ(entries.DeleteFile(none), error::kFileNotFound) << none;
  // Cut is still there, so the embedded NUL did not shorten the name to "Cut".
  EXPECT_TRUE(FileExists(drive + "F\\Cut"));

  // Both the listing and the path view must agree that the file is gone.
  EXPECT_FALSE(entries.Find("readonly.txt").has_value());
  EXPECT_FALSE(FileExists(drive + "F\\readonly.TXT"));
  EXPECT_TRUE(entries.Find("Sub").has_value());
  EXPECT_TRUE(DirectoryExists(drive + "F\\Sub"));
  EXPECT_EQ(state.ReadNative("drive_c/target.txt"), "kept");
}

// A batch over two folders, large enough for the helper thread, gives each deletion the
// result DeleteFile would give it, in order; the listings learn of it once it is finished.
TEST(FolderEntries, DeletesBatchesAsOneByOne) {
  TempState state;
  const std::string drive = state.Drive();
  // Two folders of 600 files each, plus seven more deletions, make a batch of 1207.
  constexpr int kFiles = 600;
  for (int i = 0; i < kFiles; ++i) {
    state.WriteNative("drive_c/a/" + std::to_string(i) + ".dat", "");
    state.WriteNative("drive_c/b/" + std::to_string(i) + ".dat", "");
  }
  fs::create_directories(state.Native("drive_c/a/Sub"));
  state.WriteNative("drive_c/b/Mixed.TXT", "");
  // Each Deletion holds its folder by shared_ptr. The folder for "missing" does not exist, so its
  // deletion expects kPathNotFound.
  const auto a = std::make_shared<FolderEntries>(drive + "a");
  const auto b = std::make_shared<FolderEntries>(drive + "b");
  const auto missing = std::make_shared<FolderEntries>(drive + "missing");
  // The batch alternates a and b, so done[2*i] is a's i.dat and done[2*i+1] is b's.
  std::vector<FileDeleter::Deletion> batch;
  for (int i = 0; i < kFiles; ++i) {
    batch.push_back({a, std::to_string(i) + ".dat"});
    batch.push_back({b, std::to_string(i) + ".dat"});
  }
  const struct {
    std::shared_ptr<FolderEntries> folder;
    const char* name;
    ErrorCode result;
  } odd[] = {
      {b, "mixed.txt", error::kSuccess},  {b, "MIXED.txt", error::kFileNotFound},  // once only
      {a, "Sub", error::kFileNotFound},   {a, "none", error::kFileNotFound},
      {a, "..", error::kFileNotFound},    {missing, "x", error::kPathNotFound},
  };
  for (const auto& c : odd) batch.push_back({c.folder, c.name});
  // a's 599.dat sits at index 2*599 = 1198 and again at the end.
  batch.push_back({a, "599.dat"});  // named twice, far apart: deleted once, by either

  FileDeleter deleter;
  deleter.Start(std::move(batch));
  // Finish returns each deletion with its result, in batch order.
  const std::vector<FileDeleter::Deletion> done = deleter.Finish();

  // The count is 2*600 + 6 + 1 = 1207.
  ASSERT_EQ(done.size(), 2 * kFiles + std::size(odd) + 1);
  // 2*600 - 2 = 1198, the first naming of a's 599.dat.
  const std::size_t twice = 2 * kFiles - 2;  // a's 599.dat
  for (std::size_t i = 0; i < 2 * kFiles; ++i) {
    // Either naming of 599.dat may be the one that succeeds, so it is checked separately.
    if (i == twice) continue;
    ASSERT_EQ(done[i].result, error::kSuccess) << done[i].name;
  }
  // The odd deletions follow the 1200 regular ones, from index 1200.
  for (std::size_t i = 0; i < std::size(odd); ++i) EXPECT_EQ(done[2 * kFiles + i].result, odd[i].result) << odd[i].name;
  const ErrorCode first = done[twice].result;
  const ErrorCode second = done.back().result;
  // Exactly one of the two namings succeeds, and the next check requires the other to report
  // kFileNotFound.
  EXPECT_TRUE((first == error::kSuccess) != (second == error::kSuccess)) << first << " " << second;
  EXPECT_EQ(first == error::kSuccess ? second : first, error::kFileNotFound);
  // After Finish, b's listing no longer finds the file deleted as "mixed.txt".
  EXPECT_FALSE(b->Find("mixed.txt").has_value());
  EXPECT_FALSE(FileExists(drive + "a\\599.dat"));
  // b is empty natively: all 600 files and Mixed.TXT are gone.
  EXPECT_EQ(fs::directory_iterator(state.Native("drive_c/b")), fs::directory_iterator());
  EXPECT_TRUE(DirectoryExists(drive + "a\\Sub"));
  // A second Finish, with no new Start, returns nothing.
  EXPECT_TRUE(deleter.Finish().empty()) << "nothing is in work";
}

TEST(FolderEntries, OpensNoLinkAndNothingMissing) {
  TempState state;
  const std::string drive = state.Drive();
  fs::create_directories(state.Native("drive_c/f"));
  fs::create_directory_symlink(state.Native("drive_c/f"), state.Native("drive_c/link"));
  EXPECT_TRUE(FolderEntries(drive + "f").IsOpen());
  // A path that is itself a link to a folder does not open, even though its target does.
  EXPECT_FALSE(FolderEntries(drive + "link").IsOpen());
  EXPECT_FALSE(FolderEntries(drive + "missing").IsOpen());
  // A drive with no mapping does not open either.
  EXPECT_FALSE(FolderEntries("Q:\\f").IsOpen());
}

}  // namespace
