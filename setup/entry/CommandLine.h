#pragma once
// The installer's command line: the mode scan (which run mode, which script), the
// switch parser (everything else) and the decision whether this process runs the
// engine itself. Switches are matched on the upper-cased argument; values are taken as
// typed. Both passes update the process's run state.
#include <cstdint>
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

// An argument the run cannot go on with: one that no rule knows, or a switch whose
// value would be misread (text: the language string that says why).
struct TSwitchError {
  std::string argument;
  bool unknown = true;
  std::uint16_t text = 0;
};

// Applies every switch; the first argument that cannot be used is returned (in
// clean-up runs unknown arguments are ignored).
std::optional<TSwitchError> ParseSwitches(const std::vector<std::string>& arguments, const std::string& programFile,
                                          TSetupEngine& engine);

// Whether a silent switch is among the arguments, wherever it stands: a silent switch
// after an unusable one still means nobody is there to answer.
bool AsksForSilentRun(const std::vector<std::string>& arguments);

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
