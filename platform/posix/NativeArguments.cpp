// Native paths at the process boundary: on POSIX "/tmp/x" looks like a switch, so
// native paths are turned into drive form before the installer scans its command line.
#include <sys/stat.h>

#include <array>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/System.h"

namespace platform {

namespace {

// Switches of the installer, compared with the upper-cased argument. They win over a
// native file of the same name.
constexpr std::array<std::string_view, 23> kSwitches = {
    "/Q", "/QN", "/Y", "/I", "/U", "/LOG", "/D", "/C", "/O", "/N", "/TS", "/G", "/GU", "/V", "/X", "/S",
    "/CLEANUP", "/RUNCLEANUP", "/UNINSTALL", "/WORKSTATIONSETUP", "/UNINSTALLWORKSTATION", "/CLEANUPWORKSTATION",
    "/RUNCLEANUPWORKSTATION",
};
// The folder argument that follows these.
constexpr std::string_view kCleanUpWorkstation = "/CLEANUPWORKSTATION";
constexpr std::string_view kUninstallWorkstation = "/UNINSTALLWORKSTATION";
// Switches whose value is a path.
constexpr std::array<std::string_view, 5> kPathSwitches = {"/I:", "/U:", "/S:", "/GU:", "/WORKSTATIONUPDATE:"};
// Its value is a command line, taken as given.
constexpr std::string_view kRunOnExitSwitch = "/L:";

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsSwitch(const std::string& upper) {
  for (const auto known : kSwitches)
    if (upper == known) return true;
  return false;
}

// An absolute native path in drive form; anything else (drive form, relative paths,
// which mean the same in both forms) stays as given.
std::string PathValue(const std::string& value) {
  if (value.empty() || value[0] != '/') return value;
  std::string converted = FromNativePath(value);
  return converted.empty() ? value : converted;
}

bool NativeEntryExists(const std::string& argument) {
  struct stat st {};
  return !argument.empty() && ::stat(argument.c_str(), &st) == 0;
}

std::string Convert(const std::string& argument, bool isFolderArgument) {
  const std::string upper = UpperAscii(argument);
  if (IsSwitch(upper) || StartsWith(upper, kRunOnExitSwitch)) return argument;
  for (const auto prefix : kPathSwitches)
    if (StartsWith(upper, prefix)) return argument.substr(0, prefix.size()) + PathValue(argument.substr(prefix.size()));
  if (isFolderArgument) return PathValue(argument);
  if (NativeEntryExists(argument)) {
    std::string converted = FromNativePath(argument);
    if (!converted.empty()) return converted;
  }
  return argument;
}

}  // namespace

std::vector<std::string> ConvertNativeArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> converted;
  converted.reserve(arguments.size());
  bool folderFollows = false;
  for (const auto& argument : arguments) {
    converted.push_back(Convert(argument, folderFollows));
    const std::string upper = UpperAscii(argument);
    folderFollows = upper == kUninstallWorkstation || upper == kCleanUpWorkstation;
  }
  return converted;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return ConvertNativeArguments(std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace platform
