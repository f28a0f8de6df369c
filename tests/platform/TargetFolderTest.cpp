// Writing below one folder: refused paths, names found without regard to case, files
// that appear only when committed, and replaced files that keep their identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TargetFolder.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using platformtest::ReadText;
using testsupport::TempState;
namespace fs = std::filesystem;

// Every file and folder below a native folder, relative, "/" between folders, sorted.
std::vector<std::string> Tree(const std::string& nativeFolder) {
  // The recursive iterator lists folders as well as files, so each folder appears as its own
  // entry.
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(nativeFolder))
    names.push_back(fs::relative(entry.path(), nativeFolder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

// Creates, writes and commits in one step, stopping at the first error. The fixed time 1600000000
// becomes the file's last-write time, which Status later reports.
ErrorCode WriteFile(TargetFolder& folder, const std::string& relative, const std::string& text) {
  TargetFile file;
  ErrorCode e = folder.CreateFile(relative, file);
  if (e == error::kSuccess) e = file.Write(text);
  return e == error::kSuccess ? file.Commit(1600000000) : e;
}

TEST(TargetFolder, RefusesPathsThatLeaveTheFolder) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/target/.keep", "");
  TargetFolder folder(drive + "target");
  // A folder just written to is remembered: names after it are checked all the same.
  ASSERT_EQ(WriteFile(folder, "a\\first.txt", "first"), error::kSuccess);
  // Each path is refused with kInvalidName by CreateFile and Status alike, and no file is left
  // open. The list covers climbing above the folder through .. with either separator, rooted and
  // UNC paths, drive-qualified paths, and the empty path or . that names the folder itself.
  for (const char* relative : {"..\\x.txt", "a\\..\\..\\x.txt", "a\\..\\..", "a\\..\\..\\..", "a/b/../../../x.txt", "\\x.txt", "/x.txt",
                               "\\\\server\\share\\x.txt", "C:\\x.txt", "c:x.txt", "", "."}) {
    SCOPED_TRACE(relative);
    TargetFile file;
    EXPECT_EQ(folder.CreateFile(relative, file), error::kInvalidName);
    EXPECT_EQ(folder.Status(relative).error, error::kInvalidName);
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_EQ(folder.CreateFolder("..\\up"), error::kInvalidName);
  // ".." that stays inside is only a detour.
  EXPECT_EQ(WriteFile(folder, "a\\..\\b\\.\\c.txt", "c"), error::kSuccess);
  // The detour leaves no trace: only the folders actually needed, a and b, exist.
  EXPECT_EQ(Tree(state.Native("drive_c")), (std::vector<std::string>{"target", "target/.keep", "target/a",
                                                                     "target/a/first.txt", "target/b", "target/b/c.txt"}));
  // a\. resolves to the folder a itself.
  EXPECT_NE(folder.Status("a\\.").attributes & attr::kDirectory, 0u);
  // A name with an embedded NUL is refused.
  EXPECT_EQ(folder.Status(std::string("a\\x\0y", 5)).error, error::kInvalidName);
}

TEST(TargetFolder, RefusesLinksThatLeadOutside) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("outside/secret.txt", "secret");
  state.WriteNative("drive_c/target/real/.keep", "");
  // Three links: a folder link and a file link that lead outside the target, and a folder link to
  // a folder inside it.
  fs::create_directory_symlink(state.Native("outside"), state.Native("drive_c/target/away"));
  fs::create_symlink(state.Native("outside/secret.txt"), state.Native("drive_c/target/secret.txt"));
  fs::create_directory_symlink(state.Native("drive_c/target/real"), state.Native("drive_c/target/here"));
  TargetFolder folder(drive + "target");
  // Writes, attribute changes and status checks through an outside link all give kCantAccessFile,
  // with the link name matched without regard to case. The outside folder still holds only its
  // original file, with its original content.
  EXPECT_EQ(WriteFile(folder, "away\\new.txt", "x"), error::kCantAccessFile);
  EXPECT_EQ(WriteFile(folder, "AWAY\\deep\\new.txt", "x"), error::kCantAccessFile);
  EXPECT_EQ(WriteFile(folder, "secret.txt", "x"), error::kCantAccessFile);
  EXPECT_EQ(folder.SetAttributes("secret.txt", attr::kReadOnly), error::kCantAccessFile);
  EXPECT_EQ(folder.Status("away\\secret.txt").error, error::kCantAccessFile);
  EXPECT_EQ(state.ReadNative("outside/secret.txt"), "secret");
  EXPECT_EQ(fs::directory_iterator(state.Native("outside"))->path().filename(), "secret.txt");
  // A link that stays inside is followed.
  EXPECT_EQ(WriteFile(folder, "here\\inner.txt", "inner"), error::kSuccess);
  EXPECT_EQ(state.ReadNative("drive_c/target/real/inner.txt"), "inner");
}

TEST(TargetFolder, ExistingNamesAreFoundWithoutRegardToCase) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/target/Docs/README.TXT", "old");
  TargetFolder folder(drive + "target");
  // A lookup in different case finds README.TXT, and the write below replaces its content while
  // keeping the existing spelling.
  const TargetStatus status = folder.Status("docs\\readme.txt");
  EXPECT_EQ(status.error, error::kSuccess);
  EXPECT_TRUE(status.IsFile());
  EXPECT_EQ(WriteFile(folder, "DOCS\\ReadMe.txt", "new"), error::kSuccess);
  EXPECT_EQ(ReadText(drive + "target\\Docs\\README.TXT"), "new");
  // Names created here are found the same way.
  EXPECT_EQ(WriteFile(folder, "New\\Case.txt", "1"), error::kSuccess);
  // Because the first write created New\Case.txt, this write in other case overwrites it instead
  // of making a second file.
  EXPECT_EQ(WriteFile(folder, "NEW\\CASE.TXT", "2"), error::kSuccess);
  EXPECT_EQ(Tree(state.Native("drive_c/target")),
            (std::vector<std::string>{"Docs", "Docs/README.TXT", "New", "New/Case.txt"}));
  EXPECT_EQ(ReadText(drive + "target\\new\\case.txt"), "2");
}

TEST(TargetFolder, AFileHasItsNameOnlyAfterCommit) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/target/.keep", "");
  TargetFolder folder(drive + "target");
  {
    TargetFile file;
    // Until Commit the content exists only in the TargetFile. ReadBack returns the written pieces
    // in order, and no entry appears in sub.
    ASSERT_EQ(folder.CreateFile("sub\\a.txt", file), error::kSuccess);
    ASSERT_EQ(file.Write("first "), error::kSuccess);
    ASSERT_EQ(file.Write("second"), error::kSuccess);
    std::string readBack;
    ASSERT_EQ(file.ReadBack([&](std::string_view piece) { readBack += piece; }), error::kSuccess);
    EXPECT_EQ(readBack, "first second");
    EXPECT_FALSE(folder.Status("sub\\a.txt").IsFile());
    EXPECT_TRUE(fs::is_empty(state.Native("drive_c/target/sub")));
  }  // discarded
  // Leaving scope without Commit discards the file and leaves sub empty. The folder created for
  // the path remains.
  EXPECT_TRUE(fs::is_empty(state.Native("drive_c/target/sub")));
  EXPECT_EQ(WriteFile(folder, "sub\\a.txt", "done"), error::kSuccess);
  const TargetStatus status = folder.Status("sub\\a.txt");
  EXPECT_TRUE(status.IsFile());
  EXPECT_EQ(status.lastWrite, 1600000000);
  EXPECT_EQ(ReadText(drive + "target\\sub\\a.txt"), "done");
}

TEST(TargetFolder, AReplacedFileKeepsItsAttributesAndReadOnlyOnesAreRefused) {
  TempState state;
  const std::string drive = state.Drive();
  state.WriteNative("drive_c/target/hidden.txt", "old");
  state.WriteNative("drive_c/target/locked.txt", "old");
  state.WriteNative("drive_c/target/folder.txt/.keep", "");
  ASSERT_EQ(SetFileAttributes(drive + "target\\hidden.txt", attr::kHidden), error::kSuccess);
  ASSERT_EQ(SetFileAttributes(drive + "target\\locked.txt", attr::kReadOnly), error::kSuccess);
  TargetFolder folder(drive + "target");
  EXPECT_EQ(WriteFile(folder, "hidden.txt", "new"), error::kSuccess);
  EXPECT_EQ(ReadText(drive + "target\\hidden.txt"), "new");
  // Windows marks a written file for backup; that bit is the system's.
  EXPECT_EQ(GetFileAttributes(drive + "target\\hidden.txt") & ~attr::kArchive, attr::kHidden);
  TargetFile file;
  // A read-only file and a folder cannot be opened for writing. Clearing the attribute with
  // kNormal makes the file writable again.
  EXPECT_EQ(folder.CreateFile("locked.txt", file), error::kAccessDenied);
  EXPECT_EQ(folder.CreateFile("folder.txt", file), error::kAccessDenied);
  EXPECT_EQ(folder.SetAttributes("locked.txt", attr::kNormal), error::kSuccess);
  EXPECT_EQ(WriteFile(folder, "locked.txt", "new"), error::kSuccess);
  EXPECT_EQ(ReadText(drive + "target\\locked.txt"), "new");
  // A file where a folder is needed.
  EXPECT_EQ(folder.CreateFolder("hidden.txt\\sub"), error::kAlreadyExists);
  EXPECT_FALSE(folder.Status("hidden.txt\\sub\\x").IsFile());
}

TEST(TargetFolder, AMissingFolderFailsEveryCall) {
  TempState state;
  const std::string drive = state.Drive();
  // The target folder is not created on demand. Every call fails with kPathNotFound, and nothing
  // appears on disk.
  TargetFolder folder(drive + "missing");
  TargetFile file;
  EXPECT_EQ(folder.CreateFile("a.txt", file), error::kPathNotFound);
  EXPECT_EQ(folder.CreateFolder("a"), error::kPathNotFound);
  EXPECT_EQ(folder.Status("a.txt").error, error::kPathNotFound);
  EXPECT_FALSE(fs::exists(state.Native("drive_c/missing")));
}

}  // namespace
