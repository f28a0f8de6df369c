/*
 * Starts private Xvfb servers and runs the window helper program, both through ChildProcess.
 * StartServer launches Xvfb with its standard output piped and reads the one line it writes there,
 * turning it into a value such as ":3" or into an error text. SharedDisplay caches one Server per
 * dpi in a static map, UseSharedDisplay puts that display into the test's environment, and
 * ResetDesktop and TestWindow::Show then run the helper against whatever $DISPLAY names.
 */
#include "tests/support/VirtualDisplay.h"

#include <map>

namespace testsupport {

namespace {

// Exactly one of display and error is non-empty after StartServer; the process is kept so the
// server runs as long as its map entry.
struct Server {
  std::unique_ptr<ChildProcess> process;
  std::string display;
  std::string error;
};

Server StartServer(int dpi) {
  Server server;
  // -displayfd picks a free display number and writes it once the server accepts clients.
  server.process = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-dpi", std::to_string(dpi), "-screen",
                               "0", "1024x768x24"},
      ChildStreams{.pipeOutput = true});
  std::string number;
  if (!server.process->Started()) {
    server.error = "Xvfb (package xvfb) is needed for this test: " + server.process->StartError();
  } else if (!server.process->ReadLine(&number) || number.empty()) {
    server.error = "Xvfb ended without reporting a display";
  } else {
    server.display = ":" + number;
  }
  return server;
}

}  // namespace

std::string SharedDisplay(int dpi, std::string* error) {
  // Ended with the program; a server that could not start is not tried again.
  static std::map<int, Server> servers;
  auto found = servers.find(dpi);
  if (found == servers.end()) found = servers.emplace(dpi, StartServer(dpi)).first;
  *error = found->second.error;
  return found->second.display;
}

::testing::AssertionResult UseSharedDisplay(TempState& state, int dpi) {
  std::string error;
  const std::string display = SharedDisplay(dpi, &error);
  if (display.empty()) return ::testing::AssertionFailure() << error;
  state.SetVariable("DISPLAY", display);
  return ::testing::AssertionSuccess();
}

bool ResetDesktop(std::string* error) {
  // The helper's --reset mode exits non-zero both when it cannot open the display and when
  // releasing a held key fails, so either case lands here.
  ChildProcess helper({NORVANE_X11_WINDOW, "--reset"});
  if (!helper.Started()) {
    *error = helper.StartError();
    return false;
  }
  if (helper.Wait() != 0) {
    *error = "the window helper could not reset the display";
    return false;
  }
  return true;
}

std::unique_ptr<TestWindow> TestWindow::Show(const std::vector<std::string>& options, std::string* error) {
  std::vector<std::string> command{NORVANE_X11_WINDOW};
  command.insert(command.end(), options.begin(), options.end());
  auto helper = std::make_unique<ChildProcess>(command, ChildStreams{.pipeInput = true, .pipeOutput = true});
  if (!helper->Started()) {
    *error = helper->StartError();
    return nullptr;
  }
  std::string line;
  // The helper prints "ready" only after syncing with the server, so the windows exist once Show
  // returns; destroying the TestWindow closes the helper's input and so ends them.
  if (!helper->ReadLine(&line) || line != "ready") {
    *error = "the window helper did not show its window";
    return nullptr;
  }
  return std::unique_ptr<TestWindow>(new TestWindow(std::move(helper)));
}

}  // namespace testsupport
