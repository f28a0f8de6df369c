#pragma once
// System information and settings: program location, special folders, version,
// rights, locale. On POSIX most answers come from platform.ini in the state folder.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Re-reads platform.ini and the environment ($NORVANE_ROOT, $XDG_*, $LANG) and drops
// every cache. Tests call it after pointing the state folder elsewhere.
void ReloadConfiguration();

// The state folder, native ($NORVANE_ROOT, else $XDG_DATA_HOME/norvane, else
// ~/.local/share/norvane).
std::string StateFolder();

// Full path of the running program's main executable, drive form.
std::string GetModuleFileName();

// Folders in drive form. The temporary folder ends with a backslash.
std::string GetTempFolder();
std::string GetWindowsFolder();  // C:\windows
std::string GetSystemFolder();   // C:\windows\system32

enum class SpecialFolder {
  kPrograms,        // the user's start-menu programs
  kCommonPrograms,  // all users' programs
  kDesktop,
  kCommonDesktop,
  kStartMenu,
  kCommonStartMenu,
  kStartup,
  kCommonStartup,
  kAppData,
  kPersonal,
  kProgramFiles,
  kCommonFiles,
  kProfile,  // the user's own folder (home)
};
std::string GetSpecialFolder(SpecialFolder folder);

struct WindowsVersion {
  std::uint32_t major = 10;
  std::uint32_t minor = 0;
  bool ntFamily = true;
};
WindowsVersion GetWindowsVersion();
bool IsTerminalServer();

// The major version of the spreadsheet program the exports write for (16 unless the
// settings say otherwise): the plug-in's own writers stand for that program.
std::uint32_t SpreadsheetVersion();

bool IsAdministrator();
bool IsPowerUser();

// Numeric language identifier of the thread locale, e.g. 1030 for Danish.
std::uint16_t GetThreadLocale();

// Turns native paths of a POSIX command line into drive form before the line is
// scanned: an argument naming an existing file or folder, and the value of every path
// switch, whether or not it exists. Elsewhere the arguments are returned unchanged.
std::vector<std::string> ConvertNativeArguments(const std::vector<std::string>& arguments);

// The arguments the program was started with (main's argc and argv), UTF-8 and split by
// the command-line rule (SplitCommandLine) as every program of the system splits them:
// "/s:"C:\my dir\"" is one argument ending in a backslash. On POSIX, main's own converted
// by ConvertNativeArguments; on Windows, split anew from the process's wide command line,
// since the C run time's split knows escapes and only the ANSI code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
