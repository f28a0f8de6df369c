#include "setup/entry/ExitProcessing.h"

#include "core/Text.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Session.h"
#include "platform/System.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/entry/CommandLine.h"
#include "setup/entry/Relaunch.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"
#include "setup/services/PathUtils.h"
#include "setup/services/RunOnce.h"

namespace setup {
namespace {

constexpr platform::RootKey kUser = platform::RootKey::kCurrentUser;

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

std::string InstalledSetupCopy() {
  const TLoaderContext& context = CurrentRunContext().Loader;
  std::string folder = CurrentRunContext().Run.InstallPath;
  if (context.InstallRootIndex >= 0 && static_cast<std::size_t>(context.InstallRootIndex) < context.InstallRootList.size())
    folder = JoinPath(folder, context.InstallRootList[static_cast<std::size_t>(context.InstallRootIndex)]);
  return JoinPath(folder, "setup" + std::string(platform::kExecutableSuffix));
}

void ScheduleFinishCommand(const std::string& command) {
  int number = 0;
  while (RunOnceValueExists(FinishValueName(number)) && number < kMaxFinishNumber) {
    if (core::EqualsNoCase(RunOnceValueText(FinishValueName(number)), command)) break;
    ++number;
  }
  platform::RegistryWriteString(kUser, kRunOnceKey, FinishValueName(number), command);
}

bool CleansUpProgramFolder(const std::string& programFile) {
  return core::EqualsNoCase(CurrentRunContext().Run.SourcePath, ProgramFolder(programFile));
}

// Where nothing runs at the next log-on the copy removes itself now: there a running
// program's file can be deleted.
void RemoveOwnCopyNow(const std::string& programFile, const std::string& module) {
  platform::DeleteFile(programFile);
  platform::DeleteFile(module);
  if (CleansUpProgramFolder(programFile)) {
    platform::RemoveDirectory(ExcludeTrailingBackslash(CurrentRunContext().Run.SourcePath));
  } else if (IsHandOverCopy(programFile)) {
    platform::RemoveDirectory(ExcludeTrailingBackslash(ProgramFolder(programFile)));
  }
}

}  // namespace

std::string FinishCommand(const std::string& programFile, const std::string& languageModuleName) {
  std::string command = "%WINSYSTEMDIR%\\cmd.exe";
  ExpandMacros(nullptr, nullptr, nullptr, false, command);
  command += " /c \"Del " + Quoted(programFile) + " " + Quoted(JoinPath(ProgramFolder(programFile), languageModuleName));
  if (CleansUpProgramFolder(programFile)) {
    command += " && rmdir " + Quoted(ExcludeTrailingBackslash(CurrentRunContext().Run.SourcePath));
  } else if (IsHandOverCopy(programFile)) {
    // The hand-over's private folder goes with the copy, when nobody waited to remove it.
    command += " && rmdir " + Quoted(ExcludeTrailingBackslash(ProgramFolder(programFile)));
  }
  return command + "\"";
}

void ExitProcessing(const std::string& programFile, bool workDone) {
  const TRunState& run = CurrentRunContext().Run;
  if (run.DeleteScriptAtExit && workDone) platform::DeleteFile(run.ScriptFile);
  if (run.DeleteOwnCopyAtExit && (workDone || IsHandOverCopy(programFile))) {
    const std::string moduleName = localisation::LanguageModuleName();
    platform::DeleteFile(run.ScriptFile);
    platform::DeleteFile(JoinPath(FileNamePart(kDirectory, run.ScriptFile), moduleName));
    if (platform::RegistryCreateKey(kUser, kRunOnceKey) == platform::error::kSuccess) {
      const std::string command = FinishCommand(programFile, moduleName);
      if (run.RunMode == rmInstall && CurrentRunContext().Loader.InstallRootListRead)
        DropFinishValuesFor(InstalledSetupCopy());
      ScheduleFinishCommand(command);
    }
    if (!platform::LogOnRunsRunOnce()) RemoveOwnCopyNow(programFile, JoinPath(ProgramFolder(programFile), moduleName));
  }
}

}  // namespace setup
