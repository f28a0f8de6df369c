/*
 * Checks installation media without installing anything. LocateScript finds the script and the
 * source folder, and a Checker loads the script into memory and walks its outline in a fixed
 * order: structure and keys, languages, command definitions and macros, then, for each of the "I"
 * and "U" sets, the option lists with their archives and commands and the External sections, and
 * last the names that FileAttr items give. The order matters, because later steps read sets that
 * earlier ones fill: languages_, everDefined_, installed_ and fileAttrItems_. Findings collect in
 * findings_ and are returned sorted by line, with duplicates dropped.
 */
#include "setup/check/ScriptCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

#include "core/Lists.h"
#include "core/MemIniFile.h"
#include "core/Text.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunContext.h"
#include "setup/check/ScriptCatalogue.h"
#include "setup/install/zip.h"
#include "setup/script/Macros.h"
#include "setup/script/options.h"
#include "setup/services/PathUtils.h"

namespace setup::check {
namespace {

// The script file the installer reads from these media, and the folder its archives
// are relative to.
struct TMediaFiles {
  std::string script;
  std::string sourceFolder;
};

// A folder gives its own setup.ini and the folder itself as the source, so "D:\disk1" gives the
// script "D:\disk1\setup.ini" and the source "D:\disk1". Anything else is taken as the script
// file, and its folder becomes the source.
TMediaFiles LocateScript(const std::string& media) {
  if (platform::DirectoryExists(media)) return {JoinPath(media, "setup.ini"), ExcludeTrailingBackslash(media)};
  return {media, ExcludeTrailingBackslash(FileNamePart(kDirectory, media))};
}

// The names written between two "%" in a text.
std::vector<std::string> MacroNames(std::string_view text) {
  std::vector<std::string> names;
  const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  // A closing "%" never opens the next name, so "%A%%B%" gives A and B, while "%A%B%" gives only
  // A. An empty "%%" gives no name.
  for (std::size_t start = text.find('%'); start != std::string_view::npos;) {
    std::size_t end = start + 1;
    while (end < text.size() && isNameChar(text[end])) ++end;
    if (end < text.size() && text[end] == '%' && end > start + 1) {
      names.emplace_back(text.substr(start + 1, end - start - 1));
      start = text.find('%', end + 1);
    } else {
      // When the scan stopped on a "%", as in "%%" or "%a-%", that "%" may open the next name.
      // Otherwise the search goes on past the scan.
      start = end < text.size() && text[end] == '%' ? end : text.find('%', end);
    }
  }
  return names;
}

// The line with every macro written as its escape, so that parsing it expands nothing:
// no registry is read and no workstation-update file is made.
std::string Escaped(std::string line) {
  // Each %name% becomes $name$, which has the same length.
  for (const std::string& name : MacroNames(line)) {
    const std::string macro = "%" + name + "%";
    // Because the replacement is as long as the macro, stepping by macro.size() resumes just after
    // the text that was replaced.
    for (std::size_t at = line.find(macro); at != std::string::npos; at = line.find(macro, at + macro.size()))
      line.replace(at, macro.size(), "$" + name + "$");
  }
  return line;
}

// Only sections whose catalogue kind has the prefix IIniFiles or UIniFiles are parsed as commands.
bool IsCommandSection(std::string_view section) {
  const TSectionKind* kind = FindSectionKind(section);
  return kind && (kind->prefix == "IIniFiles" || kind->prefix == "UIniFiles");
}

// The value variables the loader itself defines.
bool IsLoaderVariable(std::string_view name) {
  // These two names count as defined both for macros and for conditions, although no command
  // defines them.
  return core::EqualsNoCase(name, "SysVer") || core::EqualsNoCase(name, "SysFileVer");
}

// The value "$$$$$$$$.$$$" of Files only creates the sub-option's folder.
constexpr std::string_view kFolderOnly = "$$$$$$$$.$$$";

class Checker {
 public:
  // files_ is declared before script_, so it is initialised first, and script_ reads the moved-in
  // script path.
  explicit Checker(TMediaFiles files) : files_(std::move(files)), script_(files_.script) {}

  std::vector<TFinding> Run() {
    if (!platform::FileExists(files_.script)) {
      Report(0, TLevel::kError, "no setup script: " + files_.script + " does not exist");
      return std::move(findings_);
    }
    if (const core::IoResult loaded = script_.Load(); !loaded.Ok()) {
      Report(0, TLevel::kError, "the setup script cannot be read: " + loaded.message);
      return std::move(findings_);
    }
    outline_ = script_.Outline();
    CheckStructure();
    ReadLanguages();
    CollectDefinitions();
    CheckMacros();
    // Both sets go through the same checks. CheckOptions clears defined_, so each set is checked
    // as a run of its own.
    for (const std::string_view set : {"I", "U"}) {
      CheckOptions(set);
      CheckExternals(std::string(set) + "External");
    }
    CheckInstalledNames();
    return Sorted();
  }

 private:
  void Report(std::size_t line, TLevel level, std::string text) {
    findings_.push_back({files_.script, line, level, std::move(text)});
  }

  // Lines are read from the last section of a name, as the installer reads them.
  const core::MemIniFile::OutlineSection* LastSection(std::string_view name) const {
    // The search runs from the end, so of a repeated header the last one is used, matching what
    // CheckStructure reports.
    const auto found = std::find_if(outline_.rbegin(), outline_.rend(), [&](const auto& section) {
      return core::EqualsNoCase(section.name, name);
    });
    return found == outline_.rend() ? nullptr : &*found;
  }

  // The last line with a value under the key wins. When no line has the key, the section's header
  // line is used, and 0 when the section is absent.
  std::size_t LineOf(std::string_view section, std::string_view key) const {
    const core::MemIniFile::OutlineSection* found = LastSection(section);
    if (!found) return 0;
    for (auto line = found->lines.rbegin(); line != found->lines.rend(); ++line)
      if (line->hasValue && core::EqualsNoCase(line->key, key)) return line->line;
    return found->line;
  }

  // The line of a localised key: the language's own key when it is the one read.
  std::size_t LocalisedLineOf(std::string_view section, std::string_view key, const std::string& language) const {
    // For the language "dk" and the key "Caption", this looks for "dk_Caption" first.
    const std::string own = language + "_" + std::string(key);
    return script_.ValueExists(section, own) ? LineOf(section, own) : LineOf(section, key);
  }

  // Every header is checked, repeats included. A repeat is reported at the new header and names
  // the line of the header it overrides. Unknown sections get a suggested name and no key check.
  // Free-form sections are not key-checked.
  void CheckStructure() {
    std::unordered_map<std::string, std::size_t> headers;  // folded name -> line of the last header
    for (const auto& section : outline_) {
      const std::string folded = core::AsciiLower(section.name);
      if (const auto earlier = headers.find(folded); earlier != headers.end())
        Report(section.line, TLevel::kWarning,
               "section [" + section.name + "] occurs again; the lines under line " + std::to_string(earlier->second) +
                   " are not read");
      headers[folded] = section.line;
      const TSectionKind* kind = FindSectionKind(section.name);
      if (!kind) {
        const std::optional<std::string> nearest = NearestSection(section.name);
        Report(section.line, TLevel::kWarning,
               "unknown section [" + section.name + "]" + (nearest ? "; did you mean [" + *nearest + "]?" : ""));
        continue;
      }
      if (!kind->freeForm) CheckKeys(*kind, section);
    }
  }

  // A key passes when the catalogue knows it. Failing that, it passes when a language prefix
  // leaves a known base key, and then that base key must be present too. Failing both, it is
  // reported as unknown, with the nearest known key as a suggestion.
  void CheckKeys(const TSectionKind& kind, const core::MemIniFile::OutlineSection& section) {
    std::unordered_map<std::string, std::size_t> keys;  // folded key -> line
    for (const auto& line : section.lines) {
      if (!line.hasValue) {
        Report(line.line, TLevel::kWarning, "line without \"=\" in [" + section.name + "] is not read");
        continue;
      }
      const std::string folded = core::AsciiLower(line.key);
      // A repeated key is reported at the line that loses, and the text names the later line.
      if (const auto earlier = keys.find(folded); earlier != keys.end())
        Report(earlier->second, TLevel::kWarning,
               "key " + line.key + " occurs again at line " + std::to_string(line.line) + ", which wins");
      keys[folded] = line.line;
      if (IsKnownKey(kind, line.key)) continue;
      if (const std::optional<std::string> base = LocalisedBase(kind, line.key)) {
        if (!script_.ValueExists(section.name, *base))
          Report(line.line, TLevel::kWarning,
                 "key " + line.key + " has no base key " + *base + " in [" + section.name +
                     "]; other languages read the default");
        continue;
      }
      const std::optional<std::string> nearest = NearestKey(kind, line.key);
      Report(line.line, TLevel::kWarning,
             "unknown key " + line.key + " in [" + section.name + "]" + (nearest ? "; did you mean " + *nearest + "?" : ""));
    }
  }

  // The language codes the installer may read the script in: LangCode, the locale keys
  // of [Language] and the language modules beside the script.
  void ReadLanguages() {
    // LangCode defaults to "uk". Every code is folded to lower case, so a language named twice is
    // checked only once.
    languages_.insert(core::AsciiLower(script_.ReadString("Language", "LangCode", "uk")));
    for (const std::string& key : script_.KeyNames("Language"))
      if (!core::EqualsNoCase(key, "LangCode")) languages_.insert(core::AsciiLower(script_.ReadString("Language", key, "")));
    const std::string suffix(platform::kLibrarySuffix);
    // A module named "setup_" plus a code plus the library suffix gives that code. Skipping the 6
    // characters of "setup_" and cutting off the suffix leaves the code.
    for (const platform::FindData& module : platform::FindFiles(JoinPath(files_.sourceFolder, "setup_*" + suffix), 0))
      languages_.insert(core::AsciiLower(module.name.substr(6, module.name.size() - 6 - suffix.size())));
  }

  std::string Localised(const std::string& section, std::string_view key, std::string_view def,
                        const std::string& language) const {
    // This reads the key as the installer would in that language, falling back to def.
    return core::ReadLocalizedString(script_, section, key, def, language);
  }

  // The user variables some command defines, wherever it stands.
  void CollectDefinitions() {
    // Every line of every command section is parsed, whatever its UpdateFirst or position.
    // everDefined_ therefore holds any variable defined anywhere, and later checks use it to tell
    // an unknown macro from one used too early.
    for (const auto& section : outline_) {
      if (!IsCommandSection(section.name)) continue;
      for (const auto& line : section.lines) {
        const std::unique_ptr<TIniFileCmd> command = Parse(line);
        if (command->Option & inicmd::kDefinitions) everDefined_.insert(core::AsciiLower(command->varname));
      }
    }
  }

  // A line without "=" is parsed from its key alone, as the whole line.
  std::unique_ptr<TIniFileCmd> Parse(const core::MemIniFile::OutlineLine& line) const {
    return ParseIniFileCmd(false, nullptr, nullptr, Escaped(line.hasValue ? line.key + "=" + line.value : line.key));
  }

  bool IsKnownVariable(std::string_view name) const {
    return IsLoaderVariable(name) || everDefined_.contains(core::AsciiLower(name));
  }

  // Values outside the command sections: every macro must be a built-in one or a
  // variable some command defines.
  void CheckMacros() {
    // Only values are scanned here. Unknown and free-form sections are skipped.
    for (const auto& section : outline_) {
      const TSectionKind* kind = FindSectionKind(section.name);
      if (!kind || kind->freeForm) continue;
      for (const auto& line : section.lines)
        for (const std::string& name : MacroNames(line.value))
          if (!IsBuiltInMacro(name) && !IsKnownVariable(name))
            Report(line.line, TLevel::kWarning, "unknown macro %" + name + "% in [" + section.name + "]");
    }
  }

  // One sub-option's commands, in the order the loader runs their definitions.
  void CheckCommands(const std::string& sectionName) {
    // Commands are read from the last section of the name.
    const core::MemIniFile::OutlineSection* section = LastSection(sectionName);
    if (!section) return;
    if (!script_.ValueExists(sectionName, "UpdateFirst")) {
      if (!section->lines.empty())
        Report(section->line, TLevel::kWarning,
               "[" + section->name + "] has no UpdateFirst; its commands are ignored");
      return;
    }
    // A value that reads as -1 skips the commands without a finding.
    if (script_.ReadInteger(sectionName, "UpdateFirst", -1) == -1) return;
    for (const auto& line : section->lines) {
      // The UpdateFirst line itself is not a command.
      if (line.hasValue && core::EqualsNoCase(line.key, "UpdateFirst")) continue;
      CheckCommand(line);
    }
  }

  // This follows the loader's order. The line's macros are checked before its own definition is
  // added to defined_, so a command that uses the variable it defines is reported as using it too
  // early. Conditions are checked against everDefined_, not against order. A command with no file
  // name ends the check there, and only registry commands have their root resolved.
  void CheckCommand(const core::MemIniFile::OutlineLine& line) {
    const std::unique_ptr<TIniFileCmd> command = Parse(line);
    // The raw line is scanned here, not the escaped text that Parse used.
    for (const std::string& name : MacroNames(line.hasValue ? line.key + "=" + line.value : line.key)) {
      if (IsBuiltInMacro(name) || IsLoaderVariable(name) || defined_.contains(core::AsciiLower(name))) continue;
      Report(line.line, TLevel::kWarning,
             IsKnownVariable(name) ? "user variable " + name + " is used before any command defines it"
                                   : "unknown macro %" + name + "%");
    }
    if ((command->Option & (inicmd::kIf | inicmd::kIfNot)) && !IsKnownVariable(command->varname))
      Report(line.line, TLevel::kWarning, "the condition tests " + command->varname + ", which no command defines");
    if (command->Option & inicmd::kDefinitions) defined_.insert(core::AsciiLower(command->varname));
    if (command->IniFileName.empty()) {
      Report(line.line, TLevel::kWarning, "the command names no file or registry root; it is dropped");
      return;
    }
    if (command->CmdType != itRegistry) return;
    try {
      // RootKey() throws EUnknownRegistryRootKey for a root it does not know, which becomes an
      // error finding.
      command->RootKey();
    } catch (const EUnknownRegistryRootKey&) {
      Report(line.line, TLevel::kError, "unknown registry root " + command->IniFileName);
    }
  }

  // Main options count up from 1 and stop at the first one with an empty Caption, and so do the
  // sub-options under each. For the set "I", main option 2 and sub-option 3 give [ISubOption2.3]
  // and its commands in [IIniFiles2.3].
  void CheckOptions(std::string_view set) {
    // Each set is a run of its own: variables defined while loading the other are unknown.
    defined_.clear();
    const std::string mainPrefix = std::string(set) + "MainOption";
    const std::string subPrefix = std::string(set) + "SubOption";
    int m = 1;
    for (; !script_.ReadString(mainPrefix + std::to_string(m), "Caption", "").empty(); ++m) {
      const std::string numbers = std::to_string(m) + ".";
      int s = 1;
      for (; !script_.ReadString(subPrefix + numbers + std::to_string(s), "Caption", "").empty(); ++s) {
        // Each sub-option is checked once per language. Its commands run once, after that, so
        // defined_ grows in option order.
        for (const std::string& language : languages_) CheckSubOption(subPrefix + numbers + std::to_string(s), language);
        CheckCommands(std::string(set) + "IniFiles" + numbers + std::to_string(s));
      }
      // At this point s is the first sub-option number without a Caption.
      ReportUnread(subPrefix + numbers, s, "Caption");
    }
    ReportUnread(mainPrefix, m, "Caption");
  }

  // Sections numbered at or after the one that ends a list are never read.
  void ReportUnread(const std::string& prefix, int end, std::string_view endKey) {
    for (const auto& section : outline_) {
      if (section.name.size() <= prefix.size() || !core::EqualsNoCase(section.name.substr(0, prefix.size()), prefix))
        continue;
      const std::string rest = section.name.substr(prefix.size());
      // More than 9 digits could overflow std::stoi, so such names are skipped.
      if (rest.find_first_not_of("0123456789") != std::string::npos || rest.size() > 9) continue;
      if (std::stoi(rest) > end)
        Report(section.line, TLevel::kWarning,
               "section [" + section.name + "] is never read: the list ends at [" + prefix + std::to_string(end) +
                   "], which has no " + std::string(endKey));
    }
  }

  void CheckExternals(const std::string& prefix) {
    int n = 1;
    // The list ends at the first section that lacks a Describe key; an empty Describe still
    // counts.
    for (; script_.ValueExists(prefix + std::to_string(n), "Describe"); ++n)
      for (const std::string& language : languages_) CheckExternalFiles(prefix + std::to_string(n), language);
    ReportUnread(prefix, n, "Describe");
  }

  // The program and the file that identifies its first disk, where the installer looks
  // for them on the media: the first folder named LibName on the way up from the media.
  void CheckExternalFiles(const std::string& section, const std::string& language) {
    // NetCopyFileId takes precedence over FileId. The first entry of the list identifies disk 1.
    const std::string folder = ProgramFolder(Localised(section, "LibName", "", language));
    std::string fileIds = Localised(section, "NetCopyFileId", "", language);
    if (fileIds.empty()) fileIds = Localised(section, "FileId", "", language);
    const std::vector<std::string> disks = core::SplitPlainList(fileIds);
    // The key to report at is chosen by its presence in the section as written.
    const std::string disk1Key = script_.ValueExists(section, "NetCopyFileId") ? "NetCopyFileId" : "FileId";
    const std::pair<std::string, std::string> files[] = {{"ProgName", Localised(section, "ProgName", "", language)},
                                                         {disk1Key, disks.empty() ? std::string() : disks.front()}};
    for (const auto& [key, name] : files) {
      // Names with macros or drives lie elsewhere than on the media.
      if (name.empty() || name.find('%') != std::string::npos || !DrivePart(name).empty()) continue;
      if (!platform::FileExists(JoinPath(folder, name)))
        Report(LocalisedLineOf(section, key, language), TLevel::kWarning,
               key + " of [" + section + "]: " + name + " is not on the media (looked for in " + folder + ")");
    }
  }

  // The search walks up from the source folder and returns the first existing folder with the
  // LibName name. For the source "D:\a\b" and the LibName "prog", it tries D:\a\b\prog, then
  // D:\a\prog, and so on upward. When it reaches the top, it returns the last candidate, so the
  // report names the last place looked.
  std::string ProgramFolder(const std::string& libName) const {
    for (std::string folder = files_.sourceFolder;;) {
      const std::string candidate = JoinPath(folder, libName);
      if (platform::DirectoryExists(candidate)) return candidate;
      const std::string parent = ExcludeTrailingBackslash(FileNamePart(kDirectory, folder));
      if (parent.empty() || parent == folder || DrivePart(folder) == folder) return candidate;
      folder = parent;
    }
  }

  // Unreadable archives are left out here, because Inspect has already reported them. With Files
  // equal to kFolderOnly, or with no readable archive, the mask check, installed_ and the FileAttr
  // items are all skipped for this sub-option.
  void CheckSubOption(const std::string& section, const std::string& language) {
    const std::string files = Localised(section, "Files", "*.*", language);
    const std::vector<std::string> archives = core::SplitList(Localised(section, "PackFile", "", language));
    const std::size_t packLine = LocalisedLineOf(section, "PackFile", language);
    std::vector<const TArchiveReport*> reports;
    for (const std::string& archive : archives) {
      if (archive.empty()) continue;
      const TArchiveReport& report = Inspect(archive, packLine);
      if (report.Error.empty()) reports.push_back(&report);
    }
    if (files == kFolderOnly || reports.empty()) return;
    const std::size_t filesLine = LocalisedLineOf(section, "Files", language);
    // An empty Files value is checked as "*.*". Each mask must match the file-name part of some
    // non-folder entry.
    for (const std::string& mask : core::SplitPlainList(files.empty() ? "*.*" : files)) {
      if (mask.empty()) continue;
      const bool matched = std::any_of(reports.begin(), reports.end(), [&](const TArchiveReport* report) {
        return std::any_of(report->Entries.begin(), report->Entries.end(), [&](const TArchiveEntryReport& entry) {
          return !entry.IsFolder && MatchesMaskList(FileNamePart(kFileName, entry.Name), mask);
        });
      });
      if (!matched) Report(filesLine, TLevel::kWarning, "mask " + mask + " in [" + section + "] matches no entry of its archives");
    }
    // The stored names of matching, non-refused entries go into installed_, lower-cased, for
    // CheckInstalledNames.
    for (const TArchiveReport* report : reports)
      for (const TArchiveEntryReport& entry : report->Entries)
        if (!entry.IsFolder && entry.Refusal.empty() && MatchesMaskList(FileNamePart(kFileName, entry.Name), files))
          installed_.insert(core::AsciiLower(entry.Name));
    // FileAttr1, FileAttr2 and so on are read until the first empty one. With FileAttr1 and
    // FileAttr3 set, only FileAttr1 is read.
    for (int n = 1;; ++n) {
      const std::string key = "FileAttr" + std::to_string(n);
      const std::string value = Localised(section, key, "", language);
      if (value.empty()) break;
      fileAttrItems_.push_back({section, key, LocalisedLineOf(section, key, language), value});
    }
  }

  // Each archive is read once, and its faults reported at the first line naming it.
  const TArchiveReport& Inspect(const std::string& archive, std::size_t line) {
    const std::string path = JoinPath(files_.sourceFolder, archive);
    const std::string folded = core::AsciiLower(path);
    if (const auto known = archives_.find(folded); known != archives_.end()) return known->second;
    const TArchiveReport& report = archives_.emplace(folded, InspectArchive(path)).first->second;
    if (!report.Error.empty()) {
      Report(line, TLevel::kError, "archive " + archive + " cannot be read: " + report.Error);
      return report;
    }
    std::unordered_map<std::string, std::string> byFoldedName;
    for (const TArchiveEntryReport& entry : report.Entries) {
      if (!entry.Damage.empty())
        Report(line, TLevel::kError, "archive " + archive + ": entry " + entry.Name + " is damaged: " + entry.Damage);
      if (!entry.Refusal.empty())
        Report(line, TLevel::kError,
               "archive " + archive + ": entry " + entry.Name + " is refused by the installer: it " + entry.Refusal);
      // The first spelling is kept, and a later entry that differs only in case is reported
      // together with it.
      const auto [other, added] = byFoldedName.emplace(core::AsciiLower(entry.Name), entry.Name);
      if (!added)
        Report(line, TLevel::kWarning,
               "archive " + archive + ": entries " + other->second + " and " + entry.Name +
                   " differ only in letter case; one overwrites the other");
    }
    return report;
  }

  // File-attribute items name files relative to the sub-option's folder.
  void CheckInstalledNames() {
    // Names with wildcards are skipped. Every other name must equal, ignoring case, a stored name
    // that some option installs.
    for (const TFileAttrUse& use : fileAttrItems_) {
      const TFileAttrOptionItem item(use.value, false);
      for (const std::string& name : item.Filelist()) {
        if (name.find_first_of("*?") != std::string::npos) continue;
        if (!installed_.contains(core::AsciiLower(name)))
          Report(use.line, TLevel::kWarning,
                 use.key + " in [" + use.section + "] names " + name + ", which no option installs");
      }
    }
  }

  // The stable sort keeps the order of discovery within a line. The file is the same for every
  // finding, so it is left out of the comparison.
  std::vector<TFinding> Sorted() {
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const TFinding& a, const TFinding& b) { return a.line < b.line; });
    // The same fault seen in two languages is one finding.
    const auto same = [](const TFinding& a, const TFinding& b) {
      return a.line == b.line && a.level == b.level && a.text == b.text;
    };
    std::vector<TFinding> unique;
    for (TFinding& finding : findings_)
      if (std::none_of(unique.begin(), unique.end(), [&](const TFinding& kept) { return same(kept, finding); }))
        unique.push_back(std::move(finding));
    return unique;
  }

  // One FileAttr value, kept with the place it came from until CheckInstalledNames runs.
  struct TFileAttrUse {
    std::string section;
    std::string key;
    std::size_t line;
    std::string value;
  };

  TMediaFiles files_;
  core::MemIniFile script_;
  std::vector<core::MemIniFile::OutlineSection> outline_;
  // Lower-cased language codes, each checked once.
  std::set<std::string> languages_;
  std::map<std::string, TArchiveReport> archives_;
  // This is filled once, before any order-dependent check.
  std::set<std::string> everDefined_;  // folded names of the variables commands define
  std::set<std::string> defined_;      // those defined so far in the loader's order
  std::set<std::string> installed_;  // folded stored names of the files options install
  std::vector<TFileAttrUse> fileAttrItems_;
  std::vector<TFinding> findings_;
};

}  // namespace

// Each call builds its own Checker, so no state carries over from one check to the next.
std::vector<TFinding> CheckMedia(const std::string& media) {
  // The parts of the loader used here read the run's context; the check has one of its own.
  const TRunScope run;
  return Checker(LocateScript(media)).Run();
}

}  // namespace setup::check
