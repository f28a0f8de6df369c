// All group commands of an installation: which commands run in which run mode, the
// forced ones alone without UpdateAll, the question before a user-definable shortcut,
// and whether the wizard asks before shortcuts at all.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "setup/engine/RunState.h"
#include "setup/install/ShortCutDlg.h"
#include "setup/install/Updgrp.h"
#include "tests/setup/shortcuts/ScriptedShortCutView.h"
#include "tests/setup/shortcuts/ShortcutFixture.h"

namespace {

using setup::TGroupCmdRec;
using shortcuttest::ScriptedShortCutView;

class UpdateProgramGroupsTest : public shortcuttest::ShortcutFixture {
 protected:
  UpdateProgramGroupsTest() { OpenNewRecord(); }

  // A desktop shortcut of the title; more keys may change it.
  TGroupCmdRec Desktop(const std::string& title, const std::string& more = "") const {
    return Command("GroupName1=Norvane\nFileName1=" + Target() + "\nIconTitle1=" + title +
                   "\nDeskTopShortCut1=2\n" + more);
  }

  static std::unique_ptr<setup::TGroupCmdList> List(const std::vector<TGroupCmdRec>& commands) {
    auto list = std::make_unique<setup::TGroupCmdList>();
    for (const TGroupCmdRec& command : commands) list->Add(std::make_unique<TGroupCmdRec>(command));
    return list;
  }

  // The titles of the desktop shortcuts made.
  std::vector<std::string> Made(const std::vector<std::string>& titles) const {
    std::vector<std::string> made;
    for (const std::string& title : titles)
      if (Exists(Link(UserDesktop(), title))) made.push_back(title);
    return made;
  }
};

TEST_F(UpdateProgramGroupsTest, WithoutUpdateAllOnlyForcedCommandsRun) {
  ScriptedShortCutView view;
  for (const bool updateAll : {false, true}) {
    SCOPED_TRACE(updateAll);
    RemoveMadeShortcuts();
    setup::TMainOptionList options;
    AddMainOption(options, {1, 0},
                  {{Desktop("Plain", "UserDefine1=0\n"), Desktop("Forced", "ForceCreate1=1\n")},
                   {Desktop("Unselected sub-option", "ForceCreate1=1\n")}});
    // Options whose sub-options are all unselected are not installed.
    AddMainOption(options, {0}, {{Desktop("Unselected option", "ForceCreate1=1\n")}});
    TGroupCmdRec cleanUp = Desktop("Remove Norvane", "UserDefine1=0\n");
    TGroupCmdRec forcedCleanUp = Desktop("Forced remove", "ForceCreate1=1\n");
    const std::vector<std::string> all = {"Plain",         "Forced",         "Unselected sub-option",
                                          "Unselected option", "Remove Norvane", "Forced remove"};
    setup::UpdateProgramGroups(&options, setup::TGroupCmdList{}, &cleanUp, true, updateAll);
    setup::UpdateProgramGroups(nullptr, setup::TGroupCmdList{}, &forcedCleanUp, true, updateAll);
    const std::vector<std::string> made =
        updateAll ? std::vector<std::string>{"Plain", "Forced", "Unselected sub-option", "Remove Norvane",
                                             "Forced remove"}
                  : std::vector<std::string>{"Forced", "Unselected sub-option", "Forced remove"};
    EXPECT_EQ(Made(all), made);
  }
}

TEST_F(UpdateProgramGroupsTest, UserDefinableCreationsAreAskedFirst) {
  const std::vector<TGroupCmdRec> commands = {
      Desktop("Asked"),
      Command("GroupName1=" + Drive("drive_c/norvane") + "\nFileName1=" + Target() +
              "\nIconTitle1=In folder\nDeskTopShortCut1=3\n"),
      Desktop("Renamed", "OldIconTitle1=Old\nCommand1=1\n"),
      Desktop("Not asked", "UserDefine1=0\n"),
  };
  struct Case {
    bool noQuestions;
    std::optional<bool> answer;  // none: no dialog
    std::vector<std::string> made;
  };
  const std::vector<Case> cases = {
      {false, false, {"Renamed", "Not asked"}},
      {false, true, {"Asked", "Renamed", "Not asked"}},
      {true, std::nullopt, {"Asked", "Renamed", "Not asked"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noQuestions);
    RemoveMadeShortcuts();
    platform::DeleteFile(Link(Drive("drive_c/norvane"), "In folder"));
    std::deque<ScriptedShortCutView::User> users;
    if (c.answer) users.push_back(*c.answer ? shortcuttest::AnswerYes : shortcuttest::AnswerNo);
    ScriptedShortCutView view(users);
    setup::TMainOptionList options;
    AddMainOption(options, {2}, {commands});
    setup::UpdateProgramGroups(&options, setup::TGroupCmdList{}, nullptr, c.noQuestions, true);
    EXPECT_EQ(view.shown.size(), c.answer ? 1u : 0u);
    EXPECT_EQ(Made({"Asked", "Renamed", "Not asked"}), c.made);
    EXPECT_TRUE(Exists(Link(Drive("drive_c/norvane"), "In folder")));
  }
}

TEST_F(UpdateProgramGroupsTest, FolderRenamedInTheDialogHoldsForTheWholeRun) {
  const auto renameFolder = [](setup::TShortCutDialog& dialog) {
    dialog.FolderEditChange("Firm\\Norvane");
    dialog.StartMenuClick(true);
    dialog.DesktopClick(false);
    return true;
  };
  ScriptedShortCutView view({renameFolder, shortcuttest::AnswerYes});
  setup::TMainOptionList options;
  AddMainOption(options, {1, 1}, {{Desktop("First")}, {Desktop("Second", "DeskTopShortCut1=0\n")}});
  setup::UpdateProgramGroups(&options, setup::TGroupCmdList{}, nullptr, false, true);
  const std::string folder = UserPrograms() + "\\Firm\\Norvane";
  EXPECT_TRUE(Exists(Link(folder, "First")));
  EXPECT_TRUE(Exists(Link(folder, "Second")));
  EXPECT_TRUE(Made({"First", "Second"}).empty());
  ASSERT_EQ(view.shown.size(), 2u);
  EXPECT_EQ(view.shown[1].folder, "Firm\\Norvane");
}

TEST_F(UpdateProgramGroupsTest, EachRunModeRunsItsOwnCommands) {
  struct Case {
    std::uint8_t runMode;
    std::vector<std::string> made;
  };
  const std::vector<Case> cases = {
      {setup::rmInstall, {"Option", "Remove Norvane"}},
      {setup::rmCleanUp, {}},
      {setup::rmWorkStationSetup, {"Workstation"}},
      {setup::rmWorkStationUpdate, {"Workstation"}},
      {setup::rmWorkStationCleanUp, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.runMode));
    RemoveMadeShortcuts();
    run_.Context().Run.RunMode = c.runMode;
    setup::TMainOptionList options;
    AddMainOption(options, {1}, {{Desktop("Option", "UserDefine1=0\n")}});
    TGroupCmdRec cleanUp = Desktop("Remove Norvane", "UserDefine1=0\n");
    setup::UpdateProgramGroups(&options, *List({Desktop("Workstation")}), &cleanUp, true, true);
    EXPECT_EQ(Made({"Option", "Remove Norvane", "Workstation"}), c.made);
  }
}

TEST_F(UpdateProgramGroupsTest, AskBeforeShortcutsWhenASelectedSubOptionLetsTheUserDefineOne) {
  const TGroupCmdRec defined = Desktop("Defined");
  const TGroupCmdRec fixed = Desktop("Fixed", "ForceCreate1=1\n");
  ASSERT_TRUE(defined.UserDefine);
  ASSERT_FALSE(fixed.UserDefine);
  struct Case {
    std::string name;
    std::vector<int> states;
    std::vector<std::vector<TGroupCmdRec>> commands;
    bool ask;
  };
  const std::vector<Case> cases = {
      {"selected, user-definable", {1}, {{fixed, defined}}, true},
      {"partly selected option", {0, 2}, {{fixed}, {defined}}, true},
      {"only fixed commands", {1, 1}, {{fixed}, {fixed}}, false},
      {"user-definable in an unselected sub-option", {1, 0}, {{fixed}, {defined}}, false},
      {"no commands", {1}, {{}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup::TMainOptionList options;
    AddMainOption(options, c.states, c.commands);
    EXPECT_EQ(setup::AskUserBeforeUpdateGroups(options), c.ask);
  }
  EXPECT_TRUE(setup::AskUserBeforeUpdateGroups(*List({fixed, defined})));
  EXPECT_FALSE(setup::AskUserBeforeUpdateGroups(*List({fixed})));
}

}  // namespace
