#pragma once
// The setup script loader: the script is read once into an in-memory INI object and
// the loader routines turn it into the engine's data.
#include <cstdint>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "setup/script/options.h"

namespace setup {

class TSetupEngine;

// The loader's run context: process-wide values the engine and the path macros read.
struct TLoaderContext {
  bool InstallRootListRead = false;          // the system information has been loaded
  std::vector<std::string> InstallRootList;  // from InstallRoot
  int InstallRootIndex = -1;                 // -1 when the list is empty
  std::vector<std::string> SystemDirList;    // from SystemDir
  int SystemDirIndex = -1;
  std::string WorkStationFolder;             // WorkStationRoot without enclosing quotes
  std::uint32_t InstallUserRights = 0;       // rights needed to install
  std::uint32_t UpdateUserRights = 0;        // rights needed to update
};
TLoaderContext& LoaderContext();
// Empties the per-run lists and forgets the workstation-update file (a new run starts
// without them).
void ResetLoaderContext();

// Reads ScriptFile into a new in-memory INI object (a missing file gives an empty one).
void OpenScript();
// Frees the script object; later reads see no script.
void CloseScript();
// The open script; nullptr when none is open.
const core::MemIniFile* Script();

// Section [Language]: LangCode (default "uk"), overridden by the key named after the
// thread locale's language identifier (at least four digits) when useLocaleKey.
// "uk" when no script is open.
std::string ReadScriptLanguage(bool useLocaleKey);

// Sections System Info, Media, UnInstall and, in run mode 0, the embedded licence and
// picture blocks.
void LoadSystemInfo(TSetupEngine& engine);

// Dialog texts, start and final information and the main options with their
// sub-options of the set InstallMode selects. matchingSize measures an archive's
// entries that match a sub-option's masks. False (reported) when the script is missing
// or its first main option or a first sub-option is missing.
bool LoadMainOptions(TSetupEngine& engine, const TArchiveMatchingSize& matchingSize);
// The sub-options of main option m (from 1); whether at least one was appended.
// endedAtEmptyCaption: the list ended at a section without caption.
bool LoadSubOptions(TSetupEngine& engine, TMainOption& option, int m, const TArchiveMatchingSize& matchingSize,
                    bool* endedAtEmptyCaption);

// Opens CLEANUP.INI in SystemPath as the clean-up record (closing and saving a
// record that is open).
void OpenCleanUpRecord(TSetupEngine& engine);
// When a record is open: saves it when asked (a failure is logged and shown when an
// engine is given), then frees it.
void CloseCleanUpRecord(TSetupEngine* engine, bool save);
// The open clean-up record; nullptr when none is open.
core::MemIniFile* CleanUpRecord();

// Load errors: 1 memory ran out, 46 the script does not exist, 47 a first option is
// missing (text: the section's name).
void ReportLoadError(int code, const std::string& text, TSetupEngine& engine);

}  // namespace setup
