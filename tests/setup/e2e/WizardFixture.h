#pragma once
// The demo's media with the real setup program's wizard on the shared virtual display:
// a test waits for the step the log names and clicks where the wizard's buttons are.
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

// Where the wizard's controls are, in client pixels.
struct WizardPoint {
  int x;
  int y;
};
constexpr WizardPoint kWizardNext = {506, 384};  // Next, and Yes or OK in its place
constexpr WizardPoint kWizardExit = {592, 384};  // Exit, and No, Cancel or a lone OK in its place
constexpr WizardPoint kWizardInstallRadio = {228, 279};
constexpr WizardPoint kWizardDefaultOptions = {105, 293};

class DemoWizard : public DemoInstall {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseSharedDisplay(state_));
    std::string error;
    ASSERT_TRUE(testsupport::ResetDesktop(&error)) << error;
    // Fontconfig, built into the program, keeps its font cache until the process ends.
    state_.WriteNative("leaks.supp", "leak:^Fc\nleak:libfontconfig.so\n");
    state_.SetVariable("LSAN_OPTIONS", "suppressions=" + state_.Native("leaks.supp"));
  }

  // Waits until the run's log holds the line: the step's page is then being shown.
  bool WaitForLogLine(const std::string& line) const {
    for (int polls = 0; polls < 3000; ++polls) {
      const std::vector<std::string> lines = LogLines();
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the wizard never logged \"" << line << "\"";
    return false;
  }

  void Click(WizardPoint point) const {
    testsupport::ChildProcess xdotool({"/bin/sh", "-ec",
                                       "timeout 30 xdotool search --sync --onlyvisible --class '^Setup$' mousemove "
                                       "--window %1 " +
                                           std::to_string(point.x) + " " + std::to_string(point.y) + " click 1"},
                                      testsupport::ChildStreams{});
    EXPECT_EQ(xdotool.Wait(), 0);
  }

  void ClickAt(const std::string& logLine, WizardPoint point) {
    if (WaitForLogLine(logLine)) Click(point);
  }

  // Clicks through the pages of an installation with the default options up to the
  // confirmation, which it accepts.
  void InstallWithDefaults() {
    ClickAt("Show Welcome Picture", kWizardNext);
    ASSERT_TRUE(WaitForLogLine("Install or Update"));
    Click(kWizardInstallRadio);
    Click(kWizardNext);
    ClickAt("Start Info", kWizardNext);
    ClickAt("User Accept Licenses", kWizardNext);  // Yes
    ClickAt("Where To Install", kWizardNext);
    ClickAt("Default or Custom", kWizardDefaultOptions);
    ClickAt("Confirm", kWizardNext);
  }
};

}  // namespace demotest
