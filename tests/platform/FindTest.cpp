// FindFiles: Windows wildcard rules and the FindFirst attribute rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/FileSystem.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using testsupport::TempState;
namespace fs = std::filesystem;

// Joins the names with single spaces in the order FindFiles returned them, so each expected string
// also fixes the order; an empty result gives "". For example, entries a.txt and ab.txt give
// "a.txt ab.txt".
std::string Names(const std::vector<FindData>& found) {
  std::string names;
  // The separator goes only before names after the first, so the string never has a leading or
  // trailing space.
  for (const auto& entry : found) names += (names.empty() ? "" : " ") + entry.name;
  return names;
}

// The ten files are written natively under drive_c/f. The expected lists sort names without regard
// to case. '?' may match nothing, so "a?.txt" also finds "a.txt". "*" and "*.*" both find dotless
// names. A trailing "." finds only dotless names. "*.htm" does not find "x.html". Case folds for
// non-ASCII letters too.
TEST(FindFiles, MatchesMasksAsWindowsDoes) {
  TempState state;
  const std::string drive = state.Drive();
  for (const char* name :
       {"a.txt", "ab.txt", "abc.txt", "B.TXT", "readme", "a.b.c", "data.txt.bak", "x.htm", "x.html", "Ærø.txt"})
    state.WriteNative(std::string("drive_c/f/") + name, "");
  const struct {
    const char* mask;
    const char* names;
  } cases[] = {
      {"*", "a.b.c a.txt ab.txt abc.txt B.TXT data.txt.bak readme x.htm x.html Ærø.txt"},
      {"*.*", "a.b.c a.txt ab.txt abc.txt B.TXT data.txt.bak readme x.htm x.html Ærø.txt"},
      {"*.txt", "a.txt ab.txt abc.txt B.TXT Ærø.txt"},
      {"*.TXT", "a.txt ab.txt abc.txt B.TXT Ærø.txt"},
      {"a?.txt", "a.txt ab.txt"},
      {"a??.txt", "a.txt ab.txt abc.txt"},
      {"?.*", "a.b.c a.txt B.TXT x.htm x.html"},
      {"*.", "readme"},
      {"readme.", "readme"},
      {"*.htm", "x.htm"},
      {"*.b*", "a.b.c data.txt.bak"},
      {"*t", "a.txt ab.txt abc.txt B.TXT Ærø.txt"},
      {"æ*", "Ærø.txt"},
      {"ABC.TXT", "abc.txt"},
      {"a*c", "a.b.c"},
      {"nothing*", ""},
  };
  // The folder is spelled "F" against the native "f", so the lookup folds case as well; the
  // attribute mask of 0 keeps every case to plain entries.
  for (const auto& c : cases) EXPECT_EQ(Names(FindFiles(std::string(drive + "F\\") + c.mask, 0)), c.names) << c.mask;
}

// Read-only and archive bits never hide an entry, while hidden, system and directory entries
// appear only when the mask names their bit.
TEST(FindFiles, ListsAnEntryOnlyWhenTheMaskIncludesItsSpecialAttributes) {
  TempState state;
  const std::string drive = state.Drive();
  // Only plain.txt gets content, so the size check has a nonzero value to compare.
  state.WriteNative("drive_c/f/plain.txt", "1234");
  state.WriteNative("drive_c/f/hidden.txt", "");
  state.WriteNative("drive_c/f/system.txt", "");
  state.WriteNative("drive_c/f/both.txt", "");
  state.WriteNative("drive_c/f/readonly.txt", "");
  state.WriteNative("drive_c/f/sub/inner.txt", "");
  fs::create_directories(state.Native("drive_c/elsewhere"));
  // The link points at a folder outside f through a relative target.
  fs::create_symlink("../elsewhere", state.Native("drive_c/f/link"));
  // ASSERT stops the test if an attribute write fails, so the listing cases never run on the wrong
  // state.
  ASSERT_EQ(SetFileAttributes(drive + "f\\hidden.txt", attr::kHidden), error::kSuccess);
  ASSERT_EQ(SetFileAttributes(drive + "f\\system.txt", attr::kSystem), error::kSuccess);
  ASSERT_EQ(SetFileAttributes(drive + "f\\both.txt", attr::kHidden | attr::kSystem), error::kSuccess);
  ASSERT_EQ(SetFileAttributes(drive + "f\\readonly.txt", attr::kReadOnly | attr::kArchive), error::kSuccess);

  const struct {
    std::uint32_t mask;
    const char* names;
  } cases[] = {
      {0, "link plain.txt readonly.txt"},
      {attr::kReadOnly | attr::kArchive, "link plain.txt readonly.txt"},
      {attr::kDirectory, "link plain.txt readonly.txt sub"},
      {attr::kHidden, "hidden.txt link plain.txt readonly.txt"},
      {attr::kHidden | attr::kSystem, "both.txt hidden.txt link plain.txt readonly.txt system.txt"},
      {attr::kHidden | attr::kSystem | attr::kDirectory,
       "both.txt hidden.txt link plain.txt readonly.txt sub system.txt"},
  };
  // "*" matches every name, so only the mask decides which entries are listed.
  for (const auto& c : cases) EXPECT_EQ(Names(FindFiles(drive + "f\\*", c.mask)), c.names) << c.mask;

  std::map<std::string, FindData> all;
  for (auto& entry : FindFiles(drive + "F/*", 0xFF)) all[entry.name] = entry;
  // There are seven entries: the five files, sub and link.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all["plain.txt"].size, 4u);
  // A file with no special bit reports kNormal rather than 0.
  EXPECT_EQ(all["plain.txt"].attributes, attr::kNormal);
  EXPECT_EQ(all["readonly.txt"].attributes, attr::kReadOnly | attr::kArchive);
  EXPECT_EQ(all["sub"].attributes, attr::kDirectory);
  // A link to a folder is a file to a scan, so that no scan follows it.
  EXPECT_EQ(all["link"].attributes, attr::kNormal);
}

TEST(FindFiles, TakesRelativePatternsFromTheCurrentFolder) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/jobs/one.txt", "");
  // The native folder is "jobs", so the current folder is found without regard to case.
  ASSERT_EQ(SetCurrentFolder(drive + "Jobs"), error::kSuccess);
  EXPECT_EQ(Names(FindFiles("*.txt", 0)), "one.txt");
  EXPECT_EQ(Names(FindFiles("..\\JOBS\\*", 0)), "one.txt");
  // The current folder is on drive C:, so the drive-relative pattern "C:*.txt" resolves in it.
  EXPECT_EQ(Names(FindFiles("C:*.txt", 0)), "one.txt");
  // A missing folder yields an empty list rather than an error.
  EXPECT_TRUE(FindFiles(drive + "missing\\*", 0xFF).empty());
  // A pattern that ends in a separator has no name part, so it finds nothing even in an existing
  // folder.
  EXPECT_TRUE(FindFiles(drive + "jobs\\", 0xFF).empty());
  EXPECT_TRUE(FindFiles("Q:\\*", 0xFF).empty());
}

}  // namespace
