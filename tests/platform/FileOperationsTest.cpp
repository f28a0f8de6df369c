// File operations, read-only files and atomic saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/FileSystem.h"
#include "platform/System.h"
#include "tests/platform/TestFiles.h"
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
    std::function<ErrorCode(const std::string& drive)> operation;
    const char* contentAfterSuccess;  // of C:\target.txt; nullptr: the file is gone
  } cases[] = {
      {"delete", [](const std::string& drive) { return DeleteFile(drive + "TARGET.txt"); }, nullptr},
      {"move over",
       [](const std::string& drive) { return MoveFile(drive + "source.txt", drive + "target.txt", true); },
       "source"},
      {"copy over",
       [](const std::string& drive) { return CopyFile(drive + "source.txt", drive + "Target.TXT", false); },
       "source"},
      {"save", [](const std::string& drive) { return WriteFileAtomic(drive + "target.txt", "saved"); }, "saved"},
      {"open for writing",
       [](const std::string& drive) {
         AtomicFileWriter writer;
         ErrorCode e = writer.Open(drive + "target.txt");
         if (e == error::kSuccess) e = writer.Write("written");
         return e == error::kSuccess ? writer.Commit() : e;
       },
       "written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempState state;
    const std::string drive = state.Drive();
    state.WriteNative("drive_c/source.txt", "source");
    state.WriteNative("drive_c/target.txt", "original");
    ASSERT_EQ(SetFileAttributes(drive + "target.txt", attr::kReadOnly), error::kSuccess);
    EXPECT_EQ(c.operation(drive), error::kAccessDenied);
    EXPECT_EQ(ReadText(drive + "target.txt"), "original");
    EXPECT_EQ(ReadText(drive + "source.txt"), "source");
    ASSERT_EQ(SetFileAttributes(drive + "target.txt", attr::kNormal), error::kSuccess);
    EXPECT_EQ(c.operation(drive), error::kSuccess);
    EXPECT_EQ(ReadText(drive + "target.txt"), c.contentAfterSuccess ? c.contentAfterSuccess : "<missing>");
  }
}

TEST(ReadOnly, ARenamedOrCopiedReadOnlyFileStaysReadOnly) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/ro.txt", "data");
  ASSERT_EQ(SetFileAttributes(drive + "ro.txt", attr::kReadOnly), error::kSuccess);
  EXPECT_EQ(CopyFile(drive + "ro.txt", drive + "copy.txt", true), error::kSuccess);
  EXPECT_EQ(MoveFile(drive + "ro.txt", drive + "moved.txt", false), error::kSuccess);
  // Windows marks a copied or moved file for backup; that bit is the system's.
  EXPECT_EQ(GetFileAttributes(drive + "copy.txt") & ~attr::kArchive, attr::kReadOnly);
  EXPECT_EQ(GetFileAttributes(drive + "moved.txt") & ~attr::kArchive, attr::kReadOnly);
}

TEST(Saves, RefuseFoldersAndMissingParents) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/dir/keep.txt", "");
  EXPECT_EQ(WriteFileAtomic(drive + "dir", "x"), error::kAccessDenied);
  EXPECT_EQ(WriteFileAtomic(drive + "missing\\file.txt", "x"), error::kPathNotFound);
  EXPECT_EQ(WriteFileAtomic("Q:\\file.txt", "x"), error::kPathNotFound);
}

TEST(AtomicFileWriter, ShowsNothingUnderTheTargetNameUntilCommitted) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/dir/old.txt", "old");
  {
    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(drive + "dir\\new.txt"), error::kSuccess);
    ASSERT_EQ(writer.Write("partial"), error::kSuccess);
    EXPECT_FALSE(FileExists(drive + "dir\\new.txt"));
    AtomicFileWriter moved = std::move(writer);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
  }  // dropped without Commit
  {
    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(drive + "dir\\old.txt"), error::kSuccess);
    ASSERT_EQ(writer.Write("replaced"), error::kSuccess);
    writer.Discard();
    EXPECT_EQ(writer.Commit(), error::kInvalidParameter);
  }
  EXPECT_FALSE(FileExists(drive + "dir\\new.txt"));
  EXPECT_EQ(ReadText(drive + "dir\\old.txt"), "old");
  EXPECT_EQ(FindFiles(drive + "dir\\*", 0xFF).size(), 1u);

  AtomicFileWriter writer;
  ASSERT_EQ(writer.Open(drive + "dir\\old.txt"), error::kSuccess);
  ASSERT_EQ(writer.Write("re"), error::kSuccess);
  ASSERT_EQ(writer.Write("placed"), error::kSuccess);
  ASSERT_EQ(writer.Commit(), error::kSuccess);
  EXPECT_EQ(ReadText(drive + "dir\\old.txt"), "replaced");
}

TEST(CopyFile, CopiesContentsAttributesAndTime) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/src.txt", "payload");
  ASSERT_EQ(SetFileAttributes(drive + "src.txt", attr::kHidden), error::kSuccess);
  ASSERT_EQ(SetFileTime(drive + "src.txt", 1000000000), error::kSuccess);
  ASSERT_EQ(CopyFile(drive + "SRC.TXT", drive + "Copy.txt", true), error::kSuccess);
  EXPECT_TRUE(fs::exists(state.Native("drive_c/Copy.txt")));
  EXPECT_EQ(ReadText(drive + "copy.txt"), "payload");
  EXPECT_EQ(GetFileAttributes(drive + "copy.txt") & ~attr::kArchive, attr::kHidden);
  EXPECT_EQ(GetFileTime(drive + "copy.txt"), 1000000000);
  EXPECT_EQ(GetFileSize(drive + "copy.txt"), 7u);

  EXPECT_EQ(CopyFile(drive + "src.txt", drive + "copy.txt", true), error::kFileExists);
  EXPECT_EQ(CopyFile(drive + "missing.txt", drive + "x.txt", false), error::kFileNotFound);
  EXPECT_EQ(CopyFile(drive + "src.txt", drive + "missing\\x.txt", false), error::kPathNotFound);
  EXPECT_EQ(CopyFile(drive, drive + "x.txt", false), error::kAccessDenied);
}

TEST(MoveFile, RenamesFilesAndFolders) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/a.txt", "a");
  state.WriteNative("drive_c/b.txt", "b");
  state.WriteNative("drive_c/folder/inner.txt", "inner");

  EXPECT_EQ(MoveFile(drive + "a.txt", drive + "b.txt", false), error::kAlreadyExists);
  EXPECT_EQ(MoveFile(drive + "a.txt", drive + "B.TXT", true), error::kSuccess);
  EXPECT_EQ(ReadText(drive + "b.txt"), "a");
  EXPECT_FALSE(FileExists(drive + "a.txt"));

  // A change of case only.
  EXPECT_EQ(MoveFile(drive + "b.txt", drive + "B.Txt", false), error::kSuccess);
  const std::vector<FindData> renamed = FindFiles(drive + "b.txt", 0);
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed.front().name, "B.Txt");

  EXPECT_EQ(MoveFile(drive + "FOLDER", drive + "Renamed", false), error::kSuccess);
  EXPECT_EQ(ReadText(drive + "renamed\\inner.txt"), "inner");
  EXPECT_FALSE(DirectoryExists(drive + "folder"));
  EXPECT_EQ(MoveFile(drive + "missing.txt", drive + "x.txt", false), error::kFileNotFound);
  EXPECT_EQ(MoveFile(drive + "B.txt", drive + "renamed", true), error::kAccessDenied);
  EXPECT_EQ(MoveFile(drive + "B.txt", drive + "nowhere\\x.txt", false), error::kPathNotFound);
}

TEST(Directories, AreCreatedAndRemovedOneLevelOrWithTheirParents) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/file.txt", "");
  EXPECT_EQ(CreateDirectory(drive + "One"), error::kSuccess);
  EXPECT_EQ(CreateDirectory(drive + "one"), error::kAlreadyExists);
  EXPECT_EQ(CreateDirectory(drive + "missing\\two"), error::kPathNotFound);
  EXPECT_EQ(ForceDirectories(drive + "ONE\\Two\\Three"), error::kSuccess);
  EXPECT_TRUE(fs::is_directory(state.Native("drive_c/One/Two/Three")));
  EXPECT_EQ(ForceDirectories(drive + "one\\two\\three"), error::kSuccess);
  EXPECT_EQ(ForceDirectories(drive + "file.txt\\below"), error::kAlreadyExists);
  EXPECT_EQ(ForceDirectories("Q:\\x"), error::kPathNotFound);

  EXPECT_EQ(RemoveDirectory(drive + "one\\two"), error::kDirNotEmpty);
  EXPECT_EQ(RemoveDirectory(drive + "file.txt"), error::kDirectory);
  EXPECT_EQ(RemoveDirectory(drive + "one\\two\\three"), error::kSuccess);
  EXPECT_EQ(RemoveDirectory(drive + "one\\two\\three"), error::kFileNotFound);
  EXPECT_TRUE(DirectoryExists(drive + "one\\two"));
  EXPECT_FALSE(DirectoryExists(drive + "one\\two\\three"));
  EXPECT_EQ(DeleteFile(drive + "one"), error::kAccessDenied);
}

TEST(ReadFileBytes, ReportsWhyItFailed) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/dir/file.bin", std::string("a\0b", 3));
  EXPECT_EQ(ReadFileBytes(drive + "dir\\file.bin"), std::string("a\0b", 3));
  const struct {
    std::string path;
    ErrorCode error;
  } cases[] = {
      {drive + "dir\\missing.txt", error::kFileNotFound},
      {drive + "missing\\file.txt", error::kPathNotFound},
      {drive + "dir", error::kAccessDenied},
  };
  for (const auto& c : cases) {
    ErrorCode error = error::kSuccess;
    EXPECT_FALSE(ReadFileBytes(c.path, &error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  EXPECT_FALSE(GetFileSize(drive + "dir"));
  EXPECT_FALSE(GetFileTime(drive + "dir\\missing.txt"));
  EXPECT_EQ(ReadFileBytes(drive + "DIR\\file.bin", nullptr, 2), std::string("a\0", 2));
}

TEST(AppendToFile, CreatesAppendsAndHonoursReadOnly) {
  TempState state;
  const std::string drive = state.Drive();
  EXPECT_EQ(AppendToFile(drive + "Logs\\run.log", "one\r\n"), error::kPathNotFound);
  ASSERT_EQ(ForceDirectories(drive + "Logs"), error::kSuccess);
  EXPECT_EQ(AppendToFile(drive + "Logs\\run.log", "one\r\n"), error::kSuccess);
  EXPECT_EQ(AppendToFile(drive + "LOGS\\RUN.LOG", "two\r\n"), error::kSuccess);
  EXPECT_EQ(state.ReadNative("drive_c/Logs/run.log"), "one\r\ntwo\r\n");
  ASSERT_EQ(SetFileAttributes(drive + "Logs\\run.log", attr::kReadOnly), error::kSuccess);
  EXPECT_EQ(AppendToFile(drive + "Logs\\run.log", "three\r\n"), error::kAccessDenied);
  EXPECT_EQ(AppendToFile(drive + "Logs", "x"), error::kAccessDenied);
}

}  // namespace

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
