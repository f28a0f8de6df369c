/*
 * Describes which sections and keys a setup script may hold and matches names against that
 * description. The catalogue is a list of section kinds, built once on first use, each with a name
 * prefix, a rule for what may follow the prefix, and the key names it accepts with their number
 * ranges. FindSectionKind and IsKnownKey answer exact questions case-insensitively. NearestSection
 * and NearestKey suggest a spelling within a small edit distance and keep the name's trailing
 * number, and LocalisedBase recognises a known key behind a letter code and underscore. Returned
 * kinds point into the static catalogue and stay valid for the whole program.
 */
#include "setup/check/ScriptCatalogue.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/Text.h"

namespace setup::check {
namespace {

// The upper bound for open-ended key numbers; IsNumber allows at most nine digits, so every
// accepted number lies within it.
constexpr int kUnbounded = std::numeric_limits<int>::max();

const std::vector<TKeyName> kUninstallKeys = {{"Key"}, {"DisplayName"}, {"Publisher"}, {"UninstallString"}};
// info takes 0 to 25 and is not accepted alone; KeyFits accepts "0" separately because IsNumber
// rejects it.
const std::vector<TKeyName> kInfoKeys = {{"infofile"}, {"NetShow"}, {"info", 0, 25, false}};
const std::vector<TKeyName> kMainOptionKeys = {{"Caption"},    {"Describe"},   {"RootLib"},
                                               {"LibraryAttr"}, {"UserRights"}, {"MainPath"}};
const std::vector<TKeyName> kSubOptionKeys = {
    {"Caption"},          {"Describe"},       {"Selected"},
    {"LibName"},          {"Files"},          {"FileAttr", 1, kUnbounded, true},
    {"PackFile"},         {"DeleteFiles"},    {"Disk"},
    {"NewerOnly"},        {"Unpack"},         {"CLEANUP"},
    {"CLEANUPFILES"},     {"WORKSTATIONFILES"}, {"WorkStationCleanUpFiles"},
    {"CommonFolder"},     {"CommonFiles"},    {"WorkStationCommonFolder"},
    {"WorkStationCommonFiles"}, {"UserRights"}, {"LibAlias"}};
// Each group key needs a number of 1 or more; the bare name is not accepted.
const std::vector<TKeyName> kGroupKeys = {
    {"GroupName", 1, kUnbounded, false},  {"FileName", 1, kUnbounded, false},
    {"Arguments", 1, kUnbounded, false},  {"IconTitle", 1, kUnbounded, false},
    {"OldIconTitle", 1, kUnbounded, false}, {"StartDir", 1, kUnbounded, false},
    {"IconPath", 1, kUnbounded, false},   {"IconIndex", 1, kUnbounded, false},
    {"Common", 1, kUnbounded, false},     {"DesktopShortCut", 1, kUnbounded, false},
    {"ForceCreate", 1, kUnbounded, false}, {"UserDefine", 1, kUnbounded, false},
    {"Command", 1, kUnbounded, false}};
const std::vector<TKeyName> kExternalKeys = {
    {"Describe"},      {"UserRights"},       {"FindIniFileEntry"}, {"FindFile"},      {"ScanDrive"},
    {"RegIniPath"},    {"VersionCheck"},     {"DiskID"},           {"ProgName"},      {"ProgParams"},
    {"ProgParamsSilent"}, {"SupportSilent"}, {"RunOnlyIfNotInstalled"}, {"AskRunFromDrive"},
    {"AskUserAccept"}, {"NetCopy"},          {"NetRun"},           {"Files"},         {"NetCopyFileId"},
    {"FileId"},        {"LibName"},          {"Info", 1, 4, false}, {"DeleteFiles"},  {"AskDeleteFiles"},
    {"WorkstationRun"}};
// Each uninstall list key may stand alone or carry 1 to 10.
const std::vector<TKeyName> kUninstallListKeys = {{"Key", 1, 10, true},
                                                  {"DisplayString", 1, 10, true},
                                                  {"Publisher", 1, 10, true},
                                                  {"UninstallString", 1, 10, true}};

// Both sets of a kind: the install set's "I" and the update set's "U" prefix.
void AddBothSets(std::vector<TSectionKind>& kinds, std::string_view installPrefix, std::string_view updatePrefix,
                 TNumbering numbering, const std::vector<TKeyName>& keys, bool freeForm = false) {
  // The install set goes in before the update set, which fixes their catalogue order.
  kinds.push_back({installPrefix, numbering, keys, freeForm});
  kinds.push_back({updatePrefix, numbering, keys, freeForm});
}

// Order matters only for the first match in FindSectionKind, and a prefix whose numbering rejects
// the rest does not end the search: "UninstallExternals" passes over "UnInstall" (the rest,
// "Externals", is not empty) and reaches its own kind.
std::vector<TSectionKind> MakeCatalogue() {
  std::vector<TSectionKind> kinds = {
      {"Language", TNumbering::kNone, {{"LangCode"}}, true},
      {"System Info",
       TNumbering::kNone,
       {{"Version"},       {"FileVersion"}, {"Flash"},       {"WSFlash"},      {"CLFlash"},   {"InstallRoot"},
        {"InstallDrive"},  {"WorkStationDrive"}, {"WorkStationRoot"}, {"SystemDir"}, {"Name"}, {"Title"},
        {"WelcomeTitle"},  {"SaveCleanUp"}, {"SaveProgInfo"}, {"CopySetup"},   {"EncodeSysDir"}, {"OemGui"},
        {"IUserRights"},   {"UUserRights"}, {"aftmode"},     {"Installmode"}}},
      {"Media", TNumbering::kNone, {{"blocks"}}},
      {"UnInstall", TNumbering::kNone, kUninstallKeys},
      {"WorkStationUnInstall", TNumbering::kNone, kUninstallKeys},
      {"Cleanup", TNumbering::kNone, {{"Group"}, {"Title"}}},
      {"UVersionCheck", TNumbering::kNone, {{"File", 1, 10, true}, {"Error", 1, 10, true}}},
      {"UninstallExternals", TNumbering::kNone, kUninstallListKeys},
      {"WorkStationUninstallExternals", TNumbering::kNone, kUninstallListKeys},
      {"AppTest", TNumbering::kNone, {{"App", 1, 10, true}, {"Class", 1, 10, true}}},
      // The embedded blocks are text, not sections.
      {"Licens Agreement", TNumbering::kNone, {}, true},
      {"End Licens Agreement", TNumbering::kNone, {}, true},
      {"WIMG", TNumbering::kNone, {}, true},
      {"End WIMG", TNumbering::kNone, {}, true},
  };
  AddBothSets(kinds, "IDialogs", "UDialogs", TNumbering::kNone,
              {{"DefaultBtn"}, {"DefaultLabel"}, {"CustomBtn"}, {"CustomLabel"}, {"DeftCustMode"}});
  AddBothSets(kinds, "IStartInfo", "UStartInfo", TNumbering::kOptionalNumber, kInfoKeys);
  AddBothSets(kinds, "IFinalInfo", "UFinalInfo", TNumbering::kOptionalNumber, kInfoKeys);
  AddBothSets(kinds, "IMainOption", "UMainOption", TNumbering::kNumber, kMainOptionKeys);
  AddBothSets(kinds, "ISubOption", "USubOption", TNumbering::kOptionPair, kSubOptionKeys);
  AddBothSets(kinds, "IIniFiles", "UIniFiles", TNumbering::kOptionPair, {{"UpdateFirst"}}, true);
  AddBothSets(kinds, "IGroups", "UGroups", TNumbering::kOptionPair, kGroupKeys);
  AddBothSets(kinds, "IWorkStationGroups", "UWorkStationGroups", TNumbering::kOptionPair, kGroupKeys);
  AddBothSets(kinds, "IExternal", "UExternal", TNumbering::kNumber, kExternalKeys);
  return kinds;
}

const std::vector<TSectionKind>& Catalogue() {
  // Built once on first call; a function-local static's initialisation is thread-safe in C++11 and
  // later.
  static const std::vector<TSectionKind> kinds = MakeCatalogue();
  return kinds;
}

// Nine digits at most, so std::stoi cannot overflow; no leading zero, so "0" and "07" both fail.
bool IsNumber(std::string_view text) {
  return !text.empty() && text.size() <= 9 && text.front() != '0' &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool NumberingFits(TNumbering numbering, std::string_view rest) {
  switch (numbering) {
    case TNumbering::kNone: return rest.empty();
    case TNumbering::kNumber: return IsNumber(rest);
    case TNumbering::kOptionalNumber: return rest.empty() || IsNumber(rest);
    case TNumbering::kOptionPair: {
      const std::size_t dot = rest.find('.');
      // "3.12" fits, while "3." and "3.1.2" do not, the latter because "1.2" after the first dot
      // is not a number.
      return dot != std::string_view::npos && IsNumber(rest.substr(0, dot)) && IsNumber(rest.substr(dot + 1));
    }
  }
  return false;
}

// With {"Info", 1, 4}: "info3" fits, "Info" fits only when bare is set, and "Info5" and "Info03"
// do not; the name compares without regard to case.
bool KeyFits(const TKeyName& name, std::string_view key) {
  if (key.size() < name.name.size() || !core::EqualsNoCase(key.substr(0, name.name.size()), name.name)) return false;
  const std::string_view rest = key.substr(name.name.size());
  if (rest.empty()) return name.bare;
  if (!IsNumber(rest) && rest != "0") return false;
  // rest is here at most nine digits or "0", so stoi cannot throw.
  const int number = std::stoi(std::string(rest));
  return number >= name.first && number <= name.last;
}

// Letters and digits that differ, lines up without regard to case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  const std::string x = core::AsciiLower(a);
  const std::string y = core::AsciiLower(b);
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

// The candidate nearest to name when it is near enough to be meant: a third of the
// name's letters at most, and at least two edits allowed.
std::optional<std::string> Nearest(std::string_view name, const std::vector<std::string>& candidates) {
  // A 7-letter name allows 2 edits and a 12-letter one 4; starting bestDistance one above allowed
  // admits only distances up to allowed.
  const std::size_t allowed = std::max<std::size_t>(2, name.size() / 3);
  std::optional<std::string> best;
  std::size_t bestDistance = allowed + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(name, candidate);
    // Strict less keeps the earliest candidate on a tie, so catalogue order decides.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

// The key's own number, kept when a misspelt numbered key is matched to its family.
std::string_view TrailingNumber(std::string_view text) {
  // Takes digits and dots from the end: "ISubOption3.12" gives "3.12", and "Caption" gives "".
  std::size_t start = text.size();
  while (start > 0 && (std::isdigit(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '.')) --start;
  return text.substr(start);
}

}  // namespace

// Returns the first kind in catalogue order whose prefix matches case-insensitively and whose
// numbering fits the remainder, or null.
const TSectionKind* FindSectionKind(std::string_view section) {
  for (const TSectionKind& kind : Catalogue()) {
    if (section.size() < kind.prefix.size() || !core::EqualsNoCase(section.substr(0, kind.prefix.size()), kind.prefix))
      continue;
    if (NumberingFits(kind.numbering, section.substr(kind.prefix.size()))) return &kind;
  }
  return nullptr;
}

bool IsKnownKey(const TSectionKind& kind, std::string_view key) {
  return std::any_of(kind.keys.begin(), kind.keys.end(), [&](const TKeyName& name) { return KeyFits(name, key); });
}

// "Captoin2" gives the stem "Captoin", nearest "Caption" at distance 2, and the result "Caption2";
// the number is not checked against that key's range, and a key of only digits and dots is
// compared whole.
std::optional<std::string> NearestKey(const TSectionKind& kind, std::string_view key) {
  const std::string_view number = TrailingNumber(key);
  const std::string_view stem = key.substr(0, key.size() - number.size());
  std::vector<std::string> candidates;
  for (const TKeyName& name : kind.keys) candidates.emplace_back(name.name);
  std::optional<std::string> nearest = Nearest(stem.empty() ? key : stem, candidates);
  if (nearest && !number.empty()) *nearest += number;
  return nearest;
}

// Only kinds whose numbering accepts the trailing number are candidates: "ISubOptoin1.2" is
// weighed against option-pair kinds alone and yields "ISubOption1.2".
std::optional<std::string> NearestSection(std::string_view section) {
  const std::string_view number = TrailingNumber(section);
  const std::string_view stem = section.substr(0, section.size() - number.size());
  std::vector<std::string> candidates;
  for (const TSectionKind& kind : Catalogue())
    if (NumberingFits(kind.numbering, number)) candidates.emplace_back(kind.prefix);
  std::optional<std::string> nearest = Nearest(stem, candidates);
  if (nearest) *nearest += number;
  return nearest;
}

// "de_Caption" in a sub-option section gives "Caption"; no underscore, a leading one, a code with
// a non-letter or an unknown base gives nothing.
std::optional<std::string> LocalisedBase(const TSectionKind& kind, std::string_view key) {
  const std::size_t underscore = key.find('_');
  if (underscore == std::string_view::npos || underscore == 0) return std::nullopt;
  const std::string_view code = key.substr(0, underscore);
  if (!std::all_of(code.begin(), code.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  const std::string_view base = key.substr(underscore + 1);
  if (!IsKnownKey(kind, base)) return std::nullopt;
  return std::string(base);
}

}  // namespace setup::check
