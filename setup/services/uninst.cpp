/*
 * Reads, writes and merges uninstall entries in INI sections of eleven places, and registers an
 * entry under the Uninstall key. Places are named by Suffixed and counted as taken by PlaceTaken.
 * UpdateIniFile and AddToIniFile choose a place for SaveToIniFile, and MergeUninstallExternals
 * tries the first and then the second. RegisterUninstall first writes the clean-up record, then
 * the registry values built by RegisteredValues. Those values pass the uninstall string through
 * expand and RunnableCommand.
 */
#include "setup/services/uninst.h"

#include "core/Text.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "setup/services/PathUtils.h"

namespace setup {

namespace {

constexpr int kNoIndex = -1;
constexpr int kLastIndex = 10;
constexpr std::string_view kExternalsSection = "UninstallExternals";

std::string Suffixed(std::string_view key, int index) {
  std::string name(key);
  // ("Key", -1) gives "Key"; ("Key", 3) gives "Key3".
  if (index != kNoIndex) name += std::to_string(index);
  return name;
}

std::string Localized(const core::IniFile& ini, std::string_view section, const std::string& key) {
  return core::ReadLocalizedString(ini, section, key, "", localisation::GetLanguageCode());
}

// Whether a place holds an entry, as readers of the section see it.
bool PlaceTaken(const core::IniFile& ini, std::string_view section, int index) {
  // Only a non-empty "Key" takes a place. A place holding just the other keys counts as free and
  // is overwritten by AddToIniFile.
  return !Localized(ini, section, Suffixed("Key", index)).empty();
}

}  // namespace

bool TUnInstallInfo::LoadFromIniFile(const core::IniFile* inifile, std::string_view Section, int Index,
                                     const MacroExpander& expand) {
  if (!inifile) return false;
  std::string key = Localized(*inifile, Section, Suffixed("Key", Index));
  if (key.empty()) return false;
  Key = std::move(key);
  DisplayName = expand(Localized(*inifile, Section, Suffixed("DisplayString", Index)));
  Publisher = expand(Localized(*inifile, Section, Suffixed("Publisher", Index)));
  // This value alone is read without the language override.
  UninstallString = expand(inifile->ReadString(Section, Suffixed("UninstallString", Index), ""));
  return true;
}

bool TUnInstallInfo::SaveToIniFile(core::MemIniFile* inifile, std::string_view Section, int Index) const {
  if (!inifile) return false;
  // All four writes run in order, even after a failure; the first failure decides the result.
  return core::FirstFailure({inifile->WriteString(Section, Suffixed("Key", Index), Key),
                             inifile->WriteString(Section, Suffixed("DisplayString", Index), DisplayName),
                             inifile->WriteString(Section, Suffixed("Publisher", Index), Publisher),
                             inifile->WriteString(Section, Suffixed("UnInstallString", Index), UninstallString)})
      .Ok();
}

bool TUnInstallInfo::UpdateIniFile(core::MemIniFile* inifile, std::string_view Section, int Index) const {
  if (!inifile || Key.empty()) return false;
  // A place is updated only when it already holds this entry's key.
  if (!core::EqualsNoCase(Localized(*inifile, Section, Suffixed("Key", Index)), Key)) return false;
  return SaveToIniFile(inifile, Section, Index);
}

bool TUnInstallInfo::AddToIniFile(core::MemIniFile* inifile, std::string_view Section) const {
  if (!inifile || Key.empty()) return false;
  // The unnumbered place is tried before 1 to 10.
  if (!PlaceTaken(*inifile, Section, kNoIndex)) return SaveToIniFile(inifile, Section, kNoIndex);
  for (int index = 1; index <= kLastIndex; ++index)
    if (!PlaceTaken(*inifile, Section, index)) return SaveToIniFile(inifile, Section, index);
  return false;
}

platform::ErrorCode TUnInstallInfo::RegisterUninstall(core::MemIniFile* CleanUpIni, const MacroExpander& expand) {
  using platform::RootKey;
  const std::string path = UninstallKeyPath(Key);
  const auto note = [&] {
    if (!CleanUpIni) return;
    SaveToIniFile(CleanUpIni, "Uninstall", kNoIndex);
    CleanUpIni->Checkpoint();
  };
  // The record names the registration before it exists, so that a crash leaves no
  // registration the clean-up does not know of (a failed save shows when the record is
  // closed). The text is expanded only on its way into the registry.
  const std::string unexpanded = UninstallString;
  // The uninstall string is expanded and made runnable once here. The record and the registry then
  // hold the same text.
  const std::vector<std::pair<std::string, std::string>> values = RegisteredValues(expand);
  UninstallString = values.back().second;
  // The record is written before the key is made.
  note();
  const platform::ErrorCode made = platform::RegistryCreateKey(RootKey::kLocalMachine, path);
  if (made != platform::error::kSuccess) {
    // The key could not be made, so the record is rewritten with the unexpanded text and the error
    // is returned.
    UninstallString = unexpanded;
    note();
    return made;
  }
  platform::ErrorCode written = platform::error::kSuccess;
  // After the first failed write, the values that follow are not written, and that error is
  // returned.
  for (const auto& [name, value] : values)
    if (written == platform::error::kSuccess)
      written = platform::RegistryWriteString(RootKey::kLocalMachine, path, name, value);
  return written;
}

std::vector<std::pair<std::string, std::string>> TUnInstallInfo::RegisteredValues(const MacroExpander& expand) const {
  // The uninstall string last: the registration takes it from there.
  return {{"DisplayName", DisplayName},
          {"Publisher", Publisher},
          {"Uninstallstring", RunnableCommand(expand(UninstallString))}};
}

namespace {

// The file's name as stored on disk (file systems that tell letter case apart need it).
std::string StoredSpelling(const std::string& program) {
  const std::vector<platform::FindData> found = platform::FindFiles(program, platform::attr::kHidden | platform::attr::kSystem);
  // None or several matches leave the program as given.
  if (found.size() != 1) return program;
  // Only the name comes from the disk; the directory keeps the caller's spelling.
  return FileNamePart(kDirectory, program) + found.front().name;
}

}  // namespace

std::string RunnableCommand(const std::string& command) {
  std::string program;
  std::string rest;
  if (command.starts_with('"')) {
    const std::size_t close = command.find('"', 1);
    if (close == std::string::npos) return command;
    program = command.substr(1, close - 1);
    // The rest starts right after the closing quote, blank included.
    rest = command.substr(close + 1);
  } else {
    // Prefixes ending at each blank are tried in turn, and the first existing file wins.
    // "C:\Program Files\a.exe -x" tries "C:\Program", then "C:\Program Files\a.exe", leaving "
    // -x". The last try is the whole command.
    for (std::size_t end = command.find(' '); program.empty(); end = command.find(' ', end + 1)) {
      const std::string candidate = command.substr(0, end);
      if (platform::FileExists(candidate)) {
        program = candidate;
        rest = end == std::string::npos ? std::string() : command.substr(end);
      }
      if (end == std::string::npos) break;
    }
  }
  // A quoted program is checked for existence here; an unquoted one was checked already.
  if (program.empty() || !platform::FileExists(program)) return command;
  program = StoredSpelling(program);
  return (program.find(' ') == std::string::npos ? program : '"' + program + '"') + rest;
}

std::string UninstallKeyPath(std::string_view key) {
  return "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(key);
}

void MergeUninstallExternals(core::MemIniFile* inifile, const std::vector<TUnInstallInfo>& list) {
  for (const TUnInstallInfo& info : list) {
    bool updated = info.UpdateIniFile(inifile, kExternalsSection, kNoIndex);
    for (int index = 1; !updated && index <= kLastIndex; ++index)
      updated = info.UpdateIniFile(inifile, kExternalsSection, index);
    // A new key is added to the first free place. When all eleven are taken, nothing is written.
    if (!updated) info.AddToIniFile(inifile, kExternalsSection);
  }
}

std::vector<TUnInstallInfo> LoadUninstallInfoList(const core::IniFile* inifile, std::string_view Section,
                                                  const MacroExpander& expand) {
  std::vector<TUnInstallInfo> list;
  const auto load = [&](int index) {
    TUnInstallInfo info;
    if (info.LoadFromIniFile(inifile, Section, index, expand)) list.push_back(std::move(info));
  };
  // Places without a key are skipped, so a position in the list need not match the place's number.
  load(kNoIndex);
  for (int index = 1; index <= kLastIndex; ++index) load(index);
  return list;
}

}  // namespace setup
