#pragma once
// A private X server for desktop tests, and windows shown on it by a helper program.
#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display number with one 1024x768 screen at that resolution;
  // nullptr and the reason in *error when it cannot be started.
  static std::unique_ptr<VirtualDisplay> Start(int dpi, std::string* error);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // The value for $DISPLAY, e.g. ":3".
  const std::string& Name() const { return name_; }

 private:
  VirtualDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}

  pid_t pid_;
  std::string name_;
};

// Runs the window helper (tests/setup/X11Window.cpp) on the display in $DISPLAY with
// the given options and keeps its windows while the object lives.
class TestWindow {
 public:
  static std::unique_ptr<TestWindow> Show(const std::vector<std::string>& options, std::string* error);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

 private:
  TestWindow(pid_t pid, int input) : pid_(pid), input_(input) {}

  pid_t pid_;
  int input_;  // closing it lets the helper end
};

}  // namespace testsupport
