#include "setup/engine/InstallFiles.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Lists.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "setup/engine/InstallPath.h"
#include "setup/engine/LogFile.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/WorkStationFile.h"
#include "setup/engine/setupengine.h"
#include "setup/install/zip.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Verinfo.h"
#include "setup/services/PathUtils.h"
#include "setup/services/ProgramStart.h"
#include "setup/services/RunOnce.h"
#include "setup/services/uninst.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

// A sub-option whose Files is this name unpacks nothing.
constexpr std::string_view kNoFiles = "$$$$$$$$.$$$";

// The name of the setup copy in the installation folder ("SETUP.EXE" on Windows).
std::string SetupCopyName() { return "SETUP" + std::string(platform::kExecutableSuffix); }

// The rights line of an item that lacks them, under the heading (added before the first).
template <class TItem>
void AddMissingRights(std::vector<std::string>& lines, std::uint16_t heading, bool& headed, const TItem& item) {
  if (item.CheckUserRights()) return;
  if (!headed) lines.insert(lines.end(), {"", StepText(heading), ""});
  headed = true;
  lines.push_back(item.NeededUserRightsStr());
}

// Shown unless silent, logged, and counted against the run, which goes on.
void ReportProblem(TSetupEngine& engine, const std::string& text, std::uint16_t caption = IDS_CAPTION_ERROR) {
  engine.LogAndShowMsg(StepText(caption), text, mtError);
  engine.Outcome.CountProblem(text);
}

// The folder a sub-option unpacks into: its alias, else its folder below the option's.
std::string SubOptionFolder(const TSubOption& subOption) {
  return subOption.LibAlias.empty() ? JoinPath(platform::GetCurrentFolder(), subOption.LibName) : subOption.LibAlias;
}

// Clears (clear) or sets the option's LibraryAttr bits on its folder; a failure offers a
// retry, and the fatal stop when the user gives up or nobody is there to ask.
void SetLibraryAttributes(TSetupEngine& engine, const TMainOption& option, bool clear) {
  for (;;) {
    const std::uint32_t current = platform::GetFileAttributes(option.Path) & ~platform::attr::kDirectory;
    const std::uint32_t wanted = clear ? current & ~std::uint32_t{option.LibraryAttr} : current | option.LibraryAttr;
    if (platform::SetFileAttributes(option.Path, wanted) == platform::error::kSuccess) return;
    const std::string text = StepText(IDS_CANNOT_SET_FOLDER_ATTRIBUTES, {option.Path});
    engine.Log(text);
    if (engine.Silent) FatalStop(text);
    bool unused = false;
    if (ShowMsgDialog(StepText(IDS_CAPTION_ERROR), text, mtError, 2, StepText(IDS_BTN_RETRY),
                      StepText(IDS_BTN_ABORT_SETUP), "", "", false, "", unused) != 1)
      FatalStop(text);
  }
}

// Files that could not be given their attributes are logged and counted; the run goes on.
void ReportAttributeFailures(TSetupEngine& engine, const std::vector<std::string>& failures) {
  for (const std::string& failure : failures) {
    engine.Log(failure);
    engine.Outcome.CountProblem(failure);
  }
}

void InstallSubOption(TSetupEngine& engine, TSubOption& subOption) {
  const std::string folder = SubOptionFolder(subOption);
  ReportAttributeFailures(engine, subOption.FileAttrList.SetBeforeUnzipItems(folder));
  DeleteBeforeUnpack(engine, subOption);
  // A sub-option with an alias runs its commands after unpacking, whatever UpdateFirst says.
  if (!subOption.LibAlias.empty() && subOption.UpdateInifiles == 1) subOption.UpdateInifiles = 0;
  switch (subOption.UpdateInifiles) {
    case -1:
      UnpackSubOption(engine, subOption);
      break;
    case 0:
      UnpackSubOption(engine, subOption);
      ExecuteIniFileCmds(engine, subOption.IniFileCmdList);
      break;
    case 1:
      ExecuteIniFileCmds(engine, subOption.IniFileCmdList);
      UnpackSubOption(engine, subOption);
      break;
    default:
      break;
  }
  ReportAttributeFailures(engine, subOption.FileAttrList.SetAfterUnzipItems(folder));
}

void InstallMainOption(TSetupEngine& engine, TMainOption& option) {
  TProgressMonitor& monitor = *engine.ProgressMonitor();
  // A folder that does not exist yet has no attributes to clear.
  if (option.LibraryAttr != 0 && platform::DirectoryExists(option.Path)) SetLibraryAttributes(engine, option, true);
  const std::string folder = core::AsciiUpper(option.Path);
  if (EnterFolder(folder) == TEnterFolder::kEntered) {
    for (std::size_t i = 0; i < option.SubOption.Count() && !monitor.AbortFlag && !monitor.DiskFull; ++i) {
      ProcessMessages();
      if (monitor.AbortFlag) break;
      TSubOption& subOption = option.SubOptionAt(i);
      if (IsSelectedState(subOption.State)) InstallSubOption(engine, subOption);
    }
  } else {
    ReportProblem(engine, StepText(IDS_CANNOT_CREATE_FOLDER, {folder}));
  }
  if (option.LibraryAttr != 0) SetLibraryAttributes(engine, option, false);
}

void CopyReported(TSetupEngine& engine, const std::string& source, const std::string& target) {
  engine.InfoLines() = {source, target};
  engine.Notify(saUpdate, smFromToFile);
  const platform::ErrorCode result = CopyFileWithAttributes(source, target, 0);
  if (result != platform::error::kSuccess)
    ReportProblem(engine, StepText(IDS_COPY_FAILED, {result, target}), IDS_CAPTION_SETUP_ERROR);
}

// The product entries of the clean-up record.
void WriteProductEntries(TSetupEngine& engine, const std::string& setupName, const std::string& moduleName) {
  const core::IniFile& script = ScriptReader();
  const std::string& systemPath = engine.Context().Run.SystemPath;
  CleanUpWriteString(engine, "Quil CleanUp", "System", engine.SystemName);
  CleanUpWriteString(engine, "Quil CleanUp", "Version", engine.SystemVer);
  CleanUpWriteString(engine, "Quil CleanUp", "flash", engine.FlashStr);
  CleanUpWriteString(engine, "Quil CleanUp", "CLflash",
                     ReadLocalizedString(script, "System info", "CLFlash", engine.FlashStr));
  if (engine.OemGui) CleanUpWriteBool(engine, "Quil CleanUp", "oemgui", true);
  CleanUpWriteInteger(engine, "Quil CleanUp Directories", systemPath, 1);
  CleanUpWriteString(engine, systemPath, setupName, "");
  CleanUpWriteString(engine, systemPath, moduleName, "");
  CleanUpWriteString(engine, "Language", "LangCode", localisation::GetLanguageCode());
  for (const std::string& key : script.KeyNames("AppTest"))
    CleanUpWriteString(engine, "AppTest", key, script.ReadString("AppTest", key, ""));
  // Like every note, the uninstall records go on after a failed save: the next save may
  // succeed, and a record without them could not run the uninstallers.
  if (core::MemIniFile* record = engine.Context().CleanUpRecord.get())
    MergeUninstallExternals(record, engine.UninstallExternals);
}

// Waits for the sub-option's archive; false when the installation is to stop. A silent
// run has nobody to insert the disk: it logs the request and aborts.
bool WaitForArchive(TSetupEngine& engine, const TSubOption& subOption, const std::string& archive, int position) {
  TProgressMonitor& monitor = *engine.ProgressMonitor();
  while (!platform::FileExists(archive)) {
    const std::string text = StepText(IDS_INSERT_DISK, {subOption.Disk + position, engine.Context().Run.SourcePath});
    if (engine.Silent) {
      engine.Log(text);
      engine.Fail(text);
      monitor.AbortFlag = true;
    } else if (ShowMsgOkCancel(StepText(IDS_CAPTION_INSERT_DISK), text, mtInformation) != 1) {
      monitor.AbortFlag = true;
      monitor.AbortedByUser = true;
    }
    if (monitor.AbortFlag) return false;
    engine.Notify(saUpdate, smUpdate);
  }
  return true;
}

void RecordSubOptionFolder(TSetupEngine& engine, const TSubOption& subOption, const std::string& folder) {
  if (!engine.SaveCleanUpInfo) return;
  CleanUpWriteInteger(engine, "Quil CleanUp Directories", folder, subOption.cleanup);
  for (const std::string& name : core::SplitPlainList(subOption.cleanupFiles))
    CleanUpWriteString(engine, folder, name, "");
}

// Unpacks every archive of the sub-option into the current folder; false when aborted
// or the disk is full.
bool UnpackArchives(TSetupEngine& engine, const TSubOption& subOption) {
  TProgressMonitor& monitor = *engine.ProgressMonitor();
  const std::vector<std::string> masks =
      subOption.Files.empty() ? std::vector<std::string>{"*.*"} : core::SplitPlainList(subOption.Files);
  for (std::size_t i = 0; i < subOption.Packfile.size(); ++i) {
    const std::string archive = JoinPath(engine.Context().Run.SourcePath, subOption.Packfile[i]);
    engine.InfoLines() = {archive};
    engine.Notify(saUpdate, smFromFile);
    // Unpacking an archive starts with the flag cleared: an abort asked for before it
    // must end the installation here.
    if (!WaitForArchive(engine, subOption, archive, static_cast<int>(i)) || monitor.AbortFlag) return false;
    const std::string folder = platform::GetCurrentFolder();
    RecordSubOptionFolder(engine, subOption, folder);
    engine.Log("Extracting files from: " + archive);
    {
      // The lines of one archive reach the log file together.
      const TLogBatch logBatch;
      UnpackArchive(archive, masks, subOption.NewerOnly, subOption.Unpackmode, subOption.FileAttr, monitor,
                    engine.Context().CleanUpRecord.get(), engine.Context().Run.CleanUpWriteFailed, folder);
    }
    ProcessMessages();
    if (monitor.AbortFlag || monitor.DiskFull) return false;
  }
  return true;
}

void CopySubOptionCommonFiles(TSetupEngine& engine, TSubOption& subOption) {
  subOption.OnBeginCopyCommonFile = [&engine](const TOptionItem&, const std::string& source,
                                              const std::string& target) {
    engine.InfoLines() = {source, target};
    engine.Notify(saUpdate, smFromToFile);
  };
  // A server installation leaves the common files to the workstations.
  if (engine.Context().Run.NetworkInstall && !engine.Context().Run.TerminalServer) return;
  if (subOption.CopyCommonFiles(platform::GetCurrentFolder(), engine.EncodeSysDir, engine.Silent, &engine.ErrorLog))
    engine.AskReboot = true;
}

}  // namespace

bool CheckOptionRights(TSetupEngine& engine) {
  std::vector<std::string>& lines = engine.InfoLines();
  lines.clear();
  bool optionsHeaded = false;
  if (engine.MainOptionList) {
    for (std::size_t i = 0; i < engine.MainOptionList->Count(); ++i) {
      const TMainOption& option = *engine.MainOptionList->ItemAs<TMainOption>(i);
      if (option.State() <= 0) continue;
      AddMissingRights(lines, IDS_OPTION_RIGHTS_HEADER, optionsHeaded, option);
      for (std::size_t j = 0; j < option.SubOption.Count(); ++j) {
        const TSubOption& subOption = option.SubOptionAt(j);
        if (subOption.State > 0) AddMissingRights(lines, IDS_OPTION_RIGHTS_HEADER, optionsHeaded, subOption);
      }
    }
  }
  bool programsHeaded = false;
  if (!optionsHeaded)
    for (const TExternalProg& program : engine.ExternalProgList)
      AddMissingRights(lines, IDS_PROGRAM_RIGHTS_HEADER, programsHeaded, program);
  if (!optionsHeaded && !programsHeaded) return true;
  lines.insert(lines.end(), {"", StepText(IDS_RIGHTS_MISSING_FOOTER)});
  return false;
}

bool InstallFiles(TSetupEngine& engine) {
  TProgressMonitor& monitor = *engine.ProgressMonitor();
  engine.Notify(saUpdate, smUpdate);
  const bool update = engine.InstallMode == 2;
  CopySetupProgram(engine);
  LoadSubOptionCommands(engine, update ? "UIniFiles" : "IIniFiles", update ? "UGroups" : "IGroups");

  monitor.SetMax(static_cast<std::int32_t>(engine.Installsize + engine.Installsize / 100 * 10));
  monitor.SetMin(0);
  monitor.SetPosition(0);
  engine.SetUnpacking(true);
  if (engine.MainOptionList)
    for (std::size_t i = 0; i < engine.MainOptionList->Count() && !monitor.AbortFlag && !monitor.DiskFull; ++i) {
      TMainOption& option = *engine.MainOptionList->ItemAs<TMainOption>(i);
      if (IsSelectedState(option.State())) InstallMainOption(engine, option);
    }
  engine.Notify(saUpdate, smProgressMax);
  engine.SetUnpacking(false);

  // A full disk ends the installation as an abort does: nothing more can be written.
  if (monitor.AbortFlag || monitor.DiskFull) {
    engine.NextStep = stTerminate;
    return false;
  }
  WriteWorkStationFile(engine);
  engine.NextStep = stUpdGroups;
  return true;
}

void CopySetupProgram(TSetupEngine& engine) {
  const std::string program = platform::GetModuleFileName();
  const std::string setupName = SetupCopyName();
  const std::string moduleName = localisation::LanguageModuleName();
  const std::string& systemPath = engine.Context().Run.SystemPath;
  // The record names the copy and its module before either exists, so that a crash
  // during the copy leaves nothing the clean-up does not know of.
  if (engine.SaveCleanUpProgInfo) WriteProductEntries(engine, setupName, moduleName);
  SaveCleanUpRecord(engine);
  if (engine.CopySetupExeFile) {
    const std::string target = JoinPath(systemPath, setupName);
    RemoveStaleRunOnceEntries(target);
    if (!KeepsNewerSetupCopy(program, target)) {
      CopyReported(engine, program, target);
      CopyReported(engine, JoinPath(FileNamePart(kDirectory, program), moduleName), JoinPath(systemPath, moduleName));
    }
  }
}

bool KeepsNewerSetupCopy(const std::string& program, const std::string& target) {
  if (!platform::FileExists(target)) return false;
  const TVersionInfo installed(target);
  if (!installed.IsVersionInfoFound()) return false;
  const TVersionInfo running(program);
  if (installed.FixedFileVersion() != running.FixedFileVersion())
    return installed.FixedFileVersion() > running.FixedFileVersion();
  return installed.FixedFileBuild() > running.FixedFileBuild();
}

void RemoveStaleRunOnceEntries(const std::string& file) {
  using platform::RootKey;
  if (platform::GetWindowsVersion().ntFamily) {
    platform::RegistryCreateKey(RootKey::kCurrentUser, kRunOnceKey);
    const std::string name = "Finish_QuilSetup";
    const auto value = platform::RegistryReadValue(RootKey::kCurrentUser, kRunOnceKey, name);
    if (value && core::AsciiUpper(value->text).find(core::AsciiUpper(file)) != std::string::npos)
      platform::RegistryDeleteValue(RootKey::kCurrentUser, kRunOnceKey, name);
    // The values this program's exit processing writes.
    DropFinishValuesFor(file);
    return;
  }
  const std::string folder = ExcludeTrailingBackslash(FileNamePart(kDirectory, file));
  const std::pair<std::string, std::string> staleValues[] = {
      {"Delete_" + FileNamePart(kFileName, file), file},
      {"Remove_" + folder, folder},
  };
  for (const auto& [name, named] : staleValues) {
    const auto value = platform::RegistryReadValue(RootKey::kLocalMachine, kRunOnceKey, name);
    if (value && value->text.find(named) != std::string::npos)
      platform::RegistryDeleteValue(RootKey::kLocalMachine, kRunOnceKey, name);
  }
}

void DeleteBeforeUnpack(TSetupEngine& engine, const TSubOption& subOption) {
  const std::string folder = SubOptionFolder(subOption);
  for (const std::string& name : subOption.DeleteFiles) {
    const std::string full = JoinPath(folder, name);
    if (!platform::FileExists(full)) continue;
    const std::uint32_t attributes = platform::GetFileAttributes(full);
    if ((subOption.FileAttr & platform::attr::kReadOnly) != 0 && (attributes & platform::attr::kReadOnly) != 0)
      platform::SetFileAttributes(full, attributes & ~platform::attr::kReadOnly);
    if (platform::DeleteFile(full) != platform::error::kSuccess)
      ReportProblem(engine, StepText(IDS_CANNOT_DELETE_OLD_FILE, {full}));
  }
}

void UnpackSubOption(TSetupEngine& engine, TSubOption& subOption) {
  const std::string remembered = platform::GetCurrentFolder();
  const std::string target = core::AsciiUpper(SubOptionFolder(subOption));
  const TEnterFolder entered = EnterFolder(target);
  if (entered != TEnterFolder::kEntered) {
    const std::uint16_t text =
        entered == TEnterFolder::kNotCreated ? IDS_CANNOT_CREATE_FOLDER : IDS_CANNOT_ENTER_FOLDER;
    ReportProblem(engine, StepText(text, {target}));
    return;
  }
  if (subOption.Files != kNoFiles) {
    if (!UnpackArchives(engine, subOption)) return;  // the run ends where it is
    CopySubOptionCommonFiles(engine, subOption);
    CollectWorkStationEntries(engine, subOption, platform::GetCurrentFolder());
  }
  ChangeFolder(remembered);
}

void FatalStop(const std::string& reason) {
  CloseScript();
  CloseCleanUpRecord(nullptr, true);
  localisation::UnloadLanguage();
  throw EFatalStop(reason);
}

bool HasArchivesToUnpack(const TMainOptionList& options) {
  for (std::size_t i = 0; i < options.Count(); ++i) {
    const TMainOption& option = *options.ItemAs<TMainOption>(i);
    if (!IsSelectedState(option.State())) continue;
    for (std::size_t j = 0; j < option.SubOption.Count(); ++j) {
      const TSubOption& subOption = option.SubOptionAt(j);
      if (IsSelectedState(subOption.State) && subOption.Files != kNoFiles && !subOption.Packfile.empty()) return true;
    }
  }
  return false;
}

}  // namespace setup
