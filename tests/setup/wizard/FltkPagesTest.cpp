// The option page, the sub-option dialog, the folder browser and the shortcut dialog as
// real windows on the virtual display, worked by xdotool.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/setupengine.h"
#include "setup/install/ShortCutDlg.h"
#include "setup/wizard/FltkFolderBrowser.h"
#include "setup/wizard/FltkOptionPages.h"
#include "setup/wizard/FltkShortCutDialog.h"
#include "tests/setup/wizard/FltkWindowFixture.h"

namespace setup {
namespace {

using namespace windowtest;

// A point in window coordinates, as the driver aims at it.
std::string At(int x, int y) { return " mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y) + " click 1"; }

class FltkPages : public FltkWindows {
 protected:
  FltkPages() {
    engine_.InstallMode = 1;
    engine_.NormalMainOptionList = std::make_unique<TMainOptionList>();
    engine_.MainOptionList = engine_.NormalMainOptionList.get();
  }

  // Adds a main option with sub-options of these masks, none selected, 2048 bytes each.
  TMainOption& AddOption(const std::string& caption, const std::vector<std::string>& masks) {
    auto option = std::make_unique<TMainOption>();
    option->Caption = caption;
    option->Path = "C:\\Norvane";
    for (const std::string& mask : masks) {
      auto subOption = std::make_unique<TSubOption>();
      subOption->Caption = caption + " " + mask;
      subOption->Files = mask;
      subOption->Size = 2048;
      option->SubOption.Add(std::move(subOption));
    }
    TMainOption& added = *option;
    engine_.MainOptionList->Add(std::move(option));
    return added;
  }

  TRunScope run_;
  TSetupEngine engine_{run_.Context()};
};

// The dialog is the form's size; a press on a row's check image ticks it and OK hands
// the choice to the main option.
TEST_F(FltkPages, SubOptionDialogTicksByItsCheckImageAndOkKeepsIt) {
  TMainOption& option = AddOption("Symbols", {"*.*", "*.sym"});
  TCheckArea flag;
  TIOptionsSubMenuForm dialog(flag);
  dialog.SetSetup(engine_);
  dialog.SetMainOption(option);
  // Row 1's check image lies at (11 + 4, 25 + 20 + 4); beside it only the highlight moves.
  StartDriver(FindWindow(dialog.Caption()) + At(60, 25 + 10) + At(11 + 4 + 6, 25 + 20 + 4 + 6) +
              At(354 + 40, 267 + 12));
  RunSubOptionDialog(dialog);
  ExpectDriverSucceeded();
  EXPECT_EQ(ShellValue(DriverOutput(), "WIDTH"), 526);
  EXPECT_EQ(ShellValue(DriverOutput(), "HEIGHT"), 298);
  EXPECT_TRUE(dialog.IsOptionChanged());
  EXPECT_EQ(option.SubOptionAt(0).State, 0);
  EXPECT_EQ(option.SubOptionAt(1).State, 2);
}

// The page lies where the wizard puts it; a press on the one-sub-option row's image
// selects it, enables Next and counts its size.
TEST_F(FltkPages, OptionPageSelectsByTheCheckImage) {
  AddOption("Texts", {"*.txt"});
  AddOption("Program", {"*.*", "*.dll"});
  Fl_Double_Window window(kPageWidth, kPageHeight + 20, "Option page");
  auto* page = new FltkOptionsPage(0, 20);
  window.end();
  std::optional<bool> next;
  EXPECT_EQ(page->Fill(engine_, [&](bool enabled) { next = enabled; }),
            localisation::GetLanguageString(setupstrings::IDS_INSTALL_FOLDER_BOX));
  EXPECT_EQ(next, false);
  const Fl_Widget& list = page->MainMenuListBox();
  EXPECT_EQ(list.x(), 3);
  EXPECT_EQ(list.y(), 20 + 19);
  EXPECT_EQ(list.w(), 336);
  EXPECT_EQ(list.h(), 129);

  StartDriver(FindWindow("Option page") + At(3 + 4 + 6, 20 + 19 + 4 + 6) + " key Escape");
  window.show();
  while (window.shown()) Fl::wait();
  ExpectDriverSucceeded();
  EXPECT_EQ(engine_.MainOptionList->ItemAs<TMainOption>(0)->State(), 2);
  EXPECT_EQ(engine_.Installsize, 2048);
  EXPECT_EQ(next, true);
}

// A double click on an option of several sub-options opens their dialog; its OK counts
// what was ticked there.
TEST_F(FltkPages, OptionPageDoubleClickOpensTheSubOptionDialog) {
  AddOption("Program", {"*.*", "*.dll"});
  Fl_Double_Window window(kPageWidth, kPageHeight, "Option page");
  auto* page = new FltkOptionsPage(0, 0);
  window.end();
  std::optional<bool> next;
  page->Fill(engine_, [&](bool enabled) { next = enabled; });
  const std::string dialog = localisation::GetLanguageString(setupstrings::IDS_CAPTION_SUBOPTIONS);
  StartDriver(FindWindow("Option page") + " mousemove --window %1 100 " + std::to_string(19 + 10) +
              " click --repeat 2 1\n" + FindWindow(dialog) + At(11 + 4 + 6, 25 + 4 + 6) + At(354 + 40, 267 + 12) +
              "\nxdotool search --sync --onlyvisible --name '^Option page$' key --window %1 Escape\n");
  window.show();
  while (window.shown()) Fl::wait();
  ExpectDriverSucceeded();
  const TMainOption& option = *engine_.MainOptionList->ItemAs<TMainOption>(0);
  EXPECT_EQ(option.SubOptionAt(0).State, 1);
  EXPECT_EQ(option.SubOptionAt(1).State, 0);
  EXPECT_EQ(engine_.Installsize, 2048);
  EXPECT_EQ(next, true);
}

// The browser offers the folders below its root and gives the one chosen in drive form.
TEST_F(FltkPages, FolderBrowserGivesTheChosenFolderOrNone) {
  for (const char* folder : {"drive_c/Norvane/bin", "drive_c/Norvane/Lib"})
    std::filesystem::create_directories(state_.Native(folder));
  const TFolderBrowseRequest request{"Pick a folder", "Where to?", "C:\\Norvane", "C:\\Norvane"};
  // The list starts at (10, 56); its first row is "bin". OK at (184, 276), 80 x 24.
  StartDriver(FindWindow("Pick a folder") + At(60, 56 + 7) + At(184 + 40, 276 + 12));
  EXPECT_EQ(BrowseForFolder(request), "C:\\Norvane\\bin");
  ExpectDriverSucceeded();

  StartDriver(FindWindow("Pick a folder") + ClosingKey("Escape"));
  EXPECT_EQ(BrowseForFolder(request), std::nullopt);
  ExpectDriverSucceeded();
}

// The dialog is the form's size; a new name and a ticked desktop box reach the command
// with Yes.
TEST_F(FltkPages, ShortCutDialogWritesTheAnswersOnYes) {
  FltkShortCutDialog view;
  TShortCutDialogView* previous = SetShortCutDialogView(&view);
  TGroupCmdRec command;
  command.Title = "Old";
  command.GroupName = "Norvane";
  command.DesktopShortCut = 0;
  TShortCutDialog dialog;
  const std::string caption = localisation::GetLanguageString(setupstrings::IDS_CAPTION_SHORTCUT);
  // NameEdit at (8, 28), 325 wide; chkDesktop at (8, 124); YesBtn at (252, 136).
  StartDriver(FindWindow(caption) + At(100, 28 + 10) + " key End BackSpace BackSpace BackSpace type New" +
              "\nxdotool search --onlyvisible --name '^" + caption + "$'" + At(8 + 7, 124 + 8) +
              At(252 + 40, 136 + 12));
  const bool yes = dialog.Execute(command);
  SetShortCutDialogView(previous);
  ExpectDriverSucceeded();
  EXPECT_TRUE(yes);
  EXPECT_EQ(command.Title, "New");
  EXPECT_EQ(command.DesktopShortCut, 1);
  EXPECT_EQ(command.GroupName, "Norvane");
  EXPECT_EQ(ShellValue(DriverOutput(), "WIDTH"), 419);
  EXPECT_EQ(ShellValue(DriverOutput(), "HEIGHT"), 164);
}

}  // namespace
}  // namespace setup
