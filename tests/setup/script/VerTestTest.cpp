// Version tests: the comparison rules, the two test-string forms, the test against the
// registry store, INI files and program files, and the update's tests from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ProfileIniFile.h"
#include "localisation/Language.h"
#include "platform/Registry.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/script/VerTest.h"
#include "tests/setup/script/VersionFiles.h"

namespace versiontest {
namespace {

using namespace setup;  // the test classes and their operators vtEqual ...

// The default version, which the cases use as one whose major part is unknown; parsing leaves it
// in place for tests whose value is a text.
constexpr TfileVersion kUnknown;

// One row: found is tested with the operator against required, and holds is the expected verdict.
struct ComparisonCase {
  TfileVersion found;
  TVersionTests test;
  TfileVersion required;
  bool holds;
};

TEST(FileVersion, ComparesOnlyThePartsWritten) {
  const ComparisonCase cases[] = {
      {{5, 0, 0, 0}, vtEqualOrGreater, {5, -1, -1, -1}, true},
      {{5, 9, 9, 9}, vtEqualOrGreater, {5, -1, -1, -1}, true},
      {{4, 99, -1, -1}, vtEqualOrGreater, {5, -1, -1, -1}, false},
      {{5, 2, -1, -1}, vtGreater, {5, -1, -1, -1}, false},
      {{6, 0, -1, -1}, vtGreater, {5, -1, -1, -1}, true},
      {{5, 1, 7, 3}, vtEqual, {5, 1, -1, -1}, true},
      {{5, 1, 0, 0}, vtLess, {5, 1, 0, 0}, false},
      {{5, 2, -1, -1}, vtNotEqual, {5, 1, -1, -1}, true},
      {{5, 1, 9, 9}, vtNotEqual, {5, 1, -1, -1}, false},
      {{5, 1, 0, 2}, vtGreater, {5, 1, 0, 1}, true},
      {{5, 1, 0, 0}, vtLess, {5, 1, 0, 1}, true},
      {{5, 0, 9, -1}, vtEqualOrLess, {5, 1, -1, -1}, true},
      {{5, 1, 3, -1}, vtEqualOrLess, {5, 1, -1, -1}, true},
      {{5, 2, -1, -1}, vtEqualOrLess, {5, 1, -1, -1}, false},
      // A lower part unknown on either side: equal, but neither less nor greater.
      {{5, -1, -1, -1}, vtGreater, {5, 1, -1, -1}, false},
      {{5, -1, -1, -1}, vtLess, {5, 1, -1, -1}, false},
      {{5, -1, -1, -1}, vtEqual, {5, 1, -1, -1}, true},
      // An unknown major part: every operator holds except "not equal".
      {kUnknown, vtLess, {5, -1, -1, -1}, true},
      {kUnknown, vtGreater, {5, -1, -1, -1}, true},
      {kUnknown, vtEqual, {5, -1, -1, -1}, true},
      {kUnknown, vtNotEqual, {5, -1, -1, -1}, false},
      {{5, 0, 0, 0}, vtEqual, kUnknown, true},
      {{1, 0, 0, 0}, VtNone, {9, -1, -1, -1}, true},
  };
  for (const ComparisonCase& c : cases) {
    // The message prints both versions and the operator's number, so a failing row can be found.
    EXPECT_EQ(c.found.TestVersion(c.test, c.required), c.holds)
        << c.found.Major << "." << c.found.Minor << "." << c.found.Release << "." << c.found.Build << " op "
        << static_cast<int>(c.test) << " " << c.required.Major << "." << c.required.Minor << "."
        << c.required.Release << "." << c.required.Build;
  }
}

// What a test string is taken apart into.
struct Parsed {
  // The field names match TFileVersionCheck's members, so ExpectParsed compares them one to one.
  // The positional braces in the case tables fill these fields in this order, and the defaults
  // stand for a row that leaves them unwritten.
  std::string filename;
  std::string Section;
  std::string Key;
  std::string Value;
  TfileVersion version;
  TVersionTests VerTest = vtEqual;
  // The rows show <FILEEXISTS> clearing FileMustExists, <KEYEXISTS> clearing KeyMustExists and
  // <VALORKEY> setting ValOrKeyTest, each read without regard to case.
  bool FileMustExists = true;
  bool KeyMustExists = true;
  bool ValOrKeyTest = false;
};

// Every parsed field is compared, so a row fails on any one of them.
void ExpectParsed(const TFileVersionCheck& check, const Parsed& expected) {
  EXPECT_EQ(check.filename, expected.filename);
  EXPECT_EQ(check.Section, expected.Section);
  EXPECT_EQ(check.Key, expected.Key);
  EXPECT_EQ(check.Value, expected.Value);
  EXPECT_EQ(check.version, expected.version);
  EXPECT_EQ(check.VerTest, expected.VerTest);
  EXPECT_EQ(check.FileMustExists, expected.FileMustExists);
  EXPECT_EQ(check.KeyMustExists, expected.KeyMustExists);
  EXPECT_EQ(check.ValOrKeyTest, expected.ValOrKeyTest);
}

struct ThreePartCase {
  const char* filename;
  const char* section;
  const char* test;
  Parsed expected;
};

TEST(VersionTestString, ThreePartForm) {
  // When the test part is empty, the name, operator and value are taken from the section, and the
  // section keeps only the name. When the section is empty, the test's name moves into Section and
  // Key stays empty. Of C:\<KEYEXISTS>A.INI<keyexists>, only the first tag is cut out and the
  // second stays in the file name.
  const ThreePartCase cases[] = {
      {"C:\\P\\PROG.EXE", "FixedFileVersion>=5.1", "",
       {"C:\\P\\PROG.EXE", "FixedFileVersion", "", "", {5, 1, -1, -1}, vtEqualOrGreater}},
      {"C:\\A.INI", "Setup", "Version<>2.0.1", {"C:\\A.INI", "Setup", "Version", "", {2, 0, 1, -1}, vtNotEqual}},
      {"HKEY_LM", "", "Software\\Firm<6", {"HKEY_LM", "Software\\Firm", "", "", {6, -1, -1, -1}, vtLess}},
      {"<FileExists>C:\\A.INI", "S", "K=abc|DEF", {"C:\\A.INI", "S", "K", "abc|DEF", kUnknown, vtEqual, false}},
      {"HKEY_LM<valorkey><KEYEXISTS>", "Software\\Firm", "Version>9",
       {"HKEY_LM", "Software\\Firm", "Version", "", {9, -1, -1, -1}, vtGreater, true, false, true}},
      {"C:\\<KEYEXISTS>A.INI<keyexists>", "S", "K<=1",
       {"C:\\A.INI<keyexists>", "S", "K", "", {1, -1, -1, -1}, vtEqualOrLess, true, false}},
      // Blanks around the parts of a version; empty parts stay unknown; a fifth is ignored.
      {"T", "S", "K>= 5 . 1", {"T", "S", "K", "", {5, 1, -1, -1}, vtEqualOrGreater}},
      {"T", "S", "K=1..3", {"T", "S", "K", "", {1, -1, 3, -1}, vtEqual}},
      {"T", "S", "K=1.2.3.4.5", {"T", "S", "K", "", {1, 2, 3, 4}, vtEqual}},
      // Digits and blanks that are no number count as 0.
      {"T", "S", "K=5 1.99999999999", {"T", "S", "K", "", {0, 0, -1, -1}, vtEqual}},
      // Anything else is a text, taken whole.
      {"T", "S", "K>5.1a", {"T", "S", "K", "5.1a", kUnknown, vtGreater}},
      {"T", "S", "K=Pro Edition", {"T", "S", "K", "Pro Edition", kUnknown, vtEqual}},
      // No operator, or an unknown run of operator characters: the operator stays.
      {"T", "S", "K", {"T", "S", "K", "", kUnknown, vtEqual}},
      {"T", "S", "K=>5", {"T", "S", "K", "", {5, -1, -1, -1}, vtEqual}},
      {"T", "S", "K==abc", {"T", "S", "K", "abc", kUnknown, vtEqual}},
  };
  // Each row starts from a fresh check, so the operator begins as vtEqual.
  for (const ThreePartCase& c : cases) {
    SCOPED_TRACE(std::string(c.filename) + "," + c.section + "," + c.test);
    TFileVersionCheck check;
    check.SetVersionTest(c.filename, c.section, c.test);
    ExpectParsed(check, c.expected);
  }
}

TEST(VersionTestString, UnknownOperatorKeepsTheOneBefore) {
  TFileVersionCheck check;
  // The second test's "=>" is no operator, so vtLess from the first call stays while the version
  // is replaced by 7.
  check.SetVersionTest("T", "S", "K<5");
  check.SetVersionTest("T", "S", "K=>7");
  EXPECT_EQ(check.VerTest, vtLess);
  EXPECT_EQ(check.version, TfileVersion(7, -1, -1, -1));
}

struct OneStringCase {
  const char* text;
  Parsed expected;
};

TEST(VersionTestString, OneStringForm) {
  // The single string splits at its first two commas into target, section and test, and any later
  // comma stays in the test, as in Key,More. With one comma the rest is the section, which is then
  // parsed as in the three-part form with an empty test. Without a comma the whole text is the
  // target.
  const OneStringCase cases[] = {
      {"C:\\P\\PROG.EXE,FixedFileVersion>=5.1",
       {"C:\\P\\PROG.EXE", "FixedFileVersion", "", "", {5, 1, -1, -1}, vtEqualOrGreater}},
      {"HKEY_LM,Software\\Firm,Version>=6", {"HKEY_LM", "Software\\Firm", "Version", "", {6, -1, -1, -1},
                                             vtEqualOrGreater}},
      {"<FILEEXISTS>C:\\A.INI,Sec,Key=abc|def", {"C:\\A.INI", "Sec", "Key", "abc|def", kUnknown, vtEqual, false}},
      {"HKEY_CU<VALORKEY>,Software\\Firm,<>3", {"HKEY_CU", "Software\\Firm", "", "", {3, -1, -1, -1}, vtNotEqual,
                                              true, true, true}},
      {"C:\\P.EXE", {"C:\\P.EXE", "", "", "", kUnknown, vtEqual}},
      {"HKEY_LM,Software\\Firm,", {"HKEY_LM", "Software\\Firm", "", "", kUnknown, vtEqual}},
      {"C:\\A.INI,Sec,Key,More<2", {"C:\\A.INI", "Sec", "Key,More", "", {2, -1, -1, -1}, vtLess}},
  };
  for (const OneStringCase& c : cases) {
    SCOPED_TRACE(c.text);
    TFileVersionCheck check;
    check.SetVersionTest(c.text);
    ExpectParsed(check, c.expected);
  }
}

// Adds the "uk" language and a run scope to the version-file fixture, so INI reads are localised
// and the tests can set the run context through run_.
class VersionCheck : public VersionFiles {
 protected:
  VersionCheck() { localisation::SetLanguage("uk"); }

  setup::TRunScope run_;
};

struct CheckCase {
  std::string target;
  const char* section;
  const char* test;
  bool ok;
  const char* read;  // what GetTestTargetVersion reports
};

// For every row, both the verdict of IsVersionOk and the reading reported by GetTestTargetVersion
// are checked.
void RunCases(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.target + "," + c.section + "," + c.test);
    TFileVersionCheck check;
    check.SetVersionTest(c.target, c.section, c.test);
    EXPECT_EQ(check.IsVersionOk(), c.ok);
    EXPECT_EQ(check.GetTestTargetVersion(), c.read);
  }
}

TEST_F(VersionCheck, RegistryValues) {
  using platform::RootKey;
  // Each registry write must return 0 before the checks rely on the value.
  ASSERT_EQ(platform::RegistryWriteDword(RootKey::kLocalMachine, "Software\\Firm", "Build", 7), 0u);
  ASSERT_EQ(platform::RegistryWriteDword(RootKey::kLocalMachine, "Software\\Firm", "Huge", 0xFFFFFFFF), 0u);
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kLocalMachine, "Software\\Firm", "Version", "5.1.2"), 0u);
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kLocalMachine, "Software\\Firm", "Wide", "65541.0"), 0u);
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kLocalMachine, "Software\\Firm", "Edition", "Professional"), 0u);
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kLocalMachine, "Software\\Firm", "Label", "Pro Edition"), 0u);
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kLocalMachine, "Software\\Firm", "", "2.0"), 0u);
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kLocalMachine, "Software\\Firm", "Empty", ""), 0u);
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kCurrentUser, "Software\\Firm", "Version", "8.0"), 0u);
  // Worked: Wide holds 65541, and 65541 modulo 65536 is 5, so Wide=5.0 holds while the reading is
  // still reported as 65541.0. Huge, 0xFFFFFFFF, is reported as -1 and fails >=0. HKEY_Lm is not
  // matched as a root name, so it reads the current-user Version of 8.0. Texts compare as texts
  // under > too, so Professional is greater than Basic.
  RunCases({
      // A 32-bit integer reads as its decimal number.
      {"HKEY_LM", "Software\\Firm", "Build>=6", true, "7"},
      {"HKEY_LOCAL_MACHINE", "Software\\Firm", "Build<7", false, "7"},
      {"HKEY_LM", "Software\\Firm", "Huge>=0", false, "-1"},
      {"HKEY_LM", "Software\\Firm", "Version=5.1", true, "5.1.2"},
      {"HKEY_LM", "Software\\Firm", "Version>5.1", false, "5.1.2"},
      {"HKEY_LM", "Software\\Firm", "Version>5.0", true, "5.1.2"},
      // Read parts are kept modulo 65536.
      {"HKEY_LM", "Software\\Firm", "Wide=5.0", true, "65541.0"},
      // The key's default value, by the empty name.
      {"HKEY_LM", "", "Software\\Firm=2", true, "2.0"},
      // Texts: without regard to case, alternatives by "|", a blank compared whole.
      {"HKEY_LM", "Software\\Firm", "Edition=standard|PROFESSIONAL", true, "Professional"},
      {"HKEY_LM", "Software\\Firm", "Edition=Standard", false, "Professional"},
      {"HKEY_LM", "Software\\Firm", "Edition<>Standard", true, "Professional"},
      {"HKEY_LM", "Software\\Firm", "Edition>Basic", true, "Professional"},
      {"HKEY_LM", "Software\\Firm", "Label=pro edition", true, "Pro Edition"},
      {"HKEY_LM", "Software\\Firm", "Label=Pro|Edition", false, "Pro Edition"},
      // A text that is no version fails a version comparison.
      {"HKEY_LM", "Software\\Firm", "Edition>=0", false, "Professional"},
      // Missing or empty: compared as 0, or passing with <KEYEXISTS>.
      {"HKEY_LM", "Software\\Firm", "Missing>=5", false, "0"},
      {"HKEY_LM", "Software\\Firm", "Missing<1", true, "0"},
      {"HKEY_LM", "Software\\Firm", "Empty=0", true, "0"},
      {"HKEY_LM<KEYEXISTS>", "Software\\Firm", "Missing>=5", true, "Key Don't Exists"},
      {"HKEY_LM<KEYEXISTS>", "Software\\Nobody", "Version>=5", true, "Key Don't Exists"},
      {"HKEY_LM", "Software\\Nobody", "Version>=5", false, "0"},
      // Root names exactly as written; any other keeps HKEY_CURRENT_USER.
      {"HKEY_CU", "Software\\Firm", "Version=8", true, "8.0"},
      {"HKEY_Lm", "Software\\Firm", "Version=8", true, "8.0"},
      {"HKEY_PD", "Software\\Firm", "Version>=1", false, "0"},
  });
}

TEST_F(VersionCheck, VersionSubKeyInPlaceOfAMissingValue) {
  using platform::RootKey;
  // The subkey names mix versions with texts that are no version.
  for (const char* name : {"9.0", "10.0", "Beta", "1x", ".5"})
    ASSERT_EQ(platform::RegistryCreateKey(RootKey::kLocalMachine, std::string("Software\\Suite\\") + name), 0u);
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kLocalMachine, "Software\\Suite", "Version", "4.0"), 0u);
  // With <VALORKEY>, a missing value falls back to the subkey names. Sorted as text, 9.0 comes
  // after 10.0, and Beta, though it sorts after 9.0, is passed over as no version. Without the
  // tag, the same missing value reads as 0.
  RunCases({
      // Sorted as text, so 9.0 comes last.
      {"HKEY_LM<VALORKEY>", "Software\\Suite", "CurrentVersion>=9", true, "9.0"},
      {"HKEY_LM<VALORKEY>", "Software\\Suite", "CurrentVersion>=10", false, "9.0"},
      // A value that exists wins.
      {"HKEY_LM<VALORKEY>", "Software\\Suite", "Version=4", true, "4.0"},
      {"HKEY_LM", "Software\\Suite", "CurrentVersion>=9", false, "0"},
  });
}

TEST_F(VersionCheck, IniValues) {
  // uk_Local holds 6.0 and is read in place of Local=1.0. Empty has no value and so reads as 0.
  state_.WriteNative("drive_c/app/app.ini",
                     "[Setup]\r\nVersion=5.1.7\r\nuk_Local=6.0\r\nLocal=1.0\r\nEmpty=\r\nName=Norvane Pro\r\n");
  // The .mif file shows that INI reading does not depend on the .ini extension.
  state_.WriteNative("drive_c/app/app.mif", "[Setup]\r\nVersion=3.0\r\n");
  const std::string app = state_.Drive() + "app\\";
  RunCases({
      {app + "app.ini", "Setup", "Version>=5.1", true, "5.1.7"},
      {state_.Drive() + "APP\\APP.INI", "setup", "version<5.1", false, "5.1.7"},
      // Read localised: the language's key wins.
      {app + "app.ini", "Setup", "Local=6", true, "6.0"},
      {app + "app.ini", "Setup", "Name=norvane pro", true, "Norvane Pro"},
      {app + "app.ini", "Setup", "Empty>=1", false, "0"},
      {app + "app.ini<KEYEXISTS>", "Setup", "Empty>=1", true, "Key Don't Exists"},
      {app + "app.ini<KEYEXISTS>", "Other", "Version>=1", true, "Key Don't Exists"},
      {app + "app.mif", "Setup", "Version=3", true, "3.0"},
      // A missing file fails, unless the target says it may be missing.
      {app + "missing.ini", "Setup", "Version>=1", false, "File Don't Exists"},
      {"<FILEEXISTS>" + app + "missing.ini", "Setup", "Version>=1", true, "File Don't Exists"},
  });
}

TEST_F(VersionCheck, ProgramFiles) {
  // Each call returns the path of a placed fixture file, which then serves as a target.
  const std::string us = PlaceFixture("version-us.dll");
  const std::string danish = PlaceFixture("version-danish-pe32.dll");
  const std::string twoLanguages = PlaceFixture("version-two-languages.dll");
  const std::string none = PlaceFixture("no-version.dll");
  RunCases({
      {us.c_str(), "FixedFileVersion>=5.1", "", true, "5.1.7.3"},
      {us.c_str(), "FIXEDFILEVERSION", ">5.1", false, "5.1.7.3"},
      {us.c_str(), "fixedfileversion=5.1.7.3", "", true, "5.1.7.3"},
      {us.c_str(), "FixedFileVersion<5.1.7.4", "", true, "5.1.7.3"},
      // Any other selector reads the FileVersion string.
      {us.c_str(), "FileVersion>=5.1", "", true, "5.1.7.3"},
      {us.c_str(), "Anything<5", "", false, "5.1.7.3"},
      // Only a Danish string table: still its FileVersion string.
      {danish.c_str(), "FileVersion>=7.2", "", true, "7.2.1"},
      {twoLanguages.c_str(), "FileVersion=3.0 DANSK", "", true, "3.0 dansk"},
      // Without version information: 0.0.0.0, and an empty string that is no version.
      {none.c_str(), "FixedFileVersion=0", "", true, "0.0.0.0"},
      {none.c_str(), "FixedFileVersion>=1", "", false, "0.0.0.0"},
      {none.c_str(), "FileVersion>=0", "", false, ""},
      {state_.Drive() + "files\\missing.exe", "FixedFileVersion<1", "", true, "0.0.0.0"},
      {"<FILEEXISTS>" + state_.Drive() + "files\\missing.exe", "FixedFileVersion>=1", "", true, "File Don't Exists"},
      // A lower-case root name is no registry target.
      {"hkey_lm", "Software\\Firm", "Version<1", false, ""},
  });
}

TEST_F(VersionCheck, TheSetupProgramsOwnVersion) {
  TFileVersionCheck check;
  // Target and test are one string, so the setup program's own fixed version must equal the
  // NORVANE_VERSION text joined to it at compile time.
  check.SetVersionTest(SetupProgram() + ",FixedFileVersion=" NORVANE_VERSION);
  EXPECT_TRUE(check.IsVersionOk());
  EXPECT_EQ(check.GetTestTargetVersion(), NORVANE_VERSION);
}

// Reads the update checks from a script on the test drive, with an expander that records what it
// is given.
class UpdateVersionChecks : public VersionCheck {
 protected:
  std::vector<TFileVersionCheck> Read(bool networkInstall) {
    // NetworkInstall is set before reading, because the <NET> and <NONET> tags are judged against
    // it.
    run_.Context().Run.NetworkInstall = networkInstall;
    core::ProfileIniFile script(state_.Drive() + "media\\setup.ini");
    script.Load();
    // Stands in for the path macros: %APP% is the only one.
    return setup::ReadUpdateVersionChecks(script, [this](const std::string& text) {
      expanded_.push_back(text);
      std::string result = text;
      // Each %APP% is replaced, five characters long, by C:\app; each search starts again from the
      // start of the text.
      for (std::size_t at; (at = result.find("%APP%")) != std::string::npos;) result.replace(at, 5, "C:\\app");
      return result;
    });
  }

  std::vector<std::string> expanded_;
};

TEST_F(UpdateVersionChecks, EntriesNetworkTagsAndErrorTexts) {
  state_.WriteNative("drive_c/media/setup.ini",
                     "[UVersionCheck]\r\n"
                     "File=%APP%\\prog.exe,FixedFileVersion>=5\r\n"
                     "Error=Version 5 is needed in %APP%\r\n"
                     "File1=<NONET>HKEY_LM,Software\\Firm,Version>=6\r\n"
                     "Error1=Local only\r\n"
                     "File2=<net>C:\\x.ini<NoNet>,Sec,Key=1\r\n"
                     "File3=<Net>%APP%\\net.ini,Sec,Key=2\r\n"
                     "File4=\r\n"
                     "uk_File5=C:\\a.ini,S,K=uk\r\n"
                     "File5=C:\\a.ini,S,K=plain\r\n"
                     "File6=FixedFileVersion>=5\r\n"
                     "File10=C:\\ten.ini,S,K=10\r\n"
                     "File11=C:\\eleven.ini,S,K=11\r\n");
  // Kept locally are File, File1, File5, File6 and File10. File2 and File3 carry <NET>, File4 is
  // empty and skipped, and File11 lies beyond 10. File5 takes its uk_ variant. Each Error text
  // pairs with the File of the same number and is expanded too.
  const auto local = Read(false);
  ASSERT_EQ(local.size(), 5u);
  EXPECT_EQ(local[0].filename, "C:\\app\\prog.exe");
  EXPECT_EQ(local[0].Section, "FixedFileVersion");
  EXPECT_EQ(local[0].ErrorText, "Version 5 is needed in C:\\app");
  EXPECT_EQ(local[1].filename, "HKEY_LM");
  EXPECT_EQ(local[1].Key, "Version");
  EXPECT_EQ(local[1].ErrorText, "Local only");
  EXPECT_EQ(local[2].Value, "uk");
  // Without any ",": no target, the whole entry is the section.
  EXPECT_EQ(local[3].filename, "");
  EXPECT_EQ(local[3].Section, "FixedFileVersion");
  EXPECT_EQ(local[3].ErrorText, "");
  EXPECT_EQ(local[4].filename, "C:\\ten.ini");
  // Each part goes through the expansion, unchanged in case.
  EXPECT_NE(std::find(expanded_.begin(), expanded_.end(), "%APP%\\prog.exe"), expanded_.end());
  EXPECT_NE(std::find(expanded_.begin(), expanded_.end(), "FixedFileVersion>=5"), expanded_.end());

  // "<NONET>" drops an entry in a network installation, "<NET>" outside one.
  const auto network = Read(true);
  // In a network installation, File1 drops for its <NONET>, and File2 drops too because its
  // <NoNet> counts even at the end of the target. File3 is kept with %APP% expanded and its value
  // 2 read as a version.
  ASSERT_EQ(network.size(), 5u);
  EXPECT_EQ(network[0].filename, "C:\\app\\prog.exe");
  EXPECT_EQ(network[1].filename, "C:\\app\\net.ini");
  EXPECT_EQ(network[1].version, TfileVersion(2, -1, -1, -1));
  EXPECT_EQ(network[2].Value, "uk");
  EXPECT_EQ(network[3].Section, "FixedFileVersion");
  EXPECT_EQ(network[4].filename, "C:\\ten.ini");
}

}  // namespace
}  // namespace versiontest
