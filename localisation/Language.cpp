// The Language unit. Compiled twice: NORVANE_LANGUAGE_SETUP gives the installer's
// flavour, NORVANE_LANGUAGE_PLUGIN the plug-in's.
#include "localisation/Language.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/IniFile.h"
#include "core/MemIniFile.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "lexmod/StringModule.h"
#include "platform/DynamicLibrary.h"
#include "platform/Encoding.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

namespace localisation {

namespace {

#if defined(NORVANE_LANGUAGE_SETUP)
// Installer: default language "dk", modules setup_<code>, scripts setup<code>.rc.
constexpr bool kPlugin = false;
constexpr const char* kDefaultCode = "dk";
constexpr const char* kModulePrefix = "setup_";
constexpr const char* kScriptPrefix = "setup";
#else
// Plug-in: default "uk", modules Lexmod_<code>, scripts norvane<code>.rc, English fallback.
constexpr bool kPlugin = true;
constexpr const char* kDefaultCode = "uk";
constexpr const char* kModulePrefix = "Lexmod_";
constexpr const char* kScriptPrefix = "norvane";
#endif
constexpr const char* kEnglishCode = "uk";  // the plug-in's fallback language

using lexmod::kLsWideName;
using lexmod::LsWideFunction;

// LoadModule drops the library when lswide is missing, so Loaded() means both are held.
struct Module {
  std::unique_ptr<platform::DynamicLibrary> library;
  LsWideFunction lswide = nullptr;

  bool Loaded() const { return lswide != nullptr; }
};

// Only Load sets kModule or kScript; ResetState, UnloadLanguage and ReadLanguageSettings return it
// to kLoader.
enum class Getter {
  kLoader,  // the next request loads the text source
  kModule,
  kScript,
  kFailed,  // plug-in: loading failed; nothing is fetched until the settings are read again
};

// One process-wide instance; ResetState replaces it whole, freeing any loaded module.
struct State {
  std::string languageCode;
  std::string moduleFileName;
  std::string scriptFileName;
  std::string moduleFolder;  // with a trailing backslash
  std::string settingsFileName;
  bool useScript = false;
  Getter getter = Getter::kLoader;
  Module module;
  std::vector<ScriptEntry> scriptTable;
#if defined(NORVANE_LANGUAGE_PLUGIN)
  Module english;  // answers for texts that are empty in the module in use
  // The system's ANSI page from ResetState until SetLanguage finds the code in kCodePages with its
  // page installed.
  std::uint32_t codePage = 0;
#endif
};

State& TheState() {
  static State state;
  return state;
}

MessageHandler& TheMessageHandler() {
  static MessageHandler handler;
  return handler;
}

void ShowMessage(const std::string& text) {
  if (TheMessageHandler()) {
    TheMessageHandler()(text);
  } else {
    std::cerr << text << '\n';
  }
}

#if defined(NORVANE_LANGUAGE_SETUP)
FatalExitHandler& TheFatalExitHandler() {
  static FatalExitHandler handler;
  return handler;
}
#endif

// The folder part of a path, with its trailing delimiter.
std::string FolderOf(const std::string& path) {
  // C:\App\setup.exe gives C:\App\, C:setup.exe gives C:, and a bare setup.exe gives the empty
  // folder.
  const std::size_t end = path.find_last_of("\\/:");
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string WithTrailingDelimiter(const std::string& folder) {
  // An empty folder stays empty, keeping names built on it relative.
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
  return folder + '\\';
}

std::string CantFindMessage(const std::string& path) {
  return "Can't find \"" + path + "\". Please Make sure the file is in" + " the application directory and try again!";
}

// The lines of an ANSI text file, each trimmed; empty when the file cannot be read.
std::optional<std::vector<std::string>> ReadTrimmedLines(const std::string& path) {
  std::string bytes;
  bool exists = false;
  // A missing file fails like an unreadable one.
  if (!core::ReadWholeFile(path, bytes, &exists) || !exists) return std::nullopt;
  const std::string text = core::DecodeText(bytes, core::TextEncoding::kAnsi);
  std::vector<std::string> lines;
  core::ForEachLine(text, core::TextEncoding::kUtf8,
                    [&](const core::RawLine& line) { lines.emplace_back(core::Trim(line.content)); });
  return lines;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Searching resumes after the inserted text: replacing doubled quotes in a""""b gives a""b, not
  // a"b.
  for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
    text.replace(pos, from.size(), to);
  }
}

// identifier, "text" -> entry; the quotes removed and doubled quotes made single.
ScriptEntry ParseEntryLine(const std::string& line) {
  // Only the first comma splits, so commas in the text survive; without a comma the whole line is
  // both identifier and text.
  const std::size_t comma = line.find(',');
  const std::string_view before = comma == std::string::npos ? std::string_view(line) : std::string_view(line).substr(0, comma);
  const std::string_view after = comma == std::string::npos ? std::string_view(line) : std::string_view(line).substr(comma + 1);
  ScriptEntry entry;
  entry.identifier = core::Trim(before);
  std::string text(core::Trim(after));
  // "Say ""hi""" becomes Say "hi"; text not quoted at both ends is kept as it is.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
    ReplaceAll(text, "\"\"", "\"");
  }
  // Installer scripts also carry these escapes; plug-in texts keep them as written.
  if constexpr (!kPlugin) {
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "\\042", "\"");
    ReplaceAll(text, "\\251", "\u00A9");
    ReplaceAll(text, "\\256", "\u00AE");
    ReplaceAll(text, "\\260", "\u00B0");
  }
  entry.text = std::move(text);
  return entry;
}

// "identifier = number," lines of the include file give the entries their numbers.
void ResolveIds(std::vector<ScriptEntry>& entries, const std::vector<std::string>& includeLines) {
  // IDS_BTN_OK = 9, gives 9 to the first entry named IDS_BTN_OK, letter case ignored; other
  // entries keep 0, and lines without = or a number are skipped.
  for (const std::string& line : includeLines) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view identifier = core::Trim(std::string_view(line).substr(0, equals));
    std::string_view value = core::Trim(std::string_view(line).substr(equals + 1));
    if (value.empty()) continue;
    // Removed unchecked, so the value must end with one character after its digits: "9," gives 9.
    value.remove_suffix(1);  // the terminating comma or semicolon
    const std::optional<std::int32_t> id = core::ParseIniInteger(value);
    if (!id) continue;
    for (ScriptEntry& entry : entries) {
      if (core::EqualsNoCase(entry.identifier, identifier)) {
        entry.id = *id;
        break;
      }
    }
  }
}

Module LoadModule(const std::string& path) {
  Module module;
  module.library = platform::DynamicLibrary::Load(path);
  if (module.library) module.lswide = reinterpret_cast<LsWideFunction>(module.library->Symbol(kLsWideName));
  if (!module.lswide) module.library.reset();
  return module;
}

std::string FromModule(const Module& module, std::uint16_t id) {
  // 256 units first; a 300-unit text returns 300, so the buffer grows to 301 and the second call
  // writes it whole.
  std::u16string buffer(256, u'\0');
  std::size_t length = module.lswide(id, buffer.data(), buffer.size());
  // A result equal to the capacity also means a cut text, the last unit holding the zero.
  if (length >= buffer.size()) {
    buffer.assign(length + 1, u'\0');
    length = module.lswide(id, buffer.data(), buffer.size());
  }
  // A module that answers differently the second time still gets no unwritten unit read.
  buffer.resize(std::min(length, buffer.size() - 1));
  return platform::Utf16ToUtf8(buffer);
}

// Linear search; the first entry with that number wins.
std::string FromScript(std::uint16_t id) {
  for (const ScriptEntry& entry : TheState().scriptTable) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

// After a failed load: the installer ends, the plug-in stops fetching texts.
bool LoadFailed() {
#if defined(NORVANE_LANGUAGE_SETUP)
  // Without a handler the process ends with code 1; if a handler returns, callers get an empty
  // text.
  const FatalExitHandler& handler = TheFatalExitHandler();
  if (!handler) std::exit(1);
  handler(1);
#else
  // Every request now fails at once until ReadLanguageSettings allows a new try.
  TheState().getter = Getter::kFailed;
#endif
  return false;
}

// The loader: the script table when asked for and present, else the module.
bool Load() {
  // Each pass tries the script, then the module; only the plug-in makes a second pass, in English.
  State& state = TheState();
  for (;;) {
    const std::string scriptPath = state.moduleFolder + state.scriptFileName;
    // UseRCFile set but no script file: the module is used, without a message.
    if (state.useScript && platform::FileExists(scriptPath)) {
      std::optional<std::vector<ScriptEntry>> table = LoadStringTable(scriptPath);
      if (!table) {
        // A script that exists but does not parse fails the load instead of falling back to the
        // module.
        ShowMessage("Error in : \"" + scriptPath);
        return LoadFailed();
      }
      state.scriptTable = std::move(*table);
      state.getter = Getter::kScript;
      return true;
    }
    const std::string modulePath = state.moduleFolder + state.moduleFileName;
    state.module = LoadModule(modulePath);
    if (state.module.Loaded()) {
      state.getter = Getter::kModule;
      return true;
    }
    if constexpr (kPlugin) {
      // SetLanguage rewrites the code and file names, so the next pass tries English; the code is
      // then "uk", so another failure ends the loop.
      if (state.languageCode != kEnglishCode) {
        SetLanguage(kEnglishCode);
        continue;
      }
    }
    ShowMessage(CantFindMessage(modulePath));
    return LoadFailed();
  }
}

#if defined(NORVANE_LANGUAGE_PLUGIN)
std::string EnglishModuleFileName() { return kModulePrefix + std::string(kEnglishCode) + std::string(platform::kLibrarySuffix); }

// The English module's text; loads that module on first use.
std::string FromEnglish(std::uint16_t id) {
  // A failed load stays unloaded, so the next empty text tries again and shows the message again.
  State& state = TheState();
  if (!state.english.Loaded()) {
    const std::string path = state.moduleFolder + EnglishModuleFileName();
    state.english = LoadModule(path);
    if (!state.english.Loaded()) {
      ShowMessage(CantFindMessage(path));
      return {};
    }
  }
  return FromModule(state.english, id);
}

struct CodePageOfLanguage {
  const char* code;
  std::uint32_t codePage;
};
// Codes compare without letter case; a code not listed, or whose page is not installed, keeps the
// current code page.
constexpr CodePageOfLanguage kCodePages[] = {
    {"dk", 1252}, {"de", 1252}, {"uk", 1252}, {"nl", 1252}, {"fi", 1252}, {"fr", 1252},
    {"is", 1252}, {"it", 1252}, {"no", 1252}, {"es", 1252}, {"se", 1252}, {"pl", 1250},
    {"cz", 1250}, {"hu", 1250}, {"ru", 1251}, {"cn", 936},
};
#endif

// The order matters: clear, set the system code page, then let the settings pick the language,
// which may replace that page.
void ResetState(const std::string& moduleFolder, std::string settingsFileName) {
  State& state = TheState();
  state = State{};
  state.moduleFolder = WithTrailingDelimiter(moduleFolder);
  state.settingsFileName = std::move(settingsFileName);
#if defined(NORVANE_LANGUAGE_PLUGIN)
  state.codePage = platform::AnsiCodePage();
#endif
  ReadLanguageSettings(state.moduleFolder);
}

}  // namespace

void SetMessageHandler(MessageHandler handler) { TheMessageHandler() = std::move(handler); }

#if defined(NORVANE_LANGUAGE_SETUP)
void SetFatalExitHandler(FatalExitHandler handler) { TheFatalExitHandler() = std::move(handler); }

void InitLanguage(const std::vector<std::string>& arguments) { InitLanguage(platform::GetModuleFileName(), arguments); }

void InitLanguage(const std::string& programFile, const std::vector<std::string>& arguments) {
  std::string settings;
  // The first /G or /CLEANUP in argument order decides.
  for (const std::string& argument : arguments) {
    const std::string upper = core::AsciiUpper(argument);
    if (upper == "/G") settings = "WSTATION.INI";
    if (upper == "/CLEANUP") settings = "CLEANUP.INI";
    if (!settings.empty()) break;
  }
  if (settings.empty()) {
    // The program's own file name with the extension ".ini".
    const std::string name = programFile.substr(FolderOf(programFile).size());
    // C:\App\Setup.exe gives Setup.ini in C:\App\; a name without a dot just gets .ini appended.
    const std::size_t dot = name.rfind('.');
    settings = (dot == std::string::npos ? name : name.substr(0, dot)) + ".ini";
  }
  ResetState(FolderOf(programFile), settings);
}

// The language choice stays; only the loaded source is dropped.
void UnloadLanguage() {
  State& state = TheState();
  state.module = Module{};
  state.scriptTable.clear();
  state.getter = Getter::kLoader;
}
#else
void InitLanguage() { InitLanguage(FolderOf(platform::GetModuleFileName())); }

void InitLanguage(const std::string& moduleFolder) { ResetState(moduleFolder, "Language.ini"); }

bool LanguageAvailable() {
  const Getter getter = TheState().getter;
  // Only the first call loads; later ones report the outcome.
  if (getter == Getter::kLoader) return Load();
  return getter != Getter::kFailed;
}

std::uint32_t CurrentCodePage() { return TheState().codePage; }
#endif

void ReadLanguageSettings(const std::string& folder) {
  State& state = TheState();
  core::MemIniFile settings(WithTrailingDelimiter(folder) + state.settingsFileName);
  settings.Load();  // a missing or unreadable file gives the defaults
  SetLanguage(settings.ReadString("Language", "LangCode", kDefaultCode));
  state.useScript = settings.ReadBool("Language", "UseRCFile", false);
  // Only a failed state is reset: a loaded source keeps answering even if the language just
  // changed.
  if (state.getter == Getter::kFailed) state.getter = Getter::kLoader;
}

void SetLanguage(const std::string& code) {
  State& state = TheState();
  // Stored as given, file names in lower case: DE gives setup_de plus the library suffix and
  // setupde.rc in the installer.
  const std::string fileCode = core::AsciiLower(code);
  state.languageCode = code;
  state.moduleFileName = kModulePrefix + fileCode + std::string(platform::kLibrarySuffix);
  state.scriptFileName = kScriptPrefix + fileCode + ".rc";
#if defined(NORVANE_LANGUAGE_PLUGIN)
  for (const CodePageOfLanguage& entry : kCodePages) {
    if (!core::EqualsNoCase(code, entry.code)) continue;
    if (platform::IsCodePageInstalled(entry.codePage)) state.codePage = entry.codePage;
    break;
  }
#endif
}

std::string GetLanguageString(std::uint16_t id) {
  State& state = TheState();
  // kFailed gives empty text at once, with no message; kLoader loads first.
  if (state.getter == Getter::kFailed || (state.getter == Getter::kLoader && !Load())) return {};
  std::string text = state.getter == Getter::kScript ? FromScript(id) : FromModule(state.module, id);
#if defined(NORVANE_LANGUAGE_PLUGIN)
  // Skipped when the module file name already is English's, even when texts come from a script.
  if (text.empty() && !core::EqualsNoCase(state.moduleFileName, EnglishModuleFileName())) text = FromEnglish(id);
#endif
  return text;
}

std::string LanguageModuleName() { return TheState().moduleFileName; }

std::string GetLanguageCode() { return TheState().languageCode; }

std::optional<std::vector<ScriptEntry>> LoadStringTable(const std::string& path) {
  const std::optional<std::vector<std::string>> lines = ReadTrimmedLines(path);
  if (!lines) return std::nullopt;
  // States over trimmed lines: before the first block, after STRINGTABLE awaiting {, among
  // entries, and after }.
  enum class Where { kBefore, kTable, kEntries, kAfter };
  Where where = Where::kBefore;
  std::vector<ScriptEntry> entries;
  std::vector<std::string> includeLines;
  for (const std::string& line : *lines) {
    const bool isTable = line == "STRINGTABLE";
    const bool isOpen = line == "{";
    const bool isClose = line == "}";
    if (where == Where::kBefore) {
      if (isTable) {
        where = Where::kTable;
      } else if (line.find("#include ") != std::string::npos && line.size() > 9) {
        std::string name = line.substr(9);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        std::optional<std::vector<std::string>> include = ReadTrimmedLines(FolderOf(path) + name);
        if (!include) return std::nullopt;
        includeLines = std::move(*include);
      }
    } else if (where == Where::kTable) {
      if (isOpen) {
        where = Where::kEntries;
      } else if (!line.empty()) {
        // Only blank lines may stand between STRINGTABLE and {.
        return std::nullopt;
      }
    } else if (where == Where::kEntries) {
      if (isClose) {
        where = Where::kAfter;
      } else if (isTable || isOpen) {
        // A STRINGTABLE or { inside a block is a syntax error.
        return std::nullopt;
      } else if (!line.empty()) {
        entries.push_back(ParseEntryLine(line));
      }
    } else if (isTable) {
      where = Where::kTable;
    } else if (!line.empty()) {
      // Other text after } stops reading; the blocks read so far are still returned.
      break;  // anything after a block ends the reading
    }
  }
  // Rejects a file with no block or one ending inside a block.
  if (where != Where::kAfter) return std::nullopt;
  // Numbers are given only after all blocks are read; without an include every id stays 0.
  ResolveIds(entries, includeLines);
  return entries;
}

}  // namespace localisation
