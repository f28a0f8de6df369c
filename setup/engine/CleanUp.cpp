#include "setup/engine/CleanUp.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "setup/engine/CleanUpGuard.h"
#include "setup/engine/RunState.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"
#include "setup/services/PathUtils.h"
#include "setup/services/ProgramStart.h"
#include "setup/services/uninst.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;
namespace attr = platform::attr;

constexpr const char* kProductSection = "Quil CleanUp";
constexpr const char* kDirectoriesSection = "Quil CleanUp Directories";
constexpr const char* kGroupsSection = "Quil CleanUp Groups";
constexpr std::uint32_t kClearedAttributes = attr::kReadOnly | attr::kHidden;
// The search mask that lists entries of every kind.
constexpr std::uint32_t kAllAttributes =
    attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kDirectory | attr::kArchive;

// "%SYSDIR%" and "$SYSDIR$" in a folder key both stand for the installation folder.
std::string ExpandFolderKey(const std::string& key) { return ExpandSysDir(ExpandSysDir(key)); }

// Clears read-only and hidden where set; links are left alone, since changing one would
// change its target.
platform::ErrorCode ClearAttributes(const std::string& path, std::uint32_t attributes) {
  if ((attributes & kClearedAttributes) == 0 || platform::IsSymbolicLink(path)) return platform::error::kSuccess;
  return platform::SetFileAttributes(path, attributes & ~kClearedAttributes);
}

// The folders directly in a folder (folder links are listed as files, so none is
// entered), with their read-only and hidden attributes cleared.
std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> folders;
  const std::uint32_t listed = attr::kReadOnly | attr::kHidden | attr::kDirectory;
  for (const platform::FindData& entry : platform::FindFiles(JoinPath(folder, "*"), listed)) {
    if ((entry.attributes & attr::kDirectory) == 0) continue;
    const std::string path = JoinPath(folder, entry.name);
    ClearAttributes(path, entry.attributes);
    folders.push_back(path);
  }
  return folders;
}

// The names in a folder that may be backups (they hold "~"), case folded: one listing
// of the folder instead of a look-up per recorded file.
std::unordered_set<std::string> BackupsIn(const std::string& folder) {
  std::unordered_set<std::string> names;
  for (const platform::FindData& entry : platform::FindFiles(JoinPath(folder, "*~*"), kAllAttributes))
    names.insert(core::FoldCase(entry.name));
  return names;
}

// The key of the uninstall registration names one entry of the list: a name with a
// backslash could name the list itself or a part of another entry.
bool NamesOneUninstallEntry(const std::string& key) { return !key.empty() && key.find('\\') == std::string::npos; }

// One clean-up run over the engine's record.
class TCleanUpRun {
 public:
  explicit TCleanUpRun(TSetupEngine& engine)
      : engine_(engine),
        record_(*engine.CleanUpIni),
        errorTexts_(engine.CleanuUpErrorList().begin(), engine.CleanuUpErrorList().end()) {
    const std::string programFile = platform::GetModuleFileName();
    programFolder_ = FileNamePart(kDirectory, programFile);
    keptFiles_ = {core::FoldCase(programFile), core::FoldCase(platform::ExpandFileName(RunState().ScriptFile)),
                  core::FoldCase(JoinPath(programFolder_, localisation::LanguageModuleName()))};
  }

  void RunUninstallers();
  void DeleteRecordedFiles();
  void RemoveRecordedFolders();
  void RemoveShortcutFolders();
  void RemoveUninstallKey();

 private:
  // Processes pending messages; whether the user has stopped the clean-up.
  bool Stopped() const;
  void Show(std::size_t line, const std::string& text, TStepMessage message);
  std::vector<std::string> CleanUpFileList(const core::IniReader& diskRecord, const std::string& key,
                                           const std::string& folder);
  std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& mask) const;
  // Deletes the folder's files with their backups; false when the user stopped.
  bool DeleteFolderFiles(const std::string& folder, const std::vector<std::string>& names);
  // When the file exists: shows it and deletes it, unless the run needs it (the
  // program, the record in use, the language module); a failure is reported.
  void DeleteCleanUpFile(const std::string& file);
  bool IsKeptFile(const std::string& file) const;
  void RemoveFolderTree(const std::string& folder);
  void RemoveShortcutFolder(const std::string& folder);
  bool IsShellFolder(const std::string& folder) const;
  // Removes an empty folder; on the current-folder error, once more from its parent.
  static platform::ErrorCode RemoveFolder(const std::string& folder);
  void AddCleanUpError(const std::string& text);

  TSetupEngine& engine_;
  const core::MemIniFile& record_;
  TCleanUpGuard guard_;
  std::vector<std::string> cleanUpSubDirList_;
  std::string programFolder_;
  std::vector<std::string> keptFiles_;  // folded: the program, the script, the language module
  std::unordered_set<std::string> errorTexts_;
};

bool TCleanUpRun::Stopped() const {
  ProcessMessages();
  return engine_.StopCleanUp;
}

void TCleanUpRun::Show(std::size_t line, const std::string& text, TStepMessage message) {
  engine_.InfoLines()[line] = text;
  engine_.Notify(saUpdate, message);
}

void TCleanUpRun::AddCleanUpError(const std::string& text) {
  engine_.CleanupErrors = true;
  if (errorTexts_.insert(text).second) engine_.MutableCleanUpErrorList().push_back(text);
}

void TCleanUpRun::RunUninstallers() {
  engine_.InfoLines() = {StepText(IDS_RUNNING_PROGRAM), ""};
  for (const TUnInstallInfo& uninstaller : engine_.UninstallExternals) {
    if (uninstaller.UninstallString.empty()) continue;
    Show(1, uninstaller.DisplayName, smCleanUpExt);
    engine_.Log(uninstaller.UninstallString);
    StartProgramAndWait(uninstaller.UninstallString);
  }
}

std::vector<std::string> TCleanUpRun::MatchingFiles(const std::string& folder, const std::string& mask) const {
  std::vector<std::string> names;
  // Masks name files of an installation's own folders only.
  if (!guard_.MayRemove(folder)) return names;
  const std::string maskFolder = FileNamePart(kDirectory, mask);
  for (const platform::FindData& entry : platform::FindFiles(JoinPath(folder, mask), kAllAttributes)) {
    if ((entry.attributes & (attr::kDirectory | attr::kVolumeId)) != 0) continue;
    // A match keeps the mask's folder part, so that it names the file that matched.
    const std::string name = maskFolder + entry.name;
    ClearAttributes(JoinPath(folder, name), entry.attributes);
    names.push_back(name);
  }
  return names;
}

// The section's names with each mask replaced by its first match and the further
// matches appended; a mask without match is dropped. A stop leaves the rest as listed.
std::vector<std::string> TCleanUpRun::CleanUpFileList(const core::IniReader& diskRecord, const std::string& key,
                                                      const std::string& folder) {
  const std::vector<std::string> keys = diskRecord.KeyNames(key);
  std::vector<std::string> list;
  std::vector<std::string> appended;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].find('*') == std::string::npos) {
      list.push_back(keys[i]);
    } else {
      const std::vector<std::string> matches = MatchingFiles(folder, keys[i]);
      if (!matches.empty()) {
        list.push_back(matches.front());
        appended.insert(appended.end(), matches.begin() + 1, matches.end());
      }
    }
    if (Stopped()) {
      list.insert(list.end(), keys.begin() + static_cast<std::ptrdiff_t>(i) + 1, keys.end());
      break;
    }
  }
  list.insert(list.end(), appended.begin(), appended.end());
  return list;
}

bool TCleanUpRun::DeleteFolderFiles(const std::string& folder, const std::vector<std::string>& names) {
  const std::unordered_set<std::string> backups = BackupsIn(folder);
  for (const std::string& name : names) {
    if (!TCleanUpGuard::MayDelete(folder, name)) continue;
    DeleteCleanUpFile(JoinPath(folder, name));
    if (Stopped()) return false;
    // A backup in another folder (the name has a folder part) is not in the listing.
    const std::string backup = BackupName(name);
    if (backup.find('\\') != std::string::npos || backups.contains(core::FoldCase(backup)))
      DeleteCleanUpFile(JoinPath(folder, backup));
    if (Stopped()) return false;
  }
  return true;
}

void TCleanUpRun::DeleteRecordedFiles() {
  cleanUpSubDirList_ = record_.KeyNames(kDirectoriesSection);
  engine_.InfoLines() = {StepText(IDS_REMOVING), ""};
  // The names of a folder are read from the file as it is stored.
  core::ProfileIniFile diskRecord(RunState().ScriptFile);
  diskRecord.Load();
  for (const std::string& key : cleanUpSubDirList_) {
    const std::string folder = ExpandFolderKey(key);
    if (TCleanUpGuard::MayDeleteIn(folder) && !DeleteFolderFiles(folder, CleanUpFileList(diskRecord, key, folder)))
      return;
    if (Stopped()) return;
  }
  // A temporary copy is told the record it was started for, as its last argument; a
  // stopped run keeps it, so that the clean-up can be started again.
  const std::vector<std::string> arguments = platform::SplitCommandLine(RunState().CommandLine);
  if (arguments.size() > 2) DeleteCleanUpFile(arguments.back());
}

bool TCleanUpRun::IsKeptFile(const std::string& file) const {
  const std::string folded = core::FoldCase(platform::ExpandFileName(file));
  return std::find(keptFiles_.begin(), keptFiles_.end(), folded) != keptFiles_.end();
}

// A file's existence is learnt from its deletion, one look-up less per file than asking
// first; it is shown once it is known to exist.
void TCleanUpRun::DeleteCleanUpFile(const std::string& file) {
  if (IsKeptFile(file)) {
    if (platform::FileExists(file)) Show(1, file, smCleanUpFile);
    return;
  }
  const platform::ErrorCode deleted = platform::DeleteFile(file);
  // A folder of that name, or nothing at all, is no file to delete.
  if (deleted != platform::error::kSuccess && !platform::FileExists(file)) return;
  Show(1, file, smCleanUpFile);
  if (deleted == platform::error::kSuccess) return;
  const std::uint32_t attributes = platform::GetFileAttributes(file);
  if (attributes != attr::kInvalid && ClearAttributes(file, attributes) == platform::error::kSuccess &&
      platform::DeleteFile(file) == platform::error::kSuccess)
    return;
  AddCleanUpError(StepText(IDS_CANNOT_DELETE_FILE, {file}));
}

platform::ErrorCode TCleanUpRun::RemoveFolder(const std::string& folder) {
  platform::ErrorCode result = platform::RemoveDirectory(folder);
  if (result == platform::error::kCurrentDirectory) {
    ChangeFolder(MoveUpOneFolder(IncludeTrailingBackslash(folder)));
    result = platform::RemoveDirectory(folder);
  }
  return result;
}

void TCleanUpRun::RemoveRecordedFolders() {
  engine_.InfoLines() = {StepText(IDS_REMOVING), ""};
  std::vector<std::string> keys = cleanUpSubDirList_;
  // A folder sorts before every folder below it, so the reverse order is deepest first.
  std::sort(keys.begin(), keys.end(),
            [](const std::string& a, const std::string& b) { return core::CompareNoCase(a, b) < 0; });
  for (auto key = keys.rbegin(); key != keys.rend(); ++key)
    RemoveFolderTree(ExcludeTrailingBackslash(ExpandFolderKey(*key)));
}

void TCleanUpRun::RemoveFolderTree(const std::string& folder) {
  if (core::EqualsNoCase(folder + '\\', programFolder_)) {
    // The program runs from here: only what lies below goes; the folder goes at exit.
    if (guard_.MayRemove(folder))
      for (const std::string& subFolder : SubFolders(folder)) RemoveFolderTree(subFolder);
    return;
  }
  if (!platform::DirectoryExists(folder)) return;
  Show(1, folder, smCleanUpFolder);
  if (!guard_.MayRemove(folder)) return AddCleanUpError(StepText(IDS_CANNOT_REMOVE_FOLDER, {folder}));
  if (platform::RemoveDirectory(folder) == platform::error::kSuccess) return;
  for (const std::string& subFolder : SubFolders(folder)) RemoveFolderTree(subFolder);
  Show(1, folder, smCleanUpFolder);
  if (RemoveFolder(folder) != platform::error::kSuccess) AddCleanUpError(StepText(IDS_CANNOT_REMOVE_FOLDER, {folder}));
}

void TCleanUpRun::RemoveShortcutFolders() {
  cleanUpSubDirList_ = record_.KeyNames(kGroupsSection);
  engine_.InfoLines() = {StepText(IDS_REMOVING), StepText(IDS_SHORTCUTS), ""};
  engine_.Notify(saUpdate, smCleanUpGrp);
  for (const std::string& group : cleanUpSubDirList_) {
    if (!TCleanUpGuard::MayDeleteIn(group)) continue;
    for (const std::string& name : record_.KeyNames(group)) {
      if (!TCleanUpGuard::MayDelete(group, name)) continue;
      const std::string shortcut = JoinPath(group, name);
      if (platform::FileExists(shortcut) && platform::DeleteFile(shortcut) != platform::error::kSuccess)
        AddCleanUpError(StepText(IDS_SHORTCUTS) + " : " + shortcut);
    }
  }
  for (const std::string& group : cleanUpSubDirList_) {
    Show(1, StepText(IDS_SHORTCUT_FOLDERS), smCleanUpGrp);
    RemoveShortcutFolder(group);
  }
}

bool TCleanUpRun::IsShellFolder(const std::string& folder) const {
  using platform::SpecialFolder;
  const std::string withBackslash = IncludeTrailingBackslash(folder);
  for (const SpecialFolder shellFolder : {SpecialFolder::kDesktop, SpecialFolder::kCommonDesktop,
                                          SpecialFolder::kPrograms, SpecialFolder::kCommonPrograms})
    if (withBackslash == IncludeTrailingBackslash(platform::GetSpecialFolder(shellFolder))) return true;
  return withBackslash == IncludeTrailingBackslash(RunState().SourcePath);
}

void TCleanUpRun::RemoveShortcutFolder(const std::string& group) {
  const std::string folder = ExcludeTrailingBackslash(group);
  if (IsShellFolder(folder) || !platform::DirectoryExists(folder)) return;
  Show(2, folder, smCleanUpGrp);
  if (!guard_.MayRemove(folder) || platform::RemoveDirectory(folder) == platform::error::kSuccess) return;
  for (const std::string& subFolder : SubFolders(folder)) RemoveShortcutFolder(subFolder);
  Show(2, folder, smCleanUpGrp);
  RemoveFolder(folder);  // a shortcut folder that stays is not reported
}

void TCleanUpRun::RemoveUninstallKey() {
  const std::string key = ReadLocalizedString(record_, "Uninstall", "Key");
  if (!NamesOneUninstallEntry(key)) return;
  const std::string entry = UninstallKeyPath(key);
  if (platform::RegistryKeyExists(platform::RootKey::kLocalMachine, entry))
    platform::RegistryDeleteKey(platform::RootKey::kLocalMachine, entry);
}

}  // namespace

std::string BackupName(const std::string& name) {
  const std::string extension = FileNamePart(kExtension, name);
  if (extension.empty()) return name + '~';
  return name.substr(0, name.size() - extension.size()) + ".~" + extension.substr(1);
}

bool ReadCleanUpRecord(TSetupEngine& engine) {
  engine.CleanupErrors = false;
  engine.MutableCleanUpErrorList().clear();
  const TRunState& run = RunState();
  auto record = std::make_unique<core::MemIniFile>(run.ScriptFile);
  if (!record->Load()) {
    engine.LogAndShowMsg(StepText(IDS_CAPTION_SETUP_ERROR),
                         StepText(IDS_CLEANUP_RECORD_UNREADABLE, {engine.SystemName, run.ScriptFile}), mtError);
    engine.NextStep = stTerminate;
    return false;
  }
  // The banner is always language string 152; the record's "flash" texts are not shown.
  engine.SystemName = ReadLocalizedString(*record, kProductSection, "System", StepText(IDS_UNKNOWN));
  engine.FlashStr = StepText(IDS_CLEANUP_BANNER);
  engine.OemGui = record->ReadBool(kProductSection, "oemgui", false);
  engine.SystemVer = ReadLocalizedString(*record, kProductSection, "Version", StepText(IDS_UNKNOWN));
  const bool workstation = run.RunMode == rmWorkStationCleanUp;
  engine.InfoLines() = {StepText(workstation ? IDS_CLEANUP_WORKSTATION_INTRO : IDS_CLEANUP_INTRO), engine.SystemName,
                        StepText(IDS_VERSION_LINE, {engine.SystemVer})};
  std::vector<std::string>& folders = engine.MutableCleanUpDirList();
  folders.clear();
  for (const std::string& key : record->KeyNames(kDirectoriesSection)) folders.push_back(ExpandFolderKey(key));
  engine.NextStep = stCleanUpDirInfo;
  engine.UninstallExternals = LoadUninstallInfoList(record.get(), "UnInstallExternals",
                                                    [](const std::string& text) { return ExpandedMacros(text); });
  engine.CleanUpIni = std::move(record);
  return true;
}

bool ExecuteCleanUp(TSetupEngine& engine) {
  if (!engine.CleanUpIni) return false;
  TCleanUpRun run(engine);
  run.RunUninstallers();
  run.DeleteRecordedFiles();
  run.RemoveRecordedFolders();
  run.RemoveShortcutFolders();
  run.RemoveUninstallKey();
  return true;
}

void StopCleanUpOnRequest(TSetupEngine& engine) {
  engine.Log(" User Canceled");
  StopWaitingForProgram = true;
  RunState().DeleteOwnCopyAtExit = false;
  RunState().DeleteScriptAtExit = false;
  constexpr std::uint16_t kYes = 1;
  const std::string question = StepText(IDS_STOP_CLEANUP_QUESTION, {engine.SystemName});
  if (ShowMsgYesNo(StepText(IDS_CAPTION_INFORMATION), question, mtInformation) == kYes) engine.StopCleanUp = true;
}

}  // namespace setup
