#pragma once
// The installer's start-up sequence and its end: command line, script, language,
// hand-over to a temporary copy, the engine's run and exit processing.
#include <string>
#include <vector>

namespace setup {

// programFile: the running program in drive form; arguments: the command line without
// the program, native paths already in drive form; commandLine: the whole line as
// received, for the log. The result is the process's exit code.
int RunSetup(const std::string& programFile, const std::vector<std::string>& arguments,
             const std::string& commandLine);

}  // namespace setup
