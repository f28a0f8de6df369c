#pragma once
// The demo's media with the real setup program's wizard on the shared virtual display:
// a test waits for the step the log names and clicks where the wizard's controls are.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/setup/e2e/DemoFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/VirtualDisplay.h"

namespace demotest {

// Where the controls of the wizard and its dialogs are, in client pixels.
struct Point {
  int x;
  int y;
};
inline constexpr Point kNext = {506, 384};    // Next, and Yes or OK in its place
inline constexpr Point kExit = {592, 384};    // Exit, and No, Cancel or a lone OK in its place
inline constexpr Point kInstallRadio = {228, 279};
inline constexpr Point kInstallPathEdit = {270, 229};
inline constexpr Point kCustomOptions = {105, 183};
inline constexpr Point kDefaultOptions = {105, 293};
inline constexpr Point kSelectParts = {492, 254};         // the option page's button for the highlighted option
inline constexpr Point kSecondPartCheck = {18, 54};       // "Select parts": the check image of the second row
inline constexpr Point kPartsOk = {394, 279};             // "Select parts": OK
inline constexpr Point kShortcutYes = {292, 148};         // "Shortcut": Yes
inline constexpr Point kFirstQuestionButton = {46, 76};   // a question of two or three buttons

class WizardInstall : public DemoInstall {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseSharedDisplay(state_));
    std::string error;
    ASSERT_TRUE(testsupport::ResetDesktop(&error)) << error;
    // Fontconfig, built into the program, keeps its font cache until the process ends;
    // that is not the program's to free.
    state_.WriteNative("leaks.supp", "leak:^Fc\nleak:libfontconfig.so\n");
    state_.SetVariable("LSAN_OPTIONS", "suppressions=" + state_.Native("leaks.supp"));
    state_.WriteNative("xdotool.out", "");
  }

  // Waits until the run's log has entered the step: its page is then being shown, and
  // a click is handled once it is.
  bool WaitForStep(const std::string& step) const {
    for (int polls = 0; polls < 3000; ++polls) {
      const std::vector<std::string> lines = LogLines();
      if (std::find(lines.begin(), lines.end(), step) != lines.end()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the wizard never reached \"" << step << "\"";
    return false;
  }

  // Removes the logs of the runs before, so that the next run's steps are waited for.
  void ForgetLogs() const {
    for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp")))
      if (entry.path().extension() == ".log") fs::remove(entry.path());
  }

  // Runs xdotool commands on the first visible window that the search finds ("$w" names
  // it); returns their output. A search fails when a window vanishes while it looks (a
  // dialog that has just closed), so it is repeated until it names one; a window that
  // never shows fails the test instead of holding it.
  std::string OnWindow(const std::string& search, const std::string& commands) const {
    const std::string script = "until w=$(xdotool search --onlyvisible " + search +
                               " 2>/dev/null | head -n 1) && [ -n \"$w\" ]; do sleep 0.05; done\nxdotool " + commands;
    testsupport::ChildProcess xdotool({"timeout", "30", "/bin/sh", "-ec", script},
                                      testsupport::ChildStreams{.outputFile = state_.Native("xdotool.out")});
    EXPECT_EQ(xdotool.Wait(), 0) << search << ": " << commands;
    return ReadFile(state_.Native("xdotool.out"));
  }

  std::string OnWizard(const std::string& commands) const { return OnWindow("--class '^Setup$'", commands); }

  static std::string At(Point point) {
    return "mousemove --window $w " + std::to_string(point.x) + " " + std::to_string(point.y) + " click 1";
  }

  void Click(Point point) const { OnWizard(At(point)); }

  void ClickAt(const std::string& step, Point point) {
    if (WaitForStep(step)) Click(point);
  }

  // A click into the dialog with that title.
  void ClickIn(const std::string& title, Point point) const { OnWindow("--name '^" + title + "$'", At(point)); }

  // Keys pressed on the keyboard while the wizard has the focus.
  void PressKeys(const std::string& keys) const { OnWizard("windowfocus --sync $w key " + keys); }

  // Clicks through the pages of an installation with the default options up to the
  // confirmation, which it accepts.
  void InstallWithDefaults() {
    ClickAt("Show Welcome Picture", kNext);
    ASSERT_TRUE(WaitForStep("Install or Update"));
    Click(kInstallRadio);
    Click(kNext);
    ClickAt("Start Info", kNext);
    ClickAt("User Accept Licenses", kNext);  // Yes
    ClickAt("Where To Install", kNext);
    ClickAt("Default or Custom", kDefaultOptions);
    ClickAt("Confirm", kNext);
  }
};

}  // namespace demotest
