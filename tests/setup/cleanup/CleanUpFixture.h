#pragma once
// A clean-up in a private state folder. Drive C: holds the installation C:\INST, the
// user's own folder C:\users\me (with its desktop and programs folder), the all-users
// folders C:\all\... and the temporary folder C:\temp. D: is the state folder, so that
// D:\drive_c is a second name for C:\. Z: is the machine's root by default; here it is a
// folder of the test's own, so that no fault can reach the machine. The engine runs
// silently from stStart with the real clean-up work.
//
// Where drives and shortcuts are the system's (Windows), "C:\" in the tests' texts names
// the test's own drive folder and ".desktop" the system's shortcut suffix (Here()); D: and
// Z: are left to POSIX.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Format.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Shortcut.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"
#include "tests/support/Programs.h"
#include "tests/support/ShellFolders.h"
#include "tests/support/TempState.h"

namespace cleanuptest {

// What a clean-up may touch below the state folder: every entry but the logs and the
// registry store, which it leaves by design.
inline std::set<std::string> RemovableEntries(const testsupport::TempState& state) {
  std::set<std::string> entries;
  for (const std::string& entry : state.Entries())
    if (!(entry.starts_with("drive_c/temp/") && entry.ends_with(".log")) && !entry.starts_with("registry"))
      entries.insert(entry);
  return entries;
}

namespace fs = std::filesystem;

// The user's own folder C:\users\me with its desktop and programs folder, as $HOME names
// them, the all-users folders C:\all\desktop and C:\all\programs, and the temporary folder
// C:\temp. What the shell reads them from on Windows is set for as long as the result lives.
[[nodiscard]] inline std::unique_ptr<testsupport::ShellFolders> MakeUserFolders(testsupport::TempState& state) {
  state.SetTemporaryFolder("drive_c/temp");
  state.SetVariable("HOME", state.Native("drive_c/users/me"));
  const testsupport::ShellFolderPaths paths{state.Native("drive_c/users/me/Desktop"),
                                            state.Native("drive_c/users/me/.local/share/applications"),
                                            state.Native("drive_c/all/desktop"), state.Native("drive_c/all/programs")};
  for (const std::string& folder : {paths.desktop, paths.programs, paths.commonDesktop, paths.commonPrograms})
    fs::create_directories(folder);
  return std::make_unique<testsupport::ShellFolders>(paths);
}

// The text as this system names what the tests write in POSIX terms: each "C:\" the test's
// own drive, and the ".desktop" of a shortcut's name the system's shortcut suffix.
inline std::string Here(const testsupport::TempState& state, const std::string& text) {
  std::string here = state.OnDrive(text);
  const std::string_view desktop = ".desktop";
  for (std::size_t at = 0; (at = here.find(desktop, at)) != std::string::npos; at += platform::kShortcutSuffix.size())
    here.replace(at, desktop.size(), platform::kShortcutSuffix);
  return here;
}
inline std::vector<std::string> Here(const testsupport::TempState& state, std::vector<std::string> texts) {
  for (std::string& text : texts) text = Here(state, text);
  return texts;
}

inline std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }
inline std::string Text(std::uint16_t id, const std::string& argument) {
  return core::Format(localisation::GetLanguageString(id), {argument});
}

// One notification of the engine: what was shown.
struct Shown {
  setup::TStepMessage message;
  std::vector<std::string> lines;
};

class CleanUpFixture : public ::testing::Test {
 protected:
  CleanUpFixture() {
    fs::create_directories(state_.Native("root"));
    // The texts come from the modules beside the test program, found through Z:; a
    // loaded module stays in use after Z: moves.
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage("uk");
    localisation::GetLanguageString(setupstrings::IDS_UNKNOWN);
    state_.SetPlatformIni("[Drives]\nZ=" + state_.Native("root") + "\nD=" + state_.Root() +
                          "\n[Folders]\nCommonPrograms=" + state_.Native("drive_c/all/programs") +
                          "\nCommonDesktop=" + state_.Native("drive_c/all/desktop") + "\n");
    run_.Context().Run.RunMode = setup::rmCleanUp;
    run_.Context().Run.ScriptFile = Here("C:\\INST\\CLEANUP.INI");
    run_.Context().Run.SourcePath = Here("C:\\INST\\");
    run_.Context().Run.CommandLine = Here("C:\\INST\\setup /UNINSTALL /Q");
  }

  std::string Here(const std::string& text) const { return cleanuptest::Here(state_, text); }
  std::vector<std::string> Here(const std::vector<std::string>& texts) const { return cleanuptest::Here(state_, texts); }

  // Writes a native file below drive C: (folders created).
  void File(const std::string& relative, const std::string& content = "x") const {
    state_.WriteNative("drive_c/" + Here(relative), content);
  }
  void Folder(const std::string& relative) const { fs::create_directories(state_.Native("drive_c/" + relative)); }
  void ReadOnly(const std::string& relative) const {
    fs::permissions(state_.Native("drive_c/" + Here(relative)),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  bool Exists(const std::string& relative) const {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(state_.Native("drive_c/" + Here(relative)), ignored));
  }
  std::set<std::string> Tree() const { return RemovableEntries(state_); }

  // Runs the clean-up silently from stStart with logging; every notification is kept.
  setup::TSetupEngine& RunCleanUp() {
    engine_ = std::make_unique<setup::TSetupEngine>(run_.Context());
    engine_->Silent = true;
    engine_->doLog = true;
    engine_->OnStep = [this](setup::TSetupEngine& engine) {
      if (engine.StepAction() == setup::saUpdate) shown_.push_back({engine.StepMessage(), engine.InfoLines()});
      if (onUpdate_ && engine.StepAction() == setup::saUpdate) onUpdate_(engine);
    };
    setup::OpenScript();
    engine_->ExecuteStep();
    setup::CloseScript();
    return *engine_;
  }

  // The second line of every notification of that kind, in order.
  std::vector<std::string> ShownItems(setup::TStepMessage message, std::size_t line = 1) const {
    std::vector<std::string> items;
    for (const Shown& shown : shown_)
      if (shown.message == message && shown.lines.size() > line) items.push_back(shown.lines[line]);
    return items;
  }

  std::vector<std::string> LogLines() const {
    return testsupport::Lines(platform::ReadFileBytes(engine_->LogFileName()).value_or(""));
  }

  setup::TRunScope run_;
  testsupport::TempState state_;
  const std::unique_ptr<testsupport::ShellFolders> shellFolders_ = MakeUserFolders(state_);
  std::unique_ptr<setup::TSetupEngine> engine_;
  std::vector<Shown> shown_;
  std::function<void(setup::TSetupEngine&)> onUpdate_;
};

}  // namespace cleanuptest
