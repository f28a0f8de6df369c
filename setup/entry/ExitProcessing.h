#pragma once
// What runs after the engine, in every case: the script and a temporary copy's own
// files are removed, and a RunOnce value records the command that removes the copy.
// Nothing is deleted unless the work it finishes was done: a temporary copy in its
// private hand-over folder always removes itself, but a clean-up that runs in place
// (the installed program, its record) deletes them only when it did all it was asked.
#include <string>

namespace setup {

// The command that deletes the temporary program and its language module and, after an
// in-place clean-up, removes the program folder.
std::string FinishCommand(const std::string& programFile, const std::string& languageModuleName);

// workDone: the run did all it was asked.
void ExitProcessing(const std::string& programFile, bool workDone);

}  // namespace setup
