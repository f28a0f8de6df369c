#pragma once
// The external programs of stExecuteExternals: the run-state machine that offers each
// program, finds its disk, starts it and waits for it, and the drive scan that finds an
// installed program's file.
#include <string>

#include "setup/engine/SetupEngineTypes.h"

namespace setup {

class TSetupEngine;
class TExternalProg;

// Performs the state RunExtState of the machine for ExternalProgList[ExtProgIndex] and
// goes on as the state says: at once, or by waiting for the user. One machine belongs
// to one engine; it remembers only whether a run failed for want of its disk, so that
// the disk question is then really asked instead of repeating the failed start.
class TExternalRunner {
 public:
  void ExecuteRunState(TSetupEngine& engine);

 private:
  void GetProg(TSetupEngine& engine);
  void Ask(TSetupEngine& engine);
  void ForceRunProg(TSetupEngine& engine);
  void RunProg(TSetupEngine& engine);
  void GetNextProg(TSetupEngine& engine);
  // Sets the state and performs it now.
  void Continue(TSetupEngine& engine, TRunStates state);
  // A program the run cannot go on with is left out: logged, counted, the next follows.
  void LeaveOut(TSetupEngine& engine, const std::string& reason);

  bool fDiskMissing = false;
};

// Whether the machine starts a program, or why it passes it over.
enum class TProgramChoice { kRuns, kNoSilentMode, kNotForThisInstallation, kInstalledAlready };
TProgramChoice ChooseProgram(const TSetupEngine& engine, const TExternalProg& program);

// Expands the macros of the texts the machine offers for the program (its parameters,
// its information lines and its description), as it does before offering it.
void ExpandOffered(TExternalProg& program);

// The folder a program's media are read from: the first folder named LibName found
// walking up from start (start itself included); start itself for a setup program that
// lies beside the running one with its disk file.
std::string FindProgramFolder(const std::string& start, const TExternalProg& program);

// The first file of that name on the fixed drives (driveChoice -1) or on the drive of
// the current folder (any other choice), offered to the user before it is taken; empty
// when none was taken or the user stopped the scan.
std::string FindFileOnDrives(TSetupEngine& engine, const std::string& name, int driveChoice,
                             const std::string& description);

// Scans folder and its subfolders for name and sets FoundFile; true when the scan is
// to stop (a file was taken, or the user pressed Stop, which leaves FoundFile empty).
bool ScanForFile(TSetupEngine& engine, const std::string& folder, const std::string& name);

// The find-file handler of the engine's external-program records.
void ExternalFindFile(TSetupEngine& engine, const TExternalProg& sender, std::string& foundFile);

}  // namespace setup
