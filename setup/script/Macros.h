#pragma once
// Path macros: values of the setup script name folders known only while installing
// ("%INSTALLPATH%", "%INSTALLFROM%", Windows folders, the folders of an option, user
// variables). ExpandMacros replaces them; ExpandSysDir and EncodeSystemFolder convert
// between the installation folder and the portable form "%SYSDIR%", so that values
// written into INI files and the registry stay valid on workstations.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "core/TextFile.h"

namespace setup {

// What the option macros read from a main option and its sub-option, and the
// external-program macros from an external program.
struct TMacroOption {
  std::string_view Path;
};
struct TMacroSubOption {
  std::string_view LibName;
  std::string_view LibAlias;
};
struct TMacroExternalProg {
  std::string_view IniFileEntry;
  std::string_view RegIniPath;
};

// Replaces the macros, user variables and escapes of text in a fixed order; names match
// without regard to case, and text a replacement inserts is never searched again for the
// name that inserted it, so every expansion ends. The option macros need both an option
// and a sub-option; upperCase turns the ASCII letters of the result to upper case.
// The result is not Ok only when the workstation-update file that "%WSUPDATE%" names
// could not be written (the text is expanded all the same).
core::IoResult ExpandMacros(const TMacroOption* option, const TMacroSubOption* subOption,
                            const TMacroExternalProg* externalProg, bool upperCase, std::string& text);

// Whether the name (without its "%" signs, any case) is one of the built-in macros.
bool IsBuiltInMacro(std::string_view name);

// The text with its macros expanded outside any option or external program.
std::string ExpandedMacros(std::string text, bool upperCase = false);

// Every "%SYSDIR%" becomes the installation folder (SystemPath in run mode 0, SourcePath
// in the other modes) with exactly one backslash before a following name, and a
// trailing backslash at the end of the text; then every "$SYSDIR$" becomes "%SYSDIR%".
std::string ExpandSysDir(std::string text);

// The reverse, for values about to be written: the first occurrence of the folder
// (SystemPath in run mode 0, SourcePath in modes 2 and 3; nothing in the clean-up modes
// or when the folder is empty), with one backslash directly after it, becomes
// "%SYSDIR%". Only an occurrence that ends where a folder name ends is encoded.
void EncodeSystemFolder(std::string& text);

// "%NOW%": the short date, a blank and the long time of the locale (Danish, 1030:
// "05-03-2024 14:07:09", every other locale as English (United States): "3/5/2024
// 2:07:09 PM"); the time is left out at exactly midnight.
std::string NowText(const std::tm& time, std::uint16_t localeId);

}  // namespace setup
