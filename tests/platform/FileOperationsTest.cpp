// File operations, attributes and atomic saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

// Windows refuses these on a read-only file even for an administrator; so must we,
// although the tests run as root, whom the native permissions would not stop.
TEST(ReadOnly, IsHonouredForEveryUserUntilCleared) {
  const struct {
    const char* name;
    std::function<ErrorCode()> operation;
    const char* contentAfterSuccess;  // of C:\target.txt; nullptr: the file is gone
  } cases[] = {
      {"delete", [] { return DeleteFile("C:\\TARGET.txt"); }, nullptr},
      {"move over", [] { return MoveFile("C:\\source.txt", "C:\\target.txt", true); }, "source"},
      {"copy over", [] { return CopyFile("C:\\source.txt", "C:\\Target.TXT", false); }, "source"},
      {"save", [] { return WriteFileAtomic("C:\\target.txt", "saved"); }, "saved"},
      {"open for writing",
       [] {
         AtomicFileWriter writer;
         ErrorCode e = writer.Open("C:\\target.txt");
         if (e == error::kSuccess) e = writer.Write("written");
         return e == error::kSuccess ? writer.Commit() : e;
       },
       "written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempState state;
    state.WriteNative("drive_c/source.txt", "source");
    state.WriteNative("drive_c/target.txt", "original");
    ASSERT_EQ(SetFileAttributes("C:\\target.txt", attr::kReadOnly), error::kSuccess);
    EXPECT_EQ(c.operation(), error::kAccessDenied);
    EXPECT_EQ(ReadText("C:\\target.txt"), "original");
    EXPECT_EQ(ReadText("C:\\source.txt"), "source");
    ASSERT_EQ(SetFileAttributes("C:\\target.txt", attr::kNormal), error::kSuccess);
    EXPECT_EQ(c.operation(), error::kSuccess);
    EXPECT_EQ(ReadText("C:\\target.txt"), c.contentAfterSuccess ? c.contentAfterSuccess : "<missing>");
  }
}

TEST(ReadOnly, ARenamedOrCopiedReadOnlyFileStaysReadOnly) {
  TempState state;
  state.WriteNative("drive_c/ro.txt", "data");
  ASSERT_EQ(SetFileAttributes("C:\\ro.txt", attr::kReadOnly), error::kSuccess);
  EXPECT_EQ(CopyFile("C:\\ro.txt", "C:\\copy.txt", true), error::kSuccess);
  EXPECT_EQ(MoveFile("C:\\ro.txt", "C:\\moved.txt", false), error::kSuccess);
  EXPECT_EQ(GetFileAttributes("C:\\copy.txt"), attr::kReadOnly);
  EXPECT_EQ(GetFileAttributes("C:\\moved.txt"), attr::kReadOnly);
}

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

TEST(Saves, RefuseFoldersAndMissingParents) {
  TempState state;
  state.WriteNative("drive_c/dir/keep.txt", "");
  EXPECT_EQ(WriteFileAtomic("C:\\dir", "x"), error::kAccessDenied);
  EXPECT_EQ(WriteFileAtomic("C:\\missing\\file.txt", "x"), error::kPathNotFound);
  EXPECT_EQ(WriteFileAtomic("Q:\\file.txt", "x"), error::kPathNotFound);
}

TEST(AtomicFileWriter, ShowsNothingUnderTheTargetNameUntilCommitted) {
  TempState state;
  state.WriteNative("drive_c/dir/old.txt", "old");
  {
    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open("C:\\dir\\new.txt"), error::kSuccess);
    ASSERT_EQ(writer.Write("partial"), error::kSuccess);
    EXPECT_FALSE(FileExists("C:\\dir\\new.txt"));
    AtomicFileWriter moved = std::move(writer);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
  }  // dropped without Commit
  {
    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open("C:\\dir\\old.txt"), error::kSuccess);
    ASSERT_EQ(writer.Write("replaced"), error::kSuccess);
    writer.Discard();
    EXPECT_EQ(writer.Commit(), error::kInvalidParameter);
  }
  EXPECT_FALSE(FileExists("C:\\dir\\new.txt"));
  EXPECT_EQ(ReadText("C:\\dir\\old.txt"), "old");
  EXPECT_EQ(FindFiles("C:\\dir\\*", 0xFF).size(), 1u);

  AtomicFileWriter writer;
  ASSERT_EQ(writer.Open("C:\\dir\\old.txt"), error::kSuccess);
  ASSERT_EQ(writer.Write("re"), error::kSuccess);
  ASSERT_EQ(writer.Write("placed"), error::kSuccess);
  ASSERT_EQ(writer.Commit(), error::kSuccess);
  EXPECT_EQ(ReadText("C:\\dir\\old.txt"), "replaced");
}

TEST(CopyFile, CopiesContentsAttributesAndTime) {
  TempState state;
  state.WriteNative("drive_c/src.txt", "payload");
  ASSERT_EQ(SetFileAttributes("C:\\src.txt", attr::kHidden), error::kSuccess);
  ASSERT_EQ(SetFileTime("C:\\src.txt", 1000000000), error::kSuccess);
  ASSERT_EQ(CopyFile("C:\\SRC.TXT", "C:\\Copy.txt", true), error::kSuccess);
  EXPECT_TRUE(fs::exists(state.Native("drive_c/Copy.txt")));
  EXPECT_EQ(ReadText("C:\\copy.txt"), "payload");
  EXPECT_EQ(GetFileAttributes("C:\\copy.txt"), attr::kHidden);
  EXPECT_EQ(GetFileTime("C:\\copy.txt"), 1000000000);
  EXPECT_EQ(GetFileSize("C:\\copy.txt"), 7u);

  EXPECT_EQ(CopyFile("C:\\src.txt", "C:\\copy.txt", true), error::kFileExists);
  EXPECT_EQ(CopyFile("C:\\missing.txt", "C:\\x.txt", false), error::kFileNotFound);
  EXPECT_EQ(CopyFile("C:\\src.txt", "C:\\missing\\x.txt", false), error::kPathNotFound);
  EXPECT_EQ(CopyFile("C:\\", "C:\\x.txt", false), error::kAccessDenied);
}

TEST(MoveFile, RenamesFilesAndFolders) {
  TempState state;
  state.WriteNative("drive_c/a.txt", "a");
  state.WriteNative("drive_c/b.txt", "b");
  state.WriteNative("drive_c/folder/inner.txt", "inner");

  EXPECT_EQ(MoveFile("C:\\a.txt", "C:\\b.txt", false), error::kAlreadyExists);
  EXPECT_EQ(MoveFile("C:\\a.txt", "C:\\B.TXT", true), error::kSuccess);
  EXPECT_EQ(ReadText("C:\\b.txt"), "a");
  EXPECT_FALSE(FileExists("C:\\a.txt"));

  // A change of case only.
  EXPECT_EQ(MoveFile("C:\\b.txt", "C:\\B.Txt", false), error::kSuccess);
  EXPECT_TRUE(fs::exists(state.Native("drive_c/B.Txt")));
  EXPECT_FALSE(fs::exists(state.Native("drive_c/b.txt")));

  EXPECT_EQ(MoveFile("C:\\FOLDER", "C:\\Renamed", false), error::kSuccess);
  EXPECT_EQ(ReadText("C:\\renamed\\inner.txt"), "inner");
  EXPECT_FALSE(DirectoryExists("C:\\folder"));
  EXPECT_EQ(MoveFile("C:\\missing.txt", "C:\\x.txt", false), error::kFileNotFound);
  EXPECT_EQ(MoveFile("C:\\B.txt", "C:\\renamed", true), error::kAccessDenied);
  EXPECT_EQ(MoveFile("C:\\B.txt", "C:\\nowhere\\x.txt", false), error::kPathNotFound);
}

TEST(Directories, AreCreatedAndRemovedOneLevelOrWithTheirParents) {
  TempState state;
  state.WriteNative("drive_c/file.txt", "");
  EXPECT_EQ(CreateDirectory("C:\\One"), error::kSuccess);
  EXPECT_EQ(CreateDirectory("C:\\one"), error::kAlreadyExists);
  EXPECT_EQ(CreateDirectory("C:\\missing\\two"), error::kPathNotFound);
  EXPECT_EQ(ForceDirectories("C:\\ONE\\Two\\Three"), error::kSuccess);
  EXPECT_TRUE(fs::is_directory(state.Native("drive_c/One/Two/Three")));
  EXPECT_EQ(ForceDirectories("C:\\one\\two\\three"), error::kSuccess);
  EXPECT_EQ(ForceDirectories("C:\\file.txt\\below"), error::kAlreadyExists);
  EXPECT_EQ(ForceDirectories("Q:\\x"), error::kPathNotFound);

  EXPECT_EQ(RemoveDirectory("C:\\one\\two"), error::kDirNotEmpty);
  EXPECT_EQ(RemoveDirectory("C:\\file.txt"), error::kDirectory);
  EXPECT_EQ(RemoveDirectory("C:\\one\\two\\three"), error::kSuccess);
  EXPECT_EQ(RemoveDirectory("C:\\one\\two\\three"), error::kFileNotFound);
  EXPECT_TRUE(DirectoryExists("C:\\one\\two"));
  EXPECT_FALSE(DirectoryExists("C:\\one\\two\\three"));
  EXPECT_EQ(DeleteFile("C:\\one"), error::kAccessDenied);
}

TEST(ReadFileBytes, ReportsWhyItFailed) {
  TempState state;
  state.WriteNative("drive_c/dir/file.bin", std::string("a\0b", 3));
  EXPECT_EQ(ReadFileBytes("C:\\dir\\file.bin"), std::string("a\0b", 3));
  const struct {
    const char* path;
    ErrorCode error;
  } cases[] = {
      {"C:\\dir\\missing.txt", error::kFileNotFound},
      {"C:\\missing\\file.txt", error::kPathNotFound},
      {"C:\\dir", error::kAccessDenied},
  };
  for (const auto& c : cases) {
    ErrorCode error = error::kSuccess;
    EXPECT_FALSE(ReadFileBytes(c.path, &error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  EXPECT_FALSE(GetFileSize("C:\\dir"));
  EXPECT_FALSE(GetFileTime("C:\\dir\\missing.txt"));
  EXPECT_EQ(ReadFileBytes("C:\\DIR\\file.bin", nullptr, 2), std::string("a\0", 2));
}

TEST(AppendToFile, CreatesAppendsAndHonoursReadOnly) {
  TempState state;
  EXPECT_EQ(AppendToFile("C:\\Logs\\run.log", "one\r\n"), error::kPathNotFound);
  ASSERT_EQ(ForceDirectories("C:\\Logs"), error::kSuccess);
  EXPECT_EQ(AppendToFile("C:\\Logs\\run.log", "one\r\n"), error::kSuccess);
  EXPECT_EQ(AppendToFile("C:\\LOGS\\RUN.LOG", "two\r\n"), error::kSuccess);
  EXPECT_EQ(state.ReadNative("drive_c/Logs/run.log"), "one\r\ntwo\r\n");
  ASSERT_EQ(SetFileAttributes("C:\\Logs\\run.log", attr::kReadOnly), error::kSuccess);
  EXPECT_EQ(AppendToFile("C:\\Logs\\run.log", "three\r\n"), error::kAccessDenied);
  EXPECT_EQ(AppendToFile("C:\\Logs", "x"), error::kAccessDenied);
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

// Names are judged by the Windows rules, whatever the native file system allows.
TEST(IsValidFileName, RefusesWhatWindowsRefusesInAName) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"xxx.txt", true}, {"x", true}, {"Ærø x.dat", true}, {".hidden", true},
      {"", false}, {"a<b", false}, {"a>b", false}, {"a:b", false}, {"a\"b", false},
      {"a/b", false}, {"a\\b", false}, {"a|b", false}, {"a?b", false}, {"a*b", false}, {"a\tb", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name;
}
