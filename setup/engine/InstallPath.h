#pragma once
// The check of the installation folder (stCheckWhereTo) in every run mode, with the
// search for an installed system when updating.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/FileSystem.h"

namespace setup {

class TSetupEngine;

// Checks InstallPath for the run mode and InstallMode: creates or finds the
// installation folder, sets SystemPath and the main options' folders and, when it
// passes, NextStep := StReadInstallIniExternals. A failure has been reported (shown
// unless silent, logged) and leaves NextStep alone.
bool CheckInstallPath(TSetupEngine& engine);

// The base folder a new installation means by the folder given: a bare drive letter
// names the drive's root, and the system's own folder name typed at its end is cut off
// (the installation appends it itself).
std::string BaseFolderMeant(const std::string& installPath);

// The folders of a new installation in the base folder (InstallPath once entered): the
// installation folder proper (SystemPath) and the folder the main options' RootLib are
// joined to.
struct TNewInstallationFolders {
  std::string System;
  std::string Options;
};
TNewInstallationFolders NewInstallationFolders(const std::string& installPath);

// Drops the user's copy of the options and gives each main option its folder: base
// joined with its RootLib.
void SetMainOptionFolders(TSetupEngine& engine, const std::string& base);

// The installed system at or below start: start itself when its last folder name is
// one of the system folder names, else the first folder the scan accepts. Empty when
// nothing was found or the user stopped the scan.
std::string FindInstalledSystem(TSetupEngine& engine, const std::string& start);

// Whether the user has released the left mouse button on the Stop button that the
// engine's StopBtnHandle names. The wizard installs the answer; without one the scan is
// never stopped from here.
using TStopButtonPoll = std::function<bool(std::intptr_t stopButton)>;
void SetStopButtonPoll(TStopButtonPoll poll);
// Asks the installed poll; false without one or without a Stop button (0).
bool StopButtonReleased(std::intptr_t stopButton);

// The disk scans' step: lists the subfolders of folder whose names do not begin with "."
// (a link to a folder is listed as a file, so a scan never follows one), shows each to
// the interface (smFoundDir) and hands it to visit, which returns whether the listing
// goes on. Before every subfolder after the first, a release of the Stop button ends the
// listing; false then.
using TSubfolderVisit = std::function<bool(const platform::FindData& entry, const std::string& path)>;
bool ShowSubfolders(TSetupEngine& engine, const std::string& folder, const TSubfolderVisit& visit);

// Entering a folder: change into it, creating it with all its parents when the change
// fails.
enum class TEnterFolder { kEntered, kNotCreated, kNotEntered };
TEnterFolder EnterFolder(const std::string& folder);

}  // namespace setup
