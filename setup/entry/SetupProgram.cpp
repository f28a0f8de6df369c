#include "setup/entry/SetupProgram.h"

#include <iostream>

#include "core/Format.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/engine/InstallFiles.h"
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

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }

// The script's language with its locale override; the plain code when the module of
// that language is missing from the program's folder.
void ChooseLanguage(const std::string& programFile) {
  localisation::SetLanguage(ReadScriptLanguage(true));
  if (!platform::FileExists(JoinPath(ProgramFolder(programFile), localisation::LanguageModuleName())))
    localisation::SetLanguage(ReadScriptLanguage(false));
}

// A silent switch after an unknown one still means nobody is there to answer.
bool AsksForSilentRun(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const std::string upper = core::AsciiUpper(argument);
    if (upper == "/Q" || upper == "/QN" || upper == "/Y") return true;
  }
  return false;
}

int RunEngine(TSetupEngine& engine, const std::string& programFile) {
  ResetLoaderContext();
  int exitCode = kExitOk;
  if (engine.Silent) {
    try {
      engine.ExecuteStep();
    } catch (const EFatalStop&) {
      exitCode = kExitFailed;  // the script, record and language module are closed already
    } catch (...) {
      ExitProcessing(programFile);  // runs in every case, so that no temporary copy is left
      throw;
    }
  } else {
    std::cerr << "setup: the setup wizard is not part of this build; start setup with /Q to install silently.\n";
    exitCode = kExitFailed;
  }
  ExitProcessing(programFile);
  return exitCode;
}

}  // namespace

int RunSetup(const std::string& programFile, const std::vector<std::string>& arguments,
             const std::string& commandLine) {
  if (IsWindows2000()) {
    CurrentInstallerUi().ShowPlainMessage(std::string(kWindows2000NotSupported));
    return kExitFailed;
  }
  TSetupEngine engine;
  SetRunStateDefaults(programFile);
  TRunState& run = RunState();
  run.CommandLine = commandLine;
  run.TerminalServer = IsMultiUserTerminalServer();
  ScanRunMode(arguments, programFile, engine);
  OpenScript();
  ChooseLanguage(programFile);

  if (const std::optional<std::string> unknown = ParseSwitches(arguments, programFile, engine)) {
    if (!engine.Silent && !AsksForSilentRun(arguments))
      ShowMsgOk(Text(IDS_CAPTION_ERROR),
                core::Format(Text(IDS_UNKNOWN_SWITCH), {*unknown, FileNamePart(kFileName, programFile)}), mtError);
    localisation::UnloadLanguage();
    return kExitFailed;
  }
  if (!run.DeleteOwnCopyAtExit)
    run.SourcePath = run.RunMode == rmInstall ? FileNamePart(kDirectory, run.ScriptFile) : ProgramFolder(programFile);

  if (!platform::FileExists(run.ScriptFile)) {
    if (!engine.Silent) ShowMsgOk(Text(IDS_CAPTION_ERROR), core::Format(Text(IDS_SCRIPT_NOT_FOUND), {run.ScriptFile}), mtError);
    run.RunHere = false;
    localisation::UnloadLanguage();
    return kExitOk;
  }
  DecideRunHere(programFile);
  if (!run.DeleteOwnCopyAtExit && !run.RunHere) {
    const int copyExitCode = RelaunchFromTemporaryCopy(programFile, engine.Silent);
    return copyExitCode;
  }
  const int exitCode = run.RunHere ? RunEngine(engine, programFile) : kExitOk;
  localisation::UnloadLanguage();
  return exitCode;
}

}  // namespace setup
