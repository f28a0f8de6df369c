// The shell operations of the group commands: create in every placement with the
// all-users fall-back, rename and delete of the command's own shortcuts only, and the
// clean-up record's notes of every shortcut created.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/install/Updgrp.h"
#include "tests/setup/shortcuts/ShortcutFixture.h"

namespace {

using setup::TGroupCmdRec;

class UpdgrpTest : public shortcuttest::ShortcutFixture {
 protected:
  UpdgrpTest() { OpenNewRecord(); }

  // A command for the program with the title, in the given placement.
  static std::string Keys(const std::string& title, int placement, const std::string& more = "") {
    return "GroupName1=Norvane\\Tools\nFileName1=" + std::string(kTarget) + "\nIconTitle1=" + title +
           "\nDeskTopShortCut1=" + std::to_string(placement) + "\n" + more;
  }

  // What a noted shortcut looks like: its folder in drive form, a backslash, its name.
  std::string Noted(const std::string& folder, const std::string& title) const {
    return Drive(folder) + "\\" + title + ".desktop";
  }

  // Makes a shortcut of the title in the folder that starts another program.
  void ForeignLink(const std::string& folder, const std::string& title) const {
    state.WriteNative(folder + "/" + title + ".desktop",
                      "[Desktop Entry]\nType=Application\nName=" + title + "\nExec=/usr/bin/other\n");
  }
};

TEST_F(UpdgrpTest, CreateMakesTheShortcutsOfThePlacementAndNotesEach) {
  const std::string programs = std::string(kUserPrograms) + "/Norvane/Tools";
  struct Case {
    std::string keys;
    bool result;
    std::vector<std::string> links;  // folders below the state folder
  };
  const std::vector<Case> cases = {
      {Keys("Norvane", 0), true, {programs}},
      {Keys("Norvane", 1), true, {programs, kUserDesktop}},
      {Keys("Norvane", 2), true, {kUserDesktop}},
      {Keys("Norvane", 3, "GroupName1=" + Drive("drive_c/links") + "\n"), true, {"drive_c/links"}},
      {Keys("Norvane", 3, "GroupName1=" + Drive("drive_c/missing") + "\n"), false, {}},
      {Keys("Norvane", 5), false, {}},
      // Command 7 is no command: it reads as a creation.
      {Keys("Norvane", 1, "Command1=7\n"), true, {programs, kUserDesktop}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    for (const char* folder : {"home", "drive_c/links"}) std::filesystem::remove_all(state.Native(folder));
    for (const char* folder : {kUserDesktop, "drive_c/links"}) std::filesystem::create_directories(state.Native(folder));
    OpenNewRecord();
    TGroupCmdRec command = Command(c.keys);
    EXPECT_EQ(command.UpdateGroup(), c.result);
    std::vector<std::string> noted;
    for (const std::string& folder : c.links) {
      EXPECT_TRUE(Exists(Link(folder, "Norvane"))) << folder;
      EXPECT_EQ(Validate(Link(folder, "Norvane")), "");
      noted.push_back(Noted(folder, "Norvane"));
    }
    EXPECT_EQ(NotedLinks(), noted);
    EXPECT_EQ(Exists(Link(kUserDesktop, "Norvane")), std::count(c.links.begin(), c.links.end(), kUserDesktop) == 1);
    EXPECT_EQ(Exists(state.Native(programs)), std::count(c.links.begin(), c.links.end(), programs) == 1);
  }
}

TEST_F(UpdgrpTest, TheDesktopFolderIsNeverCreated) {
  std::filesystem::remove_all(state.Native(kUserDesktop));
  TGroupCmdRec command = Command(Keys("Norvane", 2));
  EXPECT_FALSE(command.UpdateGroup());
  EXPECT_FALSE(Exists(state.Native(kUserDesktop)));
  // With the Start menu first, the result is the desktop's, the last part attempted.
  command = Command(Keys("Norvane", 1));
  EXPECT_FALSE(command.UpdateGroup());
  EXPECT_TRUE(Exists(Link(std::string(kUserPrograms) + "/Norvane/Tools", "Norvane")));
}

TEST_F(UpdgrpTest, AllUsersShortcutsFallBackToTheUsersFoldersAndNoteTheRealOnes) {
  TGroupCmdRec command = Command(Keys("Norvane", 1, "Common1=1\n"));
  ASSERT_TRUE(command.CommonGroup);
  EXPECT_TRUE(command.UpdateGroup());
  const std::string commonPrograms = std::string(kCommonPrograms) + "/Norvane/Tools";
  EXPECT_TRUE(Exists(Link(commonPrograms, "Norvane")));
  EXPECT_TRUE(Exists(Link(kCommonDesktop, "Norvane")));
  EXPECT_EQ(NotedLinks(), (std::vector<std::string>{Noted(commonPrograms, "Norvane"), Noted(kCommonDesktop, "Norvane")}));

  std::filesystem::remove_all(state.Native("common"));
  OpenNewRecord();
  if (!MakeUnwritable(kCommonPrograms) || !MakeUnwritable(kCommonDesktop))
    GTEST_SKIP() << "folders cannot be made read-only here";
  EXPECT_TRUE(command.UpdateGroup());
  const std::string userPrograms = std::string(kUserPrograms) + "/Norvane/Tools";
  EXPECT_TRUE(Exists(Link(userPrograms, "Norvane")));
  EXPECT_TRUE(Exists(Link(kUserDesktop, "Norvane")));
  EXPECT_FALSE(Exists(state.Native(commonPrograms)));
  EXPECT_FALSE(Exists(Link(kCommonDesktop, "Norvane")));
  EXPECT_EQ(NotedLinks(), (std::vector<std::string>{Noted(userPrograms, "Norvane"), Noted(kUserDesktop, "Norvane")}));
}

TEST_F(UpdgrpTest, AllUsersFoldersThatCannotBeDeterminedFailTheirParts) {
  MakeAllUsersFoldersUnreachable();
  TGroupCmdRec common = Command(Keys("Norvane", 1, "Common1=1\n"));
  EXPECT_FALSE(common.UpdateGroup());
  EXPECT_FALSE(Exists(state.Native("drive_c/home/.local")));
  EXPECT_FALSE(Exists(Link("drive_c/home/Desktop", "Norvane")));
  EXPECT_EQ(NotedLinks(), std::vector<std::string>{});
  TGroupCmdRec own = Command(Keys("Norvane", 1));
  EXPECT_TRUE(own.UpdateGroup());
  EXPECT_EQ(NotedLinks(), (std::vector<std::string>{"C:\\home\\.local\\share\\applications\\Norvane\\Tools\\Norvane.desktop",
                                                    "C:\\home\\Desktop\\Norvane.desktop"}));
}

TEST_F(UpdgrpTest, CreateCompletesTheLinkFromTheCommand) {
  TGroupCmdRec command = Command(Keys("Norvane", 2, "Arguments1=/p \"x y\"\nIconPath1=C:\\NORVANE\\nv.ico\n"));
  EXPECT_TRUE(command.UpdateGroup());
  // The working folder is the target's own when none is given, and stays in the command.
  EXPECT_EQ(command.StartDir, "C:\\NORVANE\\BIN\\");
  const std::string link = Link(kUserDesktop, "Norvane");
  EXPECT_EQ(EntryValue(link, "Exec"), NativeTarget() + " /p \"x y\"");
  EXPECT_EQ(EntryValue(link, "Icon"), state.Native("drive_c/norvane/NV.ICO"));
  // Without IconIndex the icon number is 0, and so the saved command says.
  EXPECT_EQ(command.IconIndex(), 0);
  core::MemIniFile saved;
  ASSERT_TRUE(command.SaveToIniFile(&saved, "Groups", 1));
  EXPECT_EQ(saved.ReadString("Groups", "IconIndex1", ""), "0");
}

TEST_F(UpdgrpTest, WithoutARecordShortcutsAreStillMade) {
  setup::CloseCleanUpRecord(nullptr, false);
  TGroupCmdRec command = Command(Keys("Norvane", 2));
  EXPECT_TRUE(command.UpdateGroup());
  EXPECT_TRUE(Exists(Link(kUserDesktop, "Norvane")));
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
    std::filesystem::remove_all(state.Native(kUserDesktop));
    std::filesystem::create_directories(state.Native(kUserDesktop));
    if (c.ownOld) {
      TGroupCmdRec old = Command(Keys("Old", 2));
      ASSERT_TRUE(old.UpdateGroup());
    }
    if (c.foreignOld) ForeignLink(kUserDesktop, "Old");
    OpenNewRecord();
    TGroupCmdRec command = Command(renameKeys);
    EXPECT_TRUE(command.UpdateGroup());
    EXPECT_EQ(Exists(Link(kUserDesktop, "Old")), c.oldStays);
    EXPECT_EQ(EntryValue(Link(kUserDesktop, "New"), "Name"), "New");
    EXPECT_EQ(EntryValue(Link(kUserDesktop, "New"), "Exec"), NativeTarget());
    EXPECT_EQ(NotedLinks(), c.noted ? std::vector<std::string>{Noted(kUserDesktop, "New")} : std::vector<std::string>{});
  }
}

TEST_F(UpdgrpTest, AllUsersRenameAndDeleteFindTheUsersShortcut) {
  TGroupCmdRec own = Command(Keys("Old", 2));
  ASSERT_TRUE(own.UpdateGroup());
  TGroupCmdRec rename = Command(Keys("New", 2, "OldIconTitle1=Old\nCommand1=1\nCommon1=1\n"));
  EXPECT_TRUE(rename.UpdateGroup());
  EXPECT_TRUE(Exists(Link(kUserDesktop, "New")));
  EXPECT_FALSE(Exists(Link(kCommonDesktop, "New")));
  TGroupCmdRec remove = Command(Keys("New", 2, "Command1=2\nCommon1=1\n"));
  EXPECT_TRUE(remove.UpdateGroup());
  EXPECT_FALSE(Exists(Link(kUserDesktop, "New")));
}

TEST_F(UpdgrpTest, DeleteRemovesOnlyTheCommandsOwnShortcutsAndKeepsFolders) {
  TGroupCmdRec own = Command(Keys("Norvane", 1));
  ASSERT_TRUE(own.UpdateGroup());
  ForeignLink(kUserDesktop, "Norvane");
  TGroupCmdRec remove = Command(Keys("Norvane", 1, "Command1=2\n"));
  // The result is the desktop's, whose shortcut belongs to another program.
  EXPECT_FALSE(remove.UpdateGroup());
  const std::string programs = std::string(kUserPrograms) + "/Norvane/Tools";
  EXPECT_FALSE(Exists(Link(programs, "Norvane")));
  EXPECT_TRUE(Exists(state.Native(programs)));
  EXPECT_TRUE(Exists(Link(kUserDesktop, "Norvane")));
  // Nothing left to delete.
  TGroupCmdRec again = Command(Keys("Norvane", 0, "Command1=2\n"));
  EXPECT_FALSE(again.UpdateGroup());
}

}  // namespace
