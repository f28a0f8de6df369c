#include "setup/entry/ExitProcessing.h"

#include "core/Text.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "setup/engine/RunState.h"
#include "setup/entry/CommandLine.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"
#include "setup/services/PathUtils.h"

namespace setup {
namespace {

constexpr platform::RootKey kUser = platform::RootKey::kCurrentUser;
constexpr int kMaxFinishNumber = 10;

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

std::string WithoutTrailingBackslash(std::string folder) {
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string FinishValueName(int number) {
  return number == 0 ? kFinishValueName : kFinishValueName + std::to_string(number);
}

std::string ValueText(const std::string& name) {
  const std::optional<platform::RegistryValue> value = platform::RegistryReadValue(kUser, kRunOnceKey, name);
  return value ? value->text : std::string();
}

bool ValueExists(const std::string& name) {
  return platform::RegistryReadValue(kUser, kRunOnceKey, name).has_value();
}

// An earlier clean-up scheduled the deletion of a setup copy that this installation
// has just put back: that deletion must not run.
void DropFinishValuesFor(const std::string& target) {
  const std::string folded = core::FoldCase(target);
  for (int number = 0; number <= kMaxFinishNumber; ++number) {
    const std::string name = FinishValueName(number);
    if (ValueExists(name) && core::FoldCase(ValueText(name)).find(folded) != std::string::npos)
      platform::RegistryDeleteValue(kUser, kRunOnceKey, name);
  }
}

std::string InstalledSetupCopy() {
  const TLoaderContext& context = LoaderContext();
  std::string folder = RunState().InstallPath;
  if (context.InstallRootIndex >= 0 && static_cast<std::size_t>(context.InstallRootIndex) < context.InstallRootList.size())
    folder = JoinPath(folder, context.InstallRootList[static_cast<std::size_t>(context.InstallRootIndex)]);
  return JoinPath(folder, "setup" + std::string(platform::kExecutableSuffix));
}

void ScheduleFinishCommand(const std::string& command) {
  int number = 0;
  while (ValueExists(FinishValueName(number)) && number < kMaxFinishNumber) {
    if (core::EqualsNoCase(ValueText(FinishValueName(number)), command)) break;
    ++number;
  }
  platform::RegistryWriteString(kUser, kRunOnceKey, FinishValueName(number), command);
}

bool CleansUpProgramFolder(const std::string& programFile) {
  return core::EqualsNoCase(RunState().SourcePath, ProgramFolder(programFile));
}

// Nothing runs at the next log-on here, so the copy removes itself now: a running
// program's file can be deleted.
void RemoveOwnCopyNow(const std::string& programFile, const std::string& module) {
  platform::DeleteFile(programFile);
  platform::DeleteFile(module);
  if (CleansUpProgramFolder(programFile)) {
    platform::RemoveDirectory(WithoutTrailingBackslash(RunState().SourcePath));
  }
}

}  // namespace

std::string FinishCommand(const std::string& programFile, const std::string& languageModuleName) {
  std::string command = "%WINSYSTEMDIR%\\cmd.exe";
  ExpandMacros(nullptr, nullptr, nullptr, false, command);
  command += " /c \"Del " + Quoted(programFile) + " " + Quoted(JoinPath(ProgramFolder(programFile), languageModuleName));
  if (CleansUpProgramFolder(programFile)) {
    command += " && rmdir " + Quoted(WithoutTrailingBackslash(RunState().SourcePath));
  }
  return command + "\"";
}

void ExitProcessing(const std::string& programFile) {
  const TRunState& run = RunState();
  if (run.DeleteScriptAtExit) platform::DeleteFile(run.ScriptFile);
  if (run.DeleteOwnCopyAtExit) {
    const std::string moduleName = localisation::LanguageModuleName();
    platform::DeleteFile(run.ScriptFile);
    platform::DeleteFile(JoinPath(FileNamePart(kDirectory, run.ScriptFile), moduleName));
    if (platform::RegistryCreateKey(kUser, kRunOnceKey) == platform::error::kSuccess) {
      const std::string command = FinishCommand(programFile, moduleName);
      if (run.RunMode == rmInstall && LoaderContext().InstallRootListRead) DropFinishValuesFor(InstalledSetupCopy());
      ScheduleFinishCommand(command);
    }
    RemoveOwnCopyNow(programFile, JoinPath(ProgramFolder(programFile), moduleName));
  }
  ResetLoaderContext();
}

}  // namespace setup
