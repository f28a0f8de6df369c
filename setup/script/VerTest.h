#pragma once
// Version tests: a target (a program file, an INI or MIF file, or a registry value) is
// read and compared with a required version or text by an operator.
//
// Test strings name the target, a section (for a program file the selector
// "FixedFileVersion") and a key, followed by an operator ("=", "<>", "<", ">", "<=",
// ">=") and the required value. A value of digits, points and blanks is a version of
// up to four parts, compared part by part only as far as it is written; anything else
// is a text, compared without regard to case, with alternatives separated by "|".
// Tags in the target: "<FILEEXISTS>" (a missing target file passes), "<KEYEXISTS>"
// (a missing or empty value passes), "<VALORKEY>" (a missing registry value is
// replaced by the highest version-like sub-key name).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/IniFile.h"

namespace setup {

enum TVersionTests : std::uint8_t {
  vtEqual,
  vtNotEqual,
  vtLess,
  vtGreater,
  vtEqualOrLess,
  vtEqualOrGreater,
  VtNone,
};

// A four-part version; -1 marks a part as unknown.
class TfileVersion {
 public:
  std::int32_t Major = -1;
  std::int32_t Minor = -1;
  std::int32_t Release = -1;
  std::int32_t Build = -1;

  TfileVersion() = default;  // every part unknown
  TfileVersion(std::int32_t major, std::int32_t minor, std::int32_t release, std::int32_t build)
      : Major(major), Minor(minor), Release(release), Build(build) {}

  // The file's fixed file version; every part unknown when the file has no version
  // information (so it matches any required version).
  static TfileVersion CreateAndLoadVersionInfo(const std::string& filename);

  // Compares this version (the one found) with aversion (the one required). With an
  // unknown major part in either, the versions count as equal, less and greater at once
  // (only "<>" fails); for the lower parts equality skips what is unknown, while "less"
  // and "greater" fail on it.
  bool TestVersion(TVersionTests atest, const TfileVersion& aversion) const;

  bool operator==(const TfileVersion&) const = default;
};

class TFileVersionCheck {
 public:
  std::string filename;  // the target: a file name or a registry root name
  std::string Section;   // INI section, registry key path, or a program file's selector
  std::string Key;       // INI key or registry value name
  std::string Value;     // the required text; empty for a version comparison
  TfileVersion version;  // the required version
  TVersionTests VerTest = vtEqual;
  std::string ErrorText;  // shown when the test fails
  bool FileMustExists = true;
  bool KeyMustExists = true;
  bool ValOrKeyTest = false;

  // Three-part form (the script's update checks): the operator and value are parsed
  // from Test, whose name part becomes Key (or Section when asection is empty); with
  // Test empty they are parsed from asection.
  void SetVersionTest(const std::string& afilename, const std::string& asection, const std::string& Test);
  // One-string form (an external program's check): "target,section,key<op>value" or
  // "target,section<op>value".
  void SetVersionTest(const std::string& aVersionKey);

  // Reads the target anew and runs the test.
  bool IsVersionOk() const;
  // The text the test reads, for messages.
  std::string GetTestTargetVersion() const;

 private:
  void ProcessTargetTags();
  // Takes "<name><operator><value>" apart: sets VerTest, version or Value, and returns
  // the name part.
  std::string ParseComparison(const std::string& text);
  // The text a registry or INI target holds; none when the INI file is missing.
  std::optional<std::string> ReadStoredText() const;
  bool CompareReadText(const std::string& text) const;
  bool IsFixedVersionSelector() const;
};

// Expands path macros and user variables in a script value.
using MacroExpander = std::function<std::string(const std::string&)>;

// The update's version tests of section UVersionCheck: each of the keys File and File1
// to File10 (read localised, network tags applied) gives a test of its three
// comma-separated parts, each passed through expand, with the ErrorText of the key
// Error, Error1 ... of the same number (read localised, expanded).
std::vector<TFileVersionCheck> ReadUpdateVersionChecks(const core::IniFile& script, const MacroExpander& expand);

}  // namespace setup
