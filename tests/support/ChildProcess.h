#pragma once
// Programs a test starts beside the code under test: helper servers, scripts that work a
// window, the program under test killed at a chosen moment. The one place of the suites
// that knows how processes are made, waited for and ended on this system.
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Where a child's standard streams go. A file name is native; an empty one discards
// that stream.
struct ChildStreams {
  bool pipeInput = false;       // the test holds its standard input; closing it tells the child to end
  bool pipeOutput = false;      // the test reads its standard output line by line
  std::string outputFile = {};  // used when the output is not piped
  std::string errorFile = {};
};

// A program (searched on PATH) with its arguments. It ends at the latest with the test
// program, even when that crashes.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& command, const ChildStreams& streams = {});
  ~ChildProcess();  // ends the child when it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False, with the reason, when it could not be started.
  bool Started() const { return pid_ > 0; }
  const std::string& StartError() const { return startError_; }

  // The next line of the piped output, without its end; false at the end of the output.
  bool ReadLine(std::string* line);
  // Closes the piped input.
  void CloseInput();

  // Whether it has ended, without waiting.
  bool Ended();
  // Waits for the end; the exit code, or -1 after a signal.
  int Wait();
  // Asks it to end (it may clean up first); Wait() then waits for that.
  void Stop();

 private:
  void Reaped(int status);

  int pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool ended_ = false;
  int exitCode_ = -1;
  std::string startError_;
};

// A program started as a process group of its own, so that it can be killed together
// with every process it starts (the setup program hands its run over to a copy and
// waits for it). The test program adopts the orphans of the group, so that Kill can
// wait until every one of them has ended. A start that fails is a test failure.
class ProcessGroup {
 public:
  // command: native, the first names the program; workingFolder: native, empty for the
  // test's own.
  explicit ProcessGroup(const std::vector<std::string>& command, const std::string& workingFolder = "");
  ~ProcessGroup();  // kills what still runs
  ProcessGroup(const ProcessGroup&) = delete;
  ProcessGroup& operator=(const ProcessGroup&) = delete;

  // Sends SIGKILL to the group and waits until none of its processes is left.
  void Kill();
  // Waits for the program itself (not for what it started); its exit code, or -1
  // after a signal.
  int Wait();

 private:
  void Reaped(int status);

  int group_ = -1;
  bool leaderEnded_ = false;
  int exitCode_ = -1;
};

}  // namespace testsupport
