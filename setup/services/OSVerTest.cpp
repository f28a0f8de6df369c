/*
 * Answers the installer's questions about the running Windows version, the screen density and the
 * Ctrl key by asking the platform on each call; nothing is stored here.
 */
#include "setup/services/OSVerTest.h"

#include <charconv>
#include <string>

#include "platform/Desktop.h"
#include "platform/System.h"

namespace setup {

double GetWindowsVersion() {
  // The number the text "major.minor" reads as (minor 10 gives .1, as that text would).
  const platform::WindowsVersion version = platform::GetWindowsVersion();
  const std::string text = std::to_string(version.major) + "." + std::to_string(version.minor);
  double number = 0;
  // If the text cannot be parsed, from_chars leaves number untouched, so the result is 0. Example:
  // major 6 and minor 1 give "6.1", which is 6.1.
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

bool IsWindowsVistaOrLater() {
  const platform::WindowsVersion version = platform::GetWindowsVersion();
  // The Windows 9x family is never counted, whatever its major number.
  return version.ntFamily && version.major >= 6;
}

bool IsMultiUserTerminalServer() {
  const platform::WindowsVersion version = platform::GetWindowsVersion();
  return version.ntFamily && version.major > 4 && platform::IsTerminalServer();
}

bool IsWindows2000() {
  const platform::WindowsVersion version = platform::GetWindowsVersion();
  // The NT family is not tested, so only the numbers 5.0 decide.
  return version.major == 5 && version.minor == 0;
}

bool IsSmallFonts() { return platform::ScreenDpi() == 96; }

bool IsControlKeyDown() { return platform::IsControlKeyDown(); }

}  // namespace setup
