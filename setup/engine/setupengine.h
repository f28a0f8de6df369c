#pragma once
// TSetupEngine: the installer's spine. One object holds what a run needs and walks the
// steps from stStart to stTerminate. It has no window: before and after each step, and
// whenever a step needs the user, it calls its one callback OnStep synchronously. A
// step that needs an answer returns; the interface sets NextStep and calls ExecuteStep
// again once control is back in its message loop. Without a callback every question
// takes its default answer and a whole run is a single ExecuteStep.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "setup/engine/EngineWork.h"
#include "setup/engine/RunOutcome.h"
#include "setup/engine/SetupEngineTypes.h"
#include "setup/install/ProgressMonitor.h"
#include "setup/install/Updgrp.h"
#include "setup/script/Runextf.h"
#include "setup/script/VerTest.h"
#include "setup/script/options.h"
#include "setup/services/uninst.h"
#include "setup/wizard/InstallerUi.h"

namespace setup {

struct TRunContext;

// The welcome picture as the script carries it: the picture file's bytes and its kind
// (1 bitmap, 2 metafile, 3 icon, 4 JPEG, 5 GIF, 6 PNG).
struct TWelcomePicture {
  int kind = 0;
  std::string data;
};

class TSetupEngine {
 public:
  using TStepEvent = std::function<void(TSetupEngine& sender)>;

  // context: the run's state, owned by the run and outliving the engine. work: what the
  // steps call for their work; none gives the work of this build.
  explicit TSetupEngine(TRunContext& context, std::unique_ptr<TEngineWork> work = nullptr);
  ~TSetupEngine();
  TSetupEngine(const TSetupEngine&) = delete;
  TSetupEngine& operator=(const TSetupEngine&) = delete;

  // Executes NextStep; a step that continues calls it again from inside.
  void ExecuteStep();
  void ExecuteStepIfSilent();
  // The two answers of the default/custom question.
  void ExecuteUseDefaultOptions();
  void ExecuteUseCustomOptions();
  // One state of the external-program machine.
  void ExecuteRunState();
  // The find-file handler the loader gives the external-program records: searches the
  // fixed drives for the record's FindFileName.
  TOnFindFile ExternalFindFile;

  // Appends to the log when logging is on.
  void Log(const std::string& logMessage);
  // Shows the message unless silent, then logs it (the caption is never logged). An
  // error message is remembered as the reason of the step, should the step fail.
  void LogAndShowMsg(const std::string& aCaption, const std::string& aMsg, TMsgDlgType aType);

  // How the run ends; the exit code and its reason come from here.
  TRunOutcome Outcome;
  // The run ends through a failure, for the reason given.
  void Fail(const std::string& reason) { Outcome.Fail(reason); }
  // The current step failed: its last error message is the reason, else the step's name.
  void FailStep();
  // Logs the text as the current step's error, the reason should the step fail.
  void LogStepError(const std::string& text);
  // The user stopped the run; text is what the log says of it.
  void StopByUser(const std::string& text);

  // Reading pops the history (stStart when empty); writing pushes.
  TStepTypes PopPrevStep();
  void PushPrevStep(TStepTypes step);
  std::size_t PrevStepCount() const { return fPrevSteps.size(); }

  TStepTypes Step() const { return fStep; }
  TStepTypes NextStep = stStart;
  TRunStates RunExtState = rs_getprog;
  TStepAction StepAction() const { return fStepAction; }
  TStepMessage StepMessage() const { return fStepMessage; }
  TStepEvent OnStep;

  bool Silent = false;
  bool doLog = false;
  const std::string& LogFileName() const { return fLogFileName; }
  std::string Info;
  std::vector<std::string>& InfoLines() { return fInfoLines; }
  const std::vector<std::string>& InfoLines() const { return fInfoLines; }
  std::intptr_t StopBtnHandle = 0;
  // Exists only while stInstallFiles unpacks (run mode 0).
  TProgressMonitor* ProgressMonitor() const { return fProgressMonitor.get(); }
  bool IsUnpacking() const { return fIsUnPacking; }
  void SetUnpacking(bool unpacking) { fIsUnPacking = unpacking; }
  std::string DiskDrive;
  const std::vector<std::string>& CleanUpDirList() const { return fCleanUpDirList; }
  std::vector<std::string>& MutableCleanUpDirList() { return fCleanUpDirList; }
  bool StopCleanUp = false;
  bool CleanupErrors = false;
  const std::vector<std::string>& CleanuUpErrorList() const { return fCleanUpErrorList; }
  std::vector<std::string>& MutableCleanUpErrorList() { return fCleanUpErrorList; }
  // The clean-up record a clean-up run works from; read only, never saved.
  std::shared_ptr<const core::MemIniFile> CleanUpIni;

  // Replacing the picture drops the old one.
  const TWelcomePicture* WelcomePicture() const { return fWelcomePicture.get(); }
  void SetWelcomePicture(std::unique_ptr<TWelcomePicture> picture) { fWelcomePicture = std::move(picture); }
  std::vector<std::string> LicensAgreement;
  int LicensAgreementSize = -1;
  bool LicensAgreementTest = false;

  TUnInstallInfo UninstallInfo;
  int InstallMode = 0;  // 1 install, 2 update, 0 not yet chosen
  std::int64_t FreeDiskSpace = 0;
  std::int64_t Installsize = 0;
  std::string FlashStr;
  std::string SetupCaption;
  std::vector<std::string> ErrorLog;
  std::string SystemName;
  std::string SystemTitle;
  std::string WelcomeTitle;
  std::string SystemVer;
  std::string SystemFileVer;
  int Instmode = 0;  // from the command line: 0 ask, 1 install, 2 update
  bool GroupUpdate = false;
  bool SaveCleanUpInfo = false;
  bool SaveCleanUpProgInfo = false;
  bool CopySetupExeFile = false;
  bool EncodeSysDir = false;
  std::string RunOnExit;
  bool DoRunOnExit = false;
  bool OemGui = false;
  bool ShowWelcomePicture = false;
  int DeftCustMode = -1;  // -1 not given, 0 ask, 1 default options, 2 custom options
  bool OverrideVersionCheck = false;
  bool AskReboot = false;
  bool ExternalReboot = false;
  bool doReboot = false;
  bool doLogOffOn = false;
  bool cmdLineInstallPath = false;
  std::string DefaultBtnCaption;
  std::string DefaultLabelCaption;
  std::string CustomBtnCaption;
  std::string CustomLabelCaption;
  std::string ScandirSystem;
  std::string FoundFile;
  bool CopyExtProg2Net = false;
  int ExtProgIndex = 0;

  // Options in use: NormalMainOptionList or CustomMainOptionList, never owned by itself.
  TMainOptionList* MainOptionList = nullptr;
  std::unique_ptr<TMainOptionList> NormalMainOptionList;
  std::unique_ptr<TMainOptionList> CustomMainOptionList;  // the user's deep copy
  TOptionList StartInfoList;  // of TStartInfo
  TOptionList FinalInfoList;  // of TFinalInfo

  std::vector<TExternalProg> ExternalProgList;
  std::vector<TUnInstallInfo> UninstallExternals;
  std::vector<TUnInstallInfo> WorkStationUninstallExternals;
  std::vector<TFileVersionCheck> VersionCheckList;  // the update's tests
  std::optional<TGroupCmdRec> CleanUpGrp;            // the shortcut that starts the clean-up
  // Read from the workstation file.
  TOptionList WorkStationCopyFiles;  // of TWorkStationFileCmd
  TOptionList WorkStationIniFiles;   // of TIniFileCmd
  // Collected from the sub-options of a server installation for its workstation file.
  std::vector<std::string> WorkStationFiles;  // full names or masks, maybe "%SYSDIR%"-relative
  // Collected by a server installation, or read from the workstation file.
  std::vector<std::string> WorkStationCleanupFiles;
  TCommonFileList WorkStationCommonFiles;
  // Read from the workstation file, or collected from the sub-options as copies.
  TGroupCmdList WorkStationGroupCmdList;

  // Sets StepAction and StepMessage and calls OnStep; false (nothing changed) when no
  // interface is attached.
  bool Notify(TStepAction action, TStepMessage message);

  TEngineWork& Work() { return *fWork; }
  TRunContext& Context() const { return fContext; }

 private:
  void RecordPrevStep();
  void RunStep();
  void Continue(bool now);
  // What the unpacking told its monitor: an aborted run ends, skipped files count.
  void TakeUnpackOutcome(bool installed);
  // Applies the default or the custom options and goes on with the step after them.
  void UseOptions(const char* logLine, bool custom, TStepTypes next);

  void DoStart();
  void DoAppRunTest();
  void DoShowWelcomePicture();
  void DoInstUpd();
  void DoVerifySystemInfoUserRights();
  void DoReadInstallIniOptions();
  void DoStartInfo();
  void DoAcceptLicens();
  void DoWhereTo();
  void DoCheckWhereTo();
  void DoReadInstallIniExternals();
  void DoDeftCust();
  void DoIoptions();
  void DoVerifyUserRights();
  void DoIconfirm();
  void DoInstallFiles();
  void DoUpdGroups();
  void DoUpdateGroups(bool allCommands, bool noQuestions);
  void DoUpdUnInstallInfo();
  void DoCopyExternals();
  void DoExecuteExternals();
  void DoFinalInfo();
  void DoFinish();
  void DoTerminate();
  void DoCleanUpStart();
  void DoCleanUpDirInfo();
  void DoCleanUpExecute();
  void DoCleanUpShowErrors();
  void CloseScriptAndRecord();
  bool SkipsShortcutsAndUninstall() const;

  TRunContext& fContext;
  std::unique_ptr<TEngineWork> fWork;
  std::unique_ptr<TWelcomePicture> fWelcomePicture;
  std::unique_ptr<TProgressMonitor> fProgressMonitor;
  TStepTypes fStep = stStart;
  std::vector<TPrevStep> fPrevSteps;
  TStepAction fStepAction = saNone;
  TStepMessage fStepMessage = smNone;
  std::vector<std::string> fInfoLines;
  bool fIsUnPacking = false;
  std::vector<std::string> fCleanUpDirList;
  std::vector<std::string> fCleanUpErrorList;
  std::string fLogFileName;
  std::string fStepError;  // the last error message of the current step
};

// The rights test of stVerifySystemInfoUserRights for the engine's InstallMode: smNone
// when it passes, else smSysAdmRightsFailed or smSysPowerRightsFailed.
TStepMessage SystemInfoRightsVerdict(const TSetupEngine& engine);

// The work of this build: every operation whose work is not built yet logs that and
// fails, so that its step takes the failure path.
std::unique_ptr<TEngineWork> MakeDefaultEngineWork();

}  // namespace setup
