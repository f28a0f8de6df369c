/*
 * Provides the shared fixture for engine tests. Each test gets its own state folder, a one-line
 * script on an emulated C: drive that is opened at construction, and the "uk" language. MakeEngine
 * builds an engine over the run context with a ScriptedWork, which records every step-work call by
 * name and returns the results the test configured. That lets a test steer the step machine's
 * branches and check which work was done. LogLines and LoggedSteps read the engine's log back to
 * compare step orders. A test that needs another script rewrites setup.ini and calls
 * setup::OpenScript again before MakeEngine.
 */
#pragma once
// An engine in a private state folder: its temporary folder (and so its log) lies in
// the state folder, its texts come from the installer's modules beside the test
// program, and the step work answers as a test configures it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"
#include "tests/support/TempState.h"

namespace enginetest {

// Step work whose every operation succeeds unless the test says otherwise.
struct ScriptedWork final : setup::TEngineWork {
  // Results of ReadOptions, CheckInstallPath and CheckOptionRights. Setting one to false makes
  // that step fail.
  bool optionsRead = true;
  bool pathChecked = true;
  bool rightsPassed = true;
  // Returned by UseOptions as the selected size. Zero means nothing is selected, and the engine
  // then skips confirmation and installation.
  std::int64_t installSize = 100;
  // Page counts the engine asks for. With 0 start-info pages, the start-info step goes on without
  // waiting.
  int startInfo = 0;
  int finalInfo = 0;
  int externals = 0;
  bool askBeforeGroups = false;
  bool cleanUpErrors = false;
  // Names of the calls in call order. UpdateGroups entries carry its two flags.
  std::vector<std::string> calls;

  bool ReadOptions(setup::TSetupEngine&) override { return Call("ReadOptions", optionsRead); }
  bool ReadWorkStationSettings(setup::TSetupEngine&) override { return Call("ReadWorkStationSettings", true); }
  int StartInfoCount(const setup::TSetupEngine&) override { return startInfo; }
  int FinalInfoCount(const setup::TSetupEngine&) override { return finalInfo; }
  // On success it sets NextStep as the real check would, so the machine goes on to the external
  // programs. On failure it leaves NextStep untouched.
  bool CheckInstallPath(setup::TSetupEngine& engine) override {
    if (pathChecked) engine.NextStep = setup::StReadInstallIniExternals;
    return Call("CheckInstallPath", pathChecked);
  }
  bool ReadExternals(setup::TSetupEngine&) override { return Call("ReadExternals", true); }
  bool PrepareCustomOptions(setup::TSetupEngine&) override { return Call("PrepareCustomOptions", true); }
  // Records which of the two option paths was taken and reports installSize as the selected size.
  std::int64_t UseOptions(setup::TSetupEngine&, bool custom) override {
    Call(custom ? "UseCustomOptions" : "UseDefaultOptions", true);
    return installSize;
  }
  bool HasArchivesToUnpack(const setup::TSetupEngine&) override { return false; }
  bool CheckOptionRights(setup::TSetupEngine&) override { return Call("CheckOptionRights", rightsPassed); }
  std::optional<std::string> FindSpaceShortage(const setup::TSetupEngine&) override { return std::nullopt; }
  // Moves on to the shortcut update, as the engine expects after the files are unpacked.
  bool InstallFiles(setup::TSetupEngine& engine) override {
    engine.NextStep = setup::stUpdGroups;
    return Call("InstallFiles", true);
  }
  bool InstallWorkStation(setup::TSetupEngine&) override { return Call("InstallWorkStation", true); }
  bool AskBeforeUpdateGroups(const setup::TSetupEngine&) override { return askBeforeGroups; }
  // The name encodes both flags, so tests can tell a silent "all quiet" call from an interactive
  // "forced asking" one.
  bool UpdateGroups(setup::TSetupEngine&, bool all, bool noQuestions) override {
    return Call(std::string("UpdateGroups") + (all ? " all" : " forced") + (noQuestions ? " quiet" : " asking"), true);
  }
  bool RegisterUninstall(setup::TSetupEngine&) override { return Call("RegisterUninstall", true); }
  int ExternalProgramCount(const setup::TSetupEngine&) override { return externals; }
  bool CopyExternals(setup::TSetupEngine&) override { return Call("CopyExternals", true); }
  // Runs the final-info step itself from inside this call, re-entering ExecuteStep. The final-info
  // step is therefore reached through the work and not through the machine's own chaining.
  bool ExecuteRunState(setup::TSetupEngine& engine) override {
    Call("ExecuteRunState", true);
    engine.NextStep = setup::stFinalInfo;
    engine.ExecuteStep();
    return true;
  }
  bool ReadCleanUpRecord(setup::TSetupEngine&) override { return Call("ReadCleanUpRecord", true); }
  // Copies the configured flag into the engine, which then decides whether the clean-up error page
  // step runs.
  bool ExecuteCleanUp(setup::TSetupEngine& engine) override {
    engine.CleanupErrors = cleanUpErrors;
    return Call("ExecuteCleanUp", true);
  }

 private:
  // Records the call and passes the configured result through unchanged.
  bool Call(const std::string& name, bool result) {
    calls.push_back(name);
    return result;
  }
};

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    // The temporary folder is set first, so the log of any engine made later lands inside the
    // state folder.
    state_.SetTemporaryFolder("tmp");
    state_.WriteNative("drive_c/media/setup.ini", "[System Info]\r\nName=Demo\r\n");
    // ScriptFile points at setup.ini through the drive mapping. Derived fixtures that rewrite this
    // file must open the script again.
    run_.Context().Run.ScriptFile = state_.OnDrive("C:\\media\\setup.ini");
    setup::OpenScript();
    localisation::InitLanguage(std::vector<std::string>{});
    // A fixed language keeps the message texts that tests compare the same on every run.
    localisation::SetLanguage("uk");
  }

  // A new engine with the scripted work; logging on.
  setup::TSetupEngine& MakeEngine() {
    // The raw pointer is taken before ownership moves into the engine. A later MakeEngine repoints
    // work_ and engine_ to the new pair.
    auto work = std::make_unique<ScriptedWork>();
    work_ = work.get();
    engine_ = std::make_unique<setup::TSetupEngine>(run_.Context(), std::move(work));
    // Logging must be on for LogLines and LoggedSteps to find anything.
    engine_->doLog = true;
    return *engine_;
  }

  // Splits the log at CRLF. A trailing piece without CRLF is dropped, and a missing file gives an
  // empty list. engine_ must already exist.
  std::vector<std::string> LogLines() const {
    const std::string text = platform::ReadFileBytes(engine_->LogFileName()).value_or("");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) break;
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // The log lines that name steps, in order.
  std::vector<std::string> LoggedSteps() const {
    std::vector<std::string> steps;
    // Keeps the lines equal to a step name between stStart and stWait, in log order, so a step run
    // twice appears twice.
    for (const std::string& line : LogLines())
      for (int step = setup::stStart; step <= setup::stWait; ++step)
        if (line == setup::GetStepName(step)) steps.push_back(line);
    return steps;
  }

  // run_ is declared before engine_, so the engine is destroyed first and never outlives the
  // context it was built on.
  setup::TRunScope run_;
  testsupport::TempState state_;
  std::unique_ptr<setup::TSetupEngine> engine_;
  ScriptedWork* work_ = nullptr;
};

}  // namespace enginetest
