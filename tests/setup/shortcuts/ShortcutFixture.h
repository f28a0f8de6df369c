#pragma once
// A desktop user in a private state folder: HOME, the XDG data and desktop folders and
// the all-users folders of platform.ini ([Folders]) all lie in the test's temporary
// folder, the installation folder is C:\NORVANE and the installer's English texts come
// from the language module beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Shortcut.h"
#include "platform/System.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/install/Updgrp.h"
#include "setup/script/Loadinif.h"
#include "tests/setup/macros/MacroFixture.h"
#include "tests/support/Immutable.h"

namespace shortcuttest {

class ShortcutFixture : public macrotest::MacroFixture {
 protected:
  ShortcutFixture() {
    state.SetVariable("HOME", state.Native("home"));
    state.SetVariable("XDG_DATA_HOME", state.Native("home/.local/share"));
    state.SetVariable("XDG_DESKTOP_DIR", state.Native("home/Desktop"));
    state.SetPlatformIni(FoldersIni());
    for (const char* folder : {kUserDesktop, kCommonDesktop, "drive_c/norvane/bin"})
      std::filesystem::create_directories(state.Native(folder));
    state.WriteNative("drive_c/norvane/bin/nv", "program");
    run_.Context().Run.SystemPath = "C:\\NORVANE";
    UseEnglish();
  }
  // Opens a new, empty CLEANUP.INI in the installation folder as the clean-up record.
  void OpenNewRecord() {
    setup::CloseCleanUpRecord(nullptr, false);
    std::filesystem::remove(state.Native("drive_c/norvane/CLEANUP.INI"));
    setup::TSetupEngine engine(run_.Context());
    setup::OpenCleanUpRecord(engine);
  }

  // Moves the user's folders to drive C: and leaves the all-users folders where no drive
  // reaches them, so that these cannot be determined. Drive Z: keeps only the test
  // program's folder, where the language module lies.
  void MakeAllUsersFoldersUnreachable() {
    state.SetVariable("XDG_DATA_HOME", state.Native("drive_c/home/.local/share"));
    state.SetVariable("XDG_DESKTOP_DIR", state.Native("drive_c/home/Desktop"));
    std::filesystem::create_directories(state.Native("drive_c/home/Desktop"));
    const std::string program = platform::ToNativePath(platform::GetModuleFileName()).value_or("");
    state.SetPlatformIni("Z=" + program.substr(0, program.rfind('/')) + "\n" + FoldersIni());
    UseEnglish();  // from the module's new drive-form place
  }

  // The drive form of a native path below the state folder.
  std::string Drive(const std::string& relative) const { return platform::FromNativePath(state.Native(relative)); }

  static constexpr const char* kUserPrograms = "home/.local/share/applications";
  static constexpr const char* kUserDesktop = "home/Desktop";
  static constexpr const char* kCommonPrograms = "common/applications";
  static constexpr const char* kCommonDesktop = "common/Desktop";

  // The program the commands point at, in drive form as a script names it, and natively.
  static constexpr const char* kTarget = "C:\\NORVANE\\BIN\\NV";
  std::string NativeTarget() const { return state.Native("drive_c/norvane/bin/nv"); }

  // Record 1 of a group section with these keys (each numbered 1), read as the loader
  // reads a script.
  static setup::TGroupCmdRec Command(const std::string& keys) {
    core::MemIniFile ini;
    ini.LoadFromBytes("[Groups]\n" + keys);
    setup::TGroupCmdRec command;
    EXPECT_TRUE(command.LoadFromIniFile(&ini, "Groups", 1));
    return command;
  }

  // Adds a main option with one sub-option per list of commands, the sub-options in the
  // given states.
  static void AddMainOption(setup::TMainOptionList& options, const std::vector<int>& states,
                            const std::vector<std::vector<setup::TGroupCmdRec>>& commands) {
    auto option = std::make_unique<setup::TMainOption>();
    for (std::size_t i = 0; i < states.size(); ++i) {
      auto subOption = std::make_unique<setup::TSubOption>();
      subOption->State = states[i];
      for (const setup::TGroupCmdRec& command : commands[i])
        subOption->GroupCmdList.Add(std::make_unique<setup::TGroupCmdRec>(command));
      option->SubOption.Add(std::move(subOption));
    }
    options.Add(std::move(option));
  }

  // A shortcut file below the state folder: "<folder>/<title>.desktop".
  std::string Link(const std::string& folder, const std::string& title) const {
    return state.Native(folder + "/" + title + std::string(platform::kShortcutSuffix));
  }
  static bool Exists(const std::string& native) { return std::filesystem::exists(native); }

  // A key's value in the desktop entry, as written; none when absent.
  static std::optional<std::string> EntryValue(const std::string& native, const std::string& key) {
    std::ifstream file(native);
    for (std::string line; std::getline(file, line);)
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return std::nullopt;
  }

  // What desktop-file-validate says about the file (nothing for a flawless entry), or
  // a note that it failed without a word.
  std::string Validate(const std::string& native) const {
    const platform::StartResult run = platform::StartProcess(
        "sh -c \"desktop-file-validate '" + native + "' >'" + state.Native("validate.txt") + "' 2>&1\"", "", true);
    std::string text = state.ReadNative("validate.txt");
    if (text.empty() && run.exitCode != 0) text = "exit code " + std::to_string(run.exitCode);
    return text;
  }

  // Makes a folder below the state folder (created when missing) refuse new entries,
  // even to root; false when this system cannot do that.
  bool MakeUnwritable(const std::string& relative) {
    const std::string folder = state.Native(relative);
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    unwritable_.push_back(std::make_unique<testsupport::Immutable>(folder));
    const std::string probe = folder + "/probe";
    if (!std::ofstream(probe)) return true;
    std::filesystem::remove(probe);
    return false;
  }

  // The shortcuts the open clean-up record notes: each folder of "Quil CleanUp Groups"
  // joined with every name of the section named by it.
  std::vector<std::string> NotedLinks() {
    const core::MemIniFile* record = run_.Context().CleanUpRecord.get();
    std::vector<std::string> noted;
    if (!record) return noted;
    for (const std::string& folder : record->KeyNames("Quil CleanUp Groups"))
      for (const std::string& name : record->KeyNames(folder)) noted.push_back(folder + name);
    return noted;
  }

 private:
  static void UseEnglish() {
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage("uk");
  }

  // The all-users folders, written into platform.ini after [Drives].
  std::string FoldersIni() const {
    return "[Folders]\nCommonPrograms=" + state.Native(kCommonPrograms) + "\nCommonDesktop=" + state.Native(kCommonDesktop) +
           "\n";
  }

  std::vector<std::unique_ptr<testsupport::Immutable>> unwritable_;
};

}  // namespace shortcuttest
