// The version information of program files (TVersionInfo) and the fixed version taken
// from it (TfileVersion::CreateAndLoadVersionInfo).
#include <gtest/gtest.h>

#include <string>

#include "setup/script/VerTest.h"
#include "setup/script/Verinfo.h"
#include "tests/setup/script/VersionFiles.h"

namespace versiontest {
namespace {

using setup::TfileVersion;
using setup::TVersionInfo;

// Adds nothing to VersionFiles; each test gets that fixture's private drive and file placement.
class VersionInfo : public VersionFiles {};

// One row per fixture, holding what a TVersionInfo loaded from it should report and what
// TfileVersion reads from the same file.
struct InfoCase {
  const char* fixture;
  bool found;
  // The name of the chosen string table. Rows with no string table ("no-version.dll",
  // "elf32-note") still expect "040904E4".
  const char* languageName;
  const char* fileVersion;  // the string
  const char* fileVersionBuild;
  const char* productVersionBuild;
  // A value-initialised {} is what the file without version information must yield.
  TfileVersion fixed;
};

TEST_F(VersionInfo, TableFromTheTranslationAndFixedVersions) {
  const InfoCase cases[] = {
      {"version-us.dll", true, "040904E4", "5.1.7.3", "5.1.7.3", "5.2.0.9", {5, 1, 7, 3}},
      // The only string table is Danish; the translation table names it.
      {"version-danish-pe32.dll", true, "040604E4", "7.2.1", "7.2.1.0", "7.2.0.0", {7, 2, 1, 0}},
      // Two tables: the first translation chooses.
      {"version-two-languages.dll", true, "040604B0", "3.0 dansk", "3.0.0.0", "3.0.0.0", {3, 0, 0, 0}},
      {"no-version.dll", false, "040904E4", "", "0.0.0.0", "0.0.0.0", {}},
      {"elf32-note", true, "040904E4", "", "1.2.3.4", "1.2.0.0", {1, 2, 3, 4}},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Both readers below load the same placed copy, so their results can be compared row by row.
    const std::string path = PlaceFixture(c.fixture);
    const TVersionInfo info(path);
    EXPECT_EQ(info.IsVersionInfoFound(), c.found);
    // In every row the fixed info is present exactly when version information is found.
    EXPECT_EQ(info.GetFixedInfo().has_value(), c.found);
    EXPECT_EQ(info.LanguageName(), c.languageName);
    EXPECT_EQ(info.FileVersion(), c.fileVersion);
    EXPECT_EQ(info.FixedFileVersionBuildStr(), c.fileVersionBuild);
    EXPECT_EQ(info.FixedProductVersionBuildStr(), c.productVersionBuild);
    EXPECT_EQ(TfileVersion::CreateAndLoadVersionInfo(path), c.fixed);
  }
}

TEST_F(VersionInfo, EveryStringPropertyAndFixedField) {
  const TVersionInfo info(PlaceFixture("version-us.dll"));
  EXPECT_EQ(info.CompanyName(), "Example Firm");
  EXPECT_EQ(info.FileDescription(), "Version test module");
  EXPECT_EQ(info.FileVersion(), "5.1.7.3");
  EXPECT_EQ(info.InternalName(), "version-us");
  EXPECT_EQ(info.LegalTradeMarks(), "Example Mark");  // stored as "LegalTrademarks"
  EXPECT_EQ(info.OriginalFilename(), "version-us.dll");
  EXPECT_EQ(info.ProductName(), "Example Product");
  EXPECT_EQ(info.ProductVersion(), "5.2");
  // The key is matched regardless of letter case, and a key the table lacks gives an empty string.
  EXPECT_EQ(info.GetVersionInfoStr("fileversion"), "5.1.7.3");
  EXPECT_EQ(info.GetVersionInfoStr("Comments"), "");
  EXPECT_EQ(info.FixedFileVersion(), 0x50001u);
  EXPECT_EQ(info.FixedFileBuild(), 0x70003u);
  EXPECT_EQ(info.FixedProductVersion(), 0x50002u);
  EXPECT_EQ(info.FixedProductBuild(), 0x9u);
  EXPECT_EQ(info.FixedFileVersionStr(), "5.1");
  EXPECT_EQ(info.FixedProductVersionStr(), "5.2");
  EXPECT_EQ(info.GetFixedInfo()->fileType, 2u);
  EXPECT_EQ(info.GetFixedInfo()->fileOS, 0x40004u);
}

TEST_F(VersionInfo, DanishTextsArriveAsUtf8) {
  const TVersionInfo info(PlaceFixture("version-danish-pe32.dll"));
  EXPECT_EQ(info.CompanyName(), "\u00C6bleg\u00E5rden \u00D8\u00C5");
}

TEST_F(VersionInfo, MissingFilesAndNoNameLoadNothing) {
  // An empty name, a file that does not exist, and a drive root that is a folder.
  for (const std::string& name : {std::string(), std::string("C:\\files\\missing.dll"), std::string("C:\\")}) {
    const TVersionInfo info(name);
    EXPECT_FALSE(info.IsVersionInfoFound()) << name;
    // With nothing loaded the fixed word is zero, and it still formats as two parts: "0.0".
    EXPECT_EQ(info.FixedFileVersionStr(), "0.0") << name;
    EXPECT_EQ(TfileVersion::CreateAndLoadVersionInfo(name), TfileVersion()) << name;
  }
}

TEST_F(VersionInfo, LoadingAgainReplacesEverything) {
  TVersionInfo info(PlaceFixture("version-danish-pe32.dll"));
  ASSERT_EQ(info.LanguageName(), "040604E4");
  // A successful load returns true and replaces the Danish table with the US one.
  EXPECT_TRUE(info.LoadVersionInfo(PlaceFixture("version-us.dll")));
  EXPECT_EQ(info.LanguageName(), "040904E4");
  EXPECT_EQ(info.CompanyName(), "Example Firm");
  // A failed load clears strings and fixed values left by the earlier load instead of keeping
  // them.
  EXPECT_FALSE(info.LoadVersionInfo(PlaceFixture("no-version.dll")));
  EXPECT_FALSE(info.IsVersionInfoFound());
  EXPECT_EQ(info.CompanyName(), "");
  EXPECT_EQ(info.FixedFileVersion(), 0u);
}

TEST_F(VersionInfo, TheSetupProgramsOwnVersion) {
  const TVersionInfo info(SetupProgram());
  ASSERT_TRUE(info.IsVersionInfoFound());
  // The setup program carries only a fixed version note and no string table, so both build texts
  // equal NORVANE_VERSION and FileVersion is empty.
  EXPECT_EQ(info.FixedFileVersionBuildStr(), NORVANE_VERSION);
  EXPECT_EQ(info.FixedProductVersionBuildStr(), NORVANE_VERSION);
  EXPECT_EQ(info.FileVersion(), "");
}

TEST(VersionInfoText, WordsOfFixedVersions) {
  // High 16 bits 0xFFFF give 65535 and the low bits give 0.
  EXPECT_EQ(TVersionInfo::FixedVersionToString(0xFFFF0000u), "65535.0");
  // 0x100000 splits into 16 and 0, and 0x20003 into 2 and 3.
  EXPECT_EQ(TVersionInfo::FixedVersionAndBuildToString(0x100000u, 0x20003u), "16.0.2.3");
}

}  // namespace
}  // namespace versiontest
