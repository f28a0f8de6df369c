#pragma once
// Enumerations of the engine's step machine and its step history.
#include <string>

namespace setup {

enum TStepAction { saNone, saEnter, saLeave, saUpdate };

enum TStepMessage {
  smNone,
  smSysAdmRightsFailed,
  smSysPowerRightsFailed,
  smStartFindSystem,
  smFindSystem,
  smFoundSystem,
  smFoundDir,
  smInitProgressMonitor,
  smUpdate,
  smProgressMax,
  smProgressStep,
  smNoProgressBar,
  smFromToFile,
  smFromFile,
  smUnPackText,
  smYesNoBtn,
  smRs_Ask,
  smRs_RunProg,
  smDiskDrive,
  smGetProgInfo,
  smFindFile,
  smShowErrorLog,
  smCleanUpExt,
  smCleanUpFile,
  smCleanUpFolder,
  smCleanUpGrp,
};

// Button layouts of the wizard.
enum TShowButtonType {
  sbPrevNextExit,
  sbPrevNext,
  sbNextExit,
  sbPrevExit,
  sbNext,
  sbExit,
  sbYesNo,
  sbYesNoDefault,
  sbOkCancel,
  sbOkAbort,
  sbOk,
  SbCancel,
  sbContinue,
  sbAbort,
  sbStop,
};

// States of the external-program machine.
enum TRunStates {
  rs_getprog,
  rs_ask,
  rs_scandrive,
  rs_runprog,
  rs_ForceRunprog,
  rs_getnextprog,
  rs_extAppIsRunning,
};

enum TStepTypes {
  stStart,
  stAppRunTest,
  stShowWelcomePicture,
  stInstUpd,
  StStartInfo,
  stSmallFontTest,
  stAcceptLicens,
  stDeftCust,
  stIoptions,
  stWhereTo,
  StReadInstallIniExternals,
  stInstallFiles,
  stIconfirm,
  StReadInstallIniOptions,
  stUpdGroups,
  stDoUpdGroups,
  stDoForceUpdGroups,
  stUpdUnInstallInfo,
  stCopyExternals,
  stExecuteExternals,
  stCheckWhereTo,
  stVerifySystemInfoUserRights,
  stVerifyUserRights,
  stCleanUpStart,
  stCleanUpDirInfo,
  stCleanUpExecute,
  stCleanUpShowErrors,
  stFinishGenWorkStation,
  stFinishCleanUp,
  stFinalInfo,
  stFinish,
  stTerminate,
  stWait,
};

// One entry of the page history that the Prev button walks back.
struct TPrevStep {
  TStepTypes PrevStep = stStart;
};

// Display names for the log; any other value gives "Unknown step: " and its number.
std::string GetStepName(int step);
std::string GetRunStateName(int state);

}  // namespace setup
