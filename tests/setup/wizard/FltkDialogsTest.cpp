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
#include "tests/setup/wizard/InstallerLanguage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/VirtualDisplay.h"

// Fontconfig keeps its font cache until the process ends; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace setup {
namespace {

using testsupport::ChildProcess;

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The value of NAME=value in xdotool's shell-style output; -1 when missing.
int ShellValue(const std::string& output, const std::string& name) {
  const std::size_t at = output.find(name + "=");
  return at == std::string::npos ? -1 : std::stoi(output.substr(at + name.size() + 1));
}

std::string Centre(const DialogRect& rect) {
  return std::to_string(rect.left + rect.width / 2) + " " + std::to_string(rect.top + rect.height / 2);
}

// xdotool commands that wait for the visible window with that title, report its
// geometry and give it the keyboard; "%1" then names it.
std::string FindWindow(const std::string& title) {
  return "xdotool search --sync --onlyvisible --name '^" + title + "$' getwindowgeometry --shell %1 "
         "windowfocus --sync %1";
}

std::string ClickAt(const DialogRect& rect) { return " mousemove --window %1 " + Centre(rect) + " click 1"; }

// The FLTK windows, except that a plain message is recorded instead of shown: nothing
// in the scripts would close it.
class WindowsRecordingMessages final : public InstallerUi {
 public:
  MessageDialogAnswer ShowMessageDialog(const MessageDialogRequest& request) override {
    return windows_.ShowMessageDialog(request);
  }
  void ShowLogDialog(const LogDialogRequest& request) override { windows_.ShowLogDialog(request); }
  std::optional<std::string> AskSaveFileName(const std::string& filter, int filterIndex) override {
    return windows_.AskSaveFileName(filter, filterIndex);
  }
  void ShowPlainMessage(const std::string& text) override { plainMessages.push_back(text); }

  std::vector<std::string> plainMessages;

 private:
  FltkInstallerUi windows_;
};

// FLTK opens its connection to the program's server with the first window and keeps it.
class FltkDialogs : public wizardtest::InstallerLanguage {
 protected:
  void SetUp() override {
    std::string error;
    const std::string display = testsupport::SharedDisplay(testsupport::kDefaultDpi, &error);
    ASSERT_FALSE(display.empty()) << error;
    state_.SetVariable("DISPLAY", display);
    UseLanguage("uk");
    previous_ = SetInstallerUi(&ui_);
  }
  void TearDown() override {
    Fl::remove_timeout(WatchDriver, this);
    SetInstallerUi(previous_);
  }

  // Starts the script that works the dialog about to be shown. Should the script fail,
  // every window is closed so that the test ends.
  void StartDriver(const std::string& script) {
    driver_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-ec", script},
        testsupport::ChildStreams{.outputFile = state_.Native("driver.out"), .errorFile = state_.Native("driver.err")});
    ASSERT_TRUE(driver_->Started()) << driver_->StartError();
    Fl::add_timeout(0.1, WatchDriver, this);
  }

  // Once the dialog has closed: the driver must end well.
  void ExpectDriverSucceeded() {
    Fl::remove_timeout(WatchDriver, this);
    EXPECT_EQ(driver_->Wait(), 0) << FileText(state_.Native("driver.err"));
  }

  std::string DriverOutput() const { return FileText(state_.Native("driver.out")); }

  static TMessageDialogLayout LayoutOf(const MessageDialogRequest& request) {
    TMessageDialogLayout layout(DialogTextWidth);
    layout.Arrange(request, kMessageIconSize);
    return layout;
  }

  WindowsRecordingMessages ui_;
  std::unique_ptr<ChildProcess> driver_;

 private:
  static void WatchDriver(void* data) {
    auto* test = static_cast<FltkDialogs*>(data);
    if (!test->driver_->Ended()) {
      Fl::repeat_timeout(0.1, WatchDriver, data);
    } else if (test->driver_->Wait() != 0) {
      while (Fl_Window* window = Fl::first_window()) window->hide();
    }
  }

  InstallerUi* previous_ = nullptr;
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
       {" key Escape"}, 0, false},
      {"Return presses nothing", {"No default", "Choose", mtConfirmation, {"Yes", "No"}, false, "", false},
       {" key Return", " key Escape"}, 0, false},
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
  StartDriver(FindWindow("Narrow") + " key Escape");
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

}  // namespace
}  // namespace setup
