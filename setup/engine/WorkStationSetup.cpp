#include "setup/engine/WorkStationSetup.h"

#include <cstdint>
#include <string>

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/engine/CleanUpGuard.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/install/Updgrp.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"
#include "setup/services/PathUtils.h"
#include "setup/services/uninst.h"

namespace setup {
namespace {

using namespace setupstrings;

// Saving the record now and then keeps what a crash would leave named.
constexpr int kCopiesBetweenSaves = 1000;

// The sections of a workstation file that give a desk something to do.
constexpr const char* kWorkSections[] = {"Files", "CleanUpFiles", "IniFiles", "CommonFiles", "Groups"};

// The workstation folder as the record's folder sections and key name it.
std::string WorkStationFolderKey(const TSetupEngine& engine) {
  return IncludeTrailingBackslash(engine.Context().Run.SystemPath);
}

// The file the run was started for, as the user knows it (the script itself may be a
// hand-over copy in the temporary folder).
std::string WorkStationFileName(const TRunState& run) {
  return JoinPath(run.SourcePath, run.RunMode == rmWorkStationUpdate ? "WSUPDATE.INI" : "WSTATION.INI");
}

// Reported, logged and counted against the run, which goes on.
void ReportProblem(TSetupEngine& engine, const std::string& text) {
  engine.LogAndShowMsg(StepText(IDS_CAPTION_ERROR), text, mtError);
  engine.Outcome.CountProblem(text);
}

void RefuseEntry(TSetupEngine& engine, const std::string& entry, const char* section) {
  ReportProblem(engine, StepText(IDS_WORKSTATION_ENTRY_OUTSIDE, {entry, section, WorkStationFolderKey(engine)}));
}

// A name that, joined to the workstation folder, stays in it.
bool IsPlainName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

bool HasMask(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Whether path, or the folder it would be made in, is folder or lies below it; both
// compared as the entries they are, whatever drive, share or link spells them.
bool LiesIn(const std::string& path, const std::string& folder) {
  const std::string placedFolder = platform::GetFinalPathName(folder);
  if (placedFolder.empty()) return false;
  const std::string inside = core::FoldCase(IncludeTrailingBackslash(placedFolder));
  for (std::string at = ExcludeTrailingBackslash(path);;) {
    const std::string placed = platform::GetFinalPathName(at);
    if (!placed.empty()) return core::FoldCase(IncludeTrailingBackslash(placed)).starts_with(inside);
    const std::string up = ExcludeTrailingBackslash(FileNamePart(kDirectory, at));
    if (up.empty() || up == at) return false;
    at = up;
  }
}

// The files of one entry; how many were copied.
int CopyFilesOf(TSetupEngine& engine, const TWorkStationFileCmd& command, const std::string& folder) {
  const std::string name = FileNamePart(kFileName, command.FileName);
  if (!IsPlainName(name)) {
    RefuseEntry(engine, command.FileName, "Files");
    return 0;
  }
  if (!HasMask(name)) return CopyWorkStationFile(engine, command.FileName, JoinPath(folder, name), command.Option);
  CleanUpWriteBool(engine, folder, name, true);
  constexpr std::uint32_t kAnyFile =
      platform::attr::kReadOnly | platform::attr::kHidden | platform::attr::kSystem | platform::attr::kArchive;
  const std::string sourceFolder = FileNamePart(kDirectory, command.FileName);
  int copied = 0;
  for (const platform::FindData& found : platform::FindFiles(command.FileName, kAnyFile))
    if ((found.attributes & platform::attr::kDirectory) == 0)
      copied += CopyWorkStationFile(engine, sourceFolder + found.name, JoinPath(folder, found.name), command.Option);
  return copied;
}

// The INI and registry commands of the workstation file; one that would write into the
// server folder (where every desk reads from) is refused.
void RunWorkStationCommands(TSetupEngine& engine) {
  const std::string& server = engine.Context().Run.SourcePath;
  const TOptionList& commands = engine.WorkStationIniFiles;
  for (std::size_t i = 0; i < commands.Count(); ++i) {
    TIniFileCmd* command = commands.ItemAs<TIniFileCmd>(i);
    if (command == nullptr) continue;
    if (command->CmdType == itIniFile && LiesIn(command->IniFileName, server)) {
      const std::string text = command->IniFileName + "," + command->Section + "," + command->Key;
      ReportProblem(engine, StepText(IDS_WORKSTATION_COMMAND_CHANGES_SERVER, {text, server}));
      continue;
    }
    command->Execute(engine.Silent, engine.doLog, engine.LogFileName());
  }
}

// A name that stays in the folder it is given for: no drive, root or "..".
bool StaysIn(const std::string& name) { return name.empty() || TCleanUpGuard::StaysInFolder(name); }

// The shortcut records of the workstation file; one whose group or link name would
// leave the shortcut folders is refused.
void LoadWorkStationShortcuts(TSetupEngine& engine) {
  TGroupCmdList read;
  LoadWorkStationGroups(engine, read);
  engine.WorkStationGroupCmdList.Clear();
  for (std::size_t i = 0; i < read.Count(); ++i) {
    const auto* command = read.ItemAs<TGroupCmdRec>(i);
    if (command == nullptr) continue;
    if (StaysIn(command->GroupName) && StaysIn(command->Title) && StaysIn(command->OldTitle))
      engine.WorkStationGroupCmdList.Add(command->Copy());
    else
      ReportProblem(engine, StepText(IDS_WORKSTATION_SHORTCUT_OUTSIDE, {static_cast<int>(i + 1), command->Title}));
  }
}

// The common files of the workstation file; a common folder in the server folder is
// refused, as the INI commands are.
void CopyWorkStationCommonFiles(TSetupEngine& engine) {
  TCommonFileList& commands = engine.WorkStationCommonFiles;
  commands.Clear();
  commands.LoadFromIniFile(&ScriptReader(), "CommonFiles", 1);
  const std::string& server = engine.Context().Run.SourcePath;
  bool reboot = false;
  for (std::size_t i = 0; i < commands.Count(); ++i) {
    TCommonFileCmd* command = commands.ItemAs<TCommonFileCmd>(i);
    if (command == nullptr) continue;
    if (LiesIn(ExpandedMacros(command->CommonFolder), server)) {
      const std::string entry = "CommonFolder" + std::to_string(i + 1) + "=" + command->CommonFolder;
      ReportProblem(engine, StepText(IDS_WORKSTATION_COMMAND_CHANGES_SERVER, {entry, server}));
      continue;
    }
    reboot = command->Execute(engine.Silent, &engine.ErrorLog) || reboot;
  }
  if (reboot) engine.AskReboot = true;
}

}  // namespace

bool ReadWorkStationSettings(TSetupEngine& engine) {
  const TRunState& run = engine.Context().Run;
  if (!platform::FileExists(run.ScriptFile)) {
    ReportLoadError(46, WorkStationFileName(run), engine);
    return false;
  }
  LoadWorkStationLists(engine);
  const core::IniFile& script = ScriptReader();
  for (const char* section : kWorkSections)
    if (!script.KeyNames(section).empty()) return true;
  // Whatever else it holds, a file that names no work is not what the server wrote.
  engine.LogAndShowMsg(StepText(IDS_CAPTION_ERROR), StepText(IDS_NOT_A_WORKSTATION_FILE, {WorkStationFileName(run)}),
                       mtError);
  return false;
}

bool InstallWorkStation(TSetupEngine& engine) {
  LoadWorkStationShortcuts(engine);
  WriteWorkStationProgInfo(engine);
  SaveCleanUpRecord(engine);
  const std::string folder = WorkStationFolderKey(engine);
  int sinceSave = 0;
  for (std::size_t i = 0; i < engine.WorkStationCopyFiles.Count(); ++i) {
    if (const auto* command = engine.WorkStationCopyFiles.ItemAs<TWorkStationFileCmd>(i))
      sinceSave += CopyFilesOf(engine, *command, folder);
    engine.Notify(saUpdate, smProgressStep);
    if (sinceSave >= kCopiesBetweenSaves) {
      SaveCleanUpRecord(engine);
      sinceSave = 0;
    }
  }
  for (const std::string& entry : engine.WorkStationCleanupFiles) {
    const std::string name = FileNamePart(kFileName, entry);
    if (IsPlainName(name))
      CleanUpWriteBool(engine, folder, name, true);
    else
      RefuseEntry(engine, entry, "CleanUpFiles");
  }
  SaveCleanUpRecord(engine);
  RunWorkStationCommands(engine);
  CopyWorkStationCommonFiles(engine);
  return true;
}

void WriteWorkStationProgInfo(TSetupEngine& engine) {
  if (!engine.SaveCleanUpProgInfo) return;
  const std::string folder = WorkStationFolderKey(engine);
  CleanUpWriteString(engine, "Quil CleanUp", "System", engine.SystemName);
  CleanUpWriteString(engine, "Quil CleanUp", "Version", engine.SystemVer);
  CleanUpWriteString(engine, "Quil CleanUp", "flash", engine.FlashStr);
  CleanUpWriteString(engine, "Quil CleanUp", "CLflash",
                     ReadLocalizedString(ScriptReader(), "System info", "WSFlash", engine.FlashStr));
  if (engine.OemGui) CleanUpWriteBool(engine, "Quil CleanUp", "oemgui", true);
  CleanUpWriteInteger(engine, "Quil CleanUp Directories", folder, 1);
  if (engine.SaveCleanUpInfo) CleanUpWriteInteger(engine, folder, "CLEANUP.INI", 1);
  CleanUpWriteString(engine, "Language", "LangCode", localisation::GetLanguageCode());
  if (core::MemIniFile* record = engine.Context().CleanUpRecord.get())
    MergeUninstallExternals(record, engine.UninstallExternals);
}

bool CopyWorkStationFile(TSetupEngine& engine, const std::string& source, const std::string& target,
                         TWorkStationFileCmdOption option) {
  if (option == wsFileExists && !platform::FileExists(target)) return false;
  if (option == wsFileNotExists && platform::FileExists(target)) return false;
  const platform::ErrorCode error = CopyFileWithAttributes(source, target, 0);
  if (error != platform::error::kSuccess) {
    // Left out of the record, as it is not there; but a desk without it is not set up.
    ReportProblem(engine, StepText(IDS_WORKSTATION_COPY_FAILED, {source, target, platform::ErrorMessage(error)}));
    return false;
  }
  CleanUpWriteBool(engine, FileNamePart(kDirectory, target), FileNamePart(kFileName, target), true);
  return true;
}

}  // namespace setup
