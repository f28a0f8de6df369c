/*
 * Checks the installer's backslash path helpers in two groups. The first group covers string
 * functions (joining, drive and file-name parts, climbing folders, shortening to a width) against
 * tables of input and expected output. The second covers disk functions (copying with attributes,
 * changing folder, drive readiness, free space, searching folders) against a TempState whose drive
 * C: is a folder of the test. Each table loop streams its input into the failure message, so a
 * failing row names itself.
 */
#include "setup/services/PathUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

struct TwoArgCase {
  std::string a;
  std::string b;
  std::string expected;
};

TEST(JoinPath, JoinsWithExactlyOneBackslash) {
  const TwoArgCase cases[] = {
      {"C:\\x", "y", "C:\\x\\y"},     {"C:\\x\\", "\\y", "C:\\x\\y"}, {"C:\\x", "", "C:\\x"},
      {"", "\\y", "y"},               {"C:\\x\\", "\\\\y", "C:\\x\\\\y"}, {"C:", "f", "C:\\f"},
      {"", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

struct OneArgCase {
  std::string path;
  std::string expected;
};

// A UNC path yields only its server part, with or without a share, and a colon counts only as the
// second character.
TEST(DrivePart, DriveLetterOrServer) {
  const OneArgCase cases[] = {
      {"C:\\a", "C:"},   {"\\\\srv\\share\\a", "\\\\srv"}, {"\\\\srv", "\\\\srv"},
      {"a\\b", ""},      {"", ""},                         {"ab:\\x", ""},
      {"\xC3\xA9:\\x", "\xC3\xA9:"},  // the position counts characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(DrivePart(c.path), c.expected) << c.path;
}

// setup.new.exe gives base name setup and extension .exe: the base stops at the first point and
// the extension starts at the last, so .new is in neither part.
TEST(FileNamePart, EveryKind) {
  const std::string path = "C:\\a\\setup.new.exe";
  EXPECT_EQ(FileNamePart(kBaseName, path), "setup");
  EXPECT_EQ(FileNamePart(kExtension, path), ".exe");
  EXPECT_EQ(FileNamePart(kFileName, path), "setup.new.exe");
  EXPECT_EQ(FileNamePart(kDirBaseName, path), "C:\\a\\setup");
  EXPECT_EQ(FileNamePart(kDirectory, path), "C:\\a\\");
  // A point in a folder name is not an extension; the colon ends the directory part.
  EXPECT_EQ(FileNamePart(kExtension, "C:\\a.b\\file"), "");
  EXPECT_EQ(FileNamePart(kFileName, "C:file.txt"), "file.txt");
  EXPECT_EQ(FileNamePart(kDirectory, "file.txt"), "");
  EXPECT_EQ(FileNamePart(kBaseName, "noext"), "noext");
}

// A path ending in a backslash loses its last folder; otherwise the last part is kept as a name
// and the folder above it dropped, as D:\cd\setup becomes D:\setup. A bare drive or a name without
// folder comes back unchanged.
TEST(MoveUpOneFolder, MovesFoldersAndNames) {
  const OneArgCase cases[] = {
      {"C:\\a\\", "C:\\"},         {"C:\\", "C:"},      {"C:", "C:"},
      {"C:\\f.txt", "C:\\f.txt"},  {"D:\\cd\\setup", "D:\\setup"}, {"f.txt", "f.txt"},
      {"C:\\a\\b\\", "C:\\a\\"},   {"C:\\a\\b\\f.txt", "C:\\a\\f.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(MoveUpOneFolder(c.path), c.expected) << c.path;
}

TEST(MoveUpOneFolder, ClimbingReachesAFixedPoint) {
  for (std::string path : {"C:\\a\\b\\c\\f.txt", "C:\\a\\b\\c\\", "\\\\srv\\share\\x\\y\\", "rel\\a\\b"}) {
    for (int step = 0; step < 20; ++step) {
      const std::string up = MoveUpOneFolder(path);
      if (up == path) break;
      ASSERT_LT(step, 19) << "no fixed point from " << path;
      path = up;
    }
  }
}

// With one unit per byte the path is 34 wide; at 20 the leading folders Program Files and Firm
// become ... (19 wide), at 15 App goes too (15 wide), and at 3 the drive and file name are kept
// although they do not fit.
TEST(ShortenPathToWidth, ReplacesLeadingFoldersUntilItFits) {
  const TextMeasure oneUnitPerByte = [](std::string_view text) { return static_cast<int>(text.size()); };
  const std::string path = "C:\\Program Files\\Firm\\App\\file.dll";
  EXPECT_EQ(ShortenPathToWidth(path, oneUnitPerByte, 100), path);
  EXPECT_EQ(ShortenPathToWidth(path, oneUnitPerByte, 20), "C:\\...\\App\\file.dll");
  EXPECT_EQ(ShortenPathToWidth(path, oneUnitPerByte, 15), "C:\\...\\file.dll");
  EXPECT_EQ(ShortenPathToWidth(path, oneUnitPerByte, 3), "C:\\...\\file.dll");
  EXPECT_EQ(ShortenPathToWidth("averyveryverylongname.txt", oneUnitPerByte, 5), "...\\averyveryverylongname.txt");
}

class PathUtilsOnDisk : public ::testing::Test {
 protected:
  // A path on the test's own drive C:, by its path below the drive.
  std::string C(const std::string& relative) const { return state_.Drive() + relative; }

  // Maps Q: to a path that does not exist, so DriveReadiness can test a mapped drive without a
  // medium.
  testsupport::TempState state_{"[Drives]\nQ=/nonexistent/medium\n"};
};

TEST_F(PathUtilsOnDisk, CopyFileWithAttributesSetsAttributesPlusArchive) {
  state_.WriteNative("drive_c/src.txt", "payload");
  EXPECT_EQ(CopyFileWithAttributes(C("src.txt"), C("dst.txt"), platform::attr::kReadOnly), platform::error::kSuccess);
  EXPECT_EQ(platform::GetFileAttributes(C("dst.txt")), platform::attr::kReadOnly | platform::attr::kArchive);
  EXPECT_EQ(state_.ReadNative("drive_c/dst.txt"), "payload");
  // A read-only target cannot be overwritten: the copy fails, and says why.
  EXPECT_EQ(CopyFileWithAttributes(C("src.txt"), C("dst.txt"), 0), platform::error::kAccessDenied);
  EXPECT_EQ(CopyFileWithAttributes(C("missing.txt"), C("other.txt"), 0), platform::error::kFileNotFound);
}

TEST_F(PathUtilsOnDisk, CopyFileWithAttributesLeavesEqualAttributesAlone) {
  state_.WriteNative("drive_c/src.txt", "x");
  ASSERT_EQ(CopyFileWithAttributes(C("src.txt"), C("dst.txt"), platform::attr::kHidden), platform::error::kSuccess);
  ASSERT_EQ(platform::SetFileAttributes(C("src.txt"), platform::attr::kHidden | platform::attr::kArchive), 0u);
  EXPECT_EQ(CopyFileWithAttributes(C("src.txt"), C("dst.txt"), platform::attr::kHidden), platform::error::kSuccess);
  EXPECT_EQ(platform::GetFileAttributes(C("dst.txt")), platform::attr::kHidden | platform::attr::kArchive);
}

TEST_F(PathUtilsOnDisk, ChangeFolderReportsFailure) {
  state_.WriteNative("drive_c/jobs/f.txt", "x");
  EXPECT_EQ(ChangeFolder(C("jobs")), platform::error::kSuccess);
  EXPECT_EQ(platform::GetCurrentFolder(), C("jobs"));
  EXPECT_EQ(ChangeFolder(C("does\\not\\exist")), platform::error::kPathNotFound);
  EXPECT_EQ(platform::GetCurrentFolder(), C("jobs"));
}

// A relative path has no drive to check and passes; a drive letter is accepted in lower case, and
// 1: is no drive.
TEST_F(PathUtilsOnDisk, DriveReadiness) {
  EXPECT_TRUE(IsDriveReady("relative\\path"));
  EXPECT_FALSE(IsDriveReady("1:\\x"));
  EXPECT_TRUE(IsDriveReady("c:\\anything"));
  EXPECT_FALSE(IsDriveReady("Q:\\x"));  // mapped to a missing medium
  EXPECT_FALSE(IsDriveReady("M:\\x"));  // not mapped at all
}

TEST_F(PathUtilsOnDisk, FreeBytesOfDriveOrPath) {
  // A folder that does not exist still reports its drive's free bytes; an unmapped drive gives -1.
  EXPECT_GT(GetFreeBytes("C:\\no\\such\\folder"), 0);
  EXPECT_EQ(GetFreeBytes("M:\\x"), -1);
}

TEST_F(PathUtilsOnDisk, SearchFileInFoldersTriesNameThenEachFolder) {
  state_.WriteNative("drive_c/a/tool.exe", "1");
  state_.WriteNative("drive_c/b/tool.exe", "2");
  state_.WriteNative("drive_c/here.txt", "3");
  // Makes the drive root current, so here.txt is found by its bare name before any folder is
  // tried.
  ASSERT_EQ(ChangeFolder(C("")), 0);
  EXPECT_EQ(SearchFileInFolders("", C("a")), "");
  EXPECT_EQ(SearchFileInFolders("here.txt", C("a")), "here.txt");
  // Empty entries and a missing folder are skipped, and the first folder holding the file wins: b
  // before a.
  EXPECT_EQ(SearchFileInFolders("tool.exe", ";;" + C("missing") + ";" + C("b") + ";" + C("a")), C("b\\tool.exe"));
  EXPECT_EQ(SearchFileInFolders("tool.exe", C("a\\")), C("a\\tool.exe"));
  EXPECT_EQ(SearchFileInFolders("tool.exe", C("nothing")), "");
}

}  // namespace
}  // namespace setup
