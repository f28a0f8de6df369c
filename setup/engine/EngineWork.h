#pragma once
// The work behind the engine's steps that lives outside the step machine: reading
// options and external programs, checking the folder, installing, shortcuts, uninstall
// registration, external programs and the clean-up. The engine calls it through this
// interface; a step whose work fails takes its failure path.
#include <cstdint>
#include <optional>
#include <string>

namespace setup {

class TSetupEngine;

class TEngineWork {
 public:
  virtual ~TEngineWork() = default;

  // StReadInstallIniOptions: run mode 0 reads the options, run modes 2 and 3 the
  // workstation settings.
  virtual bool ReadOptions(TSetupEngine& engine) = 0;
  virtual bool ReadWorkStationSettings(TSetupEngine& engine) = 0;
  // Start and final information pages that apply to this run.
  virtual int StartInfoCount(const TSetupEngine& engine) = 0;
  virtual int FinalInfoCount(const TSetupEngine& engine) = 0;
  // stCheckWhereTo; on success the check sets NextStep itself.
  virtual bool CheckInstallPath(TSetupEngine& engine) = 0;
  // StReadInstallIniExternals.
  virtual bool ReadExternals(TSetupEngine& engine) = 0;
  // stDeftCust: the user's copy of the options, made once.
  virtual bool PrepareCustomOptions(TSetupEngine& engine) = 0;
  // Makes the default or the custom selection the one in use; returns InstallSize.
  virtual std::int64_t UseOptions(TSetupEngine& engine, bool custom) = 0;
  // Whether a selected sub-option names an archive to unpack.
  virtual bool HasArchivesToUnpack(const TSetupEngine& engine) = 0;
  // stVerifyUserRights.
  virtual bool CheckOptionRights(TSetupEngine& engine) = 0;
  // stIconfirm: the message naming a target drive without room for what goes there.
  virtual std::optional<std::string> FindSpaceShortage(const TSetupEngine& engine) = 0;
  // stInstallFiles: run mode 0 (sets NextStep itself) and run modes 2 and 3.
  virtual bool InstallFiles(TSetupEngine& engine) = 0;
  virtual bool InstallWorkStation(TSetupEngine& engine) = 0;
  // stUpdGroups: whether an option asks the user before shortcuts are made.
  virtual bool AskBeforeUpdateGroups(const TSetupEngine& engine) = 0;
  // stDoUpdGroups / stDoForceUpdGroups.
  virtual bool UpdateGroups(TSetupEngine& engine, bool allCommands, bool noQuestions) = 0;
  // stUpdUnInstallInfo.
  virtual bool RegisterUninstall(TSetupEngine& engine) = 0;
  // stCopyExternals / stExecuteExternals.
  virtual int ExternalProgramCount(const TSetupEngine& engine) = 0;
  virtual bool CopyExternals(TSetupEngine& engine) = 0;
  // One state of the external-program machine; the machine ends by setting NextStep to
  // stFinalInfo and calling ExecuteStep.
  virtual bool ExecuteRunState(TSetupEngine& engine) = 0;
  // stCleanUpStart and stCleanUpExecute.
  virtual bool ReadCleanUpRecord(TSetupEngine& engine) = 0;
  virtual bool ExecuteCleanUp(TSetupEngine& engine) = 0;
};

}  // namespace setup
