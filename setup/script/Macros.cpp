#include "setup/script/Macros.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "core/Text.h"
#include "platform/DateTime.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "setup/script/UserVariables.h"
#include "setup/script/WSUpdateFile.h"
#include "setup/services/PathUtils.h"

namespace setup {
namespace {

constexpr const char* kWindowsKey = "Software\\Microsoft\\Windows\\CurrentVersion";

// The built-in macros a script may escape as $NAME$, in the order the escapes are undone.
constexpr std::string_view kEscapableMacros[] = {
    "SYSTEMPATH", "OPTIONPATH",  "LIBNAME",     "INSTALLPATH", "WINCMDDIR",    "WINDIR",       "WINSYSTEMDIR",
    "INIFILEENTRY", "REGINIPATH", "INSTALLFROM", "NOW",         "COMMONFILES", "PROGRAMFILES", "WSUPDATE",
};

// How a value takes a macro's place.
enum class TKind {
  kInsert,   // in the macro's place
  kJoin,     // path-joined with the text after the macro
  kSysDir,   // one backslash before a following "\", a trailing one otherwise
};

bool EndsWithBackslash(std::string_view text) { return !text.empty() && text.back() == '\\'; }

// Bytes of the text at pos that equal the folded name without regard to case; 0 when
// they do not.
std::size_t MatchLength(std::string_view text, std::size_t pos, std::string_view foldedName) {
  std::size_t i = pos;
  std::size_t j = 0;
  while (j < foldedName.size()) {
    if (i >= text.size()) return 0;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {  // most text is ASCII: no decoding needed
      if (static_cast<char>(core::FoldCodePoint(byte)) != foldedName[j]) return 0;
      ++i, ++j;
      continue;
    }
    // One decoding step folds on its own as it does inside the whole text.
    const std::size_t length = core::DecodeUtf8(text, i).length;
    const std::string folded = core::FoldCase(text.substr(i, length));
    if (foldedName.compare(j, folded.size(), folded) != 0) return 0;
    i += length;
    j += folded.size();
  }
  return i - pos;
}

struct TMatch {
  std::size_t pos;
  std::size_t length;
};

std::optional<TMatch> FindNoCase(std::string_view text, std::string_view foldedName, std::size_t from) {
  for (std::size_t pos = from; pos < text.size(); ++pos) {
    if (const std::size_t length = MatchLength(text, pos, foldedName)) return TMatch{pos, length};
  }
  return std::nullopt;
}

// The value as it takes a macro's place in front of text[rest...]; rest moves past what
// the value takes over from the text after the macro.
std::string Placed(TKind kind, std::string value, const std::string& text, std::size_t& rest) {
  const bool restFollows = rest < text.size();
  switch (kind) {
    case TKind::kInsert:
      break;
    case TKind::kJoin:
      // Joined with the rest's first byte, the value gets its one backslash and the rest
      // loses one leading backslash; the rest then follows as it is.
      if (restFollows) value = JoinPath(value, text.substr(rest++, 1));
      break;
    case TKind::kSysDir:
      if (restFollows && text[rest] == '\\') {
        if (EndsWithBackslash(value)) value.pop_back();
      } else if (!EndsWithBackslash(value)) {
        value += '\\';
      }
      break;
  }
  return value;
}

// How much one replacement may make a text grow. Variables whose values name other
// variables multiply their lengths at every step; a path or value never needs more, and
// without a bound a few kilobytes of script would expand into gigabytes.
constexpr std::size_t kMaxGrowth = 1u << 20;

// Replaces every occurrence of the macro by value(), asked once per occurrence. The
// search goes on behind the inserted value, so a value is never searched again for the
// macro that inserted it. An occurrence whose value would grow the text beyond the bound
// stays as written.
void Replace(std::string& text, std::string_view macro, TKind kind, const std::function<std::string()>& value) {
  const std::string folded = core::FoldCase(macro);
  std::optional<TMatch> match = FindNoCase(text, folded, 0);
  if (!match) return;
  const std::size_t limit = text.size() + kMaxGrowth;
  std::string result;
  std::size_t pos = 0;
  for (; match; match = FindNoCase(text, folded, pos)) {
    result.append(text, pos, match->pos - pos);
    pos = match->pos + match->length;
    std::size_t rest = pos;
    std::string placed = Placed(kind, value(), text, rest);
    if (result.size() + placed.size() + (text.size() - rest) > limit) {
      result.append(text, match->pos, match->length);
      continue;
    }
    pos = rest;
    result += placed;
  }
  result.append(text, pos);
  text = std::move(result);
}

void ReplaceWith(std::string& text, std::string_view macro, TKind kind, const std::string& value) {
  Replace(text, macro, kind, [&value] { return value; });
}

std::string Delimited(char delimiter, std::string_view name) {
  std::string text(1, delimiter);
  text += name;
  text += delimiter;
  return text;
}

// The chosen entry of a folder list; empty (nothing to join) when none is chosen.
std::string ChosenEntry(const std::vector<std::string>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                      : std::string();
}

std::string SystemPathValue() {
  const TRunState& run = CurrentRunContext().Run;
  const TLoaderContext& context = CurrentRunContext().Loader;
  switch (run.RunMode) {
    case rmWorkStationSetup:
      return JoinPath(run.InstallPath, context.WorkStationFolder);
    case rmWorkStationUpdate:
      return run.InstallPath;
    default:
      return JoinPath(JoinPath(run.InstallPath, ChosenEntry(context.InstallRootList, context.InstallRootIndex)),
                      ChosenEntry(context.SystemDirList, context.SystemDirIndex));
  }
}

std::string InstallPathValue(const TMacroOption* option, const TMacroSubOption* subOption) {
  const TRunState& run = CurrentRunContext().Run;
  if (run.RunMode != rmInstall) return run.InstallPath;
  if (option && subOption) {
    if (!subOption->LibAlias.empty()) return std::string(subOption->LibAlias);
    return JoinPath(std::string(option->Path), std::string(subOption->LibName));
  }
  if (option) return std::string(option->Path);
  return run.SystemPath;
}

// A string value under HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion;
// empty when it cannot be read.
std::string WindowsSetting(const char* name) {
  const auto value = platform::RegistryReadValue(platform::RootKey::kLocalMachine, kWindowsKey, name);
  return value && value->kind == platform::RegistryValue::Kind::kString ? value->text : std::string();
}

std::string CommonFilesValue() {
  const platform::WindowsVersion version = platform::GetWindowsVersion();
  if (version.ntFamily && version.major > 4) return platform::GetSpecialFolder(platform::SpecialFolder::kCommonFiles);
  return WindowsSetting("CommonFilesDir");
}

std::string ProgramFilesValue() {
  std::string folder = platform::GetSpecialFolder(platform::SpecialFolder::kProgramFiles);
  return folder.empty() ? WindowsSetting("ProgramFilesDir") : folder;
}

void ExpandFolderMacros(const TMacroOption* option, const TMacroSubOption* subOption, std::string& text) {
  Replace(text, "%SYSTEMPATH%", TKind::kInsert, SystemPathValue);
  if (option && subOption) {
    ReplaceWith(text, "%OPTIONPATH%", TKind::kInsert, std::string(option->Path));
    ReplaceWith(text, "%LIBNAME%", TKind::kInsert, std::string(subOption->LibName));
  }
  Replace(text, "%INSTALLPATH%", TKind::kInsert, [=] { return InstallPathValue(option, subOption); });
  ReplaceWith(text, "%WINCMDDIR%", TKind::kInsert,
              platform::GetWindowsVersion().ntFamily ? "%WINSYSTEMDIR%" : "%WINDIR%");
  Replace(text, "%WINDIR%", TKind::kInsert, platform::GetWindowsFolder);
  Replace(text, "%WINSYSTEMDIR%", TKind::kInsert, platform::GetSystemFolder);
}

void ExpandExternalProgMacros(const TMacroExternalProg* externalProg, std::string& text) {
  ReplaceWith(text, "%INIFILEENTRY%", TKind::kInsert,
              externalProg ? std::string(externalProg->IniFileEntry) : std::string());
  ReplaceWith(text, "%REGINIPATH%", TKind::kJoin, externalProg ? std::string(externalProg->RegIniPath) : std::string());
}

void ExpandUserVariables(std::string& text) {
  for (const TUserVariable& variable : CurrentRunContext().Variables.PathVariables.Entries())
    ReplaceWith(text, Delimited('%', variable.Name), TKind::kJoin, variable.Value);
  for (const TUserVariable& variable : CurrentRunContext().Variables.ValueVariables.Entries())
    ReplaceWith(text, Delimited('%', variable.Name), TKind::kInsert, variable.Value);
}

void UndoEscapes(std::string& text) {
  for (const std::string_view name : kEscapableMacros)
    ReplaceWith(text, Delimited('$', name), TKind::kInsert, Delimited('%', name));
  const TUserVariables& variables = CurrentRunContext().Variables;
  for (const auto* list : {&variables.PathVariables, &variables.ValueVariables}) {
    for (const TUserVariable& variable : list->Entries())
      ReplaceWith(text, Delimited('$', variable.Name), TKind::kInsert, Delimited('%', variable.Name));
  }
}

// The end of a match is the end of a folder name when nothing that could continue that
// name follows: "C:\NORVANE" must not turn "C:\NORVANE2" into "%SYSDIR%2".
bool EndsFolderName(std::string_view folder, std::string_view text, std::size_t end) {
  if (EndsWithBackslash(folder) || end == text.size()) return true;
  const char next = text[end];
  constexpr std::string_view kEnds = "\\/:*?\"<>|;";
  return static_cast<unsigned char>(next) < 0x20 || kEnds.find(next) != std::string_view::npos;
}

}  // namespace

core::IoResult ExpandMacros(const TMacroOption* option, const TMacroSubOption* subOption,
                            const TMacroExternalProg* externalProg, bool upperCase, std::string& text) {
  const TRunState& run = CurrentRunContext().Run;
  ExpandFolderMacros(option, subOption, text);
  ExpandExternalProgMacros(externalProg, text);
  ReplaceWith(text, "%INSTALLFROM%", TKind::kJoin, run.SourcePath);
  Replace(text, "%COMMONFILES%", TKind::kJoin, CommonFilesValue);
  Replace(text, "%PROGRAMFILES%", TKind::kJoin, ProgramFilesValue);
  core::IoResult created;
  Replace(text, "%WSUPDATE%", TKind::kInsert, [&created] {
    if (CurrentRunContext().WSUpdateFile.empty()) created = CreateWSUpdateFile();
    return CurrentRunContext().WSUpdateFile;
  });
  Replace(text, "%NOW%", TKind::kInsert,
          [] { return NowText(platform::CurrentLocalTime(), platform::GetThreadLocale()); });
  ExpandUserVariables(text);
  text = ExpandSysDir(text);  // a copy: text may be the run state's own SystemPath
  UndoEscapes(text);
  if (upperCase) text = core::AsciiUpper(text);
  return created;
}

bool IsBuiltInMacro(std::string_view name) {
  const auto same = [&](std::string_view macro) { return core::EqualsNoCase(name, macro); };
  return same("SYSDIR") || std::any_of(std::begin(kEscapableMacros), std::end(kEscapableMacros), same);
}

std::string ExpandedMacros(std::string text, bool upperCase) {
  ExpandMacros(nullptr, nullptr, nullptr, upperCase, text);
  return text;
}

std::string ExpandSysDir(std::string text) {
  const TRunState& run = CurrentRunContext().Run;
  ReplaceWith(text, "%SYSDIR%", TKind::kSysDir, run.RunMode == rmInstall ? run.SystemPath : run.SourcePath);
  ReplaceWith(text, "$SYSDIR$", TKind::kInsert, "%SYSDIR%");
  return text;
}

void EncodeSystemFolder(std::string& text) {
  const TRunState& run = CurrentRunContext().Run;
  std::string_view folder;
  if (run.RunMode == rmInstall) folder = run.SystemPath;
  if (run.RunMode == rmWorkStationSetup || run.RunMode == rmWorkStationUpdate) folder = run.SourcePath;
  if (folder.empty()) return;
  const std::string folded = core::FoldCase(folder);
  for (auto match = FindNoCase(text, folded, 0); match; match = FindNoCase(text, folded, match->pos + 1)) {
    std::size_t end = match->pos + match->length;
    if (!EndsFolderName(folder, text, end)) continue;
    if (end < text.size() && text[end] == '\\') ++end;
    text.replace(match->pos, end - match->pos, "%SYSDIR%");
    return;
  }
}

std::string NowText(const std::tm& time, std::uint16_t localeId) {
  const bool midnight = time.tm_hour == 0 && time.tm_min == 0 && time.tm_sec == 0;
  return midnight ? platform::ShortDateText(time, localeId) : platform::DateTimeText(time, localeId);
}

}  // namespace setup
