// System information: program location, folders, version, rights and locale.
#include "platform/System.h"

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/posix/Native.h"
#include "platform/posix/Settings.h"

namespace platform {

namespace {

std::string XdgFolder(const char* variable, const char* fallbackBelowHome) {
  std::string folder = posix::Environment(variable);
  if (folder.empty() || folder[0] != '/') folder = posix::HomeFolder() + "/" + fallbackBelowHome;
  return folder;
}

std::string UserPrograms() { return XdgFolder("XDG_DATA_HOME", ".local/share") + "/applications"; }
std::string UserDesktop() { return XdgFolder("XDG_DESKTOP_DIR", "Desktop"); }
std::string UserConfig() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string CommonPrograms(const posix::Settings& settings) {
  return settings.commonPrograms.empty() ? "/usr/local/share/applications" : settings.commonPrograms;
}

bool IsMemberOf(const std::string& group) {
  const struct group* entry = ::getgrnam(group.c_str());
  if (!entry) return false;
  if (::getegid() == entry->gr_gid) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int listed = ::getgroups(count, groups.data());
  return listed > 0 && std::find(groups.begin(), groups.begin() + listed, entry->gr_gid) != groups.begin() + listed;
}

struct LocaleEntry {
  const char* name;  // language, or language_TERRITORY
  std::uint16_t id;
};

// Language identifiers of the locales a user is likely to run; a territory entry
// comes before its language's default.
constexpr LocaleEntry kLocales[] = {
    {"da", 1030},    {"en_GB", 2057}, {"en_AU", 3081}, {"en_CA", 4105}, {"en_IE", 6153}, {"en", 1033},
    {"de_AT", 3079}, {"de_CH", 2055}, {"de", 1031},    {"sv_FI", 2077}, {"sv", 1053},    {"nb", 1044},
    {"no", 1044},    {"nn", 2068},    {"fi", 1035},    {"is", 1039},    {"fo", 1080},    {"nl_BE", 2067},
    {"nl", 1043},    {"fr_BE", 2060}, {"fr_CA", 3084}, {"fr_CH", 4108}, {"fr", 1036},    {"it_CH", 2064},
    {"it", 1040},    {"es", 3082},    {"pt_BR", 1046}, {"pt", 2070},    {"pl", 1045},    {"cs", 1029},
    {"sk", 1051},    {"sl", 1060},    {"hr", 1050},    {"hu", 1038},    {"ro", 1048},    {"bg", 1026},
    {"ru", 1049},    {"uk", 1058},    {"et", 1061},    {"lv", 1062},    {"lt", 1063},    {"el", 1032},
    {"tr", 1055},    {"ja", 1041},    {"ko", 1042},    {"zh_TW", 1028}, {"zh", 2052},
};

}  // namespace

std::string GetModuleFileName() {
  std::vector<char> buffer(4096);
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "";
  return FromNativePath(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

std::string GetTempFolder() {
  std::string folder = posix::Environment("TMPDIR");
  if (folder.empty() || folder[0] != '/') folder = "/tmp";
  std::string text = FromNativePath(folder);
  if (!text.empty() && text.back() != '\\') text += '\\';
  return text;
}

std::string GetWindowsFolder() { return "C:\\windows"; }
std::string GetSystemFolder() { return "C:\\windows\\system32"; }

std::string GetSpecialFolder(SpecialFolder folder) {
  const auto settings = posix::CurrentSettings();
  switch (folder) {
    case SpecialFolder::kPrograms:
    case SpecialFolder::kStartMenu:
      return FromNativePath(UserPrograms());
    case SpecialFolder::kCommonPrograms:
    case SpecialFolder::kCommonStartMenu:
      return FromNativePath(CommonPrograms(*settings));
    case SpecialFolder::kDesktop:
      return FromNativePath(UserDesktop());
    case SpecialFolder::kCommonDesktop:
      return FromNativePath(settings->commonDesktop.empty() ? UserDesktop() : settings->commonDesktop);
    case SpecialFolder::kStartup:
      return FromNativePath(UserConfig() + "/autostart");
    case SpecialFolder::kCommonStartup:
      return FromNativePath("/etc/xdg/autostart");
    case SpecialFolder::kAppData:
      return FromNativePath(UserConfig());
    case SpecialFolder::kPersonal:
      return FromNativePath(XdgFolder("XDG_DOCUMENTS_DIR", "Documents"));
    case SpecialFolder::kProgramFiles:
      return "C:\\Program Files";
    case SpecialFolder::kCommonFiles:
      return "C:\\Program Files\\Common Files";
    case SpecialFolder::kProfile:
      return FromNativePath(posix::HomeFolder());
  }
  return "";
}

WindowsVersion GetWindowsVersion() {
  const auto settings = posix::CurrentSettings();
  WindowsVersion version;
  version.major = settings->windowsMajor;
  version.minor = settings->windowsMinor;
  version.ntFamily = settings->ntFamily;
  return version;
}

bool IsTerminalServer() { return posix::CurrentSettings()->terminalServer; }

bool IsAdministrator() {
  const auto settings = posix::CurrentSettings();
  return settings->administrator ? *settings->administrator : ::geteuid() == 0;
}

bool IsPowerUser() {
  const auto settings = posix::CurrentSettings();
  if (settings->powerUser) return *settings->powerUser;
  return IsAdministrator() || IsMemberOf(settings->powerUserGroup);
}

std::uint32_t SpreadsheetVersion() { return posix::CurrentSettings()->spreadsheetVersion; }

std::uint16_t GetThreadLocale() {
  // "da_DK.UTF-8@euro" -> "da_DK"
  std::string name = posix::CurrentSettings()->lang;
  name = name.substr(0, name.find_first_of(".@"));
  const std::string language = name.substr(0, name.find('_'));
  for (const auto& entry : kLocales)
    if (name == entry.name) return entry.id;
  for (const auto& entry : kLocales)
    if (language == entry.name) return entry.id;
  return 1033;
}

}  // namespace platform
