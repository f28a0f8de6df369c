#pragma once
// The installing steps with the engine's own work: a setup script and its zip archives
// in C:\media of a private state folder, an engine that runs silently or answers
// through a scripted interface, and readers for what the run left on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/MemIniFile.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"
#include "tests/setup/engine/EngineFixture.h"
#include "tests/support/ZipArchives.h"

namespace enginetest {

// Archive entries: stored name ("/" between folders) and content.
using Entries = std::vector<std::pair<std::string, std::string>>;

class InstallFixture : public EngineFixture {
 protected:
  InstallFixture() { run_.Context().Run.SourcePath = state_.OnDrive("C:\\media\\"); }

  // Replaces the script (C:\media\setup.ini) and opens it.
  void WriteScript(const std::string& text) {
    state_.WriteNative("drive_c/media/setup.ini", text);
    setup::OpenScript();
  }

  // A zip archive at a native path below the state folder.
  void MakeArchive(const std::string& relative, const Entries& entries) {
    state_.WriteNative(relative, "");
    std::vector<testsupport::Item> items;
    for (const auto& [name, content] : entries) items.push_back({name, content});
    testsupport::MakeArchive(state_.Native(relative), items);
  }

  // An engine with the work of this build; logging on.
  setup::TSetupEngine& MakeInstaller(bool silent) {
    engine_ = std::make_unique<setup::TSetupEngine>(run_.Context());
    engine_->Silent = silent;
    engine_->doLog = true;
    return *engine_;
  }

  // A silent run from the start, as the program entry makes it for "/Q" with "/I:" (or
  // "/U:" when updating) and the folder. A run ends with the script closed.
  setup::TSetupEngine& RunSilent(const std::string& installPath, bool update = false) {
    setup::OpenScript();
    setup::TSetupEngine& engine = MakeInstaller(true);
    run_.Context().Run.InstallPath = installPath;
    engine.cmdLineInstallPath = true;
    engine.Instmode = update ? 2 : 1;
    engine.ExecuteStep();
    return engine;
  }

  // A new installation into the folder: the options are read and the folder checked as
  // the steps before do it, then the default options are taken and the run goes on from
  // there. From that point no step waits for an interface that is not attached.
  setup::TSetupEngine& InstallFrom(bool silent, const std::string& installPath) {
    setup::TSetupEngine& engine = MakeInstaller(silent);
    setup::LoadSystemInfo(engine);
    engine.InstallMode = 1;
    EXPECT_TRUE(engine.Work().ReadOptions(engine));
    run_.Context().Run.InstallPath = installPath;
    EXPECT_TRUE(engine.Work().CheckInstallPath(engine));
    engine.ExecuteUseDefaultOptions();  // on to stInstallFiles and the end
    return engine;
  }

  std::vector<std::string> Logged(const std::string& line) const {
    std::vector<std::string> found;
    for (const std::string& logged : LogLines())
      if (logged == line) found.push_back(logged);
    return found;
  }

  // A record or INI file as it is on disk now.
  core::MemIniFile ReadIni(const std::string& path) const {
    core::MemIniFile ini(path);
    EXPECT_TRUE(ini.Load().Ok()) << path;
    return ini;
  }

  // The names in a native folder, as stored on disk, sorted.
  std::vector<std::string> NativeNames(const std::string& relative) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(state_.Native(relative), error))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace enginetest
