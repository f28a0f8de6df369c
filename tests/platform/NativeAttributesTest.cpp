// How the POSIX layer keeps what Windows keeps itself: the attributes in an extended
// attribute, a save's mode and links, and one final name for an entry whatever drive,
// case or link leads to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/System.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/ExtendedAttributes.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using platformtest::ReadText;
using testsupport::TempState;
namespace fs = std::filesystem;

TEST(Attributes, HiddenSystemAndArchiveLiveInAnExtendedAttribute) {
  TempState state;
  state.WriteNative("drive_c/dir/file.txt", "data");
  EXPECT_EQ(GetFileAttributes("C:\\dir\\file.txt"), attr::kNormal);
  EXPECT_EQ(GetFileAttributes("C:\\dir"), attr::kDirectory);
  EXPECT_EQ(GetFileAttributes("C:\\dir\\missing.txt"), attr::kInvalid);

  const std::uint32_t all = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;
  ASSERT_EQ(SetFileAttributes("C:\\dir\\file.txt", all | attr::kDirectory | attr::kNormal), error::kSuccess);
  ASSERT_EQ(SetFileAttributes("C:\\dir", attr::kHidden), error::kSuccess);
  ReloadConfiguration();  // nothing cached
  EXPECT_EQ(GetFileAttributes("C:\\DIR\\FILE.TXT"), all);
  EXPECT_EQ(GetFileAttributes("C:\\dir"), attr::kDirectory | attr::kHidden);

  // The stored form, as the file system holds it.
  EXPECT_EQ(testsupport::ExtendedAttribute(state.Native("drive_c/dir/file.txt"), "user.DOSATTRIB"), "0x26");

  ASSERT_EQ(SetFileAttributes("C:\\dir\\file.txt", attr::kArchive), error::kSuccess);
  EXPECT_EQ(GetFileAttributes("C:\\dir\\file.txt"), attr::kArchive);
  ASSERT_EQ(SetFileAttributes("C:\\dir\\file.txt", 0), error::kSuccess);
  EXPECT_EQ(GetFileAttributes("C:\\dir\\file.txt"), attr::kNormal);
  EXPECT_EQ(SetFileAttributes("C:\\dir\\missing.txt", 0), error::kFileNotFound);
}

TEST(Saves, WriteThroughLinksAndKeepModeAndAttributes) {
  TempState state;
  state.WriteNative("drive_c/real/data.ini", "old");
  fs::permissions(state.Native("drive_c/real/data.ini"), fs::perms(0640));
  ASSERT_EQ(SetFileAttributes("C:\\real\\data.ini", attr::kHidden | attr::kArchive), error::kSuccess);
  fs::create_symlink("real/data.ini", state.Native("drive_c/link.ini"));
  fs::create_symlink("link.ini", state.Native("drive_c/chain.ini"));

  ASSERT_EQ(WriteFileAtomic("C:\\LINK.ini", "new"), error::kSuccess);
  ASSERT_EQ(WriteFileAtomic("C:\\chain.ini", "newer"), error::kSuccess);
  EXPECT_TRUE(fs::is_symlink(state.Native("drive_c/link.ini")));
  EXPECT_TRUE(fs::is_symlink(state.Native("drive_c/chain.ini")));
  EXPECT_EQ(state.ReadNative("drive_c/real/data.ini"), "newer");
  EXPECT_EQ(fs::status(state.Native("drive_c/real/data.ini")).permissions(), fs::perms(0640));
  EXPECT_EQ(GetFileAttributes("C:\\real\\data.ini"), attr::kHidden | attr::kArchive);
  // Nothing but the file itself is left in its folder.
  EXPECT_EQ(FindFiles("C:\\real\\*", 0xFF).size(), 1u);
}

}  // namespace

// Links are seen as links, and one entry has one final name whatever drive, case or
// link leads to it.
TEST(Links, AreSeenAndResolvedToOneFinalName) {
  TempState state;
  state.SetPlatformIni("[Drives]\nD=" + state.Root() + "\n");
  state.WriteNative("drive_c/Data/file.txt", "x");
  fs::create_directory_symlink(state.Native("drive_c/Data"), state.Native("drive_c/Link"));
  fs::create_symlink(state.Native("drive_c/Data/file.txt"), state.Native("drive_c/file.lnk"));

  EXPECT_TRUE(IsSymbolicLink("C:\\Link"));
  EXPECT_TRUE(IsSymbolicLink("c:\\FILE.LNK"));
  EXPECT_FALSE(IsSymbolicLink("C:\\Link\\file.txt"));
  EXPECT_FALSE(IsSymbolicLink("C:\\Data"));
  EXPECT_FALSE(IsSymbolicLink("C:\\missing"));

  for (const char* path : {"C:\\Data\\file.txt", "c:\\data\\FILE.TXT", "C:\\Link\\file.txt", "C:\\file.lnk",
                           "D:\\drive_c\\Data\\file.txt", "C:\\Link\\..\\Data\\file.txt"})
    EXPECT_EQ(GetFinalPathName(path), "C:\\Data\\file.txt") << path;
  EXPECT_EQ(GetFinalPathName("D:\\drive_c\\"), "C:\\");
  EXPECT_EQ(GetFinalPathName("C:\\missing"), "");
}
