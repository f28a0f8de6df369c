// System information from the system itself.
#include "platform/System.h"

#include <vector>

#include "platform/Process.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

// The suite bits of the version information that tell a multi-user terminal server.
constexpr WORD kSuiteTerminal = 0x10;
constexpr WORD kSuiteSingleUserTerminal = 0x100;
// The spreadsheet program our own writers stand for.
constexpr std::uint32_t kSpreadsheetVersion = 16;

// The version as the kernel reports it: the compatibility layers that make
// GetVersionEx answer for an older Windows do not apply here.
OSVERSIONINFOEXW KernelVersion() {
  OSVERSIONINFOEXW version{};
  // RtlGetVersion needs the structure size filled in before the call.
  version.dwOSVersionInfoSize = sizeof version;
  using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  const auto query = reinterpret_cast<RtlGetVersion>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  // A size of zero marks a failed query; GetWindowsVersion and IsTerminalServer both test for it.
  if (!query || query(&version) != 0) version.dwOSVersionInfoSize = 0;
  return version;
}

std::string EnvironmentValue(const wchar_t* name) {
  // With no buffer the call returns the needed size including the terminator; 0 means the variable
  // is missing or empty, and both give "".
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  // The second call returns the length without the terminator, so the resize drops it: for a value
  // of 4 characters, size is 5 and the string ends at 4.
  value.resize(::GetEnvironmentVariableW(name, value.data(), size));
  return win32::Narrow(value);
}

std::string FolderPath(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // Any failure gives an empty path.
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return win32::Narrow(path);
}

int FolderId(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::kPrograms:
      return CSIDL_PROGRAMS;
    case SpecialFolder::kCommonPrograms:
      return CSIDL_COMMON_PROGRAMS;
    case SpecialFolder::kDesktop:
      return CSIDL_DESKTOPDIRECTORY;
    case SpecialFolder::kCommonDesktop:
      return CSIDL_COMMON_DESKTOPDIRECTORY;
    case SpecialFolder::kStartMenu:
      return CSIDL_STARTMENU;
    case SpecialFolder::kCommonStartMenu:
      return CSIDL_COMMON_STARTMENU;
    case SpecialFolder::kStartup:
      return CSIDL_STARTUP;
    case SpecialFolder::kCommonStartup:
      return CSIDL_COMMON_STARTUP;
    case SpecialFolder::kAppData:
      return CSIDL_APPDATA;
    case SpecialFolder::kPersonal:
      return CSIDL_PERSONAL;
    case SpecialFolder::kProgramFiles:
      return CSIDL_PROGRAM_FILES;
    case SpecialFolder::kCommonFiles:
      return CSIDL_PROGRAM_FILES_COMMON;
    case SpecialFolder::kProfile:
      return CSIDL_PROFILE;
  }
  // Reached only for a value outside the listed enumerators.
  return CSIDL_PROFILE;
}

// Whether the calling user's token holds the well-known group.
bool IsMemberOf(WELL_KNOWN_SID_TYPE group) {
  // SECURITY_MAX_SID_SIZE holds any SID; a null token makes CheckTokenMembership test the caller's
  // own token, and all three conditions must hold.
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof sid;
  BOOL member = FALSE;
  return ::CreateWellKnownSid(group, nullptr, sid, &size) && ::CheckTokenMembership(nullptr, sid, &member) && member;
}

}  // namespace

// The system keeps no settings of ours to read again.
void ReloadConfiguration() {}

std::string StateFolder() {
  // The variable, when set and non-empty, replaces the local application data subfolder.
  const std::string root = EnvironmentValue(L"NORVANE_ROOT");
  return root.empty() ? FolderPath(CSIDL_LOCAL_APPDATA) + "\\norvane" : root;
}

std::string GetModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A buffer too small makes the call truncate and return the buffer size, so the loop doubles
    // it, 260 then 520, until the length falls below the size.
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) return win32::DriveFormOf(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}

std::string GetTempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  // The returned length excludes the terminator; on failure it is 0 and the result is empty.
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, path);
  return win32::Narrow(std::wstring_view(path, length));
}

std::string GetWindowsFolder() {
  wchar_t path[MAX_PATH] = {};
  // The returned length trims the view; 0 on failure gives an empty string.
  return win32::Narrow(std::wstring_view(path, ::GetWindowsDirectoryW(path, MAX_PATH)));
}

std::string GetSystemFolder() {
  wchar_t path[MAX_PATH] = {};
  return win32::Narrow(std::wstring_view(path, ::GetSystemDirectoryW(path, MAX_PATH)));
}

std::string GetSpecialFolder(SpecialFolder folder) { return FolderPath(FolderId(folder)); }

WindowsVersion GetWindowsVersion() {
  const OSVERSIONINFOEXW kernel = KernelVersion();
  WindowsVersion version;
  // On a failed query the default-constructed version is returned.
  if (kernel.dwOSVersionInfoSize == 0) return version;
  version.major = kernel.dwMajorVersion;
  version.minor = kernel.dwMinorVersion;
  version.ntFamily = kernel.dwPlatformId == VER_PLATFORM_WIN32_NT;
  return version;
}

bool IsTerminalServer() {
  const OSVERSIONINFOEXW kernel = KernelVersion();
  // A terminal server has the terminal suite bit and lacks the single-user bit.
  return kernel.dwOSVersionInfoSize != 0 && (kernel.wSuiteMask & kSuiteTerminal) &&
         !(kernel.wSuiteMask & kSuiteSingleUserTerminal);
}

std::uint32_t SpreadsheetVersion() { return kSpreadsheetVersion; }

bool IsAdministrator() { return IsMemberOf(WinBuiltinAdministratorsSid); }

// Administrators count as power users as well.
bool IsPowerUser() { return IsAdministrator() || IsMemberOf(WinBuiltinPowerUsersSid); }

// Only the language identifier, the low 16 bits of the locale, is returned.
std::uint16_t GetThreadLocale() { return LANGIDFROMLCID(::GetThreadLocale()); }

// Windows programs receive their arguments in drive form already.
std::vector<std::string> ConvertNativeArguments(const std::vector<std::string>& arguments) { return arguments; }

std::vector<std::string> ProgramArguments(int, char**) {
  // The wide command line is read and split here; argc and argv are ignored, and the first item,
  // the program, is dropped.
  std::vector<std::string> arguments = SplitCommandLine(win32::Narrow(::GetCommandLineW()));
  if (!arguments.empty()) arguments.erase(arguments.begin());  // the program
  return arguments;
}

}  // namespace platform
