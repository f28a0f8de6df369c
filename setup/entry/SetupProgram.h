#pragma once
// The installer's start-up sequence and its end: command line, script, language,
// hand-over to a temporary copy, the engine's run and exit processing.
#include <functional>
#include <string>
#include <vector>

namespace setup {

class TSetupEngine;

// Shows the wizard over the engine and runs the message loop until the wizard closes.
using TWizardRunner = std::function<void(TSetupEngine& engine)>;

// Selects the open script's language with its locale override; the plain code when the
// module of that language is missing from the program's folder.
void ChooseLanguage(const std::string& programFile);

// programFile: the running program in drive form; arguments: the command line without
// the program, native paths already in drive form; commandLine: the whole line as
// received, for the log; wizard: the interactive run, none when no window can be shown.
// The result is the process's exit code.
int RunSetup(const std::string& programFile, const std::vector<std::string>& arguments,
             const std::string& commandLine, const TWizardRunner& wizard = {});

}  // namespace setup
