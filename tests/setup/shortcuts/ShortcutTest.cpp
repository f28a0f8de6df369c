// The shortcut files of the platform: saved where a folder exists, renamed without
// replacing another, and read back. On POSIX they are desktop entries that the validator
// accepts, whose Exec quotes every argument as the desktop-entry rules require.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Shortcut.h"
#include "tests/setup/shortcuts/ShortcutFixture.h"

namespace {

using platform::ShortcutLink;

// The constructor makes a "links" folder in the state folder, where each test saves its shortcut
// files.
class ShortcutTest : public shortcuttest::ShortcutFixture {
 protected:
  // The shortcut file for a title inside "links", in drive form.
  std::string LinkFile(const std::string& title) const { return Link(Drive("links"), title); }

  ShortcutTest() { std::filesystem::create_directories(state.Native("links")); }
};

TEST_F(ShortcutTest, ExecQuotesEveryArgumentAsTheRulesRequire) {
  std::filesystem::create_directories(state.Native("drive_c/my dir"));
  // The folder name contains a space and the file name a $, so the target itself must be quoted in
  // Exec.
  state.WriteNative("drive_c/my dir/nv$1", "program");
  struct Case {
    std::string target, arguments;
    std::string exec;  // as the file holds it; <T> is the native target's folder
  };
  // Plain arguments stay bare. Runs of blanks shrink to one, and a double-quoted argument is
  // written quoted. A % is doubled. An argument containing $, backslash, quote or backtick is put
  // in double quotes with those characters escaped. The last case's "d"e loses its quotes and
  // becomes de.
  const std::vector<Case> cases = {
      {Target(), "", "<bin>/nv"},
      {Target(), "/CleanUp", "<bin>/nv /CleanUp"},
      {Target(), "/p \"x y\"  last", "<bin>/nv /p \"x y\" last"},
      {Target(), "100% $HOME", "<bin>/nv 100%% \"\\\\$HOME\""},
      {Target(), "a\\b 'q' `c` \"d\"e", "<bin>/nv \"a\\\\\\\\b\" \"'q'\" \"\\\\`c\\\\`\" de"},
      {state.OnDrive("C:\\MY DIR\\NV$1"), "%1 (x)", "\"<my>/nv\\\\$1\" %%1 \"(x)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " " + c.arguments);
    ShortcutLink link;
    link.target = c.target;
    link.arguments = c.arguments;
    ASSERT_EQ(platform::SaveShortcut(LinkFile("Norvane"), link), platform::error::kSuccess);
    // Each mark in the expected Exec is replaced by the native path of its folder in the state
    // folder.
    std::string exec = c.exec;
    for (const auto& [mark, folder] : {std::pair<std::string, std::string>{"<bin>", "drive_c/norvane/bin"},
                                       std::pair<std::string, std::string>{"<my>", "drive_c/my dir"}})
      if (const std::size_t at = exec.find(mark); at != std::string::npos)
        exec.replace(at, mark.size(), state.Native(folder));
    EXPECT_EQ(EntryValue(LinkFile("Norvane"), "Exec"), exec);
    // desktop-file-validate must print nothing and succeed.
    EXPECT_EQ(Validate(LinkFile("Norvane")), "");
    // The comparison ignores case, because the target is named in capitals while the file system
    // keeps the folders' own case.
    EXPECT_TRUE(Starts(LinkFile("Norvane"), c.target)) << TargetOf(LinkFile("Norvane"));
  }
}

// Name shows the file's name: a leading space is escaped as \s and a trailing space is kept. Path
// loses its trailing backslash, and Path and Icon are written natively.
TEST_F(ShortcutTest, EntryShowsTheFileNameAndKeepsFolderAndIcon) {
  ShortcutLink link;
  link.target = Target();
  link.workingFolder = state.OnDrive("C:\\NORVANE\\BIN\\");
  link.iconFile = state.OnDrive("C:\\NORVANE\\nv.ico");
  ASSERT_EQ(platform::SaveShortcut(LinkFile(" Norvane 2.0 (work) "), link), platform::error::kSuccess);
  const std::string file = LinkFile(" Norvane 2.0 (work) ");
  EXPECT_EQ(EntryValue(file, "Type"), "Application");
  EXPECT_EQ(EntryValue(file, "Name"), "\\sNorvane 2.0 (work) ");
  EXPECT_EQ(EntryValue(file, "Path"), state.Native("drive_c/norvane/bin"));
  EXPECT_EQ(EntryValue(file, "Icon"), state.Native("drive_c/norvane/nv.ico"));
  EXPECT_EQ(Validate(file), "");

  // A folder on a drive that is not mapped has no place in the entry.
  link.workingFolder = "Q:\\WORK";
  // With the icon cleared as well, neither Path nor Icon may appear, and the entry must still
  // validate.
  link.iconFile.clear();
  ASSERT_EQ(platform::SaveShortcut(LinkFile("Norvane"), link), platform::error::kSuccess);
  EXPECT_EQ(EntryValue(LinkFile("Norvane"), "Path"), std::nullopt);
  EXPECT_EQ(EntryValue(LinkFile("Norvane"), "Icon"), std::nullopt);
  EXPECT_EQ(Validate(LinkFile("Norvane")), "");
}

// A save into a missing folder fails without creating that folder.
TEST_F(ShortcutTest, SavingNeedsTheFolder) {
  ShortcutLink link;
  link.target = Target();
  EXPECT_NE(platform::SaveShortcut(Link(Drive("missing"), "Norvane"), link), platform::error::kSuccess);
  EXPECT_FALSE(Exists(Drive("missing")));
}

// A target on an unmapped drive has no native form, so nothing is saved.
TEST_F(ShortcutTest, SavingNeedsAMappedTarget) {
  ShortcutLink link;
  link.target = "Q:\\NV";
  EXPECT_NE(platform::SaveShortcut(LinkFile("Norvane"), link), platform::error::kSuccess);
  EXPECT_FALSE(Exists(LinkFile("Norvane")));
}

// A rename onto an existing file fails with kAlreadyExists and leaves both files starting their
// own programs. Renaming a missing file fails and creates nothing.
TEST_F(ShortcutTest, RenameChangesTheShownNameAndNeverReplaces) {
  state.WriteNative("drive_c/other/tool", "program");
  const std::string other = state.OnDrive("C:\\OTHER\\TOOL");
  ShortcutLink link;
  link.target = Target();
  ASSERT_EQ(platform::SaveShortcut(LinkFile("Old"), link), platform::error::kSuccess);
  ASSERT_EQ(platform::RenameShortcut(LinkFile("Old"), LinkFile("New name")), platform::error::kSuccess);
  EXPECT_FALSE(Exists(LinkFile("Old")));
  EXPECT_TRUE(Starts(LinkFile("New name"), Target())) << TargetOf(LinkFile("New name"));

  link.target = other;
  ASSERT_EQ(platform::SaveShortcut(LinkFile("Other"), link), platform::error::kSuccess);
  EXPECT_EQ(platform::RenameShortcut(LinkFile("Other"), LinkFile("New name")), platform::error::kAlreadyExists);
  EXPECT_TRUE(Starts(LinkFile("Other"), other)) << TargetOf(LinkFile("Other"));
  EXPECT_TRUE(Starts(LinkFile("New name"), Target())) << TargetOf(LinkFile("New name"));
  EXPECT_NE(platform::RenameShortcut(LinkFile("Missing"), LinkFile("Any")), platform::error::kSuccess);
  EXPECT_FALSE(Exists(LinkFile("Any")));
}

// A renamed entry shows its new name and keeps its command; one that could not be
// renamed keeps its own name.
TEST_F(ShortcutTest, RenamedEntryShowsItsNewName) {
  // Renaming rewrites Name inside the file but leaves Exec unchanged.
  ShortcutLink link;
  link.target = Target();
  link.arguments = "/x";
  ASSERT_EQ(platform::SaveShortcut(LinkFile("Old"), link), platform::error::kSuccess);
  ASSERT_EQ(platform::RenameShortcut(LinkFile("Old"), LinkFile("New name")), platform::error::kSuccess);
  EXPECT_EQ(EntryValue(LinkFile("New name"), "Name"), "New name");
  EXPECT_EQ(EntryValue(LinkFile("New name"), "Exec"), NativeTarget() + " /x");
  EXPECT_EQ(Validate(LinkFile("New name")), "");

  ASSERT_EQ(platform::SaveShortcut(LinkFile("Other"), link), platform::error::kSuccess);
  // A refused rename changes neither file's Name.
  EXPECT_EQ(platform::RenameShortcut(LinkFile("Other"), LinkFile("New name")), platform::error::kAlreadyExists);
  EXPECT_EQ(EntryValue(LinkFile("Other"), "Name"), "Other");
  EXPECT_EQ(EntryValue(LinkFile("New name"), "Name"), "New name");
}

// Entries written by other programs are read too. A field code such as %u is dropped, and a bare
// program name comes back as it stands. Blanks around "=", CRLF line ends and a quoted absolute
// path are accepted, and the path comes back in Z: drive form. An Exec in another group, an empty
// Exec, text without a group, or a missing file gives nullopt.
TEST_F(ShortcutTest, TargetOfFilesOtherProgramsWrote) {
  struct Case {
    std::string text;
    std::optional<std::string> target;
  };
  const std::vector<Case> cases = {
      {"[Desktop Entry]\nType=Application\nName=Browser\nExec=browser %u\n", "browser"},
      {"[Desktop Entry]\r\nName=x\r\nExec = \"/usr/bin/my tool\" --new\r\n", "Z:\\usr\\bin\\my tool"},
      {"[Desktop Entry]\nName=x\n[Other Group]\nExec=/bin/other\n", std::nullopt},
      {"[Desktop Entry]\nName=x\nExec=\n", std::nullopt},
      {"just text", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    state.WriteNative("links/Foreign.desktop", c.text);
    EXPECT_EQ(platform::ShortcutTarget(LinkFile("Foreign")), c.target);
  }
  EXPECT_EQ(platform::ShortcutTarget(LinkFile("Missing")), std::nullopt);
}

}  // namespace
