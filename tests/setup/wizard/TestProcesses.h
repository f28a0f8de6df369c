#pragma once
// Child processes for the window tests: a virtual X server and the xdotool scripts
// that work the dialogs.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace wizardtest {

class ChildProcess {
 public:
  // Starts program (searched on PATH) with its arguments; stdout and stderr go to the
  // given native files. The child ends with the test program.
  ChildProcess(const std::vector<std::string>& command, const std::string& outputFile, const std::string& errorFile,
               int inheritedFd = -1);
  ~ChildProcess();  // ends the child when it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Whether it has ended, without waiting.
  bool Ended();
  // Waits for the end; the exit code, or -1 after a signal.
  int Wait();
  void Kill();

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int exitCode_ = -1;
};

// Xvfb on the first free display number; DISPLAY points at it while it runs.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Empty when the server runs, else why it does not.
  const std::string& Error() const { return error_; }

 private:
  std::string logFile_;
  std::string error_;
  std::unique_ptr<ChildProcess> server_;
};

}  // namespace wizardtest
