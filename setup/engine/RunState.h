#pragma once
// The run's settings, shared by the program entry, the engine, the script loader and the
// wizard through the run's context. The entry sets them from the command line.
#include <cstdint>
#include <string>

namespace setup {

enum TRunMode : std::uint8_t {
  rmInstall = 0,             // install or update from a setup script
  rmCleanUp = 1,             // remove an installation, driven by its CLEANUP.INI
  rmWorkStationSetup = 2,    // set up a workstation from WSTATION.INI
  rmWorkStationUpdate = 3,   // update a workstation
  rmWorkStationCleanUp = 4,  // remove a workstation installation
};

struct TRunState {
  std::uint8_t RunMode = rmInstall;
  std::string ScriptFile;   // default: the program path with ".INI"
  std::string SourcePath;   // where archives and external programs are read from
  std::string InstallPath = "C:\\";
  std::string SystemPath;   // the resolved installation folder
  bool NetworkInstall = false;
  bool TerminalServer = false;
  bool IgnoreExternalVersionChecks = false;
  bool CleanUpWriteFailed = false;
  bool RunHere = false;
  bool DeleteOwnCopyAtExit = false;
  bool DeleteScriptAtExit = false;
  bool ProgramIsSetupExe = false;
  std::string PassOnSwitches;
  // The process's command line as received (native paths already in drive form).
  std::string CommandLine;
};

// Whether the run removes an installation (run modes 1 and 4).
inline bool IsCleanUpRun(const TRunState& run) {
  return run.RunMode == rmCleanUp || run.RunMode == rmWorkStationCleanUp;
}

}  // namespace setup
