#pragma once
// FLTK windows of the installer on the suite's virtual display, worked by a driver
// script of xdotool commands that runs beside the window.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "setup/wizard/FltkInstallerUi.h"
#include "setup/wizard/InstallerUi.h"
#include "setup/wizard/Msgdlg.h"
#include "tests/setup/wizard/InstallerLanguage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/VirtualDisplay.h"

namespace setup::windowtest {

using testsupport::ChildProcess;

inline std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The value of NAME=value in xdotool's shell-style output; -1 when missing.
inline int ShellValue(const std::string& output, const std::string& name) {
  const std::size_t at = output.find(name + "=");
  return at == std::string::npos ? -1 : std::stoi(output.substr(at + name.size() + 1));
}

inline std::string Centre(const DialogRect& rect) {
  return std::to_string(rect.left + rect.width / 2) + " " + std::to_string(rect.top + rect.height / 2);
}

// xdotool commands that wait for the visible window with that title, report its
// geometry and give it the keyboard; "%1" then names it.
inline std::string FindWindow(const std::string& title) {
  return "xdotool search --sync --onlyvisible --name '^" + title + "$' getwindowgeometry --shell %1 "
         "windowfocus --sync %1";
}

// A key that closes the focused window, pressed on the keyboard: sent to the window as
// events, its release would go to a window that the press has already destroyed.
inline std::string ClosingKey(const std::string& key) { return "\nxdotool key " + key + "\n"; }

inline std::string ClickAt(const DialogRect& rect) { return " mousemove --window %1 " + Centre(rect) + " click 1"; }

// Sends what this program has asked of the X server and waits until the server has
// done it: windows destroyed here are then gone for the next driver's window search,
// which fails when a window vanishes while it looks at it.
void WaitUntilTheServerHasSeenEverything();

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
  std::optional<std::string> AskOpenFileName(const std::string& folder, const std::string& fileName) override {
    return windows_.AskOpenFileName(folder, fileName);
  }
  void ShowPlainMessage(const std::string& text) override { plainMessages.push_back(text); }

  std::vector<std::string> plainMessages;

 private:
  FltkInstallerUi windows_;
};

// FLTK opens its connection to the program's server with the first window and keeps it.
class FltkWindows : public wizardtest::InstallerLanguage {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseSharedDisplay(state_));
    UseLanguage("uk");
    previous_ = SetInstallerUi(&ui_);
  }
  void TearDown() override {
    Fl::remove_timeout(WatchDriver, this);
    SetInstallerUi(previous_);
    WaitUntilTheServerHasSeenEverything();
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

  WindowsRecordingMessages ui_;
  std::unique_ptr<ChildProcess> driver_;

 private:
  static void WatchDriver(void* data) {
    auto* test = static_cast<FltkWindows*>(data);
    if (!test->driver_->Ended()) {
      Fl::repeat_timeout(0.1, WatchDriver, data);
    } else if (test->driver_->Wait() != 0) {
      while (Fl_Window* window = Fl::first_window()) window->hide();
    }
  }

  InstallerUi* previous_ = nullptr;
};

}  // namespace setup::windowtest
