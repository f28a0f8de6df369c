#pragma once
// Tests on the program's private X server: $DISPLAY points at it for the test's
// lifetime, and the test finds it as the server started.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempState.h"
#include "tests/support/VirtualDisplay.h"

namespace testsupport {

class DesktopFixture : public ::testing::Test {
 protected:
  // Call through ASSERT_NO_FATAL_FAILURE.
  void UseDisplay(int dpi) {
    ASSERT_TRUE(testsupport::UseSharedDisplay(state_, dpi));
    std::string error;
    ASSERT_TRUE(ResetDesktop(&error)) << error;
  }
  void Show(const std::vector<std::string>& options) {
    std::string error;
    auto window = TestWindow::Show(options, &error);
    ASSERT_TRUE(window) << error;
    windows_.push_back(std::move(window));
  }

  TempState state_;
  std::vector<std::unique_ptr<TestWindow>> windows_;
};

}  // namespace testsupport
