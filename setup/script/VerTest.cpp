/*
 * Parses and evaluates the script's version tests. SetVersionTest splits a test into a target (a
 * registry path starting "HKEY_", an INI or MIF file, or another file whose version resource is
 * read), a section, a key, an operator and a required value, kept as a four-part version when it
 * holds only digits, points and blanks and as text otherwise. IsVersionOk reads the stored text or
 * the file's version and compares it as text, with "|" alternatives, or as versions in which -1
 * marks an unknown part. ReadUpdateVersionChecks builds the checks of the UVersionCheck section.
 */
#include "setup/script/VerTest.h"

#include "setup/script/Loadinif.h"
#include "setup/script/RegistryRoots.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "core/Lists.h"
#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/script/Verinfo.h"
#include "setup/services/PathUtils.h"

namespace setup {

namespace {

// The name ends at the first of these characters, and the operator is the run of them that
// follows.
constexpr std::string_view kOperatorCharacters = "<=>";
constexpr std::string_view kFileMissing = "File Don't Exists";
constexpr std::string_view kKeyMissing = "Key Don't Exists";

// The first occurrence of an ASCII tag, letters in any case.
std::size_t FindTag(const std::string& text, std::string_view tag) { return core::AsciiUpper(text).find(tag); }

// Only the first occurrence is removed; the tag must be given in upper case because only the text
// is upper-cased.
bool RemoveTag(std::string& text, std::string_view tag) {
  const std::size_t pos = FindTag(text, tag);
  if (pos == std::string::npos) return false;
  text.erase(pos, tag.size());
  return true;
}

// A version part: decimal digits with optional blanks around them, within 32 bits.
std::optional<std::int32_t> ParseNumber(std::string_view text) {
  text = core::Trim(text);
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Rejected: an empty part, a sign, a value beyond 32 bits and trailing text, as in "12a"; " 12 "
  // passes as 12.
  if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return number;
}

// The parts before the first, second and third point and the rest up to a fourth.
std::vector<std::string_view> VersionParts(std::string_view text) {
  // Example: "1..3" gives "1", "" and "3"; "1.2.3.4.5" gives four parts, the fourth "4", and drops
  // the rest; an empty text gives one empty part.
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; parts.size() < 4;) {
    const std::size_t point = text.find('.', start);
    parts.push_back(text.substr(start, point == std::string_view::npos ? std::string_view::npos : point - start));
    if (point == std::string_view::npos) break;
    start = point + 1;
  }
  return parts;
}

std::int32_t& PartOf(TfileVersion& version, std::size_t index) {
  switch (index) {
    case 0:
      return version.Major;
    case 1:
      return version.Minor;
    case 2:
      return version.Release;
    default:
      return version.Build;
  }
}

// A required version as a test string writes it: an empty part stays unknown, a part
// that is no number counts as 0.
TfileVersion RequiredVersion(std::string_view text) {
  TfileVersion version;
  const auto parts = VersionParts(text);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Example: "2..x" sets Major 2 and Release 0 and leaves Minor unknown.
    if (!core::Trim(parts[i]).empty()) PartOf(version, i) = ParseNumber(parts[i]).value_or(0);
  }
  return version;
}

// A version read from a target: the first part must be a number, the others are
// numbers or empty (unknown); each part is kept modulo 65536.
std::optional<TfileVersion> FoundVersion(std::string_view text) {
  TfileVersion version;
  const auto parts = VersionParts(text);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Example: "70000.1" gives Major 4464 and Minor 1; "1.a" and "" fail, the latter because the
    // first part may not be empty.
    if (i > 0 && core::Trim(parts[i]).empty()) continue;
    const auto number = ParseNumber(parts[i]);
    if (!number) return std::nullopt;
    PartOf(version, i) = *number % 65536;
  }
  return version;
}

// An empty text passes, so a test with nothing after its operator compares against a
// default-constructed version.
bool IsVersionText(std::string_view text) {
  for (const char c : text)
    if (!(c >= '0' && c <= '9') && c != '.' && !core::IsBlank(c)) return false;
  return true;
}

std::optional<TVersionTests> OperatorOf(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, TVersionTests>, 6> kOperators{{
      {"=", vtEqual},
      {"<>", vtNotEqual},
      {"<", vtLess},
      {">", vtGreater},
      {"<=", vtEqualOrLess},
      {">=", vtEqualOrGreater},
  }};
  // Only exact spellings match; a run such as "==" or "=<" is unknown, and the caller then keeps
  // its current VerTest.
  for (const auto& [written, test] : kOperators)
    if (text == written) return test;
  return std::nullopt;
}

// Whether the operator holds for a comparison result (negative: found < required).
bool Holds(TVersionTests test, int comparison) {
  switch (test) {
    case vtEqual:
      return comparison == 0;
    case vtNotEqual:
      return comparison != 0;
    case vtLess:
      return comparison < 0;
    case vtGreater:
      return comparison > 0;
    case vtEqualOrLess:
      return comparison <= 0;
    case vtEqualOrGreater:
      return comparison >= 0;
    case VtNone:
      break;
  }
  return true;
}

std::array<std::int32_t, 4> PartsOf(const TfileVersion& version) {
  return {version.Major, version.Minor, version.Release, version.Build};
}

bool Equal(const TfileVersion& found, const TfileVersion& required) {
  const auto a = PartsOf(found);
  const auto r = PartsOf(required);
  if (a[0] == -1 || r[0] == -1) return true;
  for (std::size_t i = 0; i < 4; ++i)
    if (a[i] != -1 && r[i] != -1 && a[i] != r[i]) return false;
  return true;
}

// Greater (above true) or less (above false): decided by the first part that differs;
// an unknown major part holds, an unknown lower part fails, all equal fails.
bool Beyond(const TfileVersion& found, const TfileVersion& required, bool above) {
  // Example: found 2.1 is greater than required 2.0.3 at the minor part; found 2.0 against 2.0.3
  // is neither greater nor less, as the release part is unknown on one side.
  const auto a = PartsOf(found);
  const auto r = PartsOf(required);
  if (a[0] == -1 || r[0] == -1) return true;
  for (std::size_t i = 0; i < 4; ++i) {
    if (a[i] == -1 || r[i] == -1) return false;
    if (a[i] != r[i]) return above ? a[i] > r[i] : a[i] < r[i];
  }
  return false;
}

bool IsRegistryTarget(const std::string& filename) { return filename.starts_with("HKEY_"); }

bool IsIniTarget(const std::string& filename) {
  const std::string extension = core::AsciiUpper(FileNamePart(kExtension, filename));
  return extension == ".INI" || extension == ".MIF";
}

// The registry root a target names, exactly as written; any other name means
// HKEY_CURRENT_USER.
std::optional<platform::RootKey> RegistryRootOf(const std::string& name) {
  const TRegistryRootName found = FindRegistryRoot(name);
  return found.known ? found.root : platform::RootKey::kCurrentUser;
}

// A sub-key name that looks like a version: a digit, then digits and points.
bool IsVersionKeyName(const std::string& name) {
  return !name.empty() && name.front() >= '0' && name.front() <= '9' &&
         name.find_first_not_of("0123456789.") == std::string::npos;
}

std::string LastVersionKey(platform::RootKey root, const std::string& key) {
  std::string last;
  for (const auto& name : platform::RegistryEnumKeys(root, key)) {
    // Names compare as text, without regard to case, so "9.1" ranks above "10.0".
    if (IsVersionKeyName(name) && (last.empty() || core::CompareNoCase(name, last) > 0)) last = name;
  }
  return last;
}


// Every occurrence of an ASCII tag removed, letters in any case.
void RemoveEveryTag(std::string& text, std::string_view tag) {
  while (RemoveTag(text, tag)) {
  }
}

// A value that holds "<NONET>" is used only outside a network installation, one that
// holds "<NET>" only in one; the tags themselves are removed. Empty when dropped.
std::optional<std::string> FilterNetTags(std::string value, bool networkInstall) {
  // Example in a network installation: "<NONET>x" is dropped and "<NET>x" becomes "x"; a value
  // holding both tags is dropped in every installation.
  if (FindTag(value, "<NONET>") != std::string::npos) {
    if (networkInstall) return std::nullopt;
    RemoveEveryTag(value, "<NONET>");
  }
  if (FindTag(value, "<NET>") != std::string::npos) {
    if (!networkInstall) return std::nullopt;
    RemoveEveryTag(value, "<NET>");
  }
  return value;
}

// The four words of the fixed file version (0.0.0.0 without version information).
TfileVersion FixedFileVersionOf(const TVersionInfo& info) {
  const std::uint32_t high = info.FixedFileVersion();
  const std::uint32_t low = info.FixedFileBuild();
  // Example: a high word 0x00050002 gives 5 and 2 for Major and Minor; the low word gives Release
  // and Build the same way.
  return TfileVersion(static_cast<std::int32_t>(high >> 16), static_cast<std::int32_t>(high & 0xFFFF),
                      static_cast<std::int32_t>(low >> 16), static_cast<std::int32_t>(low & 0xFFFF));
}

}  // namespace

TfileVersion TfileVersion::CreateAndLoadVersionInfo(const std::string& filename) {
  const TVersionInfo info(filename);
  return info.IsVersionInfoFound() ? FixedFileVersionOf(info) : TfileVersion();
}

bool TfileVersion::TestVersion(TVersionTests atest, const TfileVersion& aversion) const {
  switch (atest) {
    case vtEqual:
      return Equal(*this, aversion);
    case vtNotEqual:
      return !Equal(*this, aversion);
    case vtLess:
      return Beyond(*this, aversion, false);
    case vtGreater:
      return Beyond(*this, aversion, true);
    case vtEqualOrLess:
      // Example: found 1.2 against required 1.2.5 is equal, so "<=" and ">=" hold while "<" and
      // ">" fail.
      return Equal(*this, aversion) || Beyond(*this, aversion, false);
    case vtEqualOrGreater:
      return Equal(*this, aversion) || Beyond(*this, aversion, true);
    case VtNone:
      break;
  }
  return true;
}

void TFileVersionCheck::ProcessTargetTags() {
  // A target without the first or second tag gets that flag set; writing the tag clears it. Each
  // tag is removed once, in any case, from anywhere in the target.
  FileMustExists = !RemoveTag(filename, "<FILEEXISTS>");
  KeyMustExists = !RemoveTag(filename, "<KEYEXISTS>");
  ValOrKeyTest = RemoveTag(filename, "<VALORKEY>");
}

std::string TFileVersionCheck::ParseComparison(const std::string& text) {
  // Example: "Version>=2.1" sets VerTest to ">=" and version to 2.1 and returns "Version";
  // "Path=C:\Apps" keeps "C:\Apps" in Value. Without an operator the whole text is the name and
  // nothing else changes.
  const std::size_t nameEnd = text.find_first_of(kOperatorCharacters);
  if (nameEnd == std::string::npos) return text;
  const std::size_t operatorEnd = text.find_first_not_of(kOperatorCharacters, nameEnd);
  if (const auto test = OperatorOf(std::string_view(text).substr(nameEnd, operatorEnd - nameEnd))) VerTest = *test;
  const std::string required = operatorEnd == std::string::npos ? "" : text.substr(operatorEnd);
  if (IsVersionText(required))
    version = RequiredVersion(required);
  else
    Value = required;
  return text.substr(0, nameEnd);
}

void TFileVersionCheck::SetVersionTest(const std::string& afilename, const std::string& asection,
                                       const std::string& Test) {
  version = TfileVersion();
  Section = asection;
  Key.clear();
  Value.clear();
  filename = afilename;
  ProcessTargetTags();
  // Without Test the section carries the comparison; with both a section and a Test the key comes
  // from Test; with a Test but no section, Test carries the section.
  if (Test.empty())
    Section = ParseComparison(Section);
  else if (!Section.empty())
    Key = ParseComparison(Test);
  else
    Section = ParseComparison(Test);
}

void TFileVersionCheck::SetVersionTest(const std::string& aVersionKey) {
  // Example: "C:\a.ini,Setup,Version>=2" gives filename "C:\a.ini", Section "Setup", Key "Version"
  // and version 2; "app.exe,FixedFileVersion>=3.1" has no key, so the comparison is parsed from
  // the operator on.
  const std::size_t comma = aVersionKey.find(',');
  filename = aVersionKey.substr(0, comma);
  ProcessTargetTags();
  version = TfileVersion();
  Value.clear();
  Key.clear();
  const std::string rest = comma == std::string::npos ? "" : aVersionKey.substr(comma + 1);
  const std::size_t sectionEnd = rest.find_first_of(",<=>");
  Section = rest.substr(0, sectionEnd);
  if (sectionEnd == std::string::npos) return;  // no key, no operator
  if (rest[sectionEnd] == ',')
    Key = ParseComparison(rest.substr(sectionEnd + 1));
  else
    ParseComparison(rest.substr(sectionEnd));
}

std::optional<std::string> TFileVersionCheck::ReadStoredText() const {
  if (IsRegistryTarget(filename)) {
    const auto root = RegistryRootOf(filename);
    // An unknown root or a missing key gives empty text rather than no text, so IsVersionOk
    // applies the key rule, not the file rule.
    if (!root || !platform::RegistryKeyExists(*root, Section)) return "";
    if (const auto value = platform::RegistryReadValue(*root, Section, Key)) {
      // A DWORD is written as a signed decimal, so 0xFFFFFFFF becomes "-1".
      if (value->kind == platform::RegistryValue::Kind::kDword)
        return std::to_string(static_cast<std::int32_t>(value->dword));
      return value->text;
    }
    // With <VALORKEY> a missing value is replaced by the highest version-like sub-key name.
    return ValOrKeyTest ? LastVersionKey(*root, Section) : "";
  }
  if (!platform::FileExists(filename)) return std::nullopt;
  core::ProfileIniFile ini(filename);
  ini.Load();
  return ReadLocalizedString(ini, Section, Key);
}

bool TFileVersionCheck::CompareReadText(const std::string& text) const {
  if (!Value.empty()) {
    // The sign of the case-insensitive comparison goes to the operator, so "=" with Value "abc"
    // holds for "ABC".
    if (Value.find('|') == std::string::npos) return Holds(VerTest, core::CompareNoCase(text, Value));
    // Any alternative that holds is enough, so "=" against "A|B" holds for "b", and "<>" against
    // "A|B" holds for every text.
    for (const auto& alternative : core::SplitList(Value, '|'))
      if (Holds(VerTest, core::CompareNoCase(text, alternative))) return true;
    return false;
  }
  const auto found = FoundVersion(text);
  return found && found->TestVersion(VerTest, version);
}

bool TFileVersionCheck::IsFixedVersionSelector() const { return core::AsciiUpper(Section) == "FIXEDFILEVERSION"; }

bool TFileVersionCheck::IsVersionOk() const {
  if (!FileMustExists && !platform::FileExists(filename)) return true;
  if (IsRegistryTarget(filename) || IsIniTarget(filename)) {
    const auto text = ReadStoredText();
    if (!text) return !FileMustExists;
    // Example: a test ">=1" on a missing key fails when KeyMustExists holds, since "0" is compared
    // instead.
    if (text->empty()) return !KeyMustExists || CompareReadText("0");
    return CompareReadText(*text);
  }
  const TVersionInfo info(filename);
  // The section "FIXEDFILEVERSION", in any case, selects the binary fixed version; otherwise the
  // version string is compared.
  if (IsFixedVersionSelector()) return FixedFileVersionOf(info).TestVersion(VerTest, version);
  return CompareReadText(info.FileVersion());
}

std::string TFileVersionCheck::GetTestTargetVersion() const {
  if (!FileMustExists && !platform::FileExists(filename)) return std::string(kFileMissing);
  if (IsRegistryTarget(filename) || IsIniTarget(filename)) {
    const auto text = ReadStoredText();
    if (!text) return std::string(kFileMissing);
    if (text->empty()) return KeyMustExists ? "0" : std::string(kKeyMissing);
    return *text;
  }
  const TVersionInfo info(filename);
  return IsFixedVersionSelector() ? info.FixedFileVersionBuildStr() : info.FileVersion();
}

std::vector<TFileVersionCheck> ReadUpdateVersionChecks(const core::IniFile& script, const MacroExpander& expand) {
  constexpr std::string_view kSection = "UVersionCheck";
  std::vector<TFileVersionCheck> checks;
  // Numbers 0 to 10 read the keys File, File1 to File10 and the Error key with the same suffix, in
  // that order.
  for (int number = 0; number <= 10; ++number) {
    const std::string suffix = number == 0 ? "" : std::to_string(number);
    const auto entry =
        FilterNetTags(ReadLocalizedString(script, kSection, "File" + suffix), CurrentRunContext().Run.NetworkInstall);
    if (!entry || entry->empty()) continue;
    // target "," section "," test; without any "," the whole entry is the section.
    const std::size_t comma = entry->find(',');
    // Example: "C:\a.ini,Setup,Version>=2" gives target "C:\a.ini", section "Setup" and test
    // "Version>=2"; the test keeps any later commas.
    const std::string target = comma == std::string::npos ? "" : entry->substr(0, comma);
    const std::string rest = comma == std::string::npos ? *entry : entry->substr(comma + 1);
    const std::size_t second = rest.find(',');
    const std::string test = second == std::string::npos ? "" : rest.substr(second + 1);
    TFileVersionCheck check;
    // Each part is expanded after the split, so commas a macro inserts do not move it.
    check.SetVersionTest(expand(target), expand(rest.substr(0, second)), expand(test));
    check.ErrorText = expand(ReadLocalizedString(script, kSection, "Error" + suffix));
    checks.push_back(std::move(check));
  }
  return checks;
}

}  // namespace setup
