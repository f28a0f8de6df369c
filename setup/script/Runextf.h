#pragma once
// External programs an installation runs after its own files (drivers, run-time
// packages), read from the script's sections IExternal<n> / UExternal<n>: whether the
// program is installed already, when it may run, how its media are named, its command
// line, the rights it needs and the files to delete after it ran.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "setup/script/VerTest.h"

namespace setup {

class TSetupEngine;
class TExternalProg;

// Searches for the record's FindFileName; sets FoundFile to the file found, or leaves
// it empty.
using TOnFindFile = std::function<void(const TExternalProg& Sender, std::string& FoundFile)>;

class TExternalProg {
 public:
  // The drive-scan handler; the loader sets the engine's.
  TOnFindFile OnFindFile;

  std::string Describe;
  std::string IniFileEntry;  // found through FindIniFileEntry; "%INIFILEENTRY%"
  std::string FindFileName;
  bool ScanDrive = false;
  std::string RegIniPath;  // found through RegIniPath; "%REGINIPATH%"
  std::optional<TFileVersionCheck> VersionCheck;
  std::string DiskId;  // plain list of the media names, disk 1 first
  std::string ProgName;
  std::string ProgParams;
  bool RunOnlyIfNotInstalled = false;
  bool AskRunFromDrive = false;
  bool AskUserAccept = false;
  bool NetCopy = false;
  bool CopyProgname = false;
  bool CopySubFolders = false;
  std::string Files;
  std::string LibName;
  std::string FileId;  // plain list of the files identifying each medium, disk 1 first
  std::string info1;
  std::string info2;
  std::string info3;
  std::string info4;
  std::uint32_t UserRights = 0;
  std::vector<std::string> DeleteFiles;
  bool AskDeleteFiles = false;

  bool SupportSilentMode() const { return fSupportSilentMode; }

  // Reads the section (localised reads, macros expanded with this record as the
  // external program). False, with nothing else read, when there is no INI object or
  // the section has no Describe.
  bool LoadFromIniFile(const TSetupEngine& aSetup, const core::IniFile* IniFile, const std::string& Section);

  // The DiskNo-th name (from 1) of DiskId / FileId; empty when there is none.
  std::string GetDiskId(int DiskNo) const;
  std::string GetFileId(int DiskNo) const;

  // A program (".EXE") as it is; a document as the desktop's program for its type, a
  // blank and the document (each quoted when it holds a blank); the name itself when
  // no program is known.
  static std::string FindExecutableName(const std::string& aprogname);
  std::string GetProgCmdLine() const;  // ProgName + " " + ProgParams

  // Whether the program runs in this kind of installation (the key NetRun).
  bool DoRun(bool doNetInstall, bool doTSInstall) const;
  // Only for RunOnlyIfNotInstalled: the INI entry, the file (or the drive scan) and the
  // version test, each replacing the answer of the ones before.
  bool isInstalled() const;
  // DoRun for this installation, and not installed.
  bool isRunable() const;
  // Whether the user has the rights the program needs (always, when it will not run).
  bool CheckUserRights() const;
  // The message naming the rights needed; empty when none are.
  std::string NeededUserRightsStr() const;
  // Deletes the DeleteFiles that exist, asking first with AskDeleteFiles unless the
  // run is silent. A deletion that fails is not reported.
  void CleanupFiles(const TSetupEngine& aSetup) const;

 private:
  std::int32_t FNetRun = 0;
  bool fSupportSilentMode = false;
};

// The value an INI reference "file,section,key" names, read from the file on disk
// with the language override; empty on any failure.
std::string ReadIniFileEntry(const std::string& reference);
// The same for "HKEY_<root>,key path,value name" in the registry; any other reference
// is an INI reference.
std::string ReadRegIniPath(const std::string& reference);

}  // namespace setup
