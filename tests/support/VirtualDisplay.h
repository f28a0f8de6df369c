#pragma once
// The private X server of the window tests (Xvfb), and windows shown on it by a helper
// program. A test program starts one server per screen resolution it asks for, on first
// use, and ends it when the program ends: the tests of a suite share it, and each test
// points $DISPLAY at it for its own lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempState.h"

namespace testsupport {

// The resolution Windows calls small fonts; a 1024x768 screen.
inline constexpr int kDefaultDpi = 96;

// The value for $DISPLAY (":3") of this program's server at that resolution; empty, with
// the reason in *error, when no server can be started.
std::string SharedDisplay(int dpi, std::string* error);

// Points the test's $DISPLAY at this program's server at that resolution; a failure
// names the reason.
::testing::AssertionResult UseSharedDisplay(TempState& state, int dpi = kDefaultDpi);

// Takes back on the display in $DISPLAY what an earlier test may have left there: the
// screen's resource database (Xft.dpi) and keys held down. False, with the reason in
// *error, when that fails.
bool ResetDesktop(std::string* error);

// Runs the window helper (tests/support/X11Window.cpp) on the display in $DISPLAY with
// the given options and keeps its windows while the object lives.
class TestWindow {
 public:
  static std::unique_ptr<TestWindow> Show(const std::vector<std::string>& options, std::string* error);

 private:
  explicit TestWindow(std::unique_ptr<ChildProcess> helper) : helper_(std::move(helper)) {}

  std::unique_ptr<ChildProcess> helper_;  // ends when its input closes
};

}  // namespace testsupport
