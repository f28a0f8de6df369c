// The shortcut dialog's logic: what it shows, what a Yes writes into the command, the
// folder renames it remembers, Reset and the folder browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexmod/SetupStrings.h"
#include "setup/install/ShortCutDlg.h"
#include "tests/setup/shortcuts/ScriptedShortCutView.h"
#include "tests/setup/shortcuts/ShortcutFixture.h"

namespace {

using setup::TGroupCmdRec;
using setup::TShortCutDialog;
using shortcuttest::ScriptedShortCutView;
using Shown = ScriptedShortCutView::Shown;

// Each test builds its own command records and installs its own scripted view.
class ShortCutDlgTest : public shortcuttest::ShortcutFixture {
 protected:
  // Builds group record 1: GroupName1 is the folder, IconTitle1 is "Norvane", FileName1 is the
  // target, and DeskTopShortCut1 is the placement. `more` adds further keys, such as
  // "Common1=1\n".
  TGroupCmdRec Shortcut(const std::string& folder, int placement = 0, const std::string& more = "") const {
    return Command("GroupName1=" + folder + "\nIconTitle1=Norvane\nFileName1=" + Target() +
                   "\nDeskTopShortCut1=" + std::to_string(placement) + "\n" + more);
  }
};

TEST_F(ShortCutDlgTest, YesWritesTheAnswersIntoTheCommand) {
  struct Case {
    std::string name;
    int placement;
    bool startMenu, desktop;
    std::string title;
    int expectedPlacement;
  };
  // The shown boxes follow the placement: 0 is the Start menu only, 1 is both, 2 is the desktop
  // only. A Yes maps the boxes back the same way. For example, {"Work", 1, false, true} ticks only
  // the desktop and gives placement 2. With neither box ticked the old placement stays, and a
  // blank name keeps the old title.
  const std::vector<Case> cases = {
      {"Work", 0, true, true, "Work", 1},     {"Work", 1, true, false, "Work", 0},
      {"Work", 1, false, true, "Work", 2},    {"Work", 2, true, true, "Work", 1},
      {"   ", 1, false, false, "Norvane", 1},  // blanks keep the title, no box keeps the placement
      {"", 2, false, false, "Norvane", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.placement));
    // The scripted user edits the controls and then answers Yes.
    ScriptedShortCutView view({[&](TShortCutDialog& dialog) {
      dialog.NameEditChange(c.name);
      dialog.StartMenuClick(c.startMenu);
      dialog.DesktopClick(c.desktop);
      return true;
    }});
    TGroupCmdRec command = Shortcut("Norvane", c.placement);
    TShortCutDialog dialog;
    EXPECT_TRUE(dialog.Execute(command));
    EXPECT_EQ(command.Title, c.title);
    EXPECT_EQ(command.DesktopShortCut, c.expectedPlacement);
    // The dialog was shown before the edits: the name from the title, the folder from the group
    // name, and Reset disabled.
    EXPECT_EQ(view.shown,
              (std::vector<Shown>{{"Norvane", "Norvane", c.placement < 2, c.placement == 1 || c.placement == 2, false}}));
  }
}

// The user changes every kind of control but answers No.
TEST_F(ShortCutDlgTest, AnyOtherAnswerLeavesTheCommand) {
  ScriptedShortCutView view({[](TShortCutDialog& dialog) {
    dialog.NameEditChange("Other");
    dialog.FolderEditChange("Elsewhere");
    dialog.DesktopClick(true);
    return false;
  }});
  TGroupCmdRec command = Shortcut("Norvane");
  TShortCutDialog dialog;
  EXPECT_FALSE(dialog.Execute(command));
  EXPECT_EQ(command.Title, "Norvane");
  EXPECT_EQ(command.GroupName, "Norvane");
  EXPECT_EQ(command.DesktopShortCut, 0);
  // Nor is a folder change remembered.
  ScriptedShortCutView next({shortcuttest::AnswerNo});
  EXPECT_FALSE(dialog.Execute(command));
  // The command's own folder appears again, so "Elsewhere" was not remembered as a rename.
  EXPECT_EQ(next.shown[0].folder, "Norvane");
}

// No scripted view is installed here, and Execute reports no confirmation.
TEST_F(ShortCutDlgTest, WithoutAWindowNothingIsConfirmed) {
  TGroupCmdRec command = Shortcut("Norvane");
  TShortCutDialog dialog;
  EXPECT_FALSE(dialog.Execute(command));
}

// The first Yes renames "Norvane A" to "Norvane B". A later command whose folder matches it,
// ignoring case, is shown with "Norvane B" already filled in. On the third command the user
// presses Reset, so that command keeps "NORVANE A".
TEST_F(ShortCutDlgTest, RenamedFolderCarriesOverUntilReset) {
  const auto renameToB = [](TShortCutDialog& dialog) {
    dialog.FolderEditChange("Norvane B");
    return true;
  };
  const auto resetAndKeep = [](TShortCutDialog& dialog) {
    dialog.ResetBtnClick();
    return true;
  };
  ScriptedShortCutView view({renameToB, shortcuttest::AnswerYes, resetAndKeep, shortcuttest::AnswerYes});
  TShortCutDialog dialog;
  TGroupCmdRec first = Shortcut("Norvane A");
  TGroupCmdRec second = Shortcut("norvane a");
  TGroupCmdRec third = Shortcut("NORVANE A");
  TGroupCmdRec other = Shortcut("Other");
  ASSERT_TRUE(dialog.Execute(first));
  EXPECT_EQ(first.GroupName, "Norvane B");
  ASSERT_TRUE(dialog.Execute(second));
  EXPECT_EQ(second.GroupName, "Norvane B");
  ASSERT_TRUE(dialog.Execute(third));
  EXPECT_EQ(third.GroupName, "NORVANE A");
  ASSERT_TRUE(dialog.Execute(other));
  EXPECT_EQ(other.GroupName, "Other");
  // The second and third dialogs open with the remembered rename applied and Reset enabled.
  // "Other" does not match, so its dialog opens untouched with Reset disabled.
  EXPECT_EQ(view.shown, (std::vector<Shown>{{"Norvane", "Norvane A", true, false, false},
                                            {"Norvane", "Norvane B", true, false, true},
                                            {"Norvane", "Norvane B", true, false, true},
                                            {"Norvane", "Other", true, false, false}}));
}

// Any single change enables Reset. Reset restores every control from the command and disables
// itself again. The answer is No, so the command is left as it was.
TEST_F(ShortCutDlgTest, EveryChangeEnablesResetAndResetShowsTheCommand) {
  // The last change presses FileSystemClick, which changes no control's text yet still counts as a
  // change.
  const std::vector<ScriptedShortCutView::User> changes = {
      [](TShortCutDialog& d) { d.NameEditChange("x"); return true; },
      [](TShortCutDialog& d) { d.FolderEditChange("x"); return true; },
      [](TShortCutDialog& d) { d.StartMenuClick(false); return true; },
      [](TShortCutDialog& d) { d.DesktopClick(true); return true; },
      [](TShortCutDialog& d) { d.FileSystemClick(); return true; },
  };
  // The index is traced so that a failing case names its change.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    Shown afterChange, afterReset;
    ScriptedShortCutView view({[&](TShortCutDialog& dialog) {
      changes[i](dialog);
      afterChange = {dialog.NameEdit(), dialog.FolderEdit(), dialog.StartMenuChecked(), dialog.DesktopChecked(),
                     dialog.ResetEnabled()};
      dialog.ResetBtnClick();
      afterReset = {dialog.NameEdit(), dialog.FolderEdit(), dialog.StartMenuChecked(), dialog.DesktopChecked(),
                    dialog.ResetEnabled()};
      return false;
    }});
    TGroupCmdRec command = Shortcut("Norvane", 0);
    TShortCutDialog dialog;
    dialog.Execute(command);
    EXPECT_TRUE(afterChange.resetEnabled);
    EXPECT_EQ(afterReset, (Shown{"Norvane", "Norvane", true, false, false}));
  }
}

// The browser is rooted at the user's Programs folder, or at the all-users one when the command is
// common, and it starts at root\Start. The choice becomes a path relative to the root. Choosing
// the root itself, with or without a trailing backslash, gives "". A folder outside the root, or a
// cancel, leaves "Start".
TEST_F(ShortCutDlgTest, BrowseChoosesAFolderBelowTheProgramsFolder) {
  const std::string user = UserPrograms();
  const std::string common = CommonPrograms();
  struct Case {
    bool common;
    std::optional<std::string> chosen;
    std::string folder;  // FolderEdit afterwards
  };
  const std::vector<Case> cases = {
      {false, user + "\\Norvane\\Tools", "Norvane\\Tools"},
      {false, user + "\\", ""},
      {false, user, ""},
      {true, common + "\\Firm", "Firm"},
      {false, common + "\\Firm", "Start"},  // outside the root: not taken
      {false, std::nullopt, "Start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.value_or("cancelled"));
    std::string folder;
    ScriptedShortCutView view({[&](TShortCutDialog& dialog) {
      dialog.BrowseBtnClick();
      folder = dialog.FolderEdit();
      return false;
    }});
    view.ChooseFolders({c.chosen});
    // "Common1=1" makes the command common, which selects the all-users root.
    TGroupCmdRec command = Shortcut("Start", 0, c.common ? "Common1=1\n" : "");
    TShortCutDialog dialog;
    dialog.Execute(command);
    EXPECT_EQ(folder, c.folder);
    // Each case opens the browser exactly once.
    ASSERT_EQ(view.browseRequests.size(), 1u);
    const setup::TFolderBrowseRequest& request = view.browseRequests[0];
    const std::string root = c.common ? common : user;
    EXPECT_EQ(request.rootFolder, root);
    EXPECT_EQ(request.initialFolder, root + "\\Start");
    EXPECT_EQ(request.windowTitle, localisation::GetLanguageString(setupstrings::IDS_BROWSE_WINDOW_TITLE));
    EXPECT_EQ(request.title, localisation::GetLanguageString(setupstrings::IDS_BROWSE_TITLE));
  }
}

// The all-users folder cannot be determined, so the browser falls back to the user's root. The
// command stops being common even though the answer is No.
TEST_F(ShortCutDlgTest, BrowseWithoutTheAllUsersFolderMakesTheCommandTheUsers) {
  MakeAllUsersFoldersUnreachable();
  ScriptedShortCutView view({[](TShortCutDialog& dialog) {
    dialog.BrowseBtnClick();
    return false;
  }});
  view.ChooseFolders({std::nullopt});
  TGroupCmdRec command = Shortcut("Start", 0, "Common1=1\n");
  ASSERT_TRUE(command.CommonGroup);
  TShortCutDialog dialog;
  EXPECT_FALSE(dialog.Execute(command));
  EXPECT_FALSE(command.CommonGroup);
  ASSERT_EQ(view.browseRequests.size(), 1u);
  // MakeAllUsersFoldersUnreachable moved the user's data folder to drive_c/home, so the root
  // appears on drive C:.
  EXPECT_EQ(view.browseRequests[0].rootFolder, "C:\\home\\.local\\share\\applications");
}

}  // namespace
