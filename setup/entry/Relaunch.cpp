#include "setup/entry/Relaunch.h"

#include "core/Format.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "setup/engine/RunState.h"
#include "setup/entry/CommandLine.h"
#include "setup/services/PathUtils.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

// Copies with the attributes cleared; a failure is reported unless silent, and the
// hand-over goes on.
void CopyForCopy(const std::string& source, const std::string& target, const std::string& shownName, bool silent) {
  if (platform::CopyFile(source, target, false) != platform::error::kSuccess && !silent) {
    ShowMsgOk(localisation::GetLanguageString(IDS_CAPTION_ERROR),
              core::Format(localisation::GetLanguageString(IDS_START_COPY_FAILED), {-1, shownName}), mtError);
  }
  platform::SetFileAttributes(target, 0);
}

}  // namespace

std::string TemporaryCopyCommandLine(const std::string& temporaryProgram) {
  const TRunState& run = RunState();
  // Paths are quoted when they hold a blank, so that the copy reads each as one argument.
  std::string command = QuoteIfBlank(temporaryProgram) + run.PassOnSwitches + " /s:" + QuoteIfBlank(run.SourcePath);
  if (run.RunMode == rmCleanUp) command += " /RUNCLEANUP " + QuoteIfBlank(run.ScriptFile);
  if (run.RunMode == rmWorkStationCleanUp) command += " /RUNCLEANUPWORKSTATION " + QuoteIfBlank(run.ScriptFile);
  return command;
}

int RelaunchFromTemporaryCopy(const std::string& programFile, bool silent) {
  const TRunState& run = RunState();
  const std::string temporaryProgram =
      platform::GetTempFolder() + "NorvaneSetup" + std::string(platform::kExecutableSuffix);
  CopyForCopy(programFile, temporaryProgram, temporaryProgram, silent);

  const std::string temporaryScript = FileNamePart(kDirBaseName, temporaryProgram) + ".ini";
  CopyForCopy(run.ScriptFile, temporaryScript, run.ScriptFile + " > " + temporaryScript, silent);

  const std::string moduleName = localisation::LanguageModuleName();
  const std::string module = JoinPath(ProgramFolder(programFile), moduleName);
  const std::string temporaryModule = JoinPath(FileNamePart(kDirectory, temporaryProgram), moduleName);
  if (!core::EqualsNoCase(module, temporaryModule)) CopyForCopy(module, temporaryModule, module, silent);

  localisation::UnloadLanguage();
  // On POSIX the first process waits for its copy, so that a caller learns how the run
  // ended; the copy's files can be removed while it runs.
  const platform::StartResult started =
      platform::StartProcess(TemporaryCopyCommandLine(temporaryProgram), std::string(), true);
  // A copy that could not be started installed nothing: the caller must not read success.
  if (started.error != platform::error::kSuccess || !started.finished) return 1;
  return static_cast<int>(started.exitCode);
}

}  // namespace setup
