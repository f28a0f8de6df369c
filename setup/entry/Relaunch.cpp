#include "setup/entry/Relaunch.h"

#include "core/Format.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Session.h"
#include "platform/System.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunOutcome.h"
#include "setup/engine/RunState.h"
#include "setup/entry/CommandLine.h"
#include "setup/services/PathUtils.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

constexpr std::string_view kCopyBaseName = "NorvaneSetup";

std::string CopyProgramName() { return std::string(kCopyBaseName) + std::string(platform::kExecutableSuffix); }

// Copies into the private folder with the attributes cleared; the message of a failure
// (shown unless silent), or empty.
std::string CopyForCopy(const std::string& source, const std::string& target, const std::string& shownName,
                        bool silent) {
  // The folder is new and ours alone: nothing may be there already.
  if (platform::CopyFile(source, target, true) != platform::error::kSuccess) {
    const std::string message = core::Format(localisation::GetLanguageString(IDS_START_COPY_FAILED), {-1, shownName});
    if (!silent) ShowMsgOk(localisation::GetLanguageString(IDS_CAPTION_ERROR), message, mtError);
    return message;
  }
  platform::SetFileAttributes(target, 0);
  return {};
}

}  // namespace

std::string TemporaryCopyCommandLine(const std::string& temporaryProgram) {
  const TRunState& run = CurrentRunContext().Run;
  // Paths are quoted when they hold a blank, so that the copy reads each as one argument.
  std::string command = QuoteIfBlank(temporaryProgram) + run.PassOnSwitches + " /s:" + QuoteIfBlank(run.SourcePath);
  if (run.RunMode == rmCleanUp) command += " /RUNCLEANUP " + QuoteIfBlank(run.ScriptFile);
  if (run.RunMode == rmWorkStationCleanUp) command += " /RUNCLEANUPWORKSTATION " + QuoteIfBlank(run.ScriptFile);
  return command;
}

bool IsHandOverCopy(const std::string& programFile) {
  if (!core::EqualsNoCase(FileNamePart(kFileName, programFile), CopyProgramName())) return false;
  const std::string folder = ExcludeTrailingBackslash(FileNamePart(kDirectory, programFile));
  const std::string folderName = FileNamePart(kFileName, folder);
  return core::EqualsNoCase(FileNamePart(kDirectory, folder), platform::GetTempFolder()) &&
         core::AsciiUpper(folderName).starts_with(core::AsciiUpper(std::string(kCopyBaseName) + "."));
}

int RelaunchFromTemporaryCopy(const std::string& programFile, bool silent, TRunOutcome& outcome) {
  const TRunState& run = CurrentRunContext().Run;
  const std::optional<std::string> folder =
      platform::CreatePrivateFolder(platform::GetTempFolder(), std::string(kCopyBaseName));
  if (!folder) {
    outcome.Fatal("No private folder for the temporary copy of setup can be made in " + platform::GetTempFolder());
    return kExitFatal;
  }
  const std::string temporaryProgram = *folder + CopyProgramName();
  if (const std::string failure = CopyForCopy(programFile, temporaryProgram, temporaryProgram, silent);
      !failure.empty()) {
    // Nothing that this hand-over did not write is ever started.
    platform::RemoveDirectory(*folder);
    outcome.Fatal(failure);
    return kExitFatal;
  }
  // The copy finds its script under its own name with ".ini"; a script or module that
  // could not be copied is reported by the copy itself.
  const std::string temporaryScript = FileNamePart(kDirBaseName, temporaryProgram) + ".ini";
  CopyForCopy(run.ScriptFile, temporaryScript, run.ScriptFile + " > " + temporaryScript, silent);
  const std::string moduleName = localisation::LanguageModuleName();
  CopyForCopy(JoinPath(ProgramFolder(programFile), moduleName), *folder + moduleName,
              JoinPath(ProgramFolder(programFile), moduleName), silent);

  localisation::UnloadLanguage();
  // The first process waits for its copy, so that a caller learns how the run ended. A
  // clean-up's copy removes the folder the first process runs from: where a running
  // program's file cannot be deleted (where the next log-on runs the commands a run
  // leaves), the first process ends once its copy runs, and the copy's own files go with
  // the command it leaves for that log-on.
  const bool waits = run.RunMode != rmCleanUp || !platform::LogOnRunsRunOnce();
  const platform::StartResult started =
      platform::StartProcess(TemporaryCopyCommandLine(temporaryProgram), std::string(), waits);
  const bool copyRan = started.error == platform::error::kSuccess && (started.finished || !waits);
  if (waits || !copyRan) {
    // The copy removes its own files; what a copy that was killed left goes with the
    // folder, which is the hand-over's to remove.
    for (const std::string& written : {temporaryProgram, temporaryScript, *folder + moduleName})
      platform::DeleteFile(written);
    platform::RemoveDirectory(*folder);
  }
  if (!copyRan) {
    outcome.Fatal("The temporary copy " + temporaryProgram + " could not be started: " +
                  platform::ErrorMessage(started.error));
    return kExitFatal;
  }
  return waits ? static_cast<int>(started.exitCode) : kExitDone;
}

}  // namespace setup
