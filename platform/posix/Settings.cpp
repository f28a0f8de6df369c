// platform.ini: a small private reader, since the platform depends on nothing of ours.
#include "platform/posix/Settings.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/CaseFold.h"
#include "platform/System.h"
#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform::posix {

namespace {

struct IniEntry {
  std::string key;  // as written
  std::string value;
};
using IniSection = std::map<std::string, IniEntry>;  // by folded key
using IniFile = std::map<std::string, IniSection>;   // by folded section

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Duplicate sections merge and the last of duplicate keys wins, so that text appended
// to a file overrides what stands before it.
IniFile ParseIni(const std::string& text) {
  IniFile ini;
  IniSection* section = nullptr;
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = &ini[FoldCase(Trim(line.substr(1, line.size() - 2)))];
      continue;
    }
    const auto equals = line.find('=');
    if (!section || equals == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, equals));
    (*section)[FoldCase(key)] = {key, Trim(line.substr(equals + 1))};
  }
  return ini;
}

std::string Lookup(const IniFile& ini, const char* section, const char* key) {
  const auto s = ini.find(FoldCase(section));
  if (s == ini.end()) return "";
  const auto k = s->second.find(FoldCase(key));
  return k == s->second.end() ? "" : k->second.value;
}

std::optional<bool> ForcedAnswer(const std::string& value) {
  if (value == "0") return false;
  if (value == "1") return true;
  return std::nullopt;  // "auto" or anything else: ask the system
}

std::string StateFolderFromEnvironment() {
  if (std::string root = Environment("NORVANE_ROOT"); !root.empty()) return NormalizeNative(root);
  if (std::string data = Environment("XDG_DATA_HOME"); !data.empty() && data[0] == '/')
    return NormalizeNative(data + "/norvane");
  return NormalizeNative(HomeFolder() + "/.local/share/norvane");
}

// Relative folders in platform.ini are taken from the state folder.
std::string NativeSetting(const std::string& stateFolder, const std::string& value) {
  if (value.empty()) return "";
  return NormalizeNative(value[0] == '/' ? value : JoinNative(stateFolder, value));
}

std::optional<DriveType> ParseDriveType(const std::string& value) {
  const std::string v = FoldCase(value);
  if (v == "fixed") return DriveType::kFixed;
  if (v == "removable") return DriveType::kRemovable;
  if (v == "remote") return DriveType::kRemote;
  if (v == "cdrom") return DriveType::kCdRom;
  return std::nullopt;
}

// "D" or "D:" -> index 0..25.
std::optional<int> DriveIndex(const std::string& key) {
  if (key.empty() || key.size() > 2 || (key.size() == 2 && key[1] != ':')) return std::nullopt;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return std::nullopt;
}

void ReadDrives(const IniFile& ini, Settings* settings) {
  auto& drives = settings->drives;
  drives['C' - 'A'] = {true, settings->stateFolder + "/drive_c", DriveType::kFixed};
  drives['Z' - 'A'] = {true, "/", DriveType::kRemote};
  if (const auto s = ini.find("drives"); s != ini.end()) {
    for (const auto& [folded, entry] : s->second) {
      const std::string& value = entry.value;
      if (const auto index = DriveIndex(folded)) {
        drives[*index].native = NativeSetting(settings->stateFolder, value);
        drives[*index].present = !value.empty();
      }
    }
  }
  if (const auto s = ini.find("drivetypes"); s != ini.end()) {
    for (const auto& [folded, entry] : s->second) {
      const auto index = DriveIndex(folded);
      const auto type = ParseDriveType(entry.value);
      if (index && type) {
        drives[*index].type = *type;
        drives[*index].present = true;
      }
    }
  }
}

void ReadShares(const IniFile& ini, Settings* settings) {
  const auto s = ini.find("unc");
  if (s == ini.end()) return;
  for (const auto& [folded, entry] : s->second) {
    const std::string& value = entry.value;
    std::string name = entry.key;
    for (char& c : name)
      if (c == '/') c = '\\';
    while (name.size() > 2 && name.back() == '\\') name.pop_back();
    if (name.rfind("\\\\", 0) != 0 || value.empty()) continue;
    settings->shares.push_back({name, FoldCase(name), NativeSetting(settings->stateFolder, value)});
  }
}

// A number of [System]; a missing or unreadable one keeps the default.
void ReadNumber(const IniFile& ini, const char* key, std::uint32_t* value) {
  const std::string text = Lookup(ini, "System", key);
  if (text.empty()) return;
  try {
    *value = static_cast<std::uint32_t>(std::stoul(text));
  } catch (const std::exception&) {
    // the default stays
  }
}

void ReadSystem(const IniFile& ini, Settings* settings) {
  if (const std::string version = Lookup(ini, "System", "WindowsVersion"); !version.empty()) {
    unsigned major = 0, minor = 0;
    char dot = 0;
    std::istringstream in(version);
    if (in >> major) {
      settings->windowsMajor = major;
      settings->windowsMinor = (in >> dot >> minor && dot == '.') ? minor : 0;
    }
  }
  if (const std::string v = Lookup(ini, "System", "NTFamily"); !v.empty()) settings->ntFamily = v != "0";
  if (const std::string v = Lookup(ini, "System", "TerminalServer"); !v.empty()) settings->terminalServer = v != "0";
  ReadNumber(ini, "AnsiCodePage", &settings->ansiCodePage);
  ReadNumber(ini, "SpreadsheetVersion", &settings->spreadsheetVersion);
  settings->administrator = ForcedAnswer(Lookup(ini, "System", "Administrator"));
  settings->powerUser = ForcedAnswer(Lookup(ini, "System", "PowerUser"));
  if (const std::string v = Lookup(ini, "System", "PowerUserGroup"); !v.empty()) settings->powerUserGroup = v;
  settings->commonPrograms = NativeSetting(settings->stateFolder, Lookup(ini, "Folders", "CommonPrograms"));
  settings->commonDesktop = NativeSetting(settings->stateFolder, Lookup(ini, "Folders", "CommonDesktop"));
}

std::shared_ptr<const Settings> LoadSettings() {
  auto settings = std::make_shared<Settings>();
  settings->stateFolder = StateFolderFromEnvironment();
  std::ifstream file(settings->stateFolder + "/platform.ini", std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  const IniFile ini = ParseIni(text.str());
  ReadDrives(ini, settings.get());
  ReadShares(ini, settings.get());
  ReadSystem(ini, settings.get());
  settings->lang = Environment("LANG");
  return settings;
}

std::mutex settingsMutex;
std::shared_ptr<const Settings> currentSettings;

}  // namespace

std::shared_ptr<const Settings> CurrentSettings() {
  std::lock_guard lock(settingsMutex);
  if (!currentSettings) currentSettings = LoadSettings();
  return currentSettings;
}

const DriveSetting* FindDrive(const Settings& settings, char letter) {
  if (letter >= 'a' && letter <= 'z') return &settings.drives[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return &settings.drives[letter - 'A'];
  return nullptr;
}

}  // namespace platform::posix

namespace platform {

void ReloadConfiguration() {
  {
    std::lock_guard lock(posix::settingsMutex);
    posix::currentSettings = posix::LoadSettings();
  }
  posix::ResetPathView();
}

std::string StateFolder() { return posix::CurrentSettings()->stateFolder; }

}  // namespace platform
