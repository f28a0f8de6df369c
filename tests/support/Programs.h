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

// Starts a command line in drive form in the folder (empty: the current one), waits for
// it and returns its exit code; a start that fails is a test failure.
int RunProgram(const std::string& commandLine, const std::string& workingFolder = "");

}  // namespace testsupport
