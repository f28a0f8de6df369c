// The shortcut files of the platform: desktop entries that the validator accepts, whose
// Exec quotes every argument as the desktop-entry rules require and reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Text.h"
#include "platform/Shortcut.h"
#include "tests/setup/shortcuts/ShortcutFixture.h"

namespace {

using platform::ShortcutLink;

class ShortcutTest : public shortcuttest::ShortcutFixture {
 protected:
  std::string LinkFile(const std::string& title) const { return Drive("links") + "\\" + title + ".desktop"; }
  std::string NativeLink(const std::string& title) const { return Link("links", title); }

  ShortcutTest() { std::filesystem::create_directories(state.Native("links")); }
};

TEST_F(ShortcutTest, ExecQuotesEveryArgumentAsTheRulesRequire) {
  std::filesystem::create_directories(state.Native("drive_c/my dir"));
  state.WriteNative("drive_c/my dir/nv$1", "program");
  struct Case {
    std::string target, arguments;
    std::string exec;  // as the file holds it; <T> is the native target's folder
  };
  const std::vector<Case> cases = {
      {kTarget, "", "<bin>/nv"},
      {kTarget, "/CleanUp", "<bin>/nv /CleanUp"},
      {kTarget, "/p \"x y\"  last", "<bin>/nv /p \"x y\" last"},
      {kTarget, "100% $HOME", "<bin>/nv 100%% \"\\\\$HOME\""},
      {kTarget, "a\\b 'q' `c` \"d\"e", "<bin>/nv \"a\\\\\\\\b\" \"'q'\" \"\\\\`c\\\\`\" de"},
      {"C:\\MY DIR\\NV$1", "%1 (x)", "\"<my>/nv\\\\$1\" %%1 \"(x)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " " + c.arguments);
    ShortcutLink link;
    link.target = c.target;
    link.arguments = c.arguments;
    ASSERT_EQ(platform::SaveShortcut(LinkFile("Norvane"), link), platform::error::kSuccess);
    std::string exec = c.exec;
    for (const auto& [mark, folder] : {std::pair<std::string, std::string>{"<bin>", "drive_c/norvane/bin"},
                                       std::pair<std::string, std::string>{"<my>", "drive_c/my dir"}})
      if (const std::size_t at = exec.find(mark); at != std::string::npos)
        exec.replace(at, mark.size(), state.Native(folder));
    EXPECT_EQ(EntryValue(NativeLink("Norvane"), "Exec"), exec);
    EXPECT_EQ(Validate(NativeLink("Norvane")), "");
    const std::optional<std::string> target = platform::ShortcutTarget(LinkFile("Norvane"));
    ASSERT_TRUE(target);
    EXPECT_TRUE(core::EqualsNoCase(*target, c.target)) << *target;
  }
}

TEST_F(ShortcutTest, EntryShowsTheFileNameAndKeepsFolderAndIcon) {
  ShortcutLink link;
  link.target = kTarget;
  link.workingFolder = "C:\\NORVANE\\BIN\\";
  link.iconFile = "C:\\NORVANE\\nv.ico";
  ASSERT_EQ(platform::SaveShortcut(LinkFile(" Norvane 2.0 (work) "), link), platform::error::kSuccess);
  const std::string file = NativeLink(" Norvane 2.0 (work) ");
  EXPECT_EQ(EntryValue(file, "Type"), "Application");
  EXPECT_EQ(EntryValue(file, "Name"), "\\sNorvane 2.0 (work) ");
  EXPECT_EQ(EntryValue(file, "Path"), state.Native("drive_c/norvane/bin"));
  EXPECT_EQ(EntryValue(file, "Icon"), state.Native("drive_c/norvane/nv.ico"));
  EXPECT_EQ(Validate(file), "");

  // A folder on a drive that is not mapped has no place in the entry.
  link.workingFolder = "Q:\\WORK";
  link.iconFile.clear();
  ASSERT_EQ(platform::SaveShortcut(LinkFile("Norvane"), link), platform::error::kSuccess);
  EXPECT_EQ(EntryValue(NativeLink("Norvane"), "Path"), std::nullopt);
  EXPECT_EQ(EntryValue(NativeLink("Norvane"), "Icon"), std::nullopt);
  EXPECT_EQ(Validate(NativeLink("Norvane")), "");
}

TEST_F(ShortcutTest, SavingNeedsTheFolderAndAMappedTarget) {
  ShortcutLink link;
  link.target = kTarget;
  EXPECT_NE(platform::SaveShortcut(Drive("missing") + "\\Norvane.desktop", link), platform::error::kSuccess);
  EXPECT_FALSE(Exists(state.Native("missing")));
  link.target = "Q:\\NV";
  EXPECT_NE(platform::SaveShortcut(LinkFile("Norvane"), link), platform::error::kSuccess);
  EXPECT_FALSE(Exists(NativeLink("Norvane")));
}

TEST_F(ShortcutTest, RenameChangesTheShownNameAndNeverReplaces) {
  ShortcutLink link;
  link.target = kTarget;
  link.arguments = "/x";
  ASSERT_EQ(platform::SaveShortcut(LinkFile("Old"), link), platform::error::kSuccess);
  ASSERT_EQ(platform::RenameShortcut(LinkFile("Old"), LinkFile("New name")), platform::error::kSuccess);
  EXPECT_FALSE(Exists(NativeLink("Old")));
  EXPECT_EQ(EntryValue(NativeLink("New name"), "Name"), "New name");
  EXPECT_EQ(EntryValue(NativeLink("New name"), "Exec"), NativeTarget() + " /x");
  EXPECT_EQ(Validate(NativeLink("New name")), "");

  ASSERT_EQ(platform::SaveShortcut(LinkFile("Other"), link), platform::error::kSuccess);
  EXPECT_EQ(platform::RenameShortcut(LinkFile("Other"), LinkFile("New name")), platform::error::kAlreadyExists);
  EXPECT_EQ(EntryValue(NativeLink("Other"), "Name"), "Other");
  EXPECT_EQ(EntryValue(NativeLink("New name"), "Name"), "New name");
  EXPECT_NE(platform::RenameShortcut(LinkFile("Missing"), LinkFile("Any")), platform::error::kSuccess);
  EXPECT_FALSE(Exists(NativeLink("Any")));
}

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
