#pragma once
// The clean-up run: an installation removes what its clean-up record (CLEANUP.INI)
// lists. The record names folders (section "Quil CleanUp Directories"), the files of
// each folder (a section named by the folder; a name with "*" is a mask), shortcut
// folders and their shortcuts ("Quil CleanUp Groups"), the uninstall registration
// ("Uninstall") and uninstallers of external programs ("UninstallExternals").
// "%SYSDIR%" and "$SYSDIR$" in a folder key stand for the installation folder, which is
// SourcePath in a clean-up run.
//
// Beyond what the record says, TCleanUpGuard keeps folders no record may remove and
// stops the clean-up from following links.
#include <string>

namespace setup {

class TSetupEngine;

// stCleanUpStart: reads ScriptFile as the engine's CleanUpIni and sets SystemName,
// SystemVer, FlashStr, OemGui, InfoLines, CleanUpDirList and UninstallExternals, with
// NextStep := stCleanUpDirInfo; clears the error list. A record that cannot be read is
// reported (language string 161) and gives NextStep := stTerminate and false.
bool ReadCleanUpRecord(TSetupEngine& engine);

// stCleanUpExecute: runs the uninstallers, deletes the recorded files with their "~"
// backups, removes the recorded folders deepest first, the shortcuts and their folders
// and the uninstall registration, always all five in this order. What cannot be removed
// sets CleanupErrors and is listed in CleanuUpErrorList, each text once. False when no
// record has been read.
bool ExecuteCleanUp(TSetupEngine& engine);

// The Stop button of the clean-up's progress page: logs " User Canceled", stops waiting
// for an uninstaller, keeps the temporary copy's files (so that the clean-up can be
// started again) and asks whether to stop; Yes sets StopCleanUp, which ends the file
// loops. The folder, shortcut and registration phases run all the same.
void StopCleanUpOnRequest(TSetupEngine& engine);

// The backup of a recorded file: "~" after the point of its extension ("A.DLL" ->
// "A.~DLL"), or appended to a name without extension.
std::string BackupName(const std::string& name);

}  // namespace setup
