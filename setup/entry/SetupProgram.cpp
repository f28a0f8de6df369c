#include "setup/entry/SetupProgram.h"

#include <iostream>

#include "core/Format.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/engine/InstallFiles.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunOutcome.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/entry/CommandLine.h"
#include "setup/entry/ExitProcessing.h"
#include "setup/entry/Relaunch.h"
#include "setup/script/Loadinif.h"
#include "setup/services/OSVerTest.h"
#include "setup/services/PathUtils.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }


// Messages that reach the interface while nobody can see them go to standard error and,
// once the engine knows whether it logs, to the log; a language module that cannot be
// loaded stops the run with the message as its reason.
class TUnattendedMessages {
 public:
  explicit TUnattendedMessages(TSetupEngine& engine) : engine_(engine) {
    SetUnattendedReport([this](const std::string& text) {
      std::cerr << "setup: " << text << '\n';
      engine_.Log(text);
    });
    localisation::SetMessageHandler([this](const std::string& text) {
      lastMessage_ = text;
      CurrentInstallerUi().ShowPlainMessage(text);
    });
    localisation::SetFatalExitHandler([this](int) { throw EFatalStop(lastMessage_); });
  }
  ~TUnattendedMessages() {
    localisation::SetFatalExitHandler({});
    localisation::SetMessageHandler({});
    SetUnattendedReport({});
  }
  TUnattendedMessages(const TUnattendedMessages&) = delete;
  TUnattendedMessages& operator=(const TUnattendedMessages&) = delete;

 private:
  TSetupEngine& engine_;
  std::string lastMessage_;
};

// The engine's run. Exit processing runs in every case, after the outcome is known.
void RunEngine(TSetupEngine& engine, const std::string& programFile, const TWizardRunner& wizard) {
  try {
    if (engine.Silent) {
      engine.ExecuteStep();
    } else if (wizard) {
      wizard(engine);
    } else {
      // A run that needs the wizard does not pass for done without it.
      engine.Outcome.Fatal(std::string("no display is available for the setup wizard; start setup with /Q to ") +
                           (IsCleanUpRun(engine.Context().Run) ? "remove the installation silently"
                                                               : "install silently"));
    }
  } catch (const EFatalStop& stop) {
    engine.Outcome.Fatal(stop.what());  // the script, record and language module are closed already
  } catch (...) {
    ExitProcessing(programFile, false);
    throw;
  }
  // Delete-at-exit acts only after a run that did its work: nothing it needs is removed early.
  ExitProcessing(programFile, engine.Outcome.Result() == TRunEnd::Done);
}

// The run's end: a run that did not do what was asked closes its log with the reason,
// and tells it on standard error when nobody watches a window.
int Finish(TSetupEngine& engine) {
  if (engine.Outcome.Result() != TRunEnd::Done) {
    const std::string line = OutcomeLine(engine.Outcome);
    engine.Log(line);
    if (engine.Silent || !HasInstallerUi()) std::cerr << "setup: " << line << '\n';
  }
  localisation::UnloadLanguage();
  return engine.Outcome.ExitCode();
}

// Start-up up to the engine's run; false when the run ends before it.
bool StartUp(TSetupEngine& engine, const std::string& programFile, const std::vector<std::string>& arguments,
             const std::string& commandLine) {
  SetRunStateDefaults(programFile);
  TRunState& run = engine.Context().Run;
  run.CommandLine = commandLine;
  run.TerminalServer = IsMultiUserTerminalServer();
  ScanRunMode(arguments, programFile, engine);
  OpenScript();
  ChooseLanguage(programFile);

  if (const std::optional<TSwitchError> error = ParseSwitches(arguments, programFile, engine)) {
    const std::string text = error->unknown
                                 ? core::Format(Text(IDS_UNKNOWN_SWITCH), {error->argument, FileNamePart(kFileName, programFile)})
                                 : core::Format(Text(error->text), {error->argument});
    if (AsksForSilentRun(arguments)) engine.Silent = engine.doLog = true;
    if (!engine.Silent) ShowMsgOk(Text(IDS_CAPTION_ERROR), text, mtError);
    engine.Outcome.Fatal(text);
    return false;
  }
  if (IsWindows2000()) {
    CurrentInstallerUi().ShowPlainMessage(std::string(kWindows2000NotSupported));
    engine.Outcome.Fatal(std::string(kWindows2000NotSupported));
    return false;
  }
  if (!run.DeleteOwnCopyAtExit)
    run.SourcePath = run.RunMode == rmInstall ? FileNamePart(kDirectory, run.ScriptFile) : ProgramFolder(programFile);

  if (!platform::FileExists(run.ScriptFile)) {
    const std::string text = IsCleanUpRun(engine.Context().Run)
                                 ? core::Format(Text(IDS_CLEANUP_RECORD_UNREADABLE), {Text(IDS_UNKNOWN), run.ScriptFile})
                                 : core::Format(Text(IDS_SCRIPT_NOT_FOUND), {run.ScriptFile});
    if (!engine.Silent) ShowMsgOk(Text(IDS_CAPTION_ERROR), text, mtError);
    run.RunHere = false;
    engine.Fail(text);
    return false;
  }
  DecideRunHere(programFile);
  return true;
}

}  // namespace

void ChooseLanguage(const std::string& programFile) {
  localisation::SetLanguage(ReadScriptLanguage(true));
  if (!platform::FileExists(JoinPath(ProgramFolder(programFile), localisation::LanguageModuleName())))
    localisation::SetLanguage(ReadScriptLanguage(false));
}

int RunSetup(const std::string& programFile, const std::vector<std::string>& arguments,
             const std::string& commandLine, const TWizardRunner& wizard) {
  TRunScope scope;
  TSetupEngine engine(scope.Context());
  TUnattendedMessages unattended(engine);
  try {
    if (StartUp(engine, programFile, arguments, commandLine)) {
      const TRunState& run = engine.Context().Run;
      if (!run.DeleteOwnCopyAtExit && !run.RunHere) {
        const int copyExitCode = RelaunchFromTemporaryCopy(programFile, engine.Silent, engine.Outcome);
        // The copy logged and reported its own run; only a hand-over that failed is told here.
        if (engine.Outcome.Result() == TRunEnd::Done) return copyExitCode;
      } else if (run.RunHere) {
        RunEngine(engine, programFile, wizard);
      }
    }
  } catch (const EFatalStop& stop) {
    engine.Outcome.Fatal(stop.what());
  }
  return Finish(engine);
}

}  // namespace setup
