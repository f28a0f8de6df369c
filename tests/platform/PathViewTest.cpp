// The Windows path view: drive mapping, case, "..", shares, the current folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/System.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using platformtest::ReadText;
using testsupport::TempState;
namespace fs = std::filesystem;

// Each component is matched without regard to case, including non-ASCII letters, and both
// separators are accepted.
TEST(PathView, OpensExistingFilesWithoutRegardToCase) {
  TempState state;
  state.WriteNative("drive_c/foo/bar.TXT", "latin");
  state.WriteNative("drive_c/Ærø/Łódź.txt", "extended");
  EXPECT_EQ(ReadText("C:\\Foo\\BAR.txt"), "latin");
  EXPECT_EQ(ReadText("c:/FOO/bar.txt"), "latin");
  EXPECT_EQ(ReadText("C:\\æRØ\\łÓDŹ.TXT"), "extended");
  // ToNativePath gives back the spelling found on disk, not the one asked for.
  EXPECT_EQ(ToNativePath("C:\\FOO\\Bar.Txt"), state.Native("drive_c/foo/bar.TXT"));
}

// With two spellings present, each exact name reads its own file.
TEST(PathView, PrefersTheExactNameWhenSeveralSpellingsExist) {
  TempState state;
  state.WriteNative("drive_c/dir/File.txt", "mixed");
  state.WriteNative("drive_c/dir/file.txt", "lower");
  EXPECT_EQ(ReadText("C:\\dir\\File.txt"), "mixed");
  EXPECT_EQ(ReadText("C:\\dir\\file.txt"), "lower");
}

// The existing "program files" is reused despite its different case. The new components keep the
// case of the call that created them, and a later write in other case lands in them.
TEST(PathView, CreatesNewComponentsInTheCaseGiven) {
  TempState state;
  state.WriteNative("drive_c/program files/keep.txt", "");
  ASSERT_EQ(ForceDirectories("C:\\Program Files\\Norvane\\Lib"), error::kSuccess);
  ASSERT_EQ(WriteFileAtomic("C:\\PROGRAM FILES\\norvane\\lib\\Setup.INI", "x"), error::kSuccess);
  EXPECT_TRUE(fs::is_regular_file(state.Native("drive_c/program files/Norvane/Lib/Setup.INI")));
  EXPECT_FALSE(fs::exists(state.Native("drive_c/Program Files")));
}

// drive_c does not exist until the first access through C: creates it.
TEST(PathView, CreatesTheSystemDriveOnDemand) {
  TempState state;
  EXPECT_FALSE(fs::exists(state.Native("drive_c")));
  EXPECT_TRUE(DirectoryExists("C:\\"));
  EXPECT_TRUE(fs::is_directory(state.Native("drive_c")));
}

TEST(PathView, DotDotNeverClimbsAboveTheRoot) {
  TempState state("[UNC]\n\\\\srv\\share=share\n");
  state.WriteNative("drive_c/x.txt", "inside");
  // ".." at the drive root stays at the root.
  EXPECT_EQ(ToNativePath("C:\\..\\..\\x.txt"), state.Native("drive_c/x.txt"));
  EXPECT_EQ(ReadText("C:\\a\\..\\..\\x.txt"), "inside");
  // platform.ini lies just above drive C:.
  ErrorCode error = error::kSuccess;
  // The ini file next to drive_c is not reachable by climbing out of C:.
  EXPECT_FALSE(ReadFileBytes("C:\\..\\platform.ini", &error));
  EXPECT_EQ(error, error::kFileNotFound);
  // A share's root stops ".." the same way.
  EXPECT_EQ(ToNativePath("\\\\srv\\share\\..\\..\\y"), state.Native("share/y"));
}

TEST(PathView, ExpandsPathsAgainstTheCurrentFolder) {
  TempState state;
  ASSERT_EQ(ForceDirectories("C:\\Work\\Sub"), error::kSuccess);
  ASSERT_EQ(SetCurrentFolder("C:\\Work\\Sub"), error::kSuccess);
  const struct {
    const char* path;
    const char* expanded;
  } cases[] = {
      {"file.txt", "C:\\Work\\Sub\\file.txt"},
      {".\\a\\.\\b", "C:\\Work\\Sub\\a\\b"},
      {"..\\other", "C:\\Work\\other"},
      {"..\\..\\..\\..\\top", "C:\\top"},
      {"\\rooted", "C:\\rooted"},
      {"C:relative", "C:\\Work\\Sub\\relative"},
      {"D:relative", "D:\\relative"},
      {"d:\\Keep\\Case\\", "d:\\Keep\\Case\\"},
      {"C:/forward/slashes", "C:\\forward\\slashes"},
      {"C:\\a\\..", "C:\\"},
      {"C:", "C:\\Work\\Sub"},
      {"\\\\Server\\Share\\a\\..\\..\\b", "\\\\Server\\Share\\b"},
      {"\\\\Server\\Share", "\\\\Server\\Share\\"},
  };
  // D: has no current folder, so "D:relative" is taken from its root. "d:\Keep\Case\" keeps its
  // case and trailing separator. "C:" alone gives the current folder. A bare share gains a
  // trailing separator.
  for (const auto& c : cases) EXPECT_EQ(ExpandFileName(c.path), c.expanded) << c.path;
}

TEST(PathView, MapsUncShares) {
  TempState state("[UNC]\n\\\\Srv\\Share=" + std::string("share") + "\n");
  fs::create_directories(state.Native("share"));
  // Server and share names match the configured mapping regardless of case.
  ASSERT_EQ(WriteFileAtomic("\\\\SRV\\share\\x.txt", "on the share"), error::kSuccess);
  EXPECT_EQ(state.ReadNative("share/x.txt"), "on the share");
  // The share comes back in the spelling the configuration gives it.
  EXPECT_EQ(FromNativePath(state.Native("share/dir/y.txt")), "\\\\Srv\\Share\\dir\\y.txt");
  // A share that is not configured has no native path.
  EXPECT_FALSE(ToNativePath("\\\\srv\\other\\x.txt"));
}

TEST(PathView, UnmappedDrivesHaveNoNativePath) {
  TempState state("[DriveTypes]\nD=cdrom\n");
  EXPECT_FALSE(ToNativePath("Q:\\x"));
  ErrorCode error = error::kSuccess;
  EXPECT_FALSE(ReadFileBytes("Q:\\x", &error));
  // An unmapped drive reports kPathNotFound, and a drive typed cdrom reports kNotReady.
  EXPECT_EQ(error, error::kPathNotFound);
  EXPECT_FALSE(ReadFileBytes("D:\\setup.ini", &error));
  EXPECT_EQ(error, error::kNotReady);
}

TEST(PathView, FromNativePathUsesTheMostSpecificDrive) {
  TempState state;
  EXPECT_EQ(FromNativePath(state.Native("drive_c/a/b.txt")), "C:\\a\\b.txt");
  EXPECT_EQ(FromNativePath(state.Native("drive_c")), "C:\\");
  EXPECT_EQ(FromNativePath(state.Native("drive_c/x/../y/./z")), "C:\\y\\z");
  // Paths outside drive_c fall to Z:, which covers "/"; inside drive_c, C: wins as the more
  // specific mapping.
  EXPECT_EQ(FromNativePath("/tmp/x"), "Z:\\tmp\\x");
  EXPECT_EQ(FromNativePath("/"), "Z:\\");
  state.SetPlatformIni("[Drives]\nZ=\nE=" + state.Native("e") + "\n");
  // With Z: emptied, a path outside every mapped drive has no drive-form name.
  EXPECT_EQ(FromNativePath("/etc/hosts"), "");
  EXPECT_EQ(FromNativePath(state.Native("e/f")), "E:\\f");
}

TEST(PathView, NoticesFoldersRenamedBehindItsBack) {
  TempState state;
  state.WriteNative("drive_c/Dir/a.txt", "first");
  // SUB does not exist, so ".." is applied before the components are looked up.
  ASSERT_EQ(ReadText("C:\\DIR\\SUB\\..\\A.TXT"), "first");
  ASSERT_EQ(ReadText("C:\\DIR\\A.TXT"), "first");
  fs::rename(state.Native("drive_c/Dir"), state.Native("drive_c/Old"));
  state.WriteNative("drive_c/dir/a.txt", "second");
  // The lookup finds the new "dir", not the renamed folder it saw before.
  EXPECT_EQ(ReadText("C:\\DIR\\A.TXT"), "second");
}

TEST(PathView, NoticesFilesCreatedBehindItsBack) {
  TempState state;
  state.WriteNative("drive_c/dir/keep.txt", "");
  // A name that does not exist maps to the path as spelled.
  EXPECT_EQ(ToNativePath("C:\\dir\\b.txt"), state.Native("drive_c/dir/b.txt"));
  state.WriteNative("drive_c/dir/B.TXT", "made natively");
  // Once B.TXT is created natively, the lookup of b.txt finds it.
  EXPECT_EQ(ReadText("C:\\dir\\b.txt"), "made natively");
}

TEST(CurrentFolder, KeepsDriveFormAsGivenAndMovesTheNativeWorkingFolder) {
  TempState state;
  state.WriteNative("drive_c/jobs/sub/file.txt", "relative");
  ASSERT_EQ(SetCurrentFolder("c:\\JOBS\\.\\x\\..\\Sub\\"), error::kSuccess);
  // "." and ".." and the trailing separator are removed, but the given case is kept; the native
  // working folder uses the real spelling.
  EXPECT_EQ(GetCurrentFolder(), "c:\\JOBS\\Sub");
  EXPECT_EQ(fs::current_path(), fs::path(state.Native("drive_c/jobs/sub")));
  EXPECT_EQ(ReadText("file.txt"), "relative");
  EXPECT_EQ(ReadText("..\\SUB\\FILE.TXT"), "relative");
  ASSERT_EQ(SetCurrentFolder("..\\..\\.."), error::kSuccess);
  // Climbing past the root stops at the drive root and keeps the lowercase drive letter.
  EXPECT_EQ(GetCurrentFolder(), "c:\\");
}

TEST(CurrentFolder, RefusesWhatIsNoFolder) {
  TempState state;
  state.WriteNative("drive_c/file.txt", "");
  ASSERT_EQ(SetCurrentFolder("C:\\"), error::kSuccess);
  // A missing last component gives kFileNotFound, a missing parent gives kPathNotFound, and a file
  // gives kDirectory.
  EXPECT_EQ(SetCurrentFolder("C:\\missing"), error::kFileNotFound);
  EXPECT_EQ(SetCurrentFolder("C:\\missing\\deeper"), error::kPathNotFound);
  EXPECT_EQ(SetCurrentFolder("C:\\file.txt"), error::kDirectory);
  EXPECT_EQ(SetCurrentFolder("Q:\\"), error::kPathNotFound);
  // The failed calls leave the current folder as it was.
  EXPECT_EQ(GetCurrentFolder(), "C:\\");
}

}  // namespace
