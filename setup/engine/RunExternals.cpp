#include "setup/engine/RunExternals.h"

#include <string>
#include <vector>

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "setup/engine/InstallPath.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Macros.h"
#include "setup/script/Runextf.h"
#include "setup/services/PathUtils.h"
#include "setup/services/ProgramStart.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

bool IsWorkStationRun(const TSetupEngine& engine) {
  const std::uint8_t mode = engine.Context().Run.RunMode;
  return mode == rmWorkStationSetup || mode == rmWorkStationUpdate;
}

bool SameName(const std::string& a, const std::string& b) { return core::AsciiUpper(a) == core::AsciiUpper(b); }

bool FileIn(const std::string& folder, const std::string& name) {
  return !name.empty() && platform::FileExists(JoinPath(folder, name));
}

// A drive ("C:"), a server or share ("\\srv", "\\srv\share") or nothing: the walk up
// ends there.
bool IsDriveLevel(const std::string& folder) {
  if (folder.empty()) return true;
  if (folder.size() == 2 && folder[1] == ':') return true;
  if (!folder.starts_with("\\\\")) return false;
  const std::size_t server = folder.find('\\', 2);
  return server == std::string::npos || folder.find('\\', server + 1) == std::string::npos;
}

// The program as the command line starts it: a document through its program, a name
// with a blank in quotes so that the line is split after it.
std::string ProgramCommand(const std::string& path, const std::string& params) {
  std::string program = TExternalProg::FindExecutableName(path);
  if (program == path && path.find(' ') != std::string::npos) program = "\"" + path + "\"";
  return params.empty() ? program : program + " " + params;
}

void LogInfoLines(TSetupEngine& engine) {
  for (const std::string& line : engine.InfoLines()) engine.Log(line);
}

}  // namespace

void ExpandOffered(TExternalProg& program) {
  const TMacroExternalProg self{program.IniFileEntry, program.RegIniPath};
  for (std::string* text : {&program.ProgParams, &program.info1, &program.info2, &program.info3, &program.info4,
                            &program.Describe})
    ExpandMacros(nullptr, nullptr, &self, false, *text);
}

TProgramChoice ChooseProgram(const TSetupEngine& engine, const TExternalProg& program) {
  const TRunState& run = engine.Context().Run;
  if (engine.Silent && !program.SupportSilentMode()) return TProgramChoice::kNoSilentMode;
  if (!program.DoRun(run.NetworkInstall, run.TerminalServer)) return TProgramChoice::kNotForThisInstallation;
  // A program that is neither offered nor run from its disk is started without a test.
  if ((program.AskRunFromDrive || program.AskUserAccept) && program.isInstalled())
    return TProgramChoice::kInstalledAlready;
  return TProgramChoice::kRuns;
}

void TExternalRunner::ExecuteRunState(TSetupEngine& engine) {
  // An answer that arrives after the last program was handled finds nothing to do.
  const std::size_t count = engine.ExternalProgList.size();
  if (count > 0 && static_cast<std::size_t>(engine.ExtProgIndex) >= count) return;
  engine.Log(GetRunStateName(engine.RunExtState));
  switch (engine.RunExtState) {
    case rs_getprog: return GetProg(engine);
    case rs_ask: return Ask(engine);
    case rs_runprog: return RunProg(engine);
    case rs_ForceRunprog: return ForceRunProg(engine);
    case rs_getnextprog: return GetNextProg(engine);
    case rs_scandrive:
    case rs_extAppIsRunning:
      return;  // no action: the program's wait is in progress further up
  }
}

void TExternalRunner::Continue(TSetupEngine& engine, TRunStates state) {
  engine.RunExtState = state;
  engine.ExecuteRunState();
}

void TExternalRunner::LeaveOut(TSetupEngine& engine, const std::string& reason) {
  const std::string& name = engine.ExternalProgList[engine.ExtProgIndex].Describe;
  engine.Log("   Left out " + name + ": " + reason);
  engine.Outcome.CountProblem(name + ": " + reason);
  Continue(engine, rs_getnextprog);
}

void TExternalRunner::GetProg(TSetupEngine& engine) {
  engine.Notify(saUpdate, smYesNoBtn);
  if (engine.ExternalProgList.empty()) {
    engine.NextStep = stFinalInfo;
    return engine.ExecuteStep();
  }
  fDiskMissing = false;
  TExternalProg& program = engine.ExternalProgList[engine.ExtProgIndex];
  ExpandOffered(program);
  engine.Log(program.Describe);
  switch (ChooseProgram(engine, program)) {
    case TProgramChoice::kNoSilentMode:
      engine.Log("   Not run in a silent installation: " + program.Describe);
      return Continue(engine, rs_getnextprog);
    case TProgramChoice::kNotForThisInstallation:
      return Continue(engine, rs_getnextprog);
    case TProgramChoice::kInstalledAlready:
      engine.Log("   Already installed: " + program.Describe);
      return Continue(engine, rs_getnextprog);
    case TProgramChoice::kRuns:
      break;
  }
  if (program.AskRunFromDrive)
    engine.RunExtState = program.AskUserAccept ? rs_ask : rs_ForceRunprog;
  else if (program.AskUserAccept)
    engine.RunExtState = rs_runprog;
  if (!program.AskUserAccept) return Continue(engine, rs_ForceRunprog);
  if (!program.info1.empty())
    engine.InfoLines() = {program.Describe, program.info1, program.info2, program.info3, program.info4};
  else
    engine.InfoLines() = {StepText(IDS_CAPTION_ADDITIONAL_PROGRAM), StepText(IDS_PROGRAM_NEEDED, {engine.SystemName}),
                          program.Describe, StepText(IDS_INSTALL_PROGRAM_QUESTION), ""};
  // Yes goes on in the state chosen above; without an interface Yes is the answer.
  if (!engine.Notify(saUpdate, smGetProgInfo)) engine.ExecuteRunState();
}

void TExternalRunner::Ask(TSetupEngine& engine) {
  TExternalProg& program = engine.ExternalProgList[engine.ExtProgIndex];
  const TRunState& run = engine.Context().Run;
  engine.RunExtState = rs_runprog;
  engine.InfoLines() = {StepText(IDS_INSERT_DISK_OF), program.Describe, program.GetDiskId(1),
                        StepText(IDS_INSERT_DISK_IN)};
  if (engine.CopyExtProg2Net) {
    const auto& roots = engine.Context().Loader.InstallRootList;
    engine.DiskDrive = JoinPath(JoinPath(run.InstallPath, roots.empty() ? "" : roots.front()), program.LibName);
  } else if (IsWorkStationRun(engine)) {
    engine.DiskDrive = JoinPath(run.SourcePath, program.LibName);
  } else if (core::AsciiUpper(DrivePart(run.SourcePath)) == "A:") {
    engine.DiskDrive = "A:\\";
  } else {
    engine.DiskDrive = FindProgramFolder(run.SourcePath, program);
  }
  engine.InfoLines().push_back(engine.DiskDrive);
  const bool asked = engine.Notify(saUpdate, smRs_Ask);
  LogInfoLines(engine);
  // After a start that failed for want of the disk the question is put, not skipped.
  const bool mustAsk = fDiskMissing;
  fDiskMissing = false;
  const std::string diskFile = program.GetFileId(1);
  const bool diskThere = diskFile.empty() || FileIn(engine.DiskDrive, diskFile);
  if (!mustAsk && diskThere && FileIn(engine.DiskDrive, program.ProgName)) return engine.ExecuteRunState();
  // Ok starts the program, Abort gives it up; nobody can insert a disk in a silent run.
  if (!asked)
    LeaveOut(engine, StepText(IDS_PROGRAM_NOT_FOUND, {JoinPath(engine.DiskDrive, program.ProgName)}));
}

void TExternalRunner::ForceRunProg(TSetupEngine& engine) {
  const TExternalProg& program = engine.ExternalProgList[engine.ExtProgIndex];
  engine.DiskDrive = FindProgramFolder(engine.Context().Run.SourcePath, program);
  engine.InfoLines() = {engine.DiskDrive};
  engine.Log(engine.DiskDrive);
  engine.Notify(saUpdate, smDiskDrive);
  Continue(engine, rs_runprog);
}

void TExternalRunner::RunProg(TSetupEngine& engine) {
  TExternalProg& program = engine.ExternalProgList[engine.ExtProgIndex];
  const TRunState& run = engine.Context().Run;
  std::string path = program.ProgName;
  if (program.AskRunFromDrive) {
    path = JoinPath(engine.DiskDrive, program.ProgName);
  } else if (IsWorkStationRun(engine)) {
    path = JoinPath(program.LibName, FileNamePart(kFileName, program.ProgName));
    if (DrivePart(path).empty()) path = JoinPath(run.SourcePath, path);
  }
  while (!IsDriveReady(path)) {
    const std::string text = StepText(IDS_DRIVE_NOT_READY, {program.GetDiskId(1), DrivePart(path)});
    engine.Log(text);
    bool unused = false;
    if (engine.Silent || ShowMsgDialog(StepText(IDS_CAPTION_SETUP_ERROR), text, mtError, 2, StepText(IDS_BTN_MSG_OK),
                                       StepText(IDS_BTN_ABORT_SETUP), "", "", false, "", unused) != 1) {
      engine.Log(" Aborted");
      fDiskMissing = true;
      return Continue(engine, rs_ask);
    }
  }
  if (!platform::FileExists(path)) {
    engine.LogAndShowMsg(StepText(IDS_CAPTION_SETUP_ERROR), StepText(IDS_PROGRAM_NOT_FOUND, {path}), mtError);
    fDiskMissing = true;
    return Continue(engine, rs_ask);
  }
  ChangeFolder(FileNamePart(kDirectory, path));  // a program that needs its own folder finds it; else as before
  engine.InfoLines() = {StepText(IDS_RUNNING_PROGRAM), path, StepText(IDS_WAIT_FOR_PROGRAM)};
  engine.Notify(saUpdate, smRs_RunProg);
  LogInfoLines(engine);
  engine.RunExtState = rs_extAppIsRunning;
  const std::string command = ProgramCommand(path, program.ProgParams);
  if (program.CheckUserRights()) {
    engine.Log("RUN: " + command);
    const platform::StartResult result = StartForeignProgramAndWait(command, engine.Context().StopWaitingForProgram);
    if (result.error != platform::error::kSuccess) {
      const std::string text = command + "&&" + platform::ErrorMessage(result.error);
      engine.LogAndShowMsg(StepText(IDS_CAPTION_SETUP_ERROR), text, mtError);
      engine.Outcome.CountProblem(program.Describe + ": " + text);
    } else if (result.finished) {
      engine.Log("   " + program.Describe + " ended with exit code " + std::to_string(result.exitCode));
    } else {
      engine.Log("   Stopped waiting for " + program.Describe);
    }
    program.CleanupFiles(engine);
  } else {
    const std::string text = program.NeededUserRightsStr();
    engine.LogAndShowMsg(StepText(IDS_CAPTION_WARNING), text, mtWarning);
    engine.Outcome.CountProblem(text);
  }
  Continue(engine, rs_getnextprog);
}

void TExternalRunner::GetNextProg(TSetupEngine& engine) {
  ++engine.ExtProgIndex;
  if (static_cast<std::size_t>(engine.ExtProgIndex) < engine.ExternalProgList.size())
    return Continue(engine, rs_getprog);
  engine.NextStep = stFinalInfo;
  engine.ExecuteStep();
}

std::string FindProgramFolder(const std::string& start, const TExternalProg& program) {
  std::string folder = ExcludeTrailingBackslash(start);
  std::string result;
  for (;;) {
    const std::string candidate = JoinPath(folder, program.LibName);
    if (IsDriveLevel(folder) || platform::DirectoryExists(candidate)) {
      result = candidate;
      break;
    }
    const std::string parent = ExcludeTrailingBackslash(MoveUpOneFolder(IncludeTrailingBackslash(folder)));
    if (parent == folder) {
      result = candidate;
      break;
    }
    folder = parent;
  }
  const std::string diskFile = program.GetFileId(1);
  const std::string setupName = "SETUP" + std::string(platform::kExecutableSuffix);
  if (!FileIn(result, diskFile) && !FileIn(result, program.ProgName) &&
      SameName(FileNamePart(kFileName, program.ProgName), setupName) &&
      SameName(FileNamePart(kFileName, platform::GetModuleFileName()), setupName) && FileIn(start, diskFile) &&
      FileIn(start, program.ProgName))
    result = start;
  return result;
}

std::string FindFileOnDrives(TSetupEngine& engine, const std::string& name, int driveChoice,
                             const std::string& description) {
  engine.InfoLines() = {StepText(IDS_SEARCHING_FOR, {name})};
  engine.Notify(saUpdate, smFindFile);
  engine.ScandirSystem = description;
  std::vector<std::string> roots;
  if (driveChoice == -1) {
    for (const char letter : platform::GetLogicalDrives()) {
      const std::string root = std::string(1, letter) + ":\\";
      if (platform::GetDriveType(root) == platform::DriveType::kFixed) roots.push_back(root);
    }
  } else {
    roots.push_back(IncludeTrailingBackslash(DrivePart(platform::GetCurrentFolder())));
  }
  for (const std::string& root : roots) {
    engine.FoundFile.clear();
    if (ScanForFile(engine, root, name)) return engine.FoundFile;
  }
  return "";
}

bool ScanForFile(TSetupEngine& engine, const std::string& folder, const std::string& name) {
  const std::string candidate = JoinPath(folder, FileNamePart(kFileName, name));
  engine.FoundFile = platform::FileExists(candidate) ? candidate : "";
  if (!engine.FoundFile.empty()) {
    if (engine.Silent || ShowMsgYesNo(StepText(IDS_CAPTION_SEARCHING_FOR, {engine.ScandirSystem}),
                                      StepText(IDS_USE_FOUND_FILE_QUESTION, {engine.FoundFile}), mtConfirmation) == 1)
      return true;
    engine.FoundFile.clear();
  }
  std::vector<std::string> subfolders;
  if (!ShowSubfolders(engine, folder, [&subfolders](const platform::FindData&, const std::string& full) {
        subfolders.push_back(full);
        return true;
      })) {
    engine.FoundFile.clear();
    return true;
  }
  for (const std::string& subfolder : subfolders)
    if (ScanForFile(engine, subfolder, name)) return true;
  return false;
}

void ExternalFindFile(TSetupEngine& engine, const TExternalProg& sender, std::string& foundFile) {
  foundFile = FindFileOnDrives(engine, sender.FindFileName, -1, sender.Describe);
  engine.Log(foundFile.empty() ? "External Prog NOT FOUND: " + sender.FindFileName
                               : "Found External Prog: " + foundFile);
}

}  // namespace setup
