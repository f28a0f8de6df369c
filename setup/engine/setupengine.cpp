/*
 * Drives a setup run as a chain of steps. ExecuteStep pushes the step being left, makes NextStep
 * the current step, announces it through OnStep, logs its name and runs its Do* body. Each body
 * sets NextStep, hands the real work to fWork, and then goes on in one of three ways. It calls
 * ExecuteStep at once, or calls ExecuteStepIfSilent so that only silent runs go on, or calls
 * Notify so the UI handler can decide and later call Continue. Since bodies call ExecuteStep
 * themselves, a silent run nests on the call stack down to stTerminate. Failures and stops go into
 * Outcome through Fail, FailStep and StopByUser.
 */
#include "setup/engine/setupengine.h"

#include <algorithm>

#include "lexmod/SetupStrings.h"
#include "platform/DateTime.h"
#include "platform/System.h"
#include "setup/engine/LogFile.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunExternals.h"
#include "setup/engine/RunState.h"
#include "setup/engine/StepTexts.h"
#include "core/Text.h"
#include "setup/script/Loadinif.h"
#include "setup/services/Apptst.h"
#include "setup/services/OSVerTest.h"
#include "setup/services/ProgramStart.h"
#include "setup/services/UserRights.h"
#include "setup/services/restart.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

// Built once in the constructor, so every Log call of a run appends to the same file in the
// temporary folder.
std::string CurrentLogFileName() {
  return MakeLogFileName(platform::GetTempFolder(), platform::GetModuleFileName(), platform::CurrentLocalTime());
}

bool IsRunMode(const TSetupEngine& engine, std::uint8_t mode) { return engine.Context().Run.RunMode == mode; }

bool IsWorkStationInstall(const TSetupEngine& engine) {
  return IsRunMode(engine, rmWorkStationSetup) || IsRunMode(engine, rmWorkStationUpdate);
}

}  // namespace

// A null work object is replaced by the default one. The ExternalFindFile callback captures this,
// so it must not be called after the engine is gone.
TSetupEngine::TSetupEngine(TRunContext& context, std::unique_ptr<TEngineWork> work)
    : fContext(context), fWork(work ? std::move(work) : MakeDefaultEngineWork()), fLogFileName(CurrentLogFileName()) {
  ExternalFindFile = [this](const TExternalProg& sender, std::string& foundFile) {
    setup::ExternalFindFile(*this, sender, foundFile);
  };
}

TSetupEngine::~TSetupEngine() = default;

// Returns false when no OnStep handler is set, and callers read that as "no UI, act here". The
// action and message are stored before the call so the handler can read them.
bool TSetupEngine::Notify(TStepAction action, TStepMessage message) {
  if (!OnStep) return false;
  fStepAction = action;
  fStepMessage = message;
  OnStep(*this);
  return true;
}

// An empty history gives stStart.
TStepTypes TSetupEngine::PopPrevStep() {
  if (fPrevSteps.empty()) return stStart;
  const TStepTypes step = fPrevSteps.back().PrevStep;
  fPrevSteps.pop_back();
  return step;
}

void TSetupEngine::PushPrevStep(TStepTypes step) { fPrevSteps.push_back(TPrevStep{step}); }

// Only these steps are pushed. stDeftCust is pushed only when DeftCustMode is 0, the only mode in
// which DoDeftCust asks the UI. stWhereTo is pushed only when no path came on the command line,
// because DoWhereTo goes straight on when one did.
void TSetupEngine::RecordPrevStep() {
  switch (fStep) {
    case stStart:
    case stShowWelcomePicture:
    case stInstUpd:
    case stIoptions:
    case stInstallFiles:
    case stCleanUpStart:
      PushPrevStep(fStep);
      break;
    case stDeftCust:
      if (DeftCustMode == 0) PushPrevStep(fStep);
      break;
    case stWhereTo:
      if (!cmdLineInstallPath) PushPrevStep(fStep);
      break;
    default:
      break;
  }
}

void TSetupEngine::ExecuteStep() {
  // This runs before fStep changes, so the step pushed is the one being left.
  RecordPrevStep();
  fStep = NextStep;
  // Cleared so that FailStep reports only an error logged during this step.
  fStepError.clear();
  Notify(saEnter, smNone);
  Log(GetStepName(fStep));
  RunStep();
  Notify(saLeave, smNone);
}

void TSetupEngine::ExecuteStepIfSilent() {
  if (Silent) ExecuteStep();
}

// With now set, the next step runs even in an interactive run; otherwise only a silent run goes
// on.
void TSetupEngine::Continue(bool now) {
  if (now)
    ExecuteStep();
  else
    ExecuteStepIfSilent();
}

void TSetupEngine::RunStep() {
  switch (fStep) {
    case stStart: return DoStart();
    case stAppRunTest: return DoAppRunTest();
    case stShowWelcomePicture: return DoShowWelcomePicture();
    case stInstUpd: return DoInstUpd();
    case stVerifySystemInfoUserRights: return DoVerifySystemInfoUserRights();
    case StReadInstallIniOptions: return DoReadInstallIniOptions();
    case StStartInfo: return DoStartInfo();
    case stAcceptLicens: return DoAcceptLicens();
    case stWhereTo: return DoWhereTo();
    case stCheckWhereTo: return DoCheckWhereTo();
    case StReadInstallIniExternals: return DoReadInstallIniExternals();
    case stDeftCust: return DoDeftCust();
    case stIoptions: return DoIoptions();
    case stVerifyUserRights: return DoVerifyUserRights();
    case stIconfirm: return DoIconfirm();
    case stInstallFiles: return DoInstallFiles();
    case stUpdGroups: return DoUpdGroups();
    case stDoUpdGroups: return DoUpdateGroups(true, false);
    // A silent run carries out every group command without questions. An interactive run calls
    // UpdateGroups with both flags false.
    case stDoForceUpdGroups: return Silent ? DoUpdateGroups(true, true) : DoUpdateGroups(false, false);
    case stUpdUnInstallInfo: return DoUpdUnInstallInfo();
    case stCopyExternals: return DoCopyExternals();
    case stExecuteExternals: return DoExecuteExternals();
    case stFinalInfo: return DoFinalInfo();
    case stFinish:
    case stFinishCleanUp: return DoFinish();
    case stTerminate: return DoTerminate();
    case stCleanUpStart: return DoCleanUpStart();
    case stCleanUpDirInfo: return DoCleanUpDirInfo();
    case stCleanUpExecute: return DoCleanUpExecute();
    case stCleanUpShowErrors: return DoCleanUpShowErrors();
    case stSmallFontTest:
    case stFinishGenWorkStation:
    case stWait:
      return;  // no step body: nothing leads here
  }
}

void TSetupEngine::DoStart() {
  Log(Context().Run.CommandLine);
  // A clean-up run skips the system info and the welcome picture and goes to reading the clean-up
  // record.
  if (IsCleanUpRun(Context().Run)) {
    NextStep = stCleanUpStart;
  } else {
    LoadSystemInfo(*this);
    NextStep = ShowWelcomePicture ? stShowWelcomePicture : stInstUpd;
  }
  ExecuteStepIfSilent();
}

void TSetupEngine::DoAppRunTest() {
  // NextStep stays stTerminate while the application is running. With a UI, the handler is told
  // during Notify, and ExecuteStep below runs whatever NextStep holds afterwards.
  NextStep = stTerminate;
  if (IsApplicationRunning(ScriptReader())) {
    if (Silent || !Notify(saUpdate, smNone)) {
      const std::string reason = StepText(IsCleanUpRun(Context().Run) ? IDS_APP_RUNNING_CLEANUP : IDS_APP_RUNNING);
      Log(reason);
      Fail(reason);
    }
  } else {
    // Clean-up runs reach this test from stCleanUpDirInfo and go on to carry out the clean-up.
    // Other runs reach it from the rights check and go on to reading the options.
    NextStep = IsCleanUpRun(Context().Run) ? stCleanUpExecute : StReadInstallIniOptions;
  }
  ExecuteStep();
}

void TSetupEngine::DoShowWelcomePicture() {
  NextStep = stInstUpd;
  ExecuteStepIfSilent();
}

void TSetupEngine::DoInstUpd() {
  NextStep = stVerifySystemInfoUserRights;
  switch (Context().Run.RunMode) {
    case rmInstall:
      // A silent install with Instmode 0 becomes a fresh install (1). Instmode 2 stays 2, and a
      // non-silent Instmode 0 stays 0.
      InstallMode = (Silent && Instmode == 0) ? 1 : Instmode;
      break;
    case rmWorkStationSetup:
      InstallMode = 1;
      break;
    case rmWorkStationUpdate:
      InstallMode = 2;
      break;
    // Other run modes leave InstallMode as it was.
    default:
      break;
  }
  Log(InstallMode == 1 ? "   Install" : "   Update");
  ExecuteStepIfSilent();
}

TStepMessage SystemInfoRightsVerdict(const TSetupEngine& engine) {
  // Only modes 1 and 2 are checked. The administrator bit is tested first, so rights with both
  // bits set require an administrator.
  if (engine.InstallMode != 1 && engine.InstallMode != 2) return smNone;
  const TLoaderContext& loader = engine.Context().Loader;
  const unsigned rights = engine.InstallMode == 1 ? loader.InstallUserRights : loader.UpdateUserRights;
  if ((rights & kAdministratorRights) != 0) return IsAdministrator() ? smNone : smSysAdmRightsFailed;
  if ((rights & kPowerUserRights) != 0) return IsAdministratorOrPowerUser() ? smNone : smSysPowerRightsFailed;
  return smNone;
}

void TSetupEngine::DoVerifySystemInfoUserRights() {
  NextStep = stAppRunTest;
  const TStepMessage verdict = SystemInfoRightsVerdict(*this);
  // When the UI was notified, the run waits here for the handler.
  if (verdict == smNone) return ExecuteStep();
  fStepMessage = verdict;
  if (!Notify(saUpdate, verdict)) {
    // Nobody to tell: the run ends here, without stTerminate, and says why.
    const std::string reason = StepText(verdict == smSysAdmRightsFailed ? IDS_ADMIN_RIGHTS_REQUIRED
                                                                       : IDS_POWER_USER_RIGHTS_REQUIRED);
    Log(reason);
    Fail(reason);
  }
}

void TSetupEngine::DoReadInstallIniOptions() {
  bool read = false;
  if (IsRunMode(*this, rmInstall)) {
    read = fWork->ReadOptions(*this);
    // An install reads its options and goes to the start info. A workstation run reads the
    // workstation file and goes straight to the target folder, skipping the start info and the
    // licence.
    NextStep = read ? StStartInfo : stTerminate;
  } else {
    read = fWork->ReadWorkStationSettings(*this);
    NextStep = read ? stWhereTo : stTerminate;
  }
  // On failure NextStep is stTerminate, but an interactive run waits for the UI before going
  // there.
  if (!read) FailStep();
  ExecuteStepIfSilent();
}

void TSetupEngine::DoStartInfo() {
  NextStep = stAcceptLicens;
  // Skipped when silent or when there is no start info to show.
  if (Silent || fWork->StartInfoCount(*this) == 0) return ExecuteStep();
  Notify(saUpdate, smNone);
}

void TSetupEngine::DoAcceptLicens() {
  NextStep = stWhereTo;
  // Only an install shows the licence. There is nothing to accept when the size is not positive,
  // no test is set and the text is empty.
  const bool nothingToAccept = LicensAgreementSize <= 0 && !LicensAgreementTest && LicensAgreement.empty();
  if (Silent || !IsRunMode(*this, rmInstall) || nothingToAccept) return ExecuteStep();
  Notify(saUpdate, smNone);
}

void TSetupEngine::DoWhereTo() {
  NextStep = stCheckWhereTo;
  // A path given on the command line, or a silent run, checks the path at once without waiting for
  // the page.
  Continue(cmdLineInstallPath || Silent);
}

void TSetupEngine::DoCheckWhereTo() {
  // On success this method sets no NextStep. The step goes on to whatever NextStep holds after
  // CheckInstallPath.
  if (fWork->CheckInstallPath(*this)) return ExecuteStep();
  if (Silent || !OnStep) {
    FailStep();
    NextStep = stTerminate;
    return ExecuteStep();
  }
  // With a UI, a failed check stays on stCheckWhereTo and passes fStepMessage to the handler, so
  // the path can be entered again.
  NextStep = stCheckWhereTo;
  Notify(saUpdate, fStepMessage);
}

void TSetupEngine::DoReadInstallIniExternals() {
  if (!fWork->ReadExternals(*this)) {
    FailStep();
    NextStep = stTerminate;
  } else if (IsRunMode(*this, rmInstall))
    NextStep = stDeftCust;
  else if (IsWorkStationInstall(*this))
    NextStep = stInstallFiles;
  else
    NextStep = stTerminate;
  ExecuteStep();
}

void TSetupEngine::DoDeftCust() {
  if (!fWork->PrepareCustomOptions(*this)) {
    FailStep();
    NextStep = stTerminate;
    return ExecuteStep();
  }
  // DeftCustMode 1 or a silent run takes the defaults, and 2 takes custom options. Otherwise the
  // UI is asked, and without a UI the defaults are taken.
  if (DeftCustMode == 1 || Silent) return ExecuteUseDefaultOptions();
  if (DeftCustMode == 2) return ExecuteUseCustomOptions();
  if (!Notify(saUpdate, smNone)) ExecuteUseDefaultOptions();
}

void TSetupEngine::ExecuteUseDefaultOptions() { UseOptions("   Use Default Options", false, stVerifyUserRights); }

void TSetupEngine::ExecuteUseCustomOptions() { UseOptions("   Use Custom Options", true, stIoptions); }

void TSetupEngine::UseOptions(const char* logLine, bool custom, TStepTypes next) {
  Log(logLine);
  // Defaults go on to the rights check. Custom options first pass through the stIoptions page.
  Installsize = fWork->UseOptions(*this, custom);
  NextStep = next;
  ExecuteStep();
}

void TSetupEngine::DoIoptions() {
  Notify(saUpdate, smNone);
  NextStep = stVerifyUserRights;
  ExecuteStepIfSilent();
}

void TSetupEngine::DoVerifyUserRights() {
  // An archive to unpack is unpacked even when its entries add up to nothing, so that a
  // missing or damaged one is found and reported.
  NextStep = (Installsize != 0 || fWork->HasArchivesToUnpack(*this)) ? stIconfirm : stCopyExternals;
  // Rights are fine, so the run goes on at once; with a UI and missing rights, the handler takes
  // over.
  if (fWork->CheckOptionRights(*this)) return ExecuteStep();
  if (Notify(saUpdate, smNone)) return;
  // Nobody to show the missing rights to: they go to the log, the first one as the reason.
  for (const std::string& line : fInfoLines)
    if (!line.empty()) Log(line);
  Fail(StepText(IDS_RIGHTS_MISSING));
  NextStep = stTerminate;
  ExecuteStep();
}

void TSetupEngine::DoIconfirm() {
  NextStep = stInstallFiles;
  // An interactive run with a handler waits for its confirmation. A silent run, or one without a
  // UI, gets the space check here.
  if (!Silent && Notify(saUpdate, smNone)) return;
  // Nobody confirms: the room on the target drives is checked before anything is written.
  if (const std::optional<std::string> shortage = fWork->FindSpaceShortage(*this)) {
    Log(*shortage);
    Fail(*shortage);
    NextStep = stTerminate;
  }
  ExecuteStep();
}

void TSetupEngine::DoInstallFiles() {
  // Opened for every run mode, before any file is written, so that what follows can be recorded.
  OpenCleanUpRecord(*this);
  if (IsRunMode(*this, rmInstall)) {
    // The progress monitor exists only while an install unpacks. It is reset only after
    // TakeUnpackOutcome has read it.
    fProgressMonitor = std::make_unique<TProgressMonitor>();
    fProgressMonitor->Silent = Silent;
    if (doLog) fProgressMonitor->OnLogMessage = [this](const std::string& message) { Log(message); };
    Notify(saUpdate, smInitProgressMonitor);
    const bool installed = fWork->InstallFiles(*this);
    TakeUnpackOutcome(installed);
    fProgressMonitor.reset();
    if (!installed) NextStep = stTerminate;
  } else if (IsWorkStationInstall(*this)) {
    // Workstation runs go on to shortcuts; any other run mode ends.
    NextStep = fWork->InstallWorkStation(*this) ? stUpdGroups : stTerminate;
    if (NextStep == stTerminate) FailStep();
  } else {
    NextStep = stTerminate;
  }
  ExecuteStep();
}

bool TSetupEngine::SkipsShortcutsAndUninstall() const {
  // A network install that is not on a terminal server makes no shortcuts and no uninstall entry.
  return Context().Run.NetworkInstall && !Context().Run.TerminalServer;
}

void TSetupEngine::DoUpdGroups() {
  if (!GroupUpdate || SkipsShortcutsAndUninstall()) {
    // Without a group update, the uninstall entry comes next only when there is a key and it is
    // not skipped; otherwise the run goes to the externals.
    NextStep = (!UninstallInfo.Key.empty() && !SkipsShortcutsAndUninstall()) ? stUpdUnInstallInfo : stCopyExternals;
    return ExecuteStep();
  }
  const bool ask =
      IsRunMode(*this, rmWorkStationSetup) || (IsRunMode(*this, rmInstall) && fWork->AskBeforeUpdateGroups(*this));
  NextStep = stDoForceUpdGroups;
  if (!ask || Silent) return ExecuteStep();
  // Without a UI the group update runs directly.
  if (!Notify(saUpdate, smNone)) ExecuteStep();
}

void TSetupEngine::DoUpdateGroups(bool allCommands, bool noQuestions) {
  NextStep = fWork->UpdateGroups(*this, allCommands, noQuestions) ? stUpdUnInstallInfo : stTerminate;
  if (NextStep == stTerminate) FailStep();
  ExecuteStep();
}

void TSetupEngine::DoUpdUnInstallInfo() {
  NextStep = stCopyExternals;
  // Registration happens only when the Windows version test passes, there is a key and it is not
  // skipped; otherwise the run goes straight to the externals.
  if (GetWindowsVersion() >= 4.0 && !UninstallInfo.Key.empty() && !SkipsShortcutsAndUninstall()) {
    Notify(saUpdate, smNone);
    if (!fWork->RegisterUninstall(*this)) {
      FailStep();
      NextStep = stTerminate;
    }
  }
  ExecuteStep();
}

void TSetupEngine::DoCopyExternals() {
  NextStep = stExecuteExternals;
  // External programs are copied only for a network install that has any.
  if (Context().Run.NetworkInstall && fWork->ExternalProgramCount(*this) > 0) {
    Notify(saUpdate, smNone);
    if (!fWork->CopyExternals(*this)) {
      FailStep();
      NextStep = stTerminate;
    }
  }
  ExecuteStep();
}

void TSetupEngine::DoExecuteExternals() {
  if (fWork->ExternalProgramCount(*this) == 0) {
    NextStep = stFinalInfo;
    return ExecuteStep();
  }
  CopyExtProg2Net = Context().Run.NetworkInstall;
  Notify(saUpdate, smNone);
  // The run state starts at the first program. From here fWork->ExecuteRunState moves the run on,
  // and this method sets no NextStep.
  ExtProgIndex = 0;
  Context().StopWaitingForProgram = false;
  RunExtState = rs_getprog;
  ExecuteRunState();
}

void TSetupEngine::ExecuteRunState() {
  if (fWork->ExecuteRunState(*this)) return;
  FailStep();
  NextStep = stTerminate;
  ExecuteStep();
}

void TSetupEngine::DoFinalInfo() {
  // Set here and read in DoTerminate, which starts the program only when the run neither reboots
  // nor logs off.
  DoRunOnExit = !RunOnExit.empty();
  NextStep = stFinish;
  if (Silent || fWork->FinalInfoCount(*this) == 0) return ExecuteStep();
  Notify(saUpdate, smNone);
  ExecuteStepIfSilent();
}

void TSetupEngine::CloseScriptAndRecord() {
  CloseScript();
  CloseCleanUpRecord(this, true);
}

void TSetupEngine::DoFinish() {
  switch (Context().Run.RunMode) {
    case rmWorkStationSetup:
      // Each run mode shows three info lines, with an empty line where a mode has nothing to say.
      fInfoLines = {StepText(IDS_FINISH_WORKSTATION), SystemName, StepText(IDS_FINISH_COMPLETED)};
      break;
    case rmCleanUp:
      fInfoLines = {"", SystemName, StepText(IDS_FINISH_REMOVED)};
      break;
    case rmWorkStationCleanUp:
      fInfoLines = {StepText(IDS_FINISH_WORKSTATION), SystemName, StepText(IDS_FINISH_REMOVED)};
      break;
    default:
      fInfoLines = {SystemName, StepText(InstallMode == 1 ? IDS_FINISH_INSTALLED : IDS_FINISH_UPDATED), ""};
      break;
  }
  Notify(saUpdate, smNone);
  // The script and the record are closed before the error log is reported, so they are closed even
  // if the run then waits for the UI.
  CloseScriptAndRecord();
  if (!ErrorLog.empty()) {
    // Each line of the error log is work left undone: the exit code must not say done.
    Outcome.CountProblem(ErrorLog.front(), static_cast<int>(ErrorLog.size()));
    Notify(saUpdate, smShowErrorLog);
    if (doLog) {
      Log("ERRORLOG");
      for (const std::string& line : ErrorLog) Log(line);
    }
  }
  NextStep = stTerminate;
  // Silent runs and runs without a UI never ask about a reboot and end here.
  if (Silent || !OnStep) return ExecuteStep();
  // An external reboot request is asked first. When the answer is not 1, no step follows from
  // here.
  if (ExternalReboot) {
    if (ShowMsgYesNo(StepText(IDS_CAPTION_INFORMATION), StepText(IDS_RESTART_QUESTION, {SystemName}),
                     mtConfirmation) == 1) {
      doReboot = true;
      ExecuteStep();
    }
  } else if (AskReboot) {
    const bool ntFamily = platform::GetWindowsVersion().ntFamily;
    // On the NT family the question is about logging off, and a yes sets doLogOffOn instead of
    // doReboot.
    const std::uint16_t question = ntFamily ? IDS_LOGOFF_QUESTION : IDS_RESTART_QUESTION;
    if (ShowMsgYesNo(StepText(IDS_CAPTION_INFORMATION), StepText(question, {SystemName}), mtConfirmation) == 1) {
      (ntFamily ? doLogOffOn : doReboot) = true;
      ExecuteStep();
    }
  }
}

void TSetupEngine::DoTerminate() {
  CloseScriptAndRecord();
  // A silent run never reboots or logs off, whatever was answered or requested.
  if (Silent) {
    doReboot = false;
    doLogOffOn = false;
  }
  // A reboot takes precedence over a log-off, and either one replaces the program to run on exit.
  if (doReboot) {
    RebootSystem(kInstallationShutdownReason);
  } else if (doLogOffOn) {
    LogOffUser(kInstallationShutdownReason);
  } else if (DoRunOnExit) {
    std::string command = RunOnExit;
    for (char& c : command)
      if (c == '?') c = '"';
    StartProgram(command);
  }
}

void TSetupEngine::DoCleanUpStart() {
  NextStep = fWork->ReadCleanUpRecord(*this) ? stCleanUpDirInfo : stTerminate;
  if (NextStep == stTerminate) FailStep();
  ExecuteStepIfSilent();
}

void TSetupEngine::DoCleanUpDirInfo() {
  // Clean-up also passes the running-application test, which then leads to carrying out the
  // clean-up.
  NextStep = stAppRunTest;
  ExecuteStepIfSilent();
}

void TSetupEngine::DoCleanUpExecute() {
  const bool done = fWork->ExecuteCleanUp(*this);
  if (!done) {
    FailStep();
    NextStep = stTerminate;
  } else {
    NextStep = CleanupErrors ? stCleanUpShowErrors : stFinishCleanUp;
  }
  // A user stop is recorded even when the clean-up step itself reported success.
  if (StopCleanUp) StopByUser(" User Canceled");
  // What stayed behind is named in the log; the run did not do all it was asked.
  if (CleanupErrors)
    Outcome.CountProblem(fCleanUpErrorList.empty() ? StepText(IDS_CLEANUP_ERRORS_HEADER) : fCleanUpErrorList.front(),
                         std::max<int>(1, static_cast<int>(fCleanUpErrorList.size())));
  ExecuteStep();
}

void TSetupEngine::DoCleanUpShowErrors() {
  NextStep = stFinishCleanUp;
  // A silent run shows no page: its log is where what stayed behind can be read.
  Log(StepText(IDS_CLEANUP_ERRORS_HEADER));
  for (const std::string& error : fCleanUpErrorList) Log(error);
  ExecuteStepIfSilent();
}

void TSetupEngine::Log(const std::string& logMessage) {
  if (doLog) AppendLogLine(fLogFileName, logMessage);
}

void TSetupEngine::LogAndShowMsg(const std::string& aCaption, const std::string& aMsg, TMsgDlgType aType) {
  if (!Silent) ShowMsgOk(aCaption, aMsg, aType);
  Log(aMsg);
  // Only errors become the step error that a later FailStep reports; warnings and information do
  // not.
  if (aType == mtError) fStepError = aMsg;
}

void TSetupEngine::LogStepError(const std::string& text) {
  Log(text);
  fStepError = text;
}

void TSetupEngine::FailStep() {
  // Falls back to the step name plus "did not succeed" when the step logged no error.
  Fail(fStepError.empty() ? GetStepName(fStep) + " did not succeed" : fStepError);
}

void TSetupEngine::StopByUser(const std::string& text) {
  Log(text);
  // The log gets the text as given. The stop reason is trimmed, and the step name is used when
  // nothing is left: " Aborted" is stopped as "Aborted".
  Outcome.Stop(core::Trim(text).empty() ? GetStepName(fStep) : std::string(core::Trim(text)));
}

void TSetupEngine::TakeUnpackOutcome(bool installed) {
  // Needs fProgressMonitor, which is set only during DoInstallFiles' unpacking.
  const TProgressMonitor& monitor = *fProgressMonitor;
  if (!installed) {
    // A user abort is a stop, not a failure. Otherwise the monitor's first problem is the failure
    // reason, with the step error as the fallback.
    if (monitor.AbortedByUser)
      StopByUser(" Aborted");
    else if (monitor.FirstProblem().empty())
      FailStep();
    else
      Fail(monitor.FirstProblem());
    return;
  }
  // Entries refused or not written leave the installation incomplete, though it goes on.
  if (monitor.ProblemCount() > 0) Outcome.CountProblem(monitor.FirstProblem(), monitor.ProblemCount());
}

}  // namespace setup
