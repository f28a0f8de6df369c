// The step work of this build. Work that has not been built yet says so in the log and
// fails, so that its step takes the failure path instead of reporting success.
#include "lexmod/SetupStrings.h"
#include "platform/FileSystem.h"
#include "setup/engine/CleanUp.h"
#include "setup/engine/CopyExternals.h"
#include "setup/engine/InstallFiles.h"
#include "setup/engine/InstallPath.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunExternals.h"
#include "setup/engine/RunState.h"
#include "setup/engine/SpaceCheck.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/WorkStationSetup.h"
#include "setup/engine/setupengine.h"
#include "setup/install/zip.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"

namespace setup {
namespace {

// Information pages that apply to this run.
template <class TInfo>
int PagesToShow(const TOptionList& list, const TRunState& run) {
  int count = 0;
  for (std::size_t i = 0; i < list.Count(); ++i)
    if (list.ItemAs<TInfo>(i)->doShow(run.NetworkInstall, run.TerminalServer)) ++count;
  return count;
}

class TBuildWork final : public TEngineWork {
 public:
  bool ReadOptions(TSetupEngine& engine) override {
    engine.CustomMainOptionList.reset();
    engine.NormalMainOptionList.reset();
    engine.MainOptionList = nullptr;
    return LoadMainOptions(engine, ArchiveMatchSize);
  }
  bool ReadWorkStationSettings(TSetupEngine& engine) override { return setup::ReadWorkStationSettings(engine); }
  int StartInfoCount(const TSetupEngine& engine) override {
    return PagesToShow<TStartInfo>(engine.StartInfoList, engine.Context().Run);
  }
  int FinalInfoCount(const TSetupEngine& engine) override {
    return PagesToShow<TFinalInfo>(engine.FinalInfoList, engine.Context().Run);
  }
  bool CheckInstallPath(TSetupEngine& engine) override { return setup::CheckInstallPath(engine); }
  bool ReadExternals(TSetupEngine& engine) override {
    LoadExternalProgs(engine);  // reports a missing script
    return platform::FileExists(engine.Context().Run.ScriptFile);
  }
  bool PrepareCustomOptions(TSetupEngine& engine) override {
    if (engine.CustomMainOptionList || !engine.NormalMainOptionList) return true;
    engine.CustomMainOptionList = std::make_unique<TMainOptionList>();
    engine.CustomMainOptionList->Assign(engine.NormalMainOptionList.get());
    return true;
  }
  std::int64_t UseOptions(TSetupEngine& engine, bool custom) override {
    engine.MainOptionList = custom ? engine.CustomMainOptionList.get() : engine.NormalMainOptionList.get();
    std::int64_t size = 0;
    if (engine.MainOptionList)
      for (std::size_t i = 0; i < engine.MainOptionList->Count(); ++i) {
        const auto* option = engine.MainOptionList->ItemAs<TMainOption>(i);
        if (option->State() != 0) size += option->Size();
      }
    return size;
  }
  bool HasArchivesToUnpack(const TSetupEngine& engine) override {
    return engine.MainOptionList && setup::HasArchivesToUnpack(*engine.MainOptionList);
  }
  bool CheckOptionRights(TSetupEngine& engine) override { return setup::CheckOptionRights(engine); }
  std::optional<std::string> FindSpaceShortage(const TSetupEngine& engine) override {
    if (!engine.MainOptionList) return std::nullopt;
    return setup::FindSpaceShortage(*engine.MainOptionList);
  }
  bool InstallFiles(TSetupEngine& engine) override { return setup::InstallFiles(engine); }
  bool InstallWorkStation(TSetupEngine& engine) override { return setup::InstallWorkStation(engine); }
  bool AskBeforeUpdateGroups(const TSetupEngine& engine) override {
    return engine.MainOptionList && AskUserBeforeUpdateGroups(*engine.MainOptionList);
  }
  bool UpdateGroups(TSetupEngine& engine, bool allCommands, bool noQuestions) override {
    UpdateProgramGroups(engine.MainOptionList, engine.WorkStationGroupCmdList,
                        engine.CleanUpGrp ? &*engine.CleanUpGrp : nullptr, noQuestions, allCommands);
    // The shortcuts' notes: a record that cannot be saved is reported here, not first at its end.
    SaveCleanUpRecord(engine);
    return true;
  }
  bool RegisterUninstall(TSetupEngine& engine) override {
    TUnInstallInfo& entry = engine.UninstallInfo;
    const auto expand = [](const std::string& text) { return ExpandedMacros(text); };
    const platform::ErrorCode error =
        entry.RegisterUninstall(engine.SaveCleanUpProgInfo ? engine.Context().CleanUpRecord.get() : nullptr, expand);
    if (error == platform::error::kSuccess) return true;
    // A registry that refuses a value after giving the key ends the run, named and explained.
    engine.LogAndShowMsg(StepText(setupstrings::IDS_CAPTION_ERROR),
                         "HKEY_LOCAL_MACHINE\\" + UninstallKeyPath(entry.Key) + "&&" + platform::ErrorMessage(error),
                         mtError);
    return false;
  }
  int ExternalProgramCount(const TSetupEngine& engine) override {
    return static_cast<int>(engine.ExternalProgList.size());
  }
  bool CopyExternals(TSetupEngine& engine) override {
    CopyExternalsToNetwork(engine);
    return true;
  }
  bool ExecuteRunState(TSetupEngine& engine) override {
    fExternals.ExecuteRunState(engine);
    return true;
  }
  bool ReadCleanUpRecord(TSetupEngine& engine) override { return setup::ReadCleanUpRecord(engine); }
  bool ExecuteCleanUp(TSetupEngine& engine) override { return setup::ExecuteCleanUp(engine); }

 private:
  TExternalRunner fExternals;

  static bool Unavailable(TSetupEngine& engine, const char* work) {
    const std::string text = std::string(work) + " is not available in this build of setup.";
    engine.Log(text);
    engine.Fail(text);
    return false;
  }
};

}  // namespace

std::unique_ptr<TEngineWork> MakeDefaultEngineWork() { return std::make_unique<TBuildWork>(); }

}  // namespace setup
