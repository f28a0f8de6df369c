#pragma once
// Running the program under test as a process, and reading the text it leaves.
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

// Does what the next log-on does with the commands program runs left under the user's
// RunOnce key: where the log-on runs them (Windows), starts each, waits for it and
// removes it. Elsewhere they ran when the run ended, and this does nothing.
void RunLogOnCommands();

// Removes the commands program runs left for the next log-on. On POSIX they lie in the
// test's own registry store; on Windows the user's RunOnce key is the system's, where a
// later test would find them.
void ForgetLogOnCommands();

// Waits until no program started from below the native folder runs any more. Where a
// clean-up's first process ends once its temporary copy runs (Windows), the copy runs on
// after the caller returned; on POSIX the caller waited for it, and this returns at once.
void WaitForCopiesLeftRunning(const std::string& nativeFolder);

// Starts a command line in drive form in the folder (empty: the current one), waits for
// it and returns its exit code; a start that fails is a test failure.
int RunProgram(const std::string& commandLine, const std::string& workingFolder = "");

}  // namespace testsupport
