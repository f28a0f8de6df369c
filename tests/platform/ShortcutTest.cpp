// Shortcuts in the system's own format: saved, read back and renamed.
#include <gtest/gtest.h>

#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Shortcut.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using testsupport::TempState;

const std::string kSuffix(kShortcutSuffix);

// A program to point at and a folder for the shortcut files.
struct LinkFolder {
  TempState state;
  std::string drive = state.Drive();
  std::string program = drive + "My App\\app" + std::string(kExecutableSuffix);
  std::string links = drive + "Links\\";

  // The program file and the Links folder are created on the native side so both paths exist. The
  // .keep file only serves to create the folder.
  LinkFolder() {
    state.WriteNative("drive_c/My App/app" + std::string(kExecutableSuffix), "");
    state.WriteNative("drive_c/Links/.keep", "");
  }
};

TEST(Shortcut, KeepsItsTargetAndIsReplacedWhenSavedAgain) {
  LinkFolder folder;
  // A shortcut name with a space and non-ASCII letters.
  const std::string file = folder.links + "Start Ærø" + kSuffix;
  ASSERT_EQ(SaveShortcut(file, {folder.program, "/Q \"two words\"", folder.drive + "My App", "", 0}),
            error::kSuccess);
  EXPECT_EQ(ShortcutTarget(file), folder.program);

  folder.state.WriteNative("drive_c/Other/tool" + std::string(kExecutableSuffix), "");
  const std::string tool = folder.drive + "Other\\tool" + std::string(kExecutableSuffix);
  // Saving again over the same file replaces the earlier target completely.
  ASSERT_EQ(SaveShortcut(file, {tool, "", "", folder.program, 1}), error::kSuccess);
  EXPECT_EQ(ShortcutTarget(file), tool);
}

TEST(Shortcut, IsRenamedWithoutReplacingAnother) {
  LinkFolder folder;
  const std::string first = folder.links + "First" + kSuffix;
  const std::string second = folder.links + "Second" + kSuffix;
  const std::string renamed = folder.links + "Renamed" + kSuffix;
  ASSERT_EQ(SaveShortcut(first, {folder.program, "", "", "", 0}), error::kSuccess);
  ASSERT_EQ(SaveShortcut(second, {folder.program, "/second", "", "", 0}), error::kSuccess);

  // Renaming onto an existing shortcut fails with kAlreadyExists and leaves the source with its
  // target.
  EXPECT_EQ(RenameShortcut(first, second), error::kAlreadyExists);
  EXPECT_EQ(ShortcutTarget(first), folder.program);
  // A rename to a free name moves the shortcut, so the old name no longer exists.
  EXPECT_EQ(RenameShortcut(first, renamed), error::kSuccess);
  EXPECT_FALSE(FileExists(first));
  EXPECT_EQ(ShortcutTarget(renamed), folder.program);
}

TEST(Shortcut, ReadsNoTargetFromWhatIsNoShortcut) {
  LinkFolder folder;
  // A file with the shortcut suffix but other content reads as having no target, as does a missing
  // file. Saving into a missing folder fails.
  folder.state.WriteNative("drive_c/Links/plain" + kSuffix, "not a shortcut");
  EXPECT_FALSE(ShortcutTarget(folder.links + "plain" + kSuffix));
  EXPECT_FALSE(ShortcutTarget(folder.links + "missing" + kSuffix));
  EXPECT_NE(SaveShortcut(folder.drive + "Missing\\x" + kSuffix, {folder.program, "", "", "", 0}), error::kSuccess);
}

}  // namespace
