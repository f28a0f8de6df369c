// The installer's FLTK dialogs as real windows on a virtual display, worked by xdotool.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "setup/wizard/EWDlg.h"
#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkDialogs.h"
#include "setup/wizard/FltkInstallerUi.h"
#include "setup/wizard/Msgdlg.h"
#include "tests/setup/wizard/FltkWindowFixture.h"

// Fontconfig keeps its font cache until the process ends; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace setup {
namespace {

using namespace windowtest;

// The message dialog's layout as the window shows it.
class FltkDialogs : public windowtest::FltkWindows {
 protected:
  static TMessageDialogLayout LayoutOf(const MessageDialogRequest& request) {
    TMessageDialogLayout layout(DialogTextWidth);
    layout.Arrange(request, kMessageIconSize);
    return layout;
  }

};

struct MessageCase {
  const char* what;
  MessageDialogRequest request;
  // Script fragments after the window is found: "button N" clicks button N, "tick" the
  // check box, anything else is passed to xdotool as written.
  std::vector<std::string> actions;
  std::uint16_t result;
  bool checkBoxState;
};

TEST_F(FltkDialogs, MessageDialogAnswersTheButtonClickedAndZeroForEscape) {
  const MessageCase cases[] = {
      {"second of three buttons", {"Three buttons", "Short", mtCustom, {"Yes", "No", "Stop"}, false, "", false},
       {"button 2"}, 2, false},
      {"Escape with one button", {"One button", "Careful&&there", mtWarning, {"OK"}, false, "", false},
       {ClosingKey("Escape")}, 0, false},
      {"Return presses nothing", {"No default", "Choose", mtConfirmation, {"Yes", "No"}, false, "", false},
       {" key Return", ClosingKey("Escape")}, 0, false},
      {"check box ticked, then a button",
       {"With box", "Line one&&Line two", mtInformation, {"A", "B"}, true, "Do not ask again", false},
       {"tick", "button 1"}, 1, true},
      {"check box left alone", {"Box kept", "x", mtError, {"A", "B", "C", "D"}, true, "Remember", true},
       {"button 4"}, 4, true},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TMessageDialogLayout layout = LayoutOf(c.request);
    std::string script = FindWindow(c.request.caption);
    for (const std::string& action : c.actions) {
      if (action == "tick")
        script += ClickAt(*layout.CheckBox());
      else if (action.starts_with("button "))
        script += ClickAt(layout.Buttons().at(std::stoi(action.substr(7)) - 1).bounds);
      else
        script += action;
    }
    StartDriver(script);
    const MessageDialogAnswer answer = CurrentInstallerUi().ShowMessageDialog(c.request);
    ExpectDriverSucceeded();
    EXPECT_EQ(answer.button, c.result);
    if (c.request.showCheckBox) {
      EXPECT_EQ(answer.checkBoxState, c.checkBoxState);
    }
    // The window is the layout's size.
    EXPECT_EQ(ShellValue(DriverOutput(), "WIDTH"), layout.Width());
    EXPECT_EQ(ShellValue(DriverOutput(), "HEIGHT"), layout.Height());
  }
}

TEST_F(FltkDialogs, ThreeButtonDialogIsAsWideAsItsButtons) {
  const MessageDialogRequest request{"Narrow", "Hi", mtCustom, {"1", "2", "3"}, false, "", false};
  StartDriver(FindWindow("Narrow") + ClosingKey("Escape"));
  bool unused = false;
  EXPECT_EQ(ShowMsgDialog(request.caption, request.text, request.dlgType, 3, "1", "2", "3", "", false, "", unused), 0);
  ExpectDriverSucceeded();
  EXPECT_EQ(ShellValue(DriverOutput(), "WIDTH"), 303);
  EXPECT_EQ(ShellValue(DriverOutput(), "HEIGHT"), 90);
}

// The log dialog ignores Escape, saves through its Save button and closes with OK.
TEST_F(FltkDialogs, LogDialogSavesAndClosesOnlyWithOk) {
  ASSERT_EQ(platform::SetCurrentFolder("C:\\"), platform::error::kSuccess);
  const std::string title = "Error log test";
  // Memo 384 wide; the panel's buttons at (388, 4) and (388, 32), 80 x 24.
  const DialogRect ok{388, 4, 80, 24};
  const DialogRect save{388, 32, 80, 24};
  StartDriver(FindWindow(title) + " key Escape" + ClickAt(save) + "\n" +
              "xdotool search --sync --onlyvisible --name '^Save As$' windowfocus --sync %1 type saved.txt\n"
              "xdotool key Return\n"
              "while xdotool search --onlyvisible --name '^Save As$' >/dev/null; do sleep 0.1; done\n"
              "xdotool search --sync --onlyvisible --name '^" + title + "$'" + ClickAt(ok) + "\n");
  ShowLog({"alpha", "\xC3\xA6\xC3\xB8\xC3\xA5"}, title);

  if (!platform::FileExists("C:\\saved.txt")) {
    driver_->Stop();
    driver_->Wait();
    FAIL() << (ui_.plainMessages.empty() ? "the log dialog closed before its Save button saved the log"
                                         : "saving failed: " + ui_.plainMessages.front());
  }
  EXPECT_TRUE(ui_.plainMessages.empty());
  ExpectDriverSucceeded();
  EXPECT_EQ(state_.ReadNative("drive_c/saved.txt"), "alpha\r\n\xE6\xF8\xE5\r\n");
  EXPECT_EQ(ShellValue(DriverOutput(), "WIDTH"), 473);
  EXPECT_EQ(ShellValue(DriverOutput(), "HEIGHT"), 386);
}

// The open-file dialog for a disk's file starts in the folder asked for.
TEST_F(FltkDialogs, OpenFileDialogStartsInTheFolderAndAnswersInDriveForm) {
  state_.WriteNative("drive_c/disk/Disk1.ID", "1");
  StartDriver(
      "xdotool search --sync --onlyvisible --name '^Open$' windowfocus --sync %1 type Disk1.ID\n"
      "xdotool key Return\n");
  EXPECT_EQ(ui_.AskOpenFileName("C:\\disk", "DISK1.ID"), "C:\\disk\\Disk1.ID");
  ExpectDriverSucceeded();
}

}  // namespace
}  // namespace setup
