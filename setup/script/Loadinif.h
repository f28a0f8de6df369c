#pragma once
// The setup script loader: the script is read once into an in-memory INI object and
// the loader routines turn it into the engine's data.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"
#include "core/MemIniFile.h"
#include "setup/script/options.h"

namespace setup {

class TSetupEngine;

// What the loader keeps for the run (in the run's context): values the engine and the
// path macros read.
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

// The two-step localised read in the language in use: the key, then the key prefixed by
// the language code and "_", whose value wins when present.
std::string ReadLocalizedString(const core::IniFile& ini, std::string_view section, std::string_view key,
                                std::string_view def = "");

// The script is the current run context's.
// Reads ScriptFile into a new in-memory INI object (a missing file gives an empty one).
void OpenScript();
// Frees the script object; later reads see no script.
void CloseScript();
// The open script; nullptr when none is open.
const core::MemIniFile* Script();
// The open script as read whole from ScriptFile, for a reader that keeps it beyond the
// script's closing (a clean-up run's record is its script); nullptr when none is open or
// the file could not be read.
std::shared_ptr<const core::MemIniFile> ReadScript();
// The open script, or an empty one when none is open.
const core::IniFile& ScriptReader();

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

// The external programs of the set InstallMode selects (the list ends at the first
// section without Describe), then the uninstall records of UninstallExternals and
// WorkStationUninstallExternals. Reported when the script is missing.
void LoadExternalProgs(TSetupEngine& engine);
// The update's version tests of UVersionCheck, read from the script file on disk.
void LoadVersionChecks(TSetupEngine& engine);
// The update set's MainPath and LibAlias references, resolved into the options' Path
// and the sub-options' LibAlias.
void LoadUpdatePaths(TSetupEngine& engine);
// Per sub-option of every main option in use (State 1 or 2): its commands of
// <commandPrefix><m>.<s>, its groups of <groupPrefix><m>.<s> and its workstation groups
// (the same set's WorkStationGroups sections); then the clean-up shortcut of [Cleanup].
// GroupUpdate tells whether a group record or the shortcut exists.
void LoadSubOptionCommands(TSetupEngine& engine, const std::string& commandPrefix, const std::string& groupPrefix);
// Sections Files, CleanUpFiles and IniFiles of the workstation file.
void LoadWorkStationLists(TSetupEngine& engine);
// Section Groups of the workstation file into the list; GroupUpdate tells whether a
// record was read.
void LoadWorkStationGroups(TSetupEngine& engine, TOptionList& list);
// Records 1, 2, ... of a group section up to the first without GroupName (the list is
// emptied first); whether any was read.
bool LoadGroupCmdList(const core::IniFile& ini, const std::string& section, TOptionList& list);
// One command line; the command starts with the engine's EncodeSysDir.
std::unique_ptr<TIniFileCmd> ParseIniFileCmd(const TSetupEngine& engine, const TMainOption* mainOption,
                                             const TSubOption* subOption, const std::string& line);
// Runs every command of the list in order with the engine's Silent and log settings.
void ExecuteIniFileCmds(TSetupEngine& engine, const TOptionList& list);
// The value an INI reference "file,section,key" names, read from the file on disk with
// the language override; empty for an empty reference and on any failure.
std::string ReadIniReference(const TSetupEngine& engine, const std::string& reference);

// Opens CLEANUP.INI in SystemPath as the clean-up record (closing and saving a
// record that is open).
void OpenCleanUpRecord(TSetupEngine& engine);
// When a record is open: saves it when asked (a failure is logged and shown when an
// engine is given), then frees it.
void CloseCleanUpRecord(TSetupEngine* engine, bool save);
// Saves the open record as it stands (atomically, without waiting for the disk), so
// that a crash of the program from here on leaves a record naming what was noted; a
// failure is logged, the first of the run also reported as the record's write failure
// (the run state's CleanUpWriteFailed), and the record stays open.
void SaveCleanUpRecord(TSetupEngine& engine);
// The guarded writers of the clean-up record: nothing is written when no record is open;
// a failure is logged, and the first of the run (the run state's CleanUpWriteFailed)
// reported through the engine.
void CleanUpWriteString(TSetupEngine& engine, std::string_view section, std::string_view key,
                        std::string_view value);
void CleanUpWriteInteger(TSetupEngine& engine, std::string_view section, std::string_view key, std::int32_t value);
void CleanUpWriteBool(TSetupEngine& engine, std::string_view section, std::string_view key, bool value);

// Load errors: 1 memory ran out, 46 the script does not exist, 47 a first option is
// missing (text: the section's name).
void ReportLoadError(int code, const std::string& text, TSetupEngine& engine);

}  // namespace setup
