// The shell operations of the group commands: create in every placement with the
// all-users fall-back, rename and delete of the command's own shortcuts only, and the
// clean-up record's notes of every shortcut created.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Text.h"
#include "platform/Shortcut.h"
#include "setup/install/Updgrp.h"
#include "tests/setup/shortcuts/ShortcutFixture.h"

namespace {

using setup::TGroupCmdRec;

class UpdgrpTest : public shortcuttest::ShortcutFixture {
 protected:
  UpdgrpTest() { OpenNewRecord(); }

  // A command for the program with the title, in the given placement.
  std::string Keys(const std::string& title, int placement, const std::string& more = "") const {
    return "GroupName1=Norvane\\Tools\nFileName1=" + Target() + "\nIconTitle1=" + title +
           "\nDeskTopShortCut1=" + std::to_string(placement) + "\n" + more;
  }

  // Makes a shortcut of the title in the folder that starts another program.
  void ForeignLink(const std::string& folder, const std::string& title) const {
    state.WriteNative("drive_c/other/tool", "program");
    platform::ShortcutLink link;
    link.target = state.OnDrive("C:\\OTHER\\TOOL");
    ASSERT_EQ(platform::SaveShortcut(Link(folder, title), link), platform::error::kSuccess);
  }
};

TEST_F(UpdgrpTest, CreateMakesTheShortcutsOfThePlacementAndNotesEach) {
  const std::string programs = UserPrograms() + "\\Norvane\\Tools";
  const std::string links = Drive("drive_c/links");
  struct Case {
    std::string keys;
    bool result;
    std::vector<std::string> links;  // folders, drive form
  };
  const std::vector<Case> cases = {
      {Keys("Norvane", 0), true, {programs}},
      {Keys("Norvane", 1), true, {programs, UserDesktop()}},
      {Keys("Norvane", 2), true, {UserDesktop()}},
      {Keys("Norvane", 3, "GroupName1=" + links + "\n"), true, {links}},
      {Keys("Norvane", 3, "GroupName1=" + Drive("drive_c/missing") + "\n"), false, {}},
      {Keys("Norvane", 5), false, {}},
      // Command 7 is no command: it reads as a creation.
      {Keys("Norvane", 1, "Command1=7\n"), true, {programs, UserDesktop()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RemoveMadeShortcuts();
    std::filesystem::remove_all(state.Native("drive_c/links"));
    std::filesystem::create_directories(state.Native("drive_c/links"));
    OpenNewRecord();
    TGroupCmdRec command = Command(c.keys);
    EXPECT_EQ(command.UpdateGroup(), c.result);
    std::vector<std::string> noted;
    for (const std::string& folder : c.links) {
      EXPECT_TRUE(Starts(Link(folder, "Norvane"), Target())) << folder;
      noted.push_back(Link(folder, "Norvane"));
    }
    EXPECT_EQ(NotedLinks(), noted);
    EXPECT_EQ(Exists(Link(UserDesktop(), "Norvane")), std::count(c.links.begin(), c.links.end(), UserDesktop()) == 1);
    EXPECT_EQ(Exists(programs), std::count(c.links.begin(), c.links.end(), programs) == 1);
  }
}

TEST_F(UpdgrpTest, TheDesktopFolderIsNeverCreated) {
  std::filesystem::remove_all(state.Native("home/Desktop"));
  TGroupCmdRec command = Command(Keys("Norvane", 2));
  EXPECT_FALSE(command.UpdateGroup());
  EXPECT_FALSE(Exists(UserDesktop()));
  // With the Start menu first, the result is the desktop's, the last part attempted.
  command = Command(Keys("Norvane", 1));
  EXPECT_FALSE(command.UpdateGroup());
  EXPECT_TRUE(Exists(Link(UserPrograms() + "\\Norvane\\Tools", "Norvane")));
}

TEST_F(UpdgrpTest, AllUsersShortcutsFallBackToTheUsersFoldersAndNoteTheRealOnes) {
  TGroupCmdRec command = Command(Keys("Norvane", 1, "Common1=1\n"));
  ASSERT_TRUE(command.CommonGroup);
  EXPECT_TRUE(command.UpdateGroup());
  const std::string commonPrograms = CommonPrograms() + "\\Norvane\\Tools";
  EXPECT_TRUE(Starts(Link(commonPrograms, "Norvane"), Target()));
  EXPECT_TRUE(Starts(Link(CommonDesktop(), "Norvane"), Target()));
  EXPECT_EQ(NotedLinks(), (std::vector<std::string>{Link(commonPrograms, "Norvane"), Link(CommonDesktop(), "Norvane")}));

  // A file where the group's folder belongs and a folder of the shortcut's name make
  // the all-users places refuse it, on any system and for any user.
  RemoveMadeShortcuts();
  OpenNewRecord();
  ASSERT_EQ(platform::CreateDirectory(Link(CommonDesktop(), "Norvane")), platform::error::kSuccess);
  ASSERT_EQ(platform::WriteFileAtomic(CommonPrograms() + "\\Norvane", ""), platform::error::kSuccess);
  EXPECT_TRUE(command.UpdateGroup());
  const std::string userPrograms = UserPrograms() + "\\Norvane\\Tools";
  EXPECT_TRUE(Starts(Link(userPrograms, "Norvane"), Target()));
  EXPECT_TRUE(Starts(Link(UserDesktop(), "Norvane"), Target()));
  EXPECT_FALSE(Exists(commonPrograms));
  EXPECT_FALSE(platform::FileExists(Link(CommonDesktop(), "Norvane")));
  EXPECT_EQ(NotedLinks(), (std::vector<std::string>{Link(userPrograms, "Norvane"), Link(UserDesktop(), "Norvane")}));
}

TEST_F(UpdgrpTest, AllUsersFoldersThatCannotBeDeterminedFailTheirParts) {
  MakeAllUsersFoldersUnreachable();
  TGroupCmdRec common = Command(Keys("Norvane", 1, "Common1=1\n"));
  EXPECT_FALSE(common.UpdateGroup());
  EXPECT_FALSE(Exists(Drive("drive_c/home/.local")));
  EXPECT_FALSE(Exists(Link(Drive("drive_c/home/Desktop"), "Norvane")));
  EXPECT_EQ(NotedLinks(), std::vector<std::string>{});
  TGroupCmdRec own = Command(Keys("Norvane", 1));
  EXPECT_TRUE(own.UpdateGroup());
  EXPECT_EQ(NotedLinks(), (std::vector<std::string>{"C:\\home\\.local\\share\\applications\\Norvane\\Tools\\Norvane.desktop",
                                                    "C:\\home\\Desktop\\Norvane.desktop"}));
}

TEST_F(UpdgrpTest, CreateCompletesTheLinkFromTheCommand) {
  TGroupCmdRec command =
      Command(Keys("Norvane", 2, "Arguments1=/p \"x y\"\nIconPath1=" + state.OnDrive("C:\\NORVANE\\nv.ico") + "\n"));
  EXPECT_TRUE(command.UpdateGroup());
  EXPECT_TRUE(Starts(Link(UserDesktop(), "Norvane"), Target()));
  // The working folder is the target's own when none is given, and stays in the command,
  // upper-case as the loader reads a script's file names.
  EXPECT_EQ(command.StartDir, core::AsciiUpper(state.OnDrive("C:\\NORVANE\\BIN\\")));
  // Without IconIndex the icon number is 0, and so the saved command says.
  EXPECT_EQ(command.IconIndex(), 0);
  core::MemIniFile saved;
  ASSERT_TRUE(command.SaveToIniFile(&saved, "Groups", 1));
  EXPECT_EQ(saved.ReadString("Groups", "IconIndex1", ""), "0");
}

TEST_F(UpdgrpTest, CreatedEntryStartsTheCommandWithItsIcon) {
  TGroupCmdRec command =
      Command(Keys("Norvane", 2, "Arguments1=/p \"x y\"\nIconPath1=" + state.OnDrive("C:\\NORVANE\\nv.ico") + "\n"));
  EXPECT_TRUE(command.UpdateGroup());
  const std::string link = Link(UserDesktop(), "Norvane");
  EXPECT_EQ(EntryValue(link, "Exec"), NativeTarget() + " /p \"x y\"");
  EXPECT_EQ(EntryValue(link, "Icon"), state.Native("drive_c/norvane/NV.ICO"));
  EXPECT_EQ(Validate(link), "");
}

TEST_F(UpdgrpTest, WithoutARecordShortcutsAreStillMade) {
  setup::CloseCleanUpRecord(nullptr, false);
  TGroupCmdRec command = Command(Keys("Norvane", 2));
  EXPECT_TRUE(command.UpdateGroup());
  EXPECT_TRUE(Exists(Link(UserDesktop(), "Norvane")));
}

TEST_F(UpdgrpTest, RenameMovesOnlyTheCommandsOwnShortcut) {
  const std::string renameKeys = Keys("New", 2, "OldIconTitle1=Old\nCommand1=1\n");
  struct Case {
    std::string name;
    bool ownOld;      // the old shortcut starts this command's program
    bool foreignOld;  // an old shortcut of that name starts another program
    bool oldStays, noted;  // the new shortcut is noted in the record
  };
  const std::vector<Case> cases = {
      {"own", true, false, false, true},
      {"missing: created", false, false, false, true},
      {"foreign: left alone, created beside", false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveMadeShortcuts();
    if (c.ownOld) {
      TGroupCmdRec old = Command(Keys("Old", 2));
      ASSERT_TRUE(old.UpdateGroup());
    }
    if (c.foreignOld) ForeignLink(UserDesktop(), "Old");
    OpenNewRecord();
    TGroupCmdRec command = Command(renameKeys);
    EXPECT_TRUE(command.UpdateGroup());
    EXPECT_EQ(Exists(Link(UserDesktop(), "Old")), c.oldStays);
    EXPECT_TRUE(Starts(Link(UserDesktop(), "New"), Target()));
    EXPECT_EQ(NotedLinks(), c.noted ? std::vector<std::string>{Link(UserDesktop(), "New")} : std::vector<std::string>{});
  }
}

TEST_F(UpdgrpTest, AllUsersRenameAndDeleteFindTheUsersShortcut) {
  TGroupCmdRec own = Command(Keys("Old", 2));
  ASSERT_TRUE(own.UpdateGroup());
  TGroupCmdRec rename = Command(Keys("New", 2, "OldIconTitle1=Old\nCommand1=1\nCommon1=1\n"));
  EXPECT_TRUE(rename.UpdateGroup());
  EXPECT_TRUE(Exists(Link(UserDesktop(), "New")));
  EXPECT_FALSE(Exists(Link(CommonDesktop(), "New")));
  TGroupCmdRec remove = Command(Keys("New", 2, "Command1=2\nCommon1=1\n"));
  EXPECT_TRUE(remove.UpdateGroup());
  EXPECT_FALSE(Exists(Link(UserDesktop(), "New")));
}

TEST_F(UpdgrpTest, DeleteRemovesOnlyTheCommandsOwnShortcutsAndKeepsFolders) {
  TGroupCmdRec own = Command(Keys("Norvane", 1));
  ASSERT_TRUE(own.UpdateGroup());
  ForeignLink(UserDesktop(), "Norvane");
  TGroupCmdRec remove = Command(Keys("Norvane", 1, "Command1=2\n"));
  // The result is the desktop's, whose shortcut belongs to another program.
  EXPECT_FALSE(remove.UpdateGroup());
  const std::string programs = UserPrograms() + "\\Norvane\\Tools";
  EXPECT_FALSE(Exists(Link(programs, "Norvane")));
  EXPECT_TRUE(Exists(programs));
  EXPECT_TRUE(Exists(Link(UserDesktop(), "Norvane")));
  // Nothing left to delete.
  TGroupCmdRec again = Command(Keys("Norvane", 0, "Command1=2\n"));
  EXPECT_FALSE(again.UpdateGroup());
}

}  // namespace
