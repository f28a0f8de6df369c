#pragma once
// What runs after the engine, in every case: the script and a temporary copy's own
// files are removed, and a RunOnce value records the command that removes the copy.
#include <string>

namespace setup {

// The command that deletes the temporary program and its language module and, after an
// in-place clean-up, removes the program folder.
std::string FinishCommand(const std::string& programFile, const std::string& languageModuleName);

void ExitProcessing(const std::string& programFile);

}  // namespace setup
