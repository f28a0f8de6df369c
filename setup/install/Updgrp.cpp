#include "setup/install/Updgrp.h"

#include <functional>
#include <optional>
#include <vector>

#include "core/Text.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/Shortcut.h"
#include "platform/System.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/install/ShortCutDlg.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"
#include "setup/services/PathUtils.h"

namespace setup {

namespace {

// The key of record number: the name followed by the number.
class RecordKeys {
 public:
  explicit RecordKeys(int number) : number_(std::to_string(number)) {}
  std::string operator()(std::string_view name) const { return std::string(name) + number_; }

 private:
  std::string number_;
};


// Shortcuts for all users exist on the NT family from version 4.
bool SupportsCommonGroups() {
  const platform::WindowsVersion version = platform::GetWindowsVersion();
  return version.ntFamily && version.major >= 4;
}

TGroupCmd GroupCmdOf(std::int32_t value) {
  return value == grpRename || value == grpDelete ? static_cast<TGroupCmd>(value) : grpCreate;
}

// Where one part of a placement puts its shortcut.
enum class TLinkPlace { kStartMenu, kDesktop, kFolder };

std::vector<TLinkPlace> PlacesOf(std::int32_t placement) {
  switch (placement) {
    case 0: return {TLinkPlace::kStartMenu};
    case 1: return {TLinkPlace::kStartMenu, TLinkPlace::kDesktop};
    case 2: return {TLinkPlace::kDesktop};
    case 3: return {TLinkPlace::kFolder};
    default: return {};
  }
}

// Only the Start menu and the desktop have a folder of their own for all users.
bool HasUserFallback(TLinkPlace place) { return place != TLinkPlace::kFolder; }

// The folder of a place for all users or the current user; empty when it cannot be
// determined.
std::string PlaceFolder(TLinkPlace place, bool common, const std::string& groupName) {
  using platform::SpecialFolder;
  switch (place) {
    case TLinkPlace::kStartMenu: {
      const std::string programs =
          platform::GetSpecialFolder(common ? SpecialFolder::kCommonPrograms : SpecialFolder::kPrograms);
      return programs.empty() ? programs : JoinPath(programs, groupName);
    }
    case TLinkPlace::kDesktop:
      return platform::GetSpecialFolder(common ? SpecialFolder::kCommonDesktop : SpecialFolder::kDesktop);
    case TLinkPlace::kFolder:
      return groupName;
  }
  return "";
}

std::string LinkName(const std::string& title) { return title + std::string(platform::kShortcutSuffix); }

// Notes a shortcut in the open clean-up record and saves the record, before the
// shortcut is made: a crash leaves no shortcut the clean-up does not know of. True when
// the note is new.
bool NoteLink(const std::string& folder, const std::string& linkName) {
  core::MemIniFile* record = CurrentRunContext().CleanUpRecord.get();
  if (!record) return false;
  const std::string key = IncludeTrailingBackslash(folder);
  const bool added = !record->ValueExists(key, linkName);
  const bool noted = core::FirstFailure({record->WriteString("Quil CleanUp Groups", key, ""),
                                         record->WriteString(key, linkName, "")})
                         .Ok();
  // A failed save leaves the note in memory for the next; the save that ends the group
  // commands reports the failure when it persists. The shortcut is made all the same.
  record->Checkpoint();
  return added && noted;
}

// Takes back the note of a shortcut that could not be made.
void ForgetLink(const std::string& folder, const std::string& linkName) {
  if (core::MemIniFile* record = CurrentRunContext().CleanUpRecord.get())
    record->DeleteKey(IncludeTrailingBackslash(folder), linkName);
}

// The folder of the place that holds the shortcut file: the one for the command's
// users, else, for an all-users command, the current user's. Empty when neither does.
std::string FolderHolding(const TGroupCmdRec& command, TLinkPlace place, const std::string& linkName) {
  const auto holds = [&](const std::string& folder) {
    return !folder.empty() && platform::FileExists(JoinPath(folder, linkName));
  };
  std::string folder = PlaceFolder(place, command.CommonGroup, command.GroupName);
  if (holds(folder)) return folder;
  if (!command.CommonGroup || !HasUserFallback(place)) return "";
  folder = PlaceFolder(place, false, command.GroupName);
  return holds(folder) ? folder : "";
}

// Runs the action on the command's shortcut file of that name in every place that holds
// one, provided it points at the command's target. The result of the last place that
// held a file; false when none did.
bool ForEachOwnLink(const TGroupCmdRec& command, const std::string& linkName,
                    const std::function<bool(const std::string& folder, const std::string& linkFile)>& action) {
  bool result = false;
  for (const TLinkPlace place : PlacesOf(command.DesktopShortCut)) {
    const std::string folder = FolderHolding(command, place, linkName);
    if (folder.empty()) continue;
    const std::string linkFile = JoinPath(folder, linkName);
    const std::optional<std::string> target = platform::ShortcutTarget(linkFile);
    result = target && core::EqualsNoCase(*target, command.GetFileName()) && action(folder, linkFile);
  }
  return result;
}

}  // namespace

std::string TGroupCmdRec::IconIndexStr() const { return fIconIndex < 0 ? "" : std::to_string(fIconIndex); }

std::string TGroupCmdRec::GetFileName() const {
  return FileNamePart(kDirectory, FileName).empty() ? JoinPath(StartDir, FileName) : FileName;
}

std::string TGroupCmdRec::GetStartDir() const {
  return StartDir.empty() ? FileNamePart(kDirectory, FileName) : StartDir;
}

std::string TGroupCmdRec::CmdLine() const { return Arguments.empty() ? FileName : FileName + " " + Arguments; }

bool TGroupCmdRec::LoadFromIniFile(const core::IniFile* IniFile, std::string_view Section, int Number) {
  if (!IniFile) return false;
  const core::IniFile& ini = *IniFile;
  const RecordKeys key(Number);
  const auto localized = [&](std::string_view name) {
    return core::ReadLocalizedString(ini, Section, key(name), "", localisation::GetLanguageCode());
  };
  GroupName = ExpandedMacros(localized("GroupName"), false);
  FileName = ExpandedMacros(localized("FileName"), true);
  Arguments = ExpandedMacros(localized("Arguments"), false);
  Title = ExpandedMacros(localized("IconTitle"), false);
  OldTitle = ExpandedMacros(localized("OldIconTitle"), false);
  StartDir = ExpandedMacros(localized("StartDir"), true);
  IconPath = ExpandedMacros(localized("IconPath"), true);
  fIconIndex = ini.ReadInteger(Section, key("IconIndex"), -1);
  CommonGroup = ini.ReadBool(Section, key("Common"), false) && SupportsCommonGroups();
  DesktopShortCut = ini.ReadInteger(Section, key("DesktopShortCut"), 0);
  ForceCreate = ini.ReadBool(Section, key("ForceCreate"), false);
  UserDefine = ini.ReadBool(Section, key("UserDefine"), !ForceCreate);
  Command = GroupCmdOf(ini.ReadInteger(Section, key("Command"), grpCreate));
  return true;
}

bool TGroupCmdRec::SaveToIniFile(core::MemIniFile* IniFile, std::string_view Section, int Number) const {
  if (!IniFile) return false;
  const RecordKeys key(Number);
  return core::FirstFailure({IniFile->WriteString(Section, key("GroupName"), GroupName),
                             IniFile->WriteString(Section, key("FileName"), FileName),
                             IniFile->WriteString(Section, key("Arguments"), Arguments),
                             IniFile->WriteString(Section, key("IconTitle"), Title),
                             IniFile->WriteString(Section, key("OldIconTitle"), OldTitle),
                             IniFile->WriteString(Section, key("IconPath"), IconPath),
                             IniFile->WriteInteger(Section, key("IconIndex"), IconIndex()),
                             IniFile->WriteString(Section, key("StartDir"), StartDir),
                             IniFile->WriteBool(Section, key("Common"), CommonGroup),
                             IniFile->WriteInteger(Section, key("DeskTopShortCut"), DesktopShortCut),
                             IniFile->WriteBool(Section, key("ForceCreate"), ForceCreate),
                             IniFile->WriteBool(Section, key("UserDefine"), UserDefine),
                             IniFile->WriteInteger(Section, key("Command"), Command)})
      .Ok();
}

std::vector<std::string> TGroupCmdRec::ShortcutFiles() const {
  std::vector<std::string> files;
  for (const TLinkPlace place : PlacesOf(DesktopShortCut))
    if (const std::string folder = PlaceFolder(place, CommonGroup, GroupName); !folder.empty())
      files.push_back(JoinPath(folder, LinkName(Title)));
  return files;
}

bool TGroupCmdRec::ShellUpdateGroup() {
  switch (Command) {
    case grpRename:
      return RenameShortCuts() || CreateShortCuts();
    case grpDelete:
      return DeleteShortCuts();
    default:
      return CreateShortCuts();
  }
}

bool TGroupCmdRec::CreateShortCuts() {
  if (StartDir.empty()) StartDir = FileNamePart(kDirectory, FileName);
  platform::ShortcutLink link;
  link.target = GetFileName();
  link.workingFolder = StartDir;
  link.arguments = Arguments;
  if (!IconPath.empty()) {
    link.iconFile = IconPath;
    link.iconIndex = IconIndex();
  }
  const std::string linkName = LinkName(Title);
  bool result = false;
  for (const TLinkPlace place : PlacesOf(DesktopShortCut)) {
    const auto saveIn = [&](const std::string& folder) {
      if (folder.empty()) return false;
      const bool noted = NoteLink(folder, linkName);
      if (place == TLinkPlace::kStartMenu) platform::ForceDirectories(folder);  // a failure fails the save
      if (platform::SaveShortcut(JoinPath(folder, linkName), link) == platform::error::kSuccess) return true;
      if (noted) ForgetLink(folder, linkName);
      return false;
    };
    const std::string folder = PlaceFolder(place, CommonGroup, GroupName);
    result = !folder.empty() && (saveIn(folder) || (CommonGroup && HasUserFallback(place) &&
                                                    saveIn(PlaceFolder(place, false, GroupName))));
  }
  return result;
}

bool TGroupCmdRec::RenameShortCuts() {
  const std::string newName = LinkName(Title);
  return ForEachOwnLink(*this, LinkName(OldTitle), [&](const std::string& folder, const std::string& linkFile) {
    if (platform::RenameShortcut(linkFile, JoinPath(folder, newName)) != platform::error::kSuccess) return false;
    // The clean-up removes the shortcut under the name it now has.
    NoteLink(folder, newName);
    return true;
  });
}

bool TGroupCmdRec::DeleteShortCuts() {
  // Folders stay: the clean-up removes them from its record.
  return ForEachOwnLink(*this, LinkName(Title), [](const std::string&, const std::string& linkFile) {
    return platform::DeleteFile(linkFile) == platform::error::kSuccess;
  });
}

bool AskUserBeforeUpdateGroups(const TGroupCmdList& list) {
  for (std::size_t i = 0; i < list.Count(); ++i)
    if (const TGroupCmdRec* command = list.ItemAs<TGroupCmdRec>(i); command && command->UserDefine) return true;
  return false;
}

bool AskUserBeforeUpdateGroups(const TMainOptionList& list) {
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const TMainOption& option = *list.ItemAs<TMainOption>(i);
    if (!IsSelectedState(option.State())) continue;
    for (std::size_t j = 0; j < option.SubOption.Count(); ++j) {
      const TSubOption& subOption = option.SubOptionAt(j);
      if (IsSelectedState(subOption.State) && AskUserBeforeUpdateGroups(subOption.GroupCmdList)) return true;
    }
  }
  return false;
}

std::vector<TGroupCmdRec*> GroupCommandsToRun(const TMainOptionList* MainOptionList,
                                              const TOptionList& WorkStationGroupCmdList, TGroupCmdRec* CleanUpGrp,
                                              bool UpdateAll) {
  std::vector<TGroupCmdRec*> commands;
  const auto addAll = [&](const TOptionList& list) {
    for (std::size_t i = 0; i < list.Count(); ++i)
      if (TGroupCmdRec* command = list.ItemAs<TGroupCmdRec>(i); command && (UpdateAll || command->ForceCreate))
        commands.push_back(command);
  };
  switch (CurrentRunContext().Run.RunMode) {
    case rmInstall:
      if (MainOptionList) {
        for (std::size_t i = 0; i < MainOptionList->Count(); ++i) {
          const TMainOption& option = *MainOptionList->ItemAs<TMainOption>(i);
          if (!IsSelectedState(option.State())) continue;
          for (std::size_t j = 0; j < option.SubOption.Count(); ++j) addAll(option.SubOptionAt(j).GroupCmdList);
        }
      }
      if (CleanUpGrp && (UpdateAll || CleanUpGrp->ForceCreate)) commands.push_back(CleanUpGrp);
      break;
    case rmWorkStationSetup:
    case rmWorkStationUpdate:
      addAll(WorkStationGroupCmdList);
      break;
    default:
      break;
  }
  return commands;
}

void UpdateProgramGroups(const TMainOptionList* MainOptionList, const TOptionList& WorkStationGroupCmdList,
                         TGroupCmdRec* CleanUpGrp, bool NoQuestions, bool UpdateAll) {
  // One dialog for the whole call, so that a folder the user renames stays renamed for
  // the next shortcut of that folder.
  TShortCutDialog dialog;
  for (TGroupCmdRec* command : GroupCommandsToRun(MainOptionList, WorkStationGroupCmdList, CleanUpGrp, UpdateAll)) {
    const bool asks = command->DesktopShortCut != 3 && command->UserDefine && command->Command == grpCreate;
    if (!asks || NoQuestions || dialog.Execute(*command)) command->UpdateGroup();
  }
}

}  // namespace setup
