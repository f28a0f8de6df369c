#pragma once
// The installing steps of run mode 0: the rights check of the chosen options
// (stVerifyUserRights) and the file installation (stInstallFiles): the setup copy, the
// options' commands, and every selected sub-option unpacked into its folder with its
// attributes, deletions, INI commands, common files and workstation entries.
#include <stdexcept>
#include <string>

namespace setup {

class TSetupEngine;
class TSubOption;
class TMainOptionList;

// Whether a selected sub-option names an archive to unpack.
bool HasArchivesToUnpack(const TMainOptionList& options);

// Fills InfoLines with what the selected options (or, when they all pass, the external
// programs) need; false when anything is missing.
bool CheckOptionRights(TSetupEngine& engine);

// The work of stInstallFiles in run mode 0; the engine has opened the clean-up record
// and created the progress monitor. Sets NextStep: stUpdGroups, or stTerminate when
// the user aborted; the result is whether the installation went through.
bool InstallFiles(TSetupEngine& engine);

// Copies the setup program and its language module into SystemPath unless a newer
// copy is there, and writes the product entries of the clean-up record.
void CopySetupProgram(TSetupEngine& engine);

// Whether the setup copy already at target is newer than program, which then does not
// replace it (an unreadable version leaves the decision at copying).
bool KeepsNewerSetupCopy(const std::string& program, const std::string& target);

// RunOnce values left by an earlier clean-up that would delete file (the setup copy
// about to be written) are removed.
void RemoveStaleRunOnceEntries(const std::string& file);

// The sub-option's DeleteFiles that exist in its folder are deleted; failures are
// reported and the loop goes on.
void DeleteBeforeUnpack(TSetupEngine& engine, const TSubOption& subOption);

// Unpacks the sub-option's archives into its folder, records them in the clean-up
// record, copies its common files and collects its workstation entries.
void UnpackSubOption(TSetupEngine& engine, TSubOption& subOption);

// The fatal stop: the run ends at once with exit code 1. The program entry catches
// this after its exit processing; the script, the clean-up record and the language
// module have been closed before it is raised.
// what() is the reason.
class EFatalStop : public std::runtime_error {
 public:
  explicit EFatalStop(const std::string& reason) : std::runtime_error(reason) {}
};

// Closes the script, saves and closes the clean-up record (a failure is not reported),
// unloads the language module and raises EFatalStop with the reason.
[[noreturn]] void FatalStop(const std::string& reason);

}  // namespace setup
