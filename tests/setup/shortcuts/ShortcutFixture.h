#pragma once
// A desktop user whose shortcuts land where the installer puts them: the platform's
// Start-menu and desktop folders, the user's and all users', which lie in the test's
// private state folder (named on POSIX by HOME, the XDG data and desktop folders and
// platform.ini's [Folders], on Windows by the shell's folder settings). The uninstall
// entry a test may register goes with the test, also when it fails. The installation
// folder is C:\NORVANE on the test's own drive and the installer's English texts come
// from the language module beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "core/Text.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Shortcut.h"
#include "platform/System.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/install/Updgrp.h"
#include "setup/script/Loadinif.h"
#include "setup/services/uninst.h"
#include "tests/setup/macros/MacroFixture.h"
#include "tests/support/ShellFolders.h"

namespace shortcuttest {

class ShortcutFixture : public macrotest::MacroFixture {
 protected:
  ShortcutFixture() {
    state.SetVariable("HOME", state.Native("home"));
    state.SetVariable("XDG_DATA_HOME", state.Native("home/.local/share"));
    state.SetVariable("XDG_DESKTOP_DIR", state.Native("home/Desktop"));
    state.SetPlatformIni(FoldersIni());
    const testsupport::ShellFolderPaths folders{state.Native("home/Desktop"), state.Native("home/.local/share/applications"),
                                                state.Native("common/Desktop"), state.Native("common/applications")};
    for (const std::string& folder : {folders.desktop, folders.programs, folders.commonDesktop, folders.commonPrograms})
      std::filesystem::create_directories(folder);
    shellFolders_ = std::make_unique<testsupport::ShellFolders>(folders);
    std::filesystem::create_directories(state.Native("drive_c/norvane/bin"));
    state.WriteNative("drive_c/norvane/bin/nv", "program");
    run_.Context().Run.SystemPath = state.OnDrive("C:\\NORVANE");
    UseEnglish();
  }
  ~ShortcutFixture() override {
    platform::RegistryDeleteKey(platform::RootKey::kLocalMachine, setup::UninstallKeyPath(kUninstallKey));
  }

  // Empties the shortcut folders for the next case.
  static void RemoveMadeShortcuts() {
    for (const std::string& folder : {UserPrograms(), CommonPrograms(), UserDesktop(), CommonDesktop()}) {
      std::error_code ignored;
      for (auto it = std::filesystem::directory_iterator(NativePath(folder), ignored);
           it != std::filesystem::directory_iterator(); it.increment(ignored))
        std::filesystem::remove_all(it->path(), ignored);
    }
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

  // The folders the installer puts shortcuts in, in drive form, as the platform names them.
  static std::string UserPrograms() { return platform::GetSpecialFolder(platform::SpecialFolder::kPrograms); }
  static std::string UserDesktop() { return platform::GetSpecialFolder(platform::SpecialFolder::kDesktop); }
  static std::string CommonPrograms() { return platform::GetSpecialFolder(platform::SpecialFolder::kCommonPrograms); }
  static std::string CommonDesktop() { return platform::GetSpecialFolder(platform::SpecialFolder::kCommonDesktop); }

  // The uninstall entry the tests register: a name of their own, since on Windows the
  // machine's registry holds it.
  static constexpr const char* kUninstallKey = "NorvaneTest";

  // The program the commands point at, in drive form as a script names it, and natively.
  std::string Target() const { return state.OnDrive("C:\\NORVANE\\BIN\\NV"); }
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

  // A shortcut file in a folder (drive form): "<folder>\<title><suffix>", as the clean-up
  // record notes it.
  static std::string Link(const std::string& folder, const std::string& title) {
    return folder + "\\" + title + std::string(platform::kShortcutSuffix);
  }
  static bool Exists(const std::string& path) { return platform::GetFileAttributes(path) != platform::attr::kInvalid; }
  // The program a shortcut file starts, as the platform reads it back; empty when none.
  static std::string TargetOf(const std::string& link) { return platform::ShortcutTarget(link).value_or(""); }
  // Whether the shortcut file starts the program (drive form), read back as the installer
  // reads it: names differ in case where the file system keeps the folders' own.
  static bool Starts(const std::string& link, const std::string& program) {
    return core::EqualsNoCase(TargetOf(link), program);
  }
  // A drive-form path as the system's own file functions name it.
  static std::string NativePath(const std::string& path) { return platform::ToNativePath(path).value_or(path); }

  // A key's value in the desktop entry, as written; none when absent.
  static std::optional<std::string> EntryValue(const std::string& link, const std::string& key) {
    std::ifstream file(NativePath(link));
    for (std::string line; std::getline(file, line);)
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return std::nullopt;
  }

  // What desktop-file-validate says about the file (nothing for a flawless entry), or
  // a note that it failed without a word.
  std::string Validate(const std::string& link) const {
    const platform::StartResult run = platform::StartProcess(
        "sh -c \"desktop-file-validate '" + NativePath(link) + "' >'" + state.Native("validate.txt") + "' 2>&1\"", "",
        true);
    std::string text = state.ReadNative("validate.txt");
    if (text.empty() && run.exitCode != 0) text = "exit code " + std::to_string(run.exitCode);
    return text;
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
    return "[Folders]\nCommonPrograms=" + state.Native("common/applications") +
           "\nCommonDesktop=" + state.Native("common/Desktop") + "\n";
  }

  std::unique_ptr<testsupport::ShellFolders> shellFolders_;
};

}  // namespace shortcuttest
