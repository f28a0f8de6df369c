#pragma once
// Tests on a private X server: $DISPLAY points at it for the test's lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/setup/VirtualDisplay.h"
#include "tests/support/TempState.h"

namespace testsupport {

class DesktopFixture : public ::testing::Test {
 protected:
  // Call through ASSERT_NO_FATAL_FAILURE.
  void UseDisplay(int dpi) {
    std::string error;
    display_ = VirtualDisplay::Start(dpi, &error);
    ASSERT_TRUE(display_) << error;
    state_.SetVariable("DISPLAY", display_->Name());
  }
  void Show(const std::vector<std::string>& options) {
    std::string error;
    auto window = TestWindow::Show(options, &error);
    ASSERT_TRUE(window) << error;
    windows_.push_back(std::move(window));
  }

  TempState state_;
  std::unique_ptr<VirtualDisplay> display_;  // declared after state_: ends before $DISPLAY is restored
  std::vector<std::unique_ptr<TestWindow>> windows_;
};

}  // namespace testsupport
