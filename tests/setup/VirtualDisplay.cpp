/*
 * Starts Xvfb and the X11 window helper as child processes with posix_spawnp, and waits for each
 * to report over a pipe that it is ready. Start reads the display number Xvfb writes through
 * -displayfd and builds a name such as ":3". Show waits for the helper to print "ready". Each
 * object owns its child's pid and reaps it when destroyed: the display is sent SIGTERM, while the
 * helper is left to end once its input pipe is closed.
 */
#include "tests/setup/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

// Children get the test's current environment, including any $DISPLAY the test has set.
extern char** environ;

namespace testsupport {

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  bool Open() {
    int fds[2];
    // O_CLOEXEC keeps unused pipe ends out of children. Otherwise a child could hold a write end
    // open, and ReadLine would never see the end of input.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
};

// Starts a program with the given ends as its standard input and output (-1: keep
// the test's) and its error output discarded.
bool Spawn(std::vector<std::string> arguments, int input, int output, pid_t* pid, std::string* error) {
  std::vector<char*> argv;
  // data() of each string is writable because arguments is taken by value.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int result = ::posix_spawnp(pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself rather than setting errno.
  if (result != 0) *error = arguments[0] + " cannot be started: " + std::strerror(result);
  return result == 0;
}

// Reads one line; false at the end of the input before a line ends.
bool ReadLine(int fd, std::string* line) {
  line->clear();
  char c = 0;
  for (;;) {
    // Reads one byte at a time, so nothing past the newline is consumed.
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    line->push_back(c);
  }
}

void Reap(pid_t pid) {
  int status = 0;
  // Retries only when a signal interrupts the wait; any other failure ends the loop.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void EndAndReap(pid_t pid) {
  ::kill(pid, SIGTERM);
  Reap(pid);
}

}  // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(int dpi, std::string* error) {
  Pipe report;
  if (!report.Open()) {
    *error = "no pipe for Xvfb";
    return nullptr;
  }
  // -displayfd picks a free display number and writes it once the server accepts clients.
  pid_t pid = 0;
  // With -displayfd 1, Xvfb writes the number to its standard output, which is the pipe's write
  // end.
  const bool started = Spawn({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-dpi", std::to_string(dpi), "-screen",
                              "0", "1024x768x24"},
                             -1, report.write, &pid, error);
  ::close(report.write);
  std::string number;
  // The parent closed its write end first. So an Xvfb that exits without writing gives end of
  // input here instead of a hang.
  const bool reported = started && ReadLine(report.read, &number) && !number.empty();
  ::close(report.read);
  if (!started) {
    *error = "Xvfb (package xvfb) is needed for this test: " + *error;
    return nullptr;
  }
  if (!reported) {
    // Xvfb started but gave no number, so it is stopped and reaped before returning.
    EndAndReap(pid);
    *error = "Xvfb ended without reporting a display";
    return nullptr;
  }
  return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid, ":" + number));
}

VirtualDisplay::~VirtualDisplay() { EndAndReap(pid_); }

std::unique_ptr<TestWindow> TestWindow::Show(const std::vector<std::string>& options, std::string* error) {
  Pipe input;
  Pipe output;
  if (!input.Open() || !output.Open()) {
    *error = "no pipe for the window helper";
    return nullptr;
  }
  // NORVANE_X11_WINDOW names the helper program; the options follow it as arguments.
  std::vector<std::string> arguments{NORVANE_X11_WINDOW};
  arguments.insert(arguments.end(), options.begin(), options.end());
  pid_t pid = 0;
  const bool started = Spawn(arguments, input.read, output.write, &pid, error);
  ::close(input.read);
  ::close(output.write);
  std::string line;
  // The helper reads input.read and writes output.write. The parent closed both, so a helper that
  // dies gives end of input rather than a hang.
  const bool ready = started && ReadLine(output.read, &line) && line == "ready";
  ::close(output.read);
  if (!ready) {
    ::close(input.write);
    if (started) {
      // No signal is sent here. With input.write closed, the helper is left to end on its own, and
      // this waits for it.
      Reap(pid);
      *error = "the window helper did not show its window";
    }
    return nullptr;
  }
  return std::unique_ptr<TestWindow>(new TestWindow(pid, input.write));
}

// Closing the input first lets the helper end, so the wait in Reap can return.
TestWindow::~TestWindow() {
  ::close(input_);
  Reap(pid_);
}

}  // namespace testsupport
