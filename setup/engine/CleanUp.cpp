#include "setup/engine/CleanUp.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "setup/engine/CleanUpGuard.h"
#include "setup/engine/RunContext.h"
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

// A folder (drive form, no trailing backslash) as the clean-up compares folders: made
// absolute and case folded.
std::string FolderIdentity(const std::string& folder) {
  return core::FoldCase(ExcludeTrailingBackslash(platform::ExpandFileName(folder)));
}

// Whether the folder identity holds the other one (or is it).
bool Holds(const std::string& folder, const std::string& inner) {
  return inner.starts_with(folder) && (inner.size() == folder.size() || inner[folder.size()] == '\\');
}

// The folders that a folder section's names lie in, each checked and listed once: the
// section's folder and the folders its names lead into ("LIB\\A.DLL").
class TNameFolders {
 public:
  struct TNameFolder {
    bool allowed = false;    // the name's folder part leads through no link
    bool holdsKept = false;  // a file the run keeps may lie in it
    bool missing = false;    // nothing of it is left, as after an earlier clean-up
    // Shared with the deletions that wait for their batch, which may outlive the entry.
    std::shared_ptr<platform::FolderEntries> entries;
  };

  // keptFolders: the identities of the folders that hold the files the run keeps.
  TNameFolders(std::string folder, const std::vector<std::string>& keptFolders)
      : folder_(std::move(folder)), keptFolders_(keptFolders) {}

  // The folder that holds a name that stays in the section's folder.
  const TNameFolder& For(const std::string& name) {
    const std::string part = FileNamePart(kDirectory, name);
    // A record lists a folder's names together: the last folder is asked first.
    if (last_ && part == lastPart_) return *last_;
    lastPart_ = part;
    last_ = &Find(part);
    return *last_;
  }

 private:
  TNameFolder& Find(const std::string& part) {
    const std::string key = core::FoldCase(part);
    if (const auto found = folders_.find(key); found != folders_.end()) return found->second;
    // A record that jumps between many folders costs listings, not open descriptors.
    if (folders_.size() >= kMaxOpen) folders_.clear();
    TNameFolder& folder = folders_[key];
    // A folder part that leads through a link would let a name delete outside its folder.
    folder.allowed = !TCleanUpGuard::LeadsThroughLink(folder_, part);
    if (!folder.allowed) return folder;
    const std::string path = JoinPath(folder_, part);
    folder.holdsKept = std::find(keptFolders_.begin(), keptFolders_.end(), FolderIdentity(path)) != keptFolders_.end();
    folder.entries = std::make_shared<platform::FolderEntries>(path);
    folder.missing = !folder.entries->IsOpen() && !platform::DirectoryExists(path);
    return folder;
  }

  static constexpr std::size_t kMaxOpen = 64;
  std::string folder_;
  const std::vector<std::string>& keptFolders_;
  std::unordered_map<std::string, TNameFolder> folders_;  // by folded folder part
  std::string lastPart_;
  const TNameFolder* last_ = nullptr;
};

// The key of the uninstall registration names one entry of the list: a name with a
// backslash could name the list itself or a part of another entry.
bool NamesOneUninstallEntry(const std::string& key) { return !key.empty() && key.find('\\') == std::string::npos; }

// The installed program's file name: the setup copy that the uninstall entry and the
// shortcut start.
std::string InstalledProgramName() { return "setup" + std::string(platform::kExecutableSuffix); }

// One clean-up run over the engine's record.
//
// What is needed to start the clean-up again (the installed program, its language
// module and the record) goes last, after every other file, folder, shortcut and the
// uninstall registration, so that a clean-up that was stopped or killed can be run again
// from the uninstall entry or the shortcut. Until then the folders that hold them keep
// existing, and are not reported.
class TCleanUpRun {
 public:
  explicit TCleanUpRun(TSetupEngine& engine);

  void RunUninstallers();
  void DeleteRecordedFiles();
  void RemoveRecordedFolders();
  void RemoveShortcutFolders();
  void RemoveUninstallKey();
  // Deletes the program, module and record left for last, and removes the recorded
  // folders that held them; a stopped run keeps the files, so that those folders stay
  // and are reported.
  void RemoveStartFiles();

 private:
  // A file the clean-up needs to be started again.
  struct TStartFile {
    std::string path;
    std::string folded;
    std::string folder;  // its folder's identity
    bool recorded = false;  // the record names it; the record itself always goes
  };

  void AddStartFile(const std::string& file, bool recorded);
  // Processes pending messages; whether the user has stopped the clean-up.
  bool Stopped() const;
  void Show(std::size_t line, const std::string& text, TStepMessage message);
  std::vector<std::string> CleanUpFileList(const std::string& key, const std::string& folder);
  std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& mask) const;
  // Deletes the folder's files with their backups; false when the user stopped.
  bool DeleteFolderFiles(const std::string& folder, const std::vector<std::string>& names);
  // One recorded name of a folder, found in the listing of the folder that holds it
  // and deleted through it with a batch (by its path when that folder cannot be
  // listed); false when the user stopped.
  bool DeleteRecordedFile(const TNameFolders::TNameFolder& holder, const std::string& folder,
                          const std::string& name);
  // Once the batch in work is done and reported, hands over the gathered one; false
  // when the user stopped meanwhile, which drops the gathered batch.
  bool PassBatch();
  // Shows each file of the batch in work that existed, in order, and reports those
  // that stayed.
  void ReportBatch();
  // Deletes and reports every batch; false when the user stopped.
  bool DeleteBatches();
  // When the file exists: shows it and deletes it, unless the run needs it (the
  // program, the record in use, the language module, what goes last); a failure is
  // reported.
  void DeleteCleanUpFile(const std::string& file);
  // After a failed delete: clears read-only and hidden and deletes again; what stays is
  // reported under the name shown.
  void DeleteWithoutAttributes(const std::string& path, const std::string& shown);
  // Whether the file is one the run keeps now; a recorded start file is noted.
  bool IsKeptFile(const std::string& file);
  void RemoveFolders(const std::vector<std::string>& folders);
  void RemoveFolderTree(const std::string& folder);
  // The program's own folder, and until the start files are gone the folders that hold
  // them: only what lies below is removed.
  bool IsPinned(const std::string& folder) const;
  bool HoldsStartFile(const std::string& folder) const;
  void RemoveShortcutFolder(const std::string& folder);
  bool IsShellFolder(const std::string& folder) const;
  // Removes an empty folder; on the current-folder error, once more from its parent.
  static platform::ErrorCode RemoveFolder(const std::string& folder);
  void AddCleanUpError(const std::string& text);
  // A folder that stays is reported once, however the record and the listings spell it.
  void AddFolderError(const std::string& folder);

  TSetupEngine& engine_;
  const core::MemIniFile& record_;
  TCleanUpGuard guard_;
  std::vector<std::string> cleanUpSubDirList_;
  std::vector<std::string> recordedFolders_;  // expanded, deepest first
  std::string programFolder_;
  std::vector<std::string> keptFiles_;  // folded: the program, the script, the language module
  std::vector<std::string> keptFolders_;  // the identities of the folders of those and the start files
  std::vector<TStartFile> startFiles_;  // in the order they go: module, program, record
  bool startFilesPending_ = true;
  // A recorded file stayed (in use, locked): another run may remove it once it is free.
  bool recordedFileLeft_ = false;
  std::unordered_set<std::string> errorTexts_;
  std::unordered_set<std::string> reportedFolders_;
  // Recorded files are deleted in batches while the next batch is gathered; a stop
  // ends the loop once the batch in work is done.
  static constexpr std::size_t kBatchSize = 1024;
  platform::FileDeleter deleter_;
  std::vector<platform::FileDeleter::Deletion> gathered_;
  std::vector<std::string> gatheredShown_;  // each gathered file as shown
  std::vector<std::string> inWorkShown_;    // each file of the batch in work as shown
};

TCleanUpRun::TCleanUpRun(TSetupEngine& engine)
    : engine_(engine),
      record_(*engine.CleanUpIni),
      errorTexts_(engine.CleanuUpErrorList().begin(), engine.CleanuUpErrorList().end()) {
  const std::string programFile = platform::GetModuleFileName();
  const std::string moduleName = localisation::LanguageModuleName();
  programFolder_ = FileNamePart(kDirectory, programFile);
  keptFiles_ = {core::FoldCase(programFile), core::FoldCase(platform::ExpandFileName(engine.Context().Run.ScriptFile)),
                core::FoldCase(JoinPath(programFolder_, moduleName))};
  const std::string installed = engine.Context().Run.SourcePath;
  for (const std::string& file : {JoinPath(installed, moduleName), JoinPath(installed, InstalledProgramName())}) {
    AddStartFile(file, false);
  }
  // A temporary copy is told the record it was started for, as its last argument.
  const std::vector<std::string> arguments = platform::SplitCommandLine(engine.Context().Run.CommandLine);
  if (arguments.size() > 2) AddStartFile(arguments.back(), true);
  for (const std::string& kept : keptFiles_) keptFolders_.push_back(FolderIdentity(FileNamePart(kDirectory, kept)));
  for (const TStartFile& start : startFiles_) keptFolders_.push_back(start.folder);
}

void TCleanUpRun::AddStartFile(const std::string& file, bool recorded) {
  const std::string path = platform::ExpandFileName(file);
  startFiles_.push_back({path, core::FoldCase(path), FolderIdentity(FileNamePart(kDirectory, path)), recorded});
}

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

void TCleanUpRun::AddFolderError(const std::string& folder) {
  const std::string finalPath = platform::GetFinalPathName(folder);
  if (!reportedFolders_.insert(finalPath.empty() ? FolderIdentity(folder) : core::FoldCase(finalPath)).second) return;
  AddCleanUpError(StepText(IDS_CANNOT_REMOVE_FOLDER, {folder}));
}

void TCleanUpRun::RunUninstallers() {
  engine_.InfoLines() = {StepText(IDS_RUNNING_PROGRAM), ""};
  for (const TUnInstallInfo& uninstaller : engine_.UninstallExternals) {
    if (uninstaller.UninstallString.empty()) continue;
    Show(1, uninstaller.DisplayName, smCleanUpExt);
    engine_.Log(uninstaller.UninstallString);
    StartProgramAndWait(uninstaller.UninstallString, engine_.Context().StopWaitingForProgram);
  }
}

std::vector<std::string> TCleanUpRun::MatchingFiles(const std::string& folder, const std::string& mask) const {
  std::vector<std::string> names;
  // A mask with "..", a drive or a link in its folder part would match beyond the folder.
  if (!TCleanUpGuard::MayDelete(folder, mask)) return names;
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
std::vector<std::string> TCleanUpRun::CleanUpFileList(const std::string& key, const std::string& folder) {
  std::vector<std::string> keys = record_.KeyNames(key);
  std::vector<std::string> list;
  list.reserve(keys.size());
  std::vector<std::string> appended;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].find('*') == std::string::npos) {
      list.push_back(std::move(keys[i]));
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
  TNameFolders folders(folder, keptFolders_);
  for (const std::string& name : names) {
    // A name with "..", a drive or a root part names a file its folder does not hold.
    if (!TCleanUpGuard::StaysInFolder(name)) continue;
    const TNameFolders::TNameFolder& holder = folders.For(name);
    if (!holder.allowed || holder.missing) continue;
    if (!DeleteRecordedFile(holder, folder, name)) return false;
    // The folder's listing tells whether there is a backup, without a call per file.
    const std::string backup = BackupName(name);
    if ((!holder.entries->IsOpen() || holder.entries->Find(FileNamePart(kFileName, backup))) &&
        !DeleteRecordedFile(holder, folder, backup))
      return false;
    if (gathered_.size() >= kBatchSize && !PassBatch()) return false;
  }
  return DeleteBatches();
}

bool TCleanUpRun::DeleteRecordedFile(const TNameFolders::TNameFolder& holder, const std::string& folder,
                                     const std::string& name) {
  const std::string file = JoinPath(folder, name);
  const std::shared_ptr<platform::FolderEntries>& entries = holder.entries;
  const bool kept = entries->IsOpen() && holder.holdsKept && IsKeptFile(file);
  if (entries->IsOpen() && !kept) {
    gathered_.push_back({entries, FileNamePart(kFileName, name)});
    gatheredShown_.push_back(file);
    return true;
  }
  // What is not deleted with a batch waits for the batches, so that files are shown in
  // order.
  if (!DeleteBatches()) return false;
  if (!entries->IsOpen()) {
    DeleteCleanUpFile(file);
  } else if (const auto entry = entries->Find(FileNamePart(kFileName, name)); entry && !entry->folder) {
    Show(1, file, smCleanUpFile);
  }
  return true;
}

bool TCleanUpRun::PassBatch() {
  ReportBatch();
  if (Stopped()) {
    gathered_.clear();
    gatheredShown_.clear();
    return false;
  }
  deleter_.Start(std::exchange(gathered_, {}));
  inWorkShown_ = std::exchange(gatheredShown_, {});
  return true;
}

void TCleanUpRun::ReportBatch() {
  const std::vector<platform::FileDeleter::Deletion> done = deleter_.Finish();
  for (std::size_t i = 0; i < done.size(); ++i) {
    // A file's existence is learnt from its deletion; nothing, or a folder, is no file.
    if (done[i].result == platform::error::kFileNotFound) continue;
    Show(1, inWorkShown_[i], smCleanUpFile);
    if (done[i].result != platform::error::kSuccess) DeleteWithoutAttributes(inWorkShown_[i], inWorkShown_[i]);
  }
  inWorkShown_.clear();
}

bool TCleanUpRun::DeleteBatches() {
  if (!PassBatch()) return false;
  ReportBatch();
  return !Stopped();
}

void TCleanUpRun::DeleteRecordedFiles() {
  cleanUpSubDirList_ = record_.KeyNames(kDirectoriesSection);
  engine_.InfoLines() = {StepText(IDS_REMOVING), ""};
  for (const std::string& key : cleanUpSubDirList_) {
    const std::string folder = ExpandFolderKey(key);
    // A damaged or foreign record may name any folder: files go only where folders may.
    if (guard_.MayDeleteFilesIn(folder) && !DeleteFolderFiles(folder, CleanUpFileList(key, folder)))
      return;
    if (Stopped()) return;
  }
}

bool TCleanUpRun::IsKeptFile(const std::string& file) {
  const std::string folded = core::FoldCase(platform::ExpandFileName(file));
  if (std::find(keptFiles_.begin(), keptFiles_.end(), folded) != keptFiles_.end()) return true;
  if (!startFilesPending_) return false;
  for (TStartFile& start : startFiles_)
    if (start.folded == folded) {
      start.recorded = true;
      return true;
    }
  return false;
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
  if (deleted != platform::error::kSuccess) DeleteWithoutAttributes(file, file);
}

void TCleanUpRun::DeleteWithoutAttributes(const std::string& path, const std::string& shown) {
  const std::uint32_t attributes = platform::GetFileAttributes(path);
  if (attributes != attr::kInvalid && ClearAttributes(path, attributes) == platform::error::kSuccess &&
      platform::DeleteFile(path) == platform::error::kSuccess)
    return;
  recordedFileLeft_ = true;
  AddCleanUpError(StepText(IDS_CANNOT_DELETE_FILE, {shown}));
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
    recordedFolders_.push_back(ExcludeTrailingBackslash(ExpandFolderKey(*key)));
  RemoveFolders(recordedFolders_);
}

void TCleanUpRun::RemoveFolders(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) RemoveFolderTree(folder);
}

bool TCleanUpRun::IsPinned(const std::string& folder) const {
  if (core::EqualsNoCase(folder + '\\', programFolder_)) return true;
  if (!startFilesPending_) return false;
  return HoldsStartFile(folder);
}

bool TCleanUpRun::HoldsStartFile(const std::string& folder) const {
  const std::string identity = FolderIdentity(folder);
  return std::any_of(startFiles_.begin(), startFiles_.end(),
                     [&](const TStartFile& start) { return Holds(identity, start.folder); });
}

void TCleanUpRun::RemoveFolderTree(const std::string& folder) {
  if (IsPinned(folder)) {
    // Only what lies below goes now; the folder goes later, or at exit for the program's own.
    if (guard_.MayRemove(folder))
      for (const std::string& subFolder : SubFolders(folder)) RemoveFolderTree(subFolder);
    return;
  }
  if (!platform::DirectoryExists(folder)) return;
  Show(1, folder, smCleanUpFolder);
  // A kept folder (a root, the home, a system or special folder) stays, named as left.
  if (!guard_.MayRemove(folder)) return AddFolderError(folder);
  if (platform::RemoveDirectory(folder) == platform::error::kSuccess) return;
  for (const std::string& subFolder : SubFolders(folder)) RemoveFolderTree(subFolder);
  Show(1, folder, smCleanUpFolder);
  if (RemoveFolder(folder) != platform::error::kSuccess) AddFolderError(folder);
}

void TCleanUpRun::RemoveShortcutFolders() {
  cleanUpSubDirList_ = record_.KeyNames(kGroupsSection);
  engine_.InfoLines() = {StepText(IDS_REMOVING), StepText(IDS_SHORTCUTS), ""};
  engine_.Notify(saUpdate, smCleanUpGrp);
  for (const std::string& group : cleanUpSubDirList_) {
    if (!guard_.MayDeleteLinksIn(group)) continue;
    for (const std::string& name : record_.KeyNames(group)) {
      // In the folders of links only the link files the installation wrote may go.
      if (!TCleanUpGuard::MayDeleteLink(group, name)) continue;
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
  return withBackslash == IncludeTrailingBackslash(engine_.Context().Run.SourcePath);
}

void TCleanUpRun::RemoveShortcutFolder(const std::string& group) {
  const std::string folder = ExcludeTrailingBackslash(group);
  if (IsShellFolder(folder) || !platform::DirectoryExists(folder)) return;
  Show(2, folder, smCleanUpGrp);
  // A kept folder stays even when empty.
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

void TCleanUpRun::RemoveStartFiles() {
  startFilesPending_ = false;
  engine_.InfoLines() = {StepText(IDS_REMOVING), ""};
  // A file that could not be removed needs the program and its record for another try;
  // a folder that only keeps what the record does not name would stay after any try.
  const bool keep = engine_.StopCleanUp || recordedFileLeft_;
  for (const TStartFile& start : startFiles_)
    if (!keep && start.recorded && guard_.MayDeleteFilesIn(FileNamePart(kDirectory, start.path)))
      DeleteCleanUpFile(start.path);
  std::vector<std::string> holders;
  std::copy_if(recordedFolders_.begin(), recordedFolders_.end(), std::back_inserter(holders),
               [&](const std::string& folder) { return HoldsStartFile(folder); });
  RemoveFolders(holders);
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
  const TRunState& run = engine.Context().Run;
  // The record is the run's script: the copy read at the start serves, since reading a
  // record of many thousand names again costs as much as removing them.
  std::shared_ptr<const core::MemIniFile> record = ReadScript();
  if (!record || record->FileName() != run.ScriptFile) {
    auto read = std::make_shared<core::MemIniFile>(run.ScriptFile);
    record.reset();
    if (read->Load()) record = std::move(read);
  }
  if (!record) {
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
  run.RemoveStartFiles();
  return true;
}

void StopCleanUpOnRequest(TSetupEngine& engine) {
  engine.Log(" User Canceled");
  engine.Context().StopWaitingForProgram = true;
  engine.Context().Run.DeleteOwnCopyAtExit = false;
  engine.Context().Run.DeleteScriptAtExit = false;
  constexpr std::uint16_t kYes = 1;
  const std::string question = StepText(IDS_STOP_CLEANUP_QUESTION, {engine.SystemName});
  if (ShowMsgYesNo(StepText(IDS_CAPTION_INFORMATION), question, mtInformation) == kYes) engine.StopCleanUp = true;
}

}  // namespace setup
