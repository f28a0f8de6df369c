#pragma once
// Running the program under test as a process, and reading the text it leaves.
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/TempState.h"

namespace testsupport {

// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string> Lines(const std::string& text);

// Prepares the state folder for running the program under test: C:\temp as its
// temporary folder (so every copy and log stays inside), no display (no window opens)
// and an English locale.
void PrepareProgramRun(TempState& state);

// Starts a command line in drive form in the folder (empty: the current one), waits for
// it and returns its exit code; a start that fails is a test failure.
int RunProgram(const std::string& commandLine, const std::string& workingFolder = "");

// A program started in a process group of its own, so that it can be killed together
// with every process it starts (the setup program hands its run over to a copy and
// waits for it). The test program adopts the orphans of the group, so that Kill can
// wait until every one of them has ended.
class ProgramGroup {
 public:
  // arguments: native, the first names the program; workingFolder: native.
  ProgramGroup(const std::vector<std::string>& arguments, const std::string& workingFolder);
  ~ProgramGroup();  // kills what still runs
  ProgramGroup(const ProgramGroup&) = delete;
  ProgramGroup& operator=(const ProgramGroup&) = delete;

  // Sends SIGKILL to the group and waits until none of its processes is left.
  void Kill();

 private:
  pid_t group_ = -1;
};

}  // namespace testsupport
