#pragma once
// The Language unit: every user-visible text by number, from the language module of
// the chosen language or, as a translator's aid, from a resource-script file.
//
// One source, two flavours (the library linked decides): language_setup for the
// installer (NORVANE_LANGUAGE_SETUP) and language_plugin for the plug-in
// (NORVANE_LANGUAGE_PLUGIN). Only one flavour can be linked into a program.
//
// Module files: installer "setup_<code>", plug-in "Lexmod_<code>", with the platform's
// library suffix and the code in lower case, in the folder of the main program. Each
// exports the entry lswide of the string modules.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#if defined(NORVANE_LANGUAGE_SETUP) == defined(NORVANE_LANGUAGE_PLUGIN)
#error "Link exactly one of language_setup and language_plugin"
#endif

namespace localisation {

// Shows a message to the user; each program supplies its own. Until one is set,
// messages go to the standard error stream.
using MessageHandler = std::function<void(const std::string& text)>;
void SetMessageHandler(MessageHandler handler);

#if defined(NORVANE_LANGUAGE_SETUP)
// Ends the program after a text source could not be loaded (exit code 1). The default
// calls std::exit.
using FatalExitHandler = std::function<void(int exitCode)>;
void SetFatalExitHandler(FatalExitHandler handler);

// Clears the state; the module folder is the running program's folder. The settings
// file is the program's file name with ".ini", "WSTATION.INI" when an argument is "/G",
// "CLEANUP.INI" when one is "/CLEANUP" (letter case ignored; the first found wins).
// arguments: the command line without the program itself.
void InitLanguage(const std::vector<std::string>& arguments);
// The same for a given program file (its folder becomes the module folder).
void InitLanguage(const std::string& programFile, const std::vector<std::string>& arguments);

// Frees the module and the script table; a later request loads anew.
void UnloadLanguage();
#else
// Clears the state; the module folder is the folder of the process's main program.
// The settings file is "Language.ini".
void InitLanguage();
// The same with a given module folder.
void InitLanguage(const std::string& moduleFolder);

// Whether texts can be had: loads the text source when that has not been tried yet.
// False after the load failed (the message has been shown); ReadLanguageSettings
// allows the next request to try again. The plug-in checks this before it shows or
// exports anything, so that it never goes on with missing texts.
bool LanguageAvailable();

// The Windows code page of the language in use (1252, 1250, 1251, 936), or the system's
// ANSI code page for a language outside the table or a code page not installed.
std::uint32_t CurrentCodePage();
#endif

// Reads [Language] LangCode and UseRCFile from the settings file in the folder and
// selects that language (defaults: installer "dk", plug-in "uk"; no script file).
void ReadLanguageSettings(const std::string& folder);
// Selects the language: code, module and script file names. Loads nothing; a module
// already loaded stays in use.
void SetLanguage(const std::string& code);

// The text with that number; empty when the source has none.
std::string GetLanguageString(std::uint16_t id);

std::string LanguageModuleName();  // file name without folder
std::string GetLanguageCode();

// One entry of a resource-script string table.
struct ScriptEntry {
  std::string identifier;
  std::string text;
  std::int64_t id = 0;  // 0 until an include file gives the identifier a number
};
// Reads a resource-script file (ANSI code page): STRINGTABLE blocks of
// `identifier, "text"` lines, numbers from "identifier = number," lines of an included
// file. Empty when the file has a syntax error or an include file cannot be read.
std::optional<std::vector<ScriptEntry>> LoadStringTable(const std::string& path);

}  // namespace localisation
