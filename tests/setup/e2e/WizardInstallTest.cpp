// The real setup program with its wizard on a virtual display: a user clicks through an
// installation of the demo product with its defaults.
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
namespace {

// Where the wizard's controls are, in client pixels.
struct Point {
  int x;
  int y;
};
constexpr Point kNext = {506, 384};    // Next, and Yes or OK in its place
constexpr Point kExit = {592, 384};    // Exit, and No, Cancel or a lone OK in its place
constexpr Point kInstallRadio = {228, 279};
constexpr Point kDefaultOptions = {105, 293};

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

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

  // Runs xdotool on the wizard's window ("%1" names it); returns its output. A window
  // that never shows fails the test instead of holding it.
  std::string OnWizard(const std::string& commands) const {
    testsupport::ChildProcess xdotool(
        {"/bin/sh", "-ec", "timeout 30 xdotool search --sync --onlyvisible --class '^Setup$' " + commands},
        testsupport::ChildStreams{.outputFile = state_.Native("xdotool.out")});
    EXPECT_EQ(xdotool.Wait(), 0) << commands;
    return ReadFile(state_.Native("xdotool.out"));
  }

  void Click(Point point) const {
    OnWizard("mousemove --window %1 " + std::to_string(point.x) + " " + std::to_string(point.y) + " click 1");
  }

  void ClickAt(const std::string& step, Point point) {
    if (WaitForStep(step)) Click(point);
  }
};

TEST_F(WizardInstall, ClickingThroughWithDefaultsInstallsTheProduct) {
  const std::string program = state_.Native("drive_c/media/setup" + std::string(platform::kExecutableSuffix));
  testsupport::ProcessGroup setup({program, "/LOG"}, state_.Native("drive_c/media"));

  ClickAt("Show Welcome Picture", kNext);
  ASSERT_TRUE(WaitForStep("Install or Update"));
  const std::string geometry = OnWizard("getwindowgeometry %1");
  EXPECT_NE(geometry.find("Geometry: 640x440"), std::string::npos) << geometry;
  Click(kInstallRadio);
  Click(kNext);
  ClickAt("Start Info", kNext);
  ClickAt("User Accept Licenses", kNext);  // Yes
  ClickAt("Where To Install", kNext);
  ClickAt("Default or Custom", kDefaultOptions);
  ClickAt("Confirm", kNext);
  ClickAt("Final info", kNext);
  ClickAt("Finish", kExit);  // OK

  EXPECT_EQ(setup.Wait(), 0);
  EXPECT_EQ(ReadFile(Installed("readme.txt")), ReadFile(kPayload / "program/readme.txt"));
  EXPECT_TRUE(fs::exists(Installed("HELP/manual.txt")));
  EXPECT_TRUE(fs::exists(Installed("CLEANUP.INI")));
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Terminate"), lines.end());
}

TEST_F(WizardInstall, UninstallCommandRunsTheCleanUpPages) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  const std::string program = Installed("SETUP" + std::string(platform::kExecutableSuffix));
  testsupport::ProcessGroup setup({program, "/UNINSTALL", "/LOG"}, Installed(""));

  ClickAt("Start clean up", kNext);     // Yes
  ClickAt("Clean up dir info", kNext);  // OK
  ClickAt("Finish CleanUp", kExit);     // OK

  EXPECT_EQ(setup.Wait(), 0);
  EXPECT_FALSE(fs::exists(Installed("")));
}

// Without a display nobody can answer the wizard: the run says so and how to run
// silently, and leaves the media and the temporary folder as they were.
TEST_F(DemoInstall, WithoutDisplayAnInteractiveRunTellsHowToRunSilently) {
  const std::vector<std::string> mediaBefore = Sorted(Names(state_.Native("drive_c/media")));
  const std::string program = state_.Native("drive_c/media/setup" + std::string(platform::kExecutableSuffix));
  testsupport::ChildProcess setup({program}, testsupport::ChildStreams{.errorFile = state_.Native("stderr.txt")});
  EXPECT_EQ(setup.Wait(), 1);
  const std::string said = ReadFile(state_.Native("stderr.txt"));
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_NE(said.find("/Q"), std::string::npos) << said;
  EXPECT_EQ(Sorted(Names(state_.Native("drive_c/media"))), mediaBefore);
  EXPECT_FALSE(fs::exists(state_.Native("drive_c/NorvaneDemo")));
}

}  // namespace
}  // namespace demotest
