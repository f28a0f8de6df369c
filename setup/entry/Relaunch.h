#pragma once
// Hand-over to a temporary copy: the program, its script and its language module are
// copied to the temporary folder and the copy is started with " /s:" and the source
// folder. A run that may delete the folder it runs from, or that runs from the
// installation media under its default name, is always carried out by such a copy.
#include <string>

namespace setup {

// Copies, starts the copy and waits for it; the result is the copy's exit code, or 1
// when it could not be started.
int RelaunchFromTemporaryCopy(const std::string& programFile, bool silent);

// The command line that starts the temporary copy.
std::string TemporaryCopyCommandLine(const std::string& temporaryProgram);

}  // namespace setup
