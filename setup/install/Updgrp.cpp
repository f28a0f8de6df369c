#include "setup/install/Updgrp.h"

#include "localisation/Language.h"
#include "platform/System.h"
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

}  // namespace

std::string TGroupCmdRec::IconIndexStr() const { return fIconIndex < 0 ? "" : std::to_string(fIconIndex); }

std::string TGroupCmdRec::GetFileName() const {
  return FileNamePart(kDirectory, FileName).empty() ? JoinPath(StartDir, FileName) : FileName;
}

std::string TGroupCmdRec::GetStartDir() const {
  return StartDir.empty() ? FileNamePart(kDirectory, FileName) : StartDir;
}

std::string TGroupCmdRec::CmdLine() const { return Arguments.empty() ? FileName : FileName + " " + Arguments; }

bool TGroupCmdRec::LoadFromIniFile(const core::IniReader* IniFile, std::string_view Section, int Number) {
  if (!IniFile) return false;
  const core::IniReader& ini = *IniFile;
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
  IniFile->WriteString(Section, key("GroupName"), GroupName);
  IniFile->WriteString(Section, key("FileName"), FileName);
  IniFile->WriteString(Section, key("Arguments"), Arguments);
  IniFile->WriteString(Section, key("IconTitle"), Title);
  IniFile->WriteString(Section, key("OldIconTitle"), OldTitle);
  IniFile->WriteString(Section, key("IconPath"), IconPath);
  IniFile->WriteInteger(Section, key("IconIndex"), IconIndex());
  IniFile->WriteString(Section, key("StartDir"), StartDir);
  IniFile->WriteBool(Section, key("Common"), CommonGroup);
  IniFile->WriteInteger(Section, key("DeskTopShortCut"), DesktopShortCut);
  IniFile->WriteBool(Section, key("ForceCreate"), ForceCreate);
  IniFile->WriteBool(Section, key("UserDefine"), UserDefine);
  IniFile->WriteInteger(Section, key("Command"), Command);
  return true;
}

}  // namespace setup
