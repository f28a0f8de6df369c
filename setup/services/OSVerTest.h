#pragma once
// Operating-system version tests, and the few questions about the screen and keyboard
// the installer asks.
#include <string_view>

namespace setup {

// Major.minor of the running Windows as a decimal number, e.g. 6.1.
double GetWindowsVersion();
// Windows of the NT family, version 6.0 or later.
bool IsWindowsVistaOrLater();
// Terminal services in multi-user mode (NT family above version 4 only).
bool IsMultiUserTerminalServer();

// The installer refuses to run on Windows 2000 (version 5.0): the program shows
// kWindows2000NotSupported and ends with exit code 1.
bool IsWindows2000();
inline constexpr std::string_view kWindows2000NotSupported = "Windows 2000 is not supported";

// The screen is at exactly 96 dots per inch.
bool IsSmallFonts();
// A Ctrl key is held down now.
bool IsControlKeyDown();

}  // namespace setup
