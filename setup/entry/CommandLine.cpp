#include "setup/entry/CommandLine.h"

#include <algorithm>
#include <string_view>

#include "core/Text.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/entry/Relaunch.h"
#include "lexmod/SetupStrings.h"
#include "setup/services/PathUtils.h"

namespace setup {
namespace {

std::string WithoutQuotes(std::string value) {
  std::erase(value, '"');
  return value;
}

std::string FolderOf(const std::string& path) { return FileNamePart(kDirectory, path); }

// The path with its extension replaced (or, without one, followed) by extension.
std::string ChangeExtension(const std::string& path, const std::string& extension) {
  return FileNamePart(kDirectory, path) + [&] {
    const std::string name = FileNamePart(kFileName, path);
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
  }();
}

// The argument from its position-th character on (counted from 1).
std::string From(const std::string& argument, std::size_t position) {
  return argument.size() >= position ? argument.substr(position - 1) : std::string();
}

// One row of the mode scan; true when the argument ends the scan.
bool ScanArgument(const std::vector<std::string>& arguments, std::size_t index, const std::string& programFile,
                  TSetupEngine& engine) {
  TRunState& run = engine.Context().Run;
  const std::string& argument = arguments[index];
  const std::string upper = core::AsciiUpper(argument);
  const std::string next = index + 1 < arguments.size() ? arguments[index + 1] : std::string();

  if (upper == "/CLEANUP") {
    run.RunMode = rmCleanUp;
    run.ScriptFile = JoinPath(FolderOf(run.ScriptFile), "CLEANUP.INI");
    run.SourcePath = ProgramFolder(programFile);
  } else if (upper == "/RUNCLEANUP") {
    run.RunMode = rmCleanUp;
    run.DeleteOwnCopyAtExit = IsHandOverCopy(programFile);
    run.RunHere = true;
  } else if (upper == "/UNINSTALL") {
    run.RunMode = rmCleanUp;
    run.ScriptFile = JoinPath(ProgramFolder(programFile), "CLEANUP.INI");
    run.SourcePath = ProgramFolder(programFile);
    run.RunHere = true;
    run.DeleteOwnCopyAtExit = true;
    run.DeleteScriptAtExit = true;
  } else if (upper == "/G") {
    run.RunMode = rmWorkStationSetup;
    run.ScriptFile = JoinPath(FolderOf(run.ScriptFile), "WSTATION.INI");
  } else if (upper == "/WORKSTATIONSETUP") {
    run.RunMode = rmWorkStationSetup;
  } else if (upper.starts_with("/GU")) {
    run.RunMode = rmWorkStationUpdate;
    run.ScriptFile = JoinPath(FolderOf(run.ScriptFile), "WSUPDATE.INI");
    run.InstallPath = From(argument, 5);
  } else if (upper.starts_with("/WORKSTATIONUPDATE:")) {
    run.RunMode = rmWorkStationUpdate;
    run.InstallPath = WithoutQuotes(From(argument, 20));
    engine.cmdLineInstallPath = true;
  } else if (upper == "/UNINSTALLWORKSTATION") {
    run.RunMode = rmWorkStationCleanUp;
    run.ScriptFile = JoinPath(next, "CLEANUP.INI");
    // The record is read from a copy, so that the folder it describes can go.
    const std::string copy = platform::GetTempFolder() + "QUILCLEAN.INI";
    if (platform::CopyFile(run.ScriptFile, copy, false) == platform::error::kSuccess) run.ScriptFile = copy;
    run.RunHere = true;
    run.DeleteScriptAtExit = true;
    run.DeleteOwnCopyAtExit = false;
  } else if (upper == "/CLEANUPWORKSTATION") {
    run.RunMode = rmWorkStationCleanUp;
    run.ScriptFile = JoinPath(next, "CLEANUP.INI");
  } else if (upper == "/RUNCLEANUPWORKSTATION") {
    run.RunMode = rmWorkStationCleanUp;
    run.DeleteOwnCopyAtExit = IsHandOverCopy(programFile);
    run.RunHere = true;
  } else {
    if (!argument.starts_with('/') && platform::FileExists(argument)) {
      run.RunMode = rmInstall;
      run.ScriptFile = argument;
    }
    return false;
  }
  return true;
}

void PassOn(const std::string& switchText) { CurrentRunContext().Run.PassOnSwitches += switchText; }

bool IsPathSwitch(const std::string& upper) {
  return upper.starts_with("/I:") || upper.starts_with("/U:");
}

// A value that would be read otherwise than typed: an odd number of double quotes swallows
// the switches after it on the temporary copy's command line, and a path switch without a
// folder would install into the current folder, which is the installation media.
std::optional<TSwitchError> CheckValue(const std::string& argument, const std::string& upper) {
  const bool passedOn = IsPathSwitch(upper) || upper.starts_with("/L:") || upper.starts_with("/GU");
  if (passedOn && std::count(argument.begin(), argument.end(), '"') % 2 != 0)
    return TSwitchError{argument, false, setupstrings::IDS_SWITCH_QUOTE_NOT_CLOSED};
  if (IsPathSwitch(upper) && WithoutQuotes(From(argument, 4)).empty())
    return TSwitchError{argument, false, setupstrings::IDS_SWITCH_FOLDER_MISSING};
  return std::nullopt;
}

}  // namespace

std::string QuoteIfBlank(const std::string& value) {
  const bool quoted = !value.empty() && (value.front() == '"' || value.back() == '"');
  if (value.find(' ') == std::string::npos || quoted) return value;
  return '"' + value + '"';
}

bool ProgramIs(const std::string& programFile, const std::string& name) {
  return core::EqualsNoCase(FileNamePart(kFileName, programFile), name + std::string(platform::kExecutableSuffix));
}

std::string ProgramFolder(const std::string& programFile) { return FolderOf(programFile); }

void SetRunStateDefaults(const std::string& programFile) {
  CurrentRunContext().Run = TRunState{};
  CurrentRunContext().Run.ScriptFile = ChangeExtension(programFile, ".INI");
}

void ScanRunMode(const std::vector<std::string>& arguments, const std::string& programFile, TSetupEngine& engine) {
  TRunState& run = engine.Context().Run;
  if (arguments.empty()) {
    const std::string workStationFile = JoinPath(FolderOf(run.ScriptFile), "WSTATION.INI");
    if (!platform::FileExists(run.ScriptFile) && platform::FileExists(workStationFile)) {
      run.ScriptFile = workStationFile;
      run.RunMode = rmWorkStationSetup;
      PassOn(" /WORKSTATIONSETUP");
    }
    return;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i)
    if (ScanArgument(arguments, i, programFile, engine)) return;
}

bool AsksForSilentRun(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const std::string upper = core::AsciiUpper(argument);
    if (upper == "/Q" || upper == "/QN" || upper == "/Y") return true;
  }
  return false;
}

std::optional<TSwitchError> ParseSwitches(const std::vector<std::string>& arguments, const std::string& programFile,
                                          TSetupEngine& engine) {
  TRunState& run = engine.Context().Run;
  if (arguments.empty()) {
    run.SourcePath = ProgramFolder(programFile);
    run.DeleteOwnCopyAtExit = false;
    run.RunHere = true;
    return std::nullopt;
  }
  for (const std::string& argument : arguments) {
    const std::string upper = core::AsciiUpper(argument);
    const std::string value = From(argument, 4);
    if (std::optional<TSwitchError> error = CheckValue(argument, upper)) return error;
    if (upper == "/Q" || upper == "/QN" || upper == "/Y") {
      engine.Silent = true;
      engine.doLog = true;
      PassOn(" /Q");
    } else if (upper == "/I") {
      engine.Instmode = 1;
      PassOn(" /I");
    } else if (upper.starts_with("/I:")) {
      engine.Instmode = 1;
      run.InstallPath = WithoutQuotes(value);
      engine.cmdLineInstallPath = true;
      PassOn(" /I:" + QuoteIfBlank(value));
    } else if (upper == "/U") {
      engine.Instmode = 2;
      PassOn(" /U");
    } else if (upper.starts_with("/U:")) {
      engine.Instmode = 2;
      run.InstallPath = WithoutQuotes(value);
      engine.cmdLineInstallPath = true;
      PassOn(" /U:" + QuoteIfBlank(value));
    } else if (upper.starts_with("/L:")) {
      engine.RunOnExit = value;
      PassOn(" /L:" + QuoteIfBlank(value));
    } else if (upper == "/LOG") {
      engine.doLog = true;
      PassOn(" /LOG");
    } else if (upper == "/D") {
      engine.DeftCustMode = 1;
      PassOn(" /D");
    } else if (upper == "/C") {
      engine.DeftCustMode = 2;
      PassOn(" /C");
    } else if (upper == "/O") {
      engine.DeftCustMode = 0;
      PassOn(" /O");
    } else if (upper.starts_with("/S")) {
      run.SourcePath = WithoutQuotes(From(argument, 4));
      if (!IsCleanUpRun(engine.Context().Run)) {
        // Only the copy a hand-over made may delete itself: a program on the media that
        // was given such a switch by hand runs in place and leaves the media alone.
        run.DeleteOwnCopyAtExit = !run.SourcePath.empty() && IsHandOverCopy(programFile);
        if (run.SourcePath.empty()) run.SourcePath = ProgramFolder(programFile);
        run.RunHere = true;
        run.ProgramIsSetupExe = ProgramIs(programFile, "setup");
      }
    } else if (upper == "/N") {
      run.NetworkInstall = true;
      PassOn(" /N");
    } else if (upper == "/TS") {
      run.TerminalServer = true;
      PassOn(" /TS");
    } else if (upper == "/G") {
      PassOn(" /WORKSTATIONSETUP");
    } else if (upper.starts_with("/GU")) {
      PassOn(" /WORKSTATIONUPDATE:\"" + From(upper, 5) + "\"");
    } else if (upper == "/V") {
      engine.OverrideVersionCheck = true;
      PassOn(" /V");
    } else if (upper == "/X") {
      run.IgnoreExternalVersionChecks = true;
      PassOn(" /X");
    } else if (upper == "/WORKSTATIONSETUP" || upper.starts_with("/WORKSTATIONUPDATE:") ||
               core::EqualsNoCase(argument, run.ScriptFile) || IsCleanUpRun(engine.Context().Run)) {
      // Read by the mode scan, or ignored in a clean-up run.
    } else {
      return TSwitchError{argument};
    }
  }
  return std::nullopt;
}

void DecideRunHere(const std::string& programFile) {
  TRunState& run = CurrentRunContext().Run;
  if (!run.RunHere) run.RunHere = ProgramIs(programFile, "quilsetup");
  if (run.RunHere && !run.ProgramIsSetupExe && !run.DeleteOwnCopyAtExit && run.RunMode != rmWorkStationCleanUp)
    run.RunHere = !ProgramIs(programFile, "setup");
}

}  // namespace setup
