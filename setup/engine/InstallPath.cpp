#include "setup/engine/InstallPath.h"

#include <algorithm>
#include <utility>

#include "core/Lists.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"
#include "setup/services/PathUtils.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

TStopButtonPoll& StopButtonPoll() {
  static TStopButtonPoll poll;
  return poll;
}

// A bare drive letter names the drive's root.
std::string WithDriveRoot(const std::string& path) { return path.size() == 1 ? path + ":\\" : path; }

std::string WithoutTrailingBackslash(std::string path) {
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

std::string LastFolderName(const std::string& path) { return FileNamePart(kFileName, WithoutTrailingBackslash(path)); }

// The folder above, with its trailing backslash ("C:\A\B" and "C:\A\B\" give "C:\A\").
std::string ParentFolder(const std::string& path) { return FileNamePart(kDirectory, WithoutTrailingBackslash(path)); }

int IndexOfNoCase(const std::vector<std::string>& list, const std::string& name) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const std::string& entry) { return core::EqualsNoCase(entry, name); });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

std::string SelectedEntry(const std::vector<std::string>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
}

std::string SelectedInstallRoot() {
  const TLoaderContext& loader = CurrentRunContext().Loader;
  return SelectedEntry(loader.InstallRootList, loader.InstallRootIndex);
}

std::string SelectedSystemDir() {
  const TLoaderContext& loader = CurrentRunContext().Loader;
  return SelectedEntry(loader.SystemDirList, loader.SystemDirIndex);
}

bool PathExists(const std::string& path) { return platform::GetFileAttributes(path) != platform::attr::kInvalid; }

bool EnterExistingFolder(const std::string& folder) {
  return platform::DirectoryExists(folder) && ChangeFolder(folder) == platform::error::kSuccess;
}

bool FailWith(TSetupEngine& engine, std::uint16_t caption, const std::string& text, TMsgDlgType type) {
  engine.LogAndShowMsg(StepText(caption), text, type);
  return false;
}

// The text is logged; an interactive run also shows it (and so logs it once more).
bool FailLoggedThenShown(TSetupEngine& engine, std::uint16_t caption, const std::string& text, TMsgDlgType type) {
  engine.LogStepError(text);
  if (!engine.Silent) engine.LogAndShowMsg(StepText(caption), text, type);
  return false;
}

std::string FolderMeant(const std::string& installPath, const std::string& systemFolderName) {
  std::string base = WithDriveRoot(installPath);
  if (!systemFolderName.empty() && core::EqualsNoCase(LastFolderName(base), systemFolderName))
    base = ParentFolder(base);
  return base;
}

// The base folder, entered and created.
bool EnterBaseFolder(TSetupEngine& engine, const std::string& systemFolderName) {
  const std::string base = FolderMeant(engine.Context().Run.InstallPath, systemFolderName);
  if (EnterFolder(base) != TEnterFolder::kEntered)
    return FailWith(engine, IDS_CAPTION_ERROR, StepText(IDS_CANNOT_CREATE_INSTALL_FOLDER, {base}), mtError);
  engine.Context().Run.InstallPath = platform::GetCurrentFolder();
  return true;
}

// An existing installation folder is only taken over when the user agrees.
bool AcceptsExistingFolder(TSetupEngine& engine, const std::string& target) {
  if (!PathExists(target) || engine.Silent) return true;
  return ShowMsgYesNo(StepText(IDS_CAPTION_ATTENTION), StepText(IDS_FOLDER_EXISTS_QUESTION, {core::AsciiUpper(target)}),
                      mtWarning) == 1;
}

bool CreateSystemFolder(TSetupEngine& engine, const std::string& target) {
  platform::ForceDirectories(target);
  if (!platform::DirectoryExists(target))
    return FailWith(engine, IDS_CAPTION_SETUP_ERROR, StepText(IDS_CANNOT_CREATE_INSTALL_FOLDER, {target}), mtError);
  engine.Context().Run.SystemPath = target;
  return true;
}

bool CheckNewInstallation(TSetupEngine& engine) {
  const TLoaderContext& context = engine.Context().Loader;
  const std::string root = SelectedInstallRoot();
  if (!EnterBaseFolder(engine, root)) return false;
  const std::string installPath = engine.Context().Run.InstallPath;

  std::string existing = installPath;
  if (!core::EqualsNoCase(LastFolderName(existing), root)) existing = JoinPath(existing, root);
  if (!context.SystemDirList.empty()) existing = JoinPath(existing, SelectedSystemDir());
  if (!AcceptsExistingFolder(engine, existing)) return false;

  if (context.InstallRootList.empty() && context.SystemDirList.empty() && context.WorkStationFolder.empty())
    return FailWith(engine, IDS_CAPTION_SETUP_ERROR, StepText(IDS_CANNOT_CREATE_INSTALL_FOLDER, {installPath}),
                    mtError);
  const TNewInstallationFolders folders = NewInstallationFolders(installPath);
  if (!CreateSystemFolder(engine, folders.System)) return false;
  SetMainOptionFolders(engine, folders.Options);
  engine.NextStep = StReadInstallIniExternals;
  return true;
}

bool CheckUpdate(TSetupEngine& engine) {
  TRunState& run = engine.Context().Run;
  TLoaderContext& context = engine.Context().Loader;
  std::string found;
  const std::string start = WithDriveRoot(run.InstallPath);
  if (EnterExistingFolder(start)) {
    engine.Notify(saUpdate, smStartFindSystem);
    found = FindInstalledSystem(engine, start);
    engine.Notify(saUpdate, smFoundSystem);
  }
  if (found.empty())
    return FailLoggedThenShown(engine, IDS_CAPTION_INFORMATION,
                               StepText(IDS_SYSTEM_NOT_FOUND, {engine.SystemName, run.InstallPath}), mtInformation);

  run.SystemPath = found;
  std::string installPath = WithoutTrailingBackslash(context.SystemDirList.empty() ? found : ParentFolder(found));
  context.InstallRootIndex = IndexOfNoCase(context.InstallRootList, LastFolderName(installPath));
  if (context.InstallRootIndex != -1) installPath = ParentFolder(installPath);
  run.InstallPath = installPath;
  ChangeFolder(installPath);
  const std::string optionBase =
      context.InstallRootIndex == -1 ? installPath : JoinPath(installPath, SelectedInstallRoot());

  if (!engine.OverrideVersionCheck) {
    LoadVersionChecks(engine);
    for (const TFileVersionCheck& check : engine.VersionCheckList)
      if (!check.IsVersionOk())
        return FailWith(engine, IDS_CAPTION_ERROR, StepText(IDS_VERSION_TEST_FAILED, {optionBase, check.ErrorText}),
                        mtError);
  }
  SetMainOptionFolders(engine, optionBase);
  LoadUpdatePaths(engine);
  engine.NextStep = StReadInstallIniExternals;
  return true;
}

bool RejectInstallPath(TSetupEngine& engine) {
  return FailLoggedThenShown(engine, IDS_CAPTION_ERROR,
                             StepText(IDS_INSTALL_FOLDER_UNUSABLE, {engine.Context().Run.InstallPath}), mtError);
}

bool CheckWorkStationSetup(TSetupEngine& engine) {
  const std::string root = engine.Context().Loader.WorkStationFolder;
  if (!EnterBaseFolder(engine, root)) return false;
  const std::string target = JoinPath(engine.Context().Run.InstallPath, root);
  if (!AcceptsExistingFolder(engine, target) || !CreateSystemFolder(engine, target)) return false;
  engine.NextStep = StReadInstallIniExternals;
  return true;
}

bool CheckWorkStationUpdate(TSetupEngine& engine) {
  TRunState& run = engine.Context().Run;
  if (!EnterExistingFolder(run.InstallPath)) return RejectInstallPath(engine);
  run.SystemPath = run.InstallPath;
  engine.NextStep = StReadInstallIniExternals;
  return true;
}

bool IsSystemFolderName(const std::vector<std::string>& names, const std::string& name) {
  return IndexOfNoCase(names, name) != -1;
}

// Folders of the system itself are never searched.
bool IsWindowsFolder(const std::string& path) {
  const std::string upper = core::AsciiUpper(path);
  return upper.find(core::AsciiUpper(GetWindowsFolder())) != std::string::npos ||
         upper.find(core::AsciiUpper(GetSystemFolder())) != std::string::npos;
}

struct TScanResult {
  std::string found;
  bool stopped = false;
};

// Asks whether a folder of the system's name is the installation to update; the
// answer is 1 accept, 2 search on, 3 stop.
std::uint16_t AskUseFoundFolder(TSetupEngine& engine, const std::string& folder) {
  bool unused = false;
  return ShowMsgDialog(StepText(IDS_CAPTION_SYSTEM_FOUND, {engine.SystemName}),
                       StepText(IDS_USE_FOUND_FOLDER_QUESTION, {folder}), mtConfirmation, 3, StepText(IDS_BTN_MSG_YES),
                       StepText(IDS_BTN_MSG_NO), StepText(IDS_BTN_STOP), "", false, "", unused);
}

// Depth-first by levels: the folder's own subfolders are offered first, then each of
// them is searched in turn.
TScanResult ScanFolder(TSetupEngine& engine, const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> deeper;
  TScanResult result;
  const bool listed = ShowSubfolders(engine, folder, [&](const platform::FindData& entry, const std::string& full) {
    const std::uint32_t plain = entry.attributes & ~platform::attr::kArchive;
    if (plain == platform::attr::kDirectory && IsSystemFolderName(names, entry.name)) {
      const std::uint16_t answer = engine.Silent ? 1 : AskUseFoundFolder(engine, full);
      if (answer == 1) result = {full, false};
      if (answer == 3) result = {"", true};
      return answer != 1 && answer != 3;
    }
    if (!IsWindowsFolder(full)) deeper.push_back(full);
    return true;
  });
  if (!listed) return {"", true};
  if (!result.found.empty() || result.stopped) return result;
  for (const std::string& next : deeper) {
    result = ScanFolder(engine, next, names);
    if (!result.found.empty() || result.stopped) return result;
  }
  return {};
}

}  // namespace

void SetStopButtonPoll(TStopButtonPoll poll) { StopButtonPoll() = std::move(poll); }

bool StopButtonReleased(std::intptr_t stopButton) {
  return stopButton != 0 && StopButtonPoll() && StopButtonPoll()(stopButton);
}

bool ShowSubfolders(TSetupEngine& engine, const std::string& folder, const TSubfolderVisit& visit) {
  bool first = true;
  for (const platform::FindData& entry : platform::FindFiles(JoinPath(folder, "*"), platform::attr::kDirectory)) {
    if ((entry.attributes & platform::attr::kDirectory) == 0 || entry.name.starts_with('.')) continue;
    const std::string full = JoinPath(folder, entry.name);
    if (engine.OnStep) {
      engine.Info = full;
      engine.Notify(saUpdate, smFoundDir);
    }
    if (!first && StopButtonReleased(engine.StopBtnHandle)) return false;
    first = false;
    if (!visit(entry, full)) break;
  }
  return true;
}

TEnterFolder EnterFolder(const std::string& folder) {
  if (ChangeFolder(folder) == platform::error::kSuccess) return TEnterFolder::kEntered;
  platform::ForceDirectories(folder);
  if (!platform::DirectoryExists(folder)) return TEnterFolder::kNotCreated;
  return ChangeFolder(folder) == platform::error::kSuccess ? TEnterFolder::kEntered : TEnterFolder::kNotEntered;
}

void SetMainOptionFolders(TSetupEngine& engine, const std::string& base) {
  engine.MainOptionList = engine.NormalMainOptionList.get();
  engine.CustomMainOptionList.reset();
  if (!engine.MainOptionList) return;
  for (std::size_t i = 0; i < engine.MainOptionList->Count(); ++i) {
    TMainOption& option = *engine.MainOptionList->ItemAs<TMainOption>(i);
    option.Path = JoinPath(base, option.RootLib);
  }
}

std::string BaseFolderMeant(const std::string& installPath) { return FolderMeant(installPath, SelectedInstallRoot()); }

TNewInstallationFolders NewInstallationFolders(const std::string& installPath) {
  const TLoaderContext& context = CurrentRunContext().Loader;
  const std::string root = SelectedInstallRoot();
  // Made absolute, so that the record and the setup copy stay in this folder whatever
  // the current folder is later.
  std::string system = installPath;
  if (!context.InstallRootList.empty()) system = JoinPath(system, root);
  if (!context.SystemDirList.empty()) system = JoinPath(system, SelectedSystemDir());
  // Without an InstallRoot the options lie directly in the base folder.
  return {system, context.InstallRootList.empty() ? installPath : JoinPath(installPath, root)};
}

bool CheckInstallPath(TSetupEngine& engine) {
  switch (engine.Context().Run.RunMode) {
    case rmInstall:
      if (engine.InstallMode == 1) return CheckNewInstallation(engine);
      if (engine.InstallMode == 2) return CheckUpdate(engine);
      return RejectInstallPath(engine);
    case rmWorkStationSetup:
      return CheckWorkStationSetup(engine);
    case rmWorkStationUpdate:
      return CheckWorkStationUpdate(engine);
    default:
      return false;
  }
}

std::string FindInstalledSystem(TSetupEngine& engine, const std::string& start) {
  const TLoaderContext& context = engine.Context().Loader;
  const std::vector<std::string>& names =
      context.SystemDirList.empty() ? context.InstallRootList : context.SystemDirList;
  engine.Info = StepText(IDS_SEARCHING_FOR, {core::JoinList(names)});
  engine.Notify(saUpdate, smFindSystem);
  if (IsSystemFolderName(names, LastFolderName(start))) return start;
  return ScanFolder(engine, start, names).found;
}

}  // namespace setup
