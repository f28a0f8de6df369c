#pragma once
// Shortcuts: files that start a program with arguments in a working folder, shown
// under their file name without the suffix. Paths are in drive form. On Windows a
// shortcut is a shell link; here it is a desktop entry, whose shown Name the
// operations keep equal to the file name.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Errors.h"

namespace platform {

#if defined(_WIN32)
inline constexpr std::string_view kShortcutSuffix = ".lnk";
#else
inline constexpr std::string_view kShortcutSuffix = ".desktop";
#endif

struct ShortcutLink {
  std::string target;         // the program
  std::string arguments;      // split by the command-line rule (SplitCommandLine)
  std::string workingFolder;  // empty: none
  std::string iconFile;       // empty: the target's own icon
  int iconIndex = 0;          // the icon's number in iconFile, where the format has one
};

// Writes the shortcut file, replacing an existing one. Its folder must exist.
ErrorCode SaveShortcut(const std::string& linkFile, const ShortcutLink& link);

// The target as the shortcut file stores it (environment strings not expanded); none
// when the file cannot be read as a shortcut.
std::optional<std::string> ShortcutTarget(const std::string& linkFile);

// Gives the shortcut a new file name, and so a new shown name. An existing file of the
// new name is not replaced (kAlreadyExists).
ErrorCode RenameShortcut(const std::string& linkFile, const std::string& newLinkFile);

}  // namespace platform
