#include "setup/script/Loadinif.h"

#include <charconv>
#include <memory>

#include "core/Format.h"
#include "core/Lists.h"
#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/install/Updgrp.h"
#include "setup/script/EmbeddedBlocks.h"
#include "setup/script/Macros.h"
#include "setup/script/Runextf.h"
#include "setup/script/UserVariables.h"
#include "setup/script/VerTest.h"
#include "setup/script/WSUpdateFile.h"
#include "setup/services/PathUtils.h"
#include "setup/services/UserRights.h"
#include "setup/services/uninst.h"

namespace setup {
namespace {

using namespace setupstrings;

constexpr std::int64_t kAssumedFreeSpace = 2147483648LL;

std::string WithoutEnclosingQuotes(const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// The list and its chosen entry: 0 when the list has entries, else -1.
void ReadFolderList(const core::IniFile& ini, std::string_view key, std::vector<std::string>& list, int& index) {
  list = core::SplitList(ReadLocalizedString(ini, "System Info", key, ""));
  index = list.empty() ? -1 : 0;
}

std::int64_t FreeSpaceOfCurrentDrive() {
  const std::int64_t free = GetFreeBytes(platform::GetCurrentFolder());
  return free < 0 ? kAssumedFreeSpace : free;
}

void ReadSystemInfoSection(const core::IniFile& ini, TSetupEngine& engine) {
  TRunState& run = engine.Context().Run;
  TLoaderContext& context = engine.Context().Loader;
  constexpr std::string_view kSection = "System Info";

  engine.SystemVer = ReadLocalizedString(ini, kSection, "Version", "x.xx");
  SetValueVariable("SysVer", engine.SystemVer);
  engine.SystemFileVer = ReadLocalizedString(ini, kSection, "FileVersion", "");
  SetValueVariable("SysFileVer", engine.SystemFileVer);
  const std::string flash = ExpandedMacros(ReadLocalizedString(ini, kSection, "Flash", ""));
  if (run.RunMode == rmInstall) engine.FlashStr = flash;
  const std::string workStationFlash = ExpandedMacros(ReadLocalizedString(ini, kSection, "WSFlash", flash));
  if (run.RunMode == rmWorkStationSetup || run.RunMode == rmWorkStationUpdate) engine.FlashStr = workStationFlash;
  const std::string cleanUpFlash = ExpandedMacros(ReadLocalizedString(ini, kSection, "CLFlash", flash));
  if (run.RunMode == rmCleanUp || run.RunMode == rmWorkStationCleanUp) engine.FlashStr = cleanUpFlash;

  ReadFolderList(ini, "InstallRoot", context.InstallRootList, context.InstallRootIndex);
  context.InstallRootListRead = true;
  if (run.RunMode != rmWorkStationUpdate && run.InstallPath == "C:\\")
    run.InstallPath = ReadLocalizedString(ini, kSection, "InstallDrive", run.InstallPath);
  if (run.RunMode == rmWorkStationSetup) run.InstallPath = ReadLocalizedString(ini, kSection, "WorkStationDrive", run.InstallPath);
  ExpandMacros(nullptr, nullptr, nullptr, false, run.InstallPath);
  if (run.RunMode == rmWorkStationUpdate && run.InstallPath.empty())
    run.InstallPath = JoinPath("C:\\", WithoutEnclosingQuotes(ReadLocalizedString(ini, kSection, "WorkStationRoot", "")));
  ReadFolderList(ini, "SystemDir", context.SystemDirList, context.SystemDirIndex);
  context.WorkStationFolder = WithoutEnclosingQuotes(ReadLocalizedString(ini, kSection, "WorkStationRoot", ""));

  engine.SystemName = ExpandedMacros(ReadLocalizedString(ini, kSection, "Name", "SystemName"));
  engine.SystemTitle = ExpandedMacros(ReadLocalizedString(ini, kSection, "Title", engine.SystemName));
  engine.WelcomeTitle = ExpandedMacros(ReadLocalizedString(
      ini, kSection, "WelcomeTitle", core::Format(localisation::GetLanguageString(IDS_WELCOME_TITLE), {engine.SystemTitle})));
  engine.SetupCaption = core::Format(localisation::GetLanguageString(IDS_SETUP_CAPTION), {engine.SystemName});

  engine.SaveCleanUpInfo = ini.ReadBool(kSection, "SaveCleanUp", true);
  engine.SaveCleanUpProgInfo = ini.ReadBool(kSection, "SaveProgInfo", true);
  engine.CopySetupExeFile = ini.ReadBool(kSection, "CopySetup", true);
  engine.EncodeSysDir = ini.ReadBool(kSection, "EncodeSysDir", engine.EncodeSysDir);
  engine.OemGui = ini.ReadBool(kSection, "OemGui", engine.OemGui);
  context.InstallUserRights = ParseUserRights(core::AsciiUpper(ReadLocalizedString(ini, kSection, "IUserRights", "")));
  context.UpdateUserRights = ParseUserRights(core::AsciiUpper(ReadLocalizedString(ini, kSection, "UUserRights", "")));
  if (run.RunMode == rmInstall && !ReadLocalizedString(ini, kSection, "aftmode", "").empty()) engine.LicensAgreementTest = true;

  if (engine.Instmode == 0) {
    const std::int32_t mode = ini.ReadInteger(kSection, "Installmode", 0);
    engine.Instmode = mode < 0 ? -mode : mode;
  }
  if (engine.Instmode == 0) engine.InstallMode = 2;  // until the install/update step chooses
}

void ReadUninstallSection(const core::IniFile& ini, TSetupEngine& engine) {
  constexpr std::string_view kSection = "UnInstall";
  engine.UninstallInfo.Key = ReadLocalizedString(ini, kSection, "Key", "");
  engine.UninstallInfo.DisplayName = ExpandedMacros(ReadLocalizedString(ini, kSection, "DisplayName", ""));
  engine.UninstallInfo.Publisher = ReadLocalizedString(ini, kSection, "Publisher", "");
  engine.UninstallInfo.UninstallString = ReadLocalizedString(ini, kSection, "UninstallString", "");
}

// Section names of the install set (InstallMode 1) or the update set (2).
struct TSetSections {
  std::string mainOption;
  std::string subOption;
  std::string startInfo;
  std::string finalInfo;
  std::string dialogs;
  std::string external;
};

TSetSections SectionsFor(int installMode) {
  const std::string set = installMode == 2 ? "U" : "I";
  return {set + "MainOption", set + "SubOption", set + "StartInfo",
          set + "FinalInfo",  set + "Dialogs",   set + "External"};
}

void ReadDialogTexts(const core::IniFile& ini, const std::string& section, TSetupEngine& engine) {
  engine.DefaultBtnCaption = ReadLocalizedString(ini, section, "DefaultBtn", localisation::GetLanguageString(IDS_BTN_DEFAULT));
  engine.DefaultLabelCaption =
      ReadLocalizedString(ini, section, "DefaultLabel", localisation::GetLanguageString(IDS_DEFAULT_LABEL));
  engine.CustomBtnCaption = ReadLocalizedString(ini, section, "CustomBtn", localisation::GetLanguageString(IDS_BTN_CUSTOM));
  engine.CustomLabelCaption = ReadLocalizedString(ini, section, "CustomLabel", localisation::GetLanguageString(IDS_CUSTOM_LABEL));
  if (engine.DeftCustMode == -1) engine.DeftCustMode = ini.ReadInteger(section, "DeftCustMode", 0);
}

// The unnumbered section when it loads, then sections 1, 2, ... up to the first that
// does not load.
template <class TInfo>
void ReadInformation(const core::IniFile& ini, const std::string& section, TOptionList& list) {
  list.Clear();
  for (int n = 0;; ++n) {
    auto item = std::make_unique<TInfo>();
    const bool loaded = item->LoadFromIniFile(&ini, n == 0 ? section : section + std::to_string(n));
    if (loaded) list.Add(std::move(item));
    if (!loaded && n > 0) break;
  }
}

// Every occurrence of what (ASCII letters in any case) replaced by with.
std::string ReplaceAllNoCase(const std::string& text, std::string_view what, std::string_view with) {
  const std::string upperText = core::AsciiUpper(text);
  const std::string upperWhat = core::AsciiUpper(what);
  std::string result;
  std::size_t from = 0;
  for (std::size_t found = upperText.find(upperWhat); found != std::string::npos;
       found = upperText.find(upperWhat, from)) {
    result.append(text, from, found - from).append(with);
    from = found + what.size();
  }
  return result.append(text, from);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && core::AsciiUpper(text.substr(0, prefix.size())) == core::AsciiUpper(prefix);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return core::AsciiUpper(text).find(core::AsciiUpper(part)) != std::string::npos;
}

// A command that only defines a variable runs while the script is loaded and is not
// kept; any other command is kept when it names a target.
void KeepOrDefine(TSetupEngine& engine, std::unique_ptr<TIniFileCmd> command, TOptionList& list) {
  const std::uint32_t option = command->Option;
  if (option == inicmd::kDefPath || option == inicmd::kDefVar || option == inicmd::kDefVal ||
      option == inicmd::kDefExistsVal) {
    command->Execute(engine.Silent, engine.doLog, engine.LogFileName());
    return;
  }
  if (!command->IniFileName.empty()) list.Add(std::move(command));
}

// The lines of a sub-option's command section; a section without UpdateFirst gives the
// sub-option no commands at all.
void ReadSubOptionCommands(TSetupEngine& engine, const core::IniFile& ini, const std::string& section,
                           const TMainOption& option, TSubOption& subOption) {
  subOption.IniFileCmdList.Clear();
  subOption.UpdateInifiles = ini.ReadInteger(section, "UpdateFirst", -1);
  if (subOption.UpdateInifiles == -1) return;
  for (const std::string& line : ini.SectionValues(section)) {
    KeepOrDefine(engine, ParseIniFileCmd(engine, &option, &subOption, line), subOption.IniFileCmdList);
    if (!StartsWithNoCase(line, "<WSU>")) continue;
    // The same line, recorded in the workstation-update file for the workstations to replay.
    const std::string recordLine = ReplaceAllNoCase(line, "<WSU>", "%WSUPDATE%,Inifiles,");
    auto record = ParseIniFileCmd(engine, &option, &subOption, recordLine);
    record->EncodeSysDir = !ContainsNoCase(line, "<NOSYSDIR>");
    if (!record->IniFileName.empty()) subOption.IniFileCmdList.Add(std::move(record));
  }
}

// Section Cleanup: the shortcut exists when both Group and Title are given.
void ReadCleanUpShortcut(TSetupEngine& engine, const core::IniFile& ini) {
  engine.CleanUpGrp.reset();
  const std::string group = ReadLocalizedString(ini, "Cleanup", "Group", "");
  const std::string title = ReadLocalizedString(ini, "Cleanup", "Title", "");
  if (group.empty() || title.empty()) return;
  TGroupCmdRec& shortcut = engine.CleanUpGrp.emplace();
  shortcut.GroupName = group;
  shortcut.Title = title;
  shortcut.FileName = JoinPath(engine.Context().Run.SystemPath, "setup" + std::string(platform::kExecutableSuffix));
  shortcut.Arguments = "/CleanUp";
  shortcut.ForceCreate = false;
}

// A reference resolved and expanded for the option (and sub-option), upper case.
std::string ResolvedPath(const TSetupEngine& engine, const std::string& reference, const TMainOption& option,
                         const TSubOption* subOption) {
  std::string path = ReadIniReference(engine, reference);
  const TMacroOption macroOption{option.Path};
  const TMacroSubOption macroSubOption =
      subOption ? TMacroSubOption{subOption->LibName, subOption->LibAlias} : TMacroSubOption{};
  ExpandMacros(&macroOption, subOption ? &macroSubOption : nullptr, nullptr, true, path);
  return path;
}

}  // namespace

std::string ReadLocalizedString(const core::IniFile& ini, std::string_view section, std::string_view key,
                                std::string_view def) {
  return core::ReadLocalizedString(ini, section, key, def, localisation::GetLanguageCode());
}

namespace {

// Macro expansion without option context, in the form the record readers take.
std::string ExpandPlain(const std::string& text) { return ExpandedMacros(text); }

}  // namespace

void OpenScript() {
  CloseScript();
  auto script = std::make_shared<core::MemIniFile>(CurrentRunContext().Run.ScriptFile);
  TRunContext& context = CurrentRunContext();
  context.ScriptRead = static_cast<bool>(script->Load());  // a missing or unreadable file gives an empty object
  context.Script = std::move(script);
}

void CloseScript() { CurrentRunContext().Script.reset(); }

std::shared_ptr<const core::MemIniFile> ReadScript() {
  const TRunContext& context = CurrentRunContext();
  return context.ScriptRead ? context.Script : nullptr;
}

const core::MemIniFile* Script() { return CurrentRunContext().Script.get(); }

const core::IniFile& ScriptReader() {
  static const core::MemIniFile empty;
  return Script() ? *Script() : empty;
}

std::string ReadScriptLanguage(bool useLocaleKey) {
  const core::MemIniFile* script = Script();
  if (!script) return "uk";
  const std::string code = script->ReadString("Language", "LangCode", "uk");
  if (!useLocaleKey) return code;
  std::string locale = std::to_string(platform::GetThreadLocale());
  if (locale.size() < 4) locale.insert(0, 4 - locale.size(), '0');
  return script->ReadString("Language", locale, code);
}

void LoadSystemInfo(TSetupEngine& engine) {
  const TRunState& run = engine.Context().Run;
  if (!platform::FileExists(run.ScriptFile)) {
    ReportLoadError(46, run.ScriptFile, engine);
    return;
  }
  const core::IniFile& ini = ScriptReader();
  ReadSystemInfoSection(ini, engine);
  if (run.RunMode == rmInstall) {
    engine.LicensAgreementSize = ini.ReadInteger("Media", "blocks", -1);
    if (engine.LicensAgreementSize != -1) engine.LicensAgreementTest = true;
  }
  ReadUninstallSection(ini, engine);
  engine.FreeDiskSpace = FreeSpaceOfCurrentDrive();
  if (run.RunMode == rmInstall) ReadEmbeddedBlocks(run.ScriptFile, engine);
}

bool LoadMainOptions(TSetupEngine& engine, const TArchiveMatchingSize& matchingSize) {
  engine.Installsize = 0;
  if (!platform::FileExists(engine.Context().Run.ScriptFile)) {
    ReportLoadError(46, engine.Context().Run.ScriptFile, engine);
    return false;
  }
  const core::IniFile& ini = ScriptReader();
  const TSetSections sections = SectionsFor(engine.InstallMode);
  ReadDialogTexts(ini, sections.dialogs, engine);
  ReadInformation<TStartInfo>(ini, sections.startInfo, engine.StartInfoList);
  ReadInformation<TFinalInfo>(ini, sections.finalInfo, engine.FinalInfoList);

  engine.CustomMainOptionList.reset();
  engine.NormalMainOptionList = std::make_unique<TMainOptionList>();
  engine.MainOptionList = engine.NormalMainOptionList.get();
  for (int m = 1;; ++m) {
    auto option = std::make_unique<TMainOption>();
    option->LoadFromIniFile(&ini, sections.mainOption + std::to_string(m));
    if (option->Caption.empty()) {
      if (m > 1) break;
      ReportLoadError(47, sections.mainOption + "1", engine);
      return false;
    }
    bool endedAtEmptyCaption = false;
    if (!LoadSubOptions(engine, *option, m, matchingSize, &endedAtEmptyCaption)) {
      if (endedAtEmptyCaption) ReportLoadError(47, sections.subOption + std::to_string(m) + ".1", engine);
      return false;
    }
    if (option->State() == 1 || option->State() == 2) engine.Installsize += option->Size();
    engine.MainOptionList->Add(std::move(option));
  }
  engine.FreeDiskSpace = FreeSpaceOfCurrentDrive();
  return true;
}

bool LoadSubOptions(TSetupEngine& engine, TMainOption& option, int m, const TArchiveMatchingSize& matchingSize,
                    bool* endedAtEmptyCaption) {
  const core::IniFile& ini = ScriptReader();
  const std::string prefix = SectionsFor(engine.InstallMode).subOption + std::to_string(m) + ".";
  *endedAtEmptyCaption = false;
  for (int s = 1;; ++s) {
    auto subOption = std::make_unique<TSubOption>();
    if (!subOption->LoadFromIniFile(&ini, prefix + std::to_string(s), engine.Silent, engine.InstallMode, matchingSize))
      break;
    if (subOption->Caption.empty()) {
      *endedAtEmptyCaption = true;
      break;
    }
    option.SubOption.Add(std::move(subOption));
  }
  return option.SubOption.Count() > 0;
}

void LoadExternalProgs(TSetupEngine& engine) {
  if (!platform::FileExists(engine.Context().Run.ScriptFile)) {
    ReportLoadError(46, engine.Context().Run.ScriptFile, engine);
    return;
  }
  const core::IniFile& ini = ScriptReader();
  const std::string prefix = SectionsFor(engine.InstallMode).external;
  engine.ExternalProgList.clear();
  for (int n = 1;; ++n) {
    TExternalProg program;
    if (!program.LoadFromIniFile(engine, &ini, prefix + std::to_string(n))) break;
    program.OnFindFile = engine.ExternalFindFile;
    engine.ExternalProgList.push_back(std::move(program));
  }
  engine.UninstallExternals = LoadUninstallInfoList(&ini, "UninstallExternals", ExpandPlain);
  engine.WorkStationUninstallExternals = LoadUninstallInfoList(&ini, "WorkStationUninstallExternals", ExpandPlain);
}

void LoadVersionChecks(TSetupEngine& engine) {
  // From the file itself: the tests see the script as it is now.
  core::ProfileIniFile script(engine.Context().Run.ScriptFile);
  script.Load();  // a missing or unreadable file has no tests
  engine.VersionCheckList = ReadUpdateVersionChecks(script, ExpandPlain);
}

void LoadUpdatePaths(TSetupEngine& engine) {
  if (!engine.MainOptionList) return;
  const core::IniFile& ini = ScriptReader();
  for (std::size_t i = 0; i < engine.MainOptionList->Count(); ++i) {
    TMainOption& option = *engine.MainOptionList->ItemAs<TMainOption>(i);
    const std::string m = std::to_string(i + 1);
    std::string path = ResolvedPath(engine, ReadLocalizedString(ini, "UMainOption" + m, "MainPath", ""), option, nullptr);
    if (!path.empty() && path.back() == '\\') path.pop_back();
    if (!path.empty()) option.Path = path;
    for (std::size_t j = 0; j < option.SubOption.Count(); ++j) {
      TSubOption& subOption = option.SubOptionAt(j);
      const std::string section = "USubOption" + m + "." + std::to_string(j + 1);
      subOption.LibAlias = ResolvedPath(engine, ReadLocalizedString(ini, section, "LibAlias", ""), option, &subOption);
    }
  }
}

void LoadSubOptionCommands(TSetupEngine& engine, const std::string& commandPrefix, const std::string& groupPrefix) {
  const core::IniFile& ini = ScriptReader();
  // The workstation groups belong to the same set (first letter) as the groups.
  const std::string workStationGroupPrefix = groupPrefix.substr(0, 1) + "WorkStationGroups";
  engine.GroupUpdate = false;
  if (engine.MainOptionList) {
    for (std::size_t i = 0; i < engine.MainOptionList->Count(); ++i) {
      const TMainOption& option = *engine.MainOptionList->ItemAs<TMainOption>(i);
      if (option.State() != 1 && option.State() != 2) continue;
      for (std::size_t j = 0; j < option.SubOption.Count(); ++j) {
        TSubOption& subOption = option.SubOptionAt(j);
        const std::string numbers = std::to_string(i + 1) + "." + std::to_string(j + 1);
        ReadSubOptionCommands(engine, ini, commandPrefix + numbers, option, subOption);
        if (LoadGroupCmdList(ini, groupPrefix + numbers, subOption.GroupCmdList)) engine.GroupUpdate = true;
        LoadGroupCmdList(ini, workStationGroupPrefix + numbers, subOption.WStationGrpCmdList);
      }
    }
  }
  ReadCleanUpShortcut(engine, ini);
  if (engine.CleanUpGrp) engine.GroupUpdate = true;
}

void LoadWorkStationLists(TSetupEngine& engine) {
  const core::IniFile& ini = ScriptReader();
  engine.WorkStationCopyFiles.Clear();
  for (const std::string& key : ini.KeyNames("Files")) {
    auto command = std::make_unique<TWorkStationFileCmd>();
    command->SetOptionAndFileName(ReadLocalizedString(ini, "Files", key, ""));
    engine.WorkStationCopyFiles.Add(std::move(command));
  }
  engine.WorkStationCleanupFiles.clear();
  for (const std::string& key : ini.KeyNames("CleanUpFiles"))
    engine.WorkStationCleanupFiles.push_back(ReadLocalizedString(ini, "CleanUpFiles", key, ""));
  engine.WorkStationIniFiles.Clear();
  for (const std::string& line : ini.SectionValues("IniFiles"))
    KeepOrDefine(engine, ParseIniFileCmd(engine, nullptr, nullptr, line), engine.WorkStationIniFiles);
}

void LoadWorkStationGroups(TSetupEngine& engine, TOptionList& list) {
  engine.GroupUpdate = LoadGroupCmdList(ScriptReader(), "Groups", list);
}

bool LoadGroupCmdList(const core::IniFile& ini, const std::string& section, TOptionList& list) {
  list.Clear();
  for (int n = 1;; ++n) {
    auto record = std::make_unique<TGroupCmdRec>();
    if (!record->LoadFromIniFile(&ini, section, n) || record->GroupName.empty()) break;
    list.Add(std::move(record));
  }
  return list.Count() > 0;
}

std::unique_ptr<TIniFileCmd> ParseIniFileCmd(const TSetupEngine& engine, const TMainOption* mainOption,
                                             const TSubOption* subOption, const std::string& line) {
  return ParseIniFileCmd(engine.EncodeSysDir, mainOption, subOption, line);
}

void ExecuteIniFileCmds(TSetupEngine& engine, const TOptionList& list) {
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (TIniFileCmd* command = list.ItemAs<TIniFileCmd>(i))
      command->Execute(engine.Silent, engine.doLog, engine.LogFileName());
  }
}

std::string ReadIniReference(const TSetupEngine& engine, const std::string& reference) {
  if (reference.empty()) return "";
  const std::unique_ptr<TIniFileCmd> parts = ParseIniFileCmd(engine, nullptr, nullptr, reference);
  if (parts->IniFileName.empty()) return "";
  core::ProfileIniFile file(parts->IniFileName);
  if (!file.Load().Ok() || !file.Exists()) return "";
  return ReadLocalizedString(file, parts->Section, parts->Key, "");
}

void OpenCleanUpRecord(TSetupEngine& engine) {
  CloseCleanUpRecord(&engine, true);
  auto record = std::make_unique<core::MemIniFile>(JoinPath(engine.Context().Run.SystemPath, "CLEANUP.INI"));
  record->Load();
  engine.Context().CleanUpRecord = std::move(record);
}

void CloseCleanUpRecord(TSetupEngine* engine, bool save) {
  std::unique_ptr<core::MemIniFile>& record = CurrentRunContext().CleanUpRecord;
  if (!record) return;
  if (save) {
    const core::IoResult saved = record->Save();
    if (!saved && engine) {
      engine->LogAndShowMsg(localisation::GetLanguageString(IDS_CAPTION_ATTENTION), saved.message, mtWarning);
      // Without its record the installation cannot be removed again.
      engine->Outcome.CountProblem(saved.message);
    }
  }
  record.reset();
}

namespace {

// The first failure to write the record is reported, once for the run: the installation
// goes on, but cannot be removed completely later.
void ReportCleanUpWriteFailure(TSetupEngine& engine, const core::MemIniFile& record, const core::IoResult& failure) {
  engine.Log(failure.message);
  bool& reported = engine.Context().Run.CleanUpWriteFailed;
  if (reported) return;
  reported = true;
  engine.LogAndShowMsg(localisation::GetLanguageString(IDS_CAPTION_WARNING),
                       core::Format(localisation::GetLanguageString(IDS_CLEANUP_RECORD_WRITE_FAILED),
                                    {record.FileName()}),
                       mtError);
}

template <class TWrite>
void GuardedCleanUpWrite(TSetupEngine& engine, const TWrite& write) {
  core::MemIniFile* record = engine.Context().CleanUpRecord.get();
  if (record == nullptr) return;
  // Notes go on after a failure: they stay in memory for the next save, which may
  // succeed, so that the record still names everything written.
  if (const core::IoResult written = write(*record); !written) ReportCleanUpWriteFailure(engine, *record, written);
}

}  // namespace

void SaveCleanUpRecord(TSetupEngine& engine) {
  core::MemIniFile* record = engine.Context().CleanUpRecord.get();
  if (!record) return;
  if (const core::IoResult saved = record->Checkpoint(); !saved) ReportCleanUpWriteFailure(engine, *record, saved);
}

void CleanUpWriteString(TSetupEngine& engine, std::string_view section, std::string_view key,
                        std::string_view value) {
  GuardedCleanUpWrite(engine, [&](core::MemIniFile& record) { return record.WriteString(section, key, value); });
}

void CleanUpWriteInteger(TSetupEngine& engine, std::string_view section, std::string_view key, std::int32_t value) {
  GuardedCleanUpWrite(engine, [&](core::MemIniFile& record) { return record.WriteInteger(section, key, value); });
}

void CleanUpWriteBool(TSetupEngine& engine, std::string_view section, std::string_view key, bool value) {
  GuardedCleanUpWrite(engine, [&](core::MemIniFile& record) { return record.WriteBool(section, key, value); });
}

void ReportLoadError(int code, const std::string& text, TSetupEngine& engine) {
  std::string message;
  switch (code) {
    case 1:
      message = localisation::GetLanguageString(IDS_OUT_OF_MEMORY);
      break;
    case 46:
      message = core::Format(localisation::GetLanguageString(IDS_MISSING_SCRIPT), {text});
      break;
    case 47:
      message = core::Format(localisation::GetLanguageString(IDS_MISSING_FIRST_OPTION),
                             {text, engine.Context().Run.ScriptFile});
      break;
    default:
      return;
  }
  engine.LogAndShowMsg(localisation::GetLanguageString(IDS_CAPTION_SETUP_ERROR), message, mtError);
}

}  // namespace setup
