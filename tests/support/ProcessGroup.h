#pragma once
// A program started as a process group of its own, so that it can be killed together
// with every process it started (the setup program hands its run over to a copy and
// waits for it).
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class ProcessGroup {
 public:
  // Starts the native program with its arguments; a start that fails is a test failure.
  explicit ProcessGroup(const std::vector<std::string>& command);
  ~ProcessGroup();  // kills the group when its leader still runs
  ProcessGroup(const ProcessGroup&) = delete;
  ProcessGroup& operator=(const ProcessGroup&) = delete;

  // SIGKILL to every process of the group, unless its leader has been waited for.
  void Kill();
  // Waits for the leader; its exit code, or -1 after a signal.
  int Wait();

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int exitCode_ = -1;
};

}  // namespace testsupport
