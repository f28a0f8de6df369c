#pragma once
// The installer's command line: the mode scan (which run mode, which script), the
// switch parser (everything else) and the decision whether this process runs the
// engine itself. Switches are matched on the upper-cased argument; values are taken as
// typed. Both passes update the process's run state.
#include <optional>
#include <string>
#include <vector>

namespace setup {

class TSetupEngine;

// The run state's defaults for a program file: script = the program with ".INI" in
// place of its extension, InstallPath "C:\", every flag cleared.
void SetRunStateDefaults(const std::string& programFile);

// Chooses RunMode and ScriptFile; the first mode argument ends the scan. Without
// arguments a WSTATION.INI beside a missing script starts a workstation setup.
void ScanRunMode(const std::vector<std::string>& arguments, const std::string& programFile,
                 TSetupEngine& engine);

// Applies every switch; the first argument that no rule knows is returned (in clean-up
// runs unknown arguments are ignored).
std::optional<std::string> ParseSwitches(const std::vector<std::string>& arguments, const std::string& programFile,
                                         TSetupEngine& engine);

// Whether this process runs the engine itself or hands over to a temporary copy.
void DecideRunHere(const std::string& programFile);

// A value as passed on to a temporary copy: in double quotes when it holds a blank and
// neither begins nor ends with a double quote.
std::string QuoteIfBlank(const std::string& value);

// The program's file name equals name + the executable suffix, without regard to case.
bool ProgramIs(const std::string& programFile, const std::string& name);

// The program's folder with a trailing backslash.
std::string ProgramFolder(const std::string& programFile);

}  // namespace setup
