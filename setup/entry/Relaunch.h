#pragma once
// Hand-over to a temporary copy: the program, its script and its language module are
// copied into a private folder of the run's own inside the temporary folder, and the
// copy is started with " /s:" and the source folder. A run that may delete the folder it
// runs from, or that runs from the installation media under its default name, is always
// carried out by such a copy.
#include <string>

namespace setup {

class TRunOutcome;

// Copies, starts the copy and waits for it; the result is the copy's exit code. When
// no copy can be made or started, outcome says why and the result is 1.
int RelaunchFromTemporaryCopy(const std::string& programFile, bool silent, TRunOutcome& outcome);

// The command line that starts the temporary copy.
std::string TemporaryCopyCommandLine(const std::string& temporaryProgram);

// Whether the program is such a copy: named as the hand-over names it, in a hand-over
// folder directly inside the temporary folder. Only such a copy may delete itself.
bool IsHandOverCopy(const std::string& programFile);

}  // namespace setup
