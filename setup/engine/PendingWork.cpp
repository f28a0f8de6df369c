// The step work of this build. Work that has not been built yet says so in the log and
// fails, so that its step takes the failure path instead of reporting success.
#include "setup/engine/setupengine.h"

namespace setup {
namespace {

class TPendingWork final : public TEngineWork {
 public:
  bool ReadOptions(TSetupEngine& engine) override { return Unavailable(engine, "Reading the setup options"); }
  bool ReadWorkStationSettings(TSetupEngine& engine) override {
    return Unavailable(engine, "Reading the workstation settings");
  }
  int StartInfoCount(const TSetupEngine&) override { return 0; }
  int FinalInfoCount(const TSetupEngine&) override { return 0; }
  bool CheckInstallPath(TSetupEngine& engine) override {
    return Unavailable(engine, "Checking the installation folder");
  }
  bool ReadExternals(TSetupEngine& engine) override { return Unavailable(engine, "Reading the external programs"); }
  bool PrepareCustomOptions(TSetupEngine& engine) override { return Unavailable(engine, "Choosing options"); }
  std::int64_t UseOptions(TSetupEngine&, bool) override { return 0; }
  bool CheckOptionRights(TSetupEngine& engine) override {
    return Unavailable(engine, "Checking the rights of the options");
  }
  bool InstallFiles(TSetupEngine& engine) override { return Unavailable(engine, "Installing files"); }
  bool InstallWorkStation(TSetupEngine& engine) override { return Unavailable(engine, "Setting up the workstation"); }
  bool AskBeforeUpdateGroups(const TSetupEngine&) override { return false; }
  bool UpdateGroups(TSetupEngine& engine, bool, bool) override { return Unavailable(engine, "Creating shortcuts"); }
  bool RegisterUninstall(TSetupEngine& engine) override {
    return Unavailable(engine, "Registering the uninstall entry");
  }
  int ExternalProgramCount(const TSetupEngine&) override { return 0; }
  bool CopyExternals(TSetupEngine& engine) override { return Unavailable(engine, "Copying external programs"); }
  bool ExecuteRunState(TSetupEngine& engine) override { return Unavailable(engine, "Running external programs"); }
  bool ReadCleanUpRecord(TSetupEngine& engine) override { return Unavailable(engine, "Reading the clean-up record"); }
  bool ExecuteCleanUp(TSetupEngine& engine) override { return Unavailable(engine, "Removing the installation"); }

 private:
  static bool Unavailable(TSetupEngine& engine, const char* work) {
    engine.Log(std::string(work) + " is not available in this build of setup.");
    return false;
  }
};

}  // namespace

std::unique_ptr<TEngineWork> MakeDefaultEngineWork() { return std::make_unique<TPendingWork>(); }

}  // namespace setup
