// What only the in-place profile editor does: bytes kept, keys added in place, renames.
// What both faces do is tested in IniFileTest.cpp.
#include "core/ProfileIniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/core/IniTestSupport.h"

namespace {

using initest::Utf16LE;
using Lines = std::vector<std::string>;

class ProfileIniFileTest : public initest::IniFileTest {
 protected:
  // Loads a file written with these bytes.
  core::ProfileIniFile Open(const std::string& bytes, const std::string& name = "p.ini") {
    Put(name, bytes);
    core::ProfileIniFile ini(Path(name));
    EXPECT_TRUE(ini.Load());
    return ini;
  }
};

// Comments, blank lines, odd spacing, mixed line breaks, lines before the first
// section, duplicates, and no line break at the end.
const std::string kMessy =
    "; settings\r\n"
    "stray = before any section\n"
    "\r\n"
    "  [ Paths ]   ; trailing note\r\n"
    "Lib   =  C:\\LIB  \r\n"
    "\t;Lib=commented out\r\n"
    "lib=second occurrence\n"
    "Name=\"quoted value\"\r\n"
    "Single='x'\r"
    "Odd=\"x'\r\n"
    "no equals sign here\r\n"
    "\r\n"
    "[paths]\r\n"
    "Lib=hidden section\r\n"
    "[Other]\r\n"
    "k=v";

TEST_F(ProfileIniFileTest, UntouchedFileSavesByteIdentical) {
  core::ProfileIniFile ini = Open(kMessy);
  EXPECT_EQ(ini.ToBytes(), kMessy);
  // Operations with nothing to do write nothing.
  EXPECT_TRUE(ini.DeleteKey("Paths", "Missing"));
  EXPECT_TRUE(ini.DeleteKey("Missing", "Lib"));
  EXPECT_TRUE(ini.EraseSection("Missing"));
  bool renamed = true;
  EXPECT_TRUE(ini.RenameKey("Paths", "Missing", "New", &renamed));
  EXPECT_FALSE(renamed);
  EXPECT_EQ(Get("p.ini"), kMessy);
}

TEST_F(ProfileIniFileTest, ReadsTheFirstOccurrence) {
  const core::ProfileIniFile ini = Open(kMessy);
  EXPECT_EQ(ini.ReadString("PATHS", "lib", "?"), "C:\\LIB");
  EXPECT_EQ(ini.ReadString("Paths", "Name", "?"), "quoted value");
  EXPECT_EQ(ini.ReadString("Paths", "Single", "?"), "x");
  EXPECT_EQ(ini.ReadString("Paths", "Odd", "?"), "\"x'");
  EXPECT_EQ(ini.ReadString("Paths", "no equals sign here", "?"), "?");
  EXPECT_EQ(ini.ReadString("Other", "K", "?"), "v");
  EXPECT_EQ(ini.ReadString("Missing", "K", "?"), "?");
  EXPECT_EQ(ini.SectionNames(), (Lines{"Paths", "Other"}));
  EXPECT_EQ(ini.KeyNames("paths"), (Lines{"Lib", "Name", "Single", "Odd"}));
  EXPECT_EQ(ini.SectionValues("Paths"),
            (Lines{"Lib=C:\\LIB", "lib=second occurrence", "Name=\"quoted value\"", "Single='x'", "Odd=\"x'",
                   "no equals sign here"}));
  EXPECT_TRUE(ini.ValueExists("Paths", "SINGLE"));
  EXPECT_FALSE(ini.SectionExists("stray"));
}

TEST_F(ProfileIniFileTest, KeyEditInPlaceKeepsEverythingElse) {
  core::ProfileIniFile ini = Open(kMessy);
  ASSERT_TRUE(ini.WriteString("paths", "LIB", "D:\\NEW"));
  std::string expected = kMessy;
  expected.replace(expected.find("C:\\LIB  "), 8, "D:\\NEW");
  EXPECT_EQ(Get("p.ini"), expected);
  EXPECT_EQ(ini.ToBytes(), expected);
}

TEST_F(ProfileIniFileTest, AddsKeysAfterTheSectionsLastEntry) {
  core::ProfileIniFile ini = Open("[A]\r\na=1\r\n; about B\r\n\r\n[B]\r\nb=2");
  ASSERT_TRUE(ini.WriteString("A", "new", "x"));
  ASSERT_TRUE(ini.WriteString("C", "k", "v"));
  EXPECT_EQ(Get("p.ini"), "[A]\r\na=1\r\nnew=x\r\n; about B\r\n\r\n[B]\r\nb=2\r\n[C]\r\nk=v\r\n");
}

TEST_F(ProfileIniFileTest, NewLinesEndLikeTheFilesLines) {
  core::ProfileIniFile ini = Open("[A]\na=1\n");
  ASSERT_TRUE(ini.WriteString("A", "b", "2"));
  ASSERT_TRUE(ini.WriteInteger("B", "n", 0x10));
  ASSERT_TRUE(ini.WriteBool("B", "flag", true));
  EXPECT_EQ(Get("p.ini"), "[A]\na=1\nb=2\n[B]\nn=16\nflag=1\n");
}

// A rename changes the name in the key's own line (its first occurrence) and nothing
// else; a name another key of the section bears, or one that would not read back as
// itself, is refused.
TEST_F(ProfileIniFileTest, RenameChangesOnlyTheKeysOwnLine) {
  struct Case {
    std::string file, key, newName;
    bool renamed;
    std::string expected;  // the file afterwards; empty: unchanged
  };
  const std::string spaced = "[S]\r\nfirst=1\r\n  middle = 2\r\n; note\r\nlast=3\r\n\r\n[T]\r\n";
  const std::vector<Case> cases = {
      {spaced, "MIDDLE", "renamed", true, "[S]\r\nfirst=1\r\n  renamed = 2\r\n; note\r\nlast=3\r\n\r\n[T]\r\n"},
      {"[S]\r\nk=1\r\nk=2\r\n", "K", "n", true, "[S]\r\nn=1\r\nk=2\r\n"},
      {"[S]\r\nkey=1\r\n", "key", "KEY", true, "[S]\r\nKEY=1\r\n"},
      {"[S]\r\na=1\r\n; about c\r\nb=2\r\nc=3\r\n", "c", "A", false, ""},
      {"[S]\r\na=1\r\nb=2\r\n", "a", "B", false, ""},
      {"[S]\r\na=1\r\n", "a", "x=y", false, ""},
      {"[S]\r\na=1\r\n", "a", " x", false, ""},
      {"[S]\r\na=1\r\n", "a", "[x]", false, ""},
      {"[S]\r\na=1\r\n", "a", ";x", false, ""},
      {"[S]\r\na=1\r\n", "a", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " -> " + c.newName);
    core::ProfileIniFile ini = Open(c.file);
    bool renamed = !c.renamed;
    ASSERT_TRUE(ini.RenameKey("s", c.key, c.newName, &renamed));
    EXPECT_EQ(renamed, c.renamed);
    EXPECT_EQ(Get("p.ini"), c.expected.empty() ? c.file : c.expected);
  }
  // The later duplicate of a renamed key is read in its place.
  core::ProfileIniFile ini = Open("[S]\r\nk=1\r\nk=2\r\n");
  bool renamed = false;
  ASSERT_TRUE(ini.RenameKey("S", "k", "n", &renamed));
  EXPECT_EQ(ini.ReadString("S", "k", "?"), "2");
  EXPECT_EQ(ini.ReadString("S", "n", "?"), "1");
}

TEST_F(ProfileIniFileTest, RenameNeedsAnExistingFile) {
  core::ProfileIniFile ini(Path("missing.ini"));
  ASSERT_TRUE(ini.Load());
  EXPECT_FALSE(ini.Exists());
  bool renamed = true;
  EXPECT_TRUE(ini.RenameKey("S", "k", "n", &renamed));
  EXPECT_FALSE(renamed);
  EXPECT_FALSE(platform::FileExists(Path("missing.ini")));
}

// The plug-in creates its settings file as a bare UTF-16 byte-order mark so that every
// later write is UTF-16.
TEST_F(ProfileIniFileTest, BareUtf16MarkMakesAUtf16File) {
  core::ProfileIniFile ini = Open("\xFF\xFE");
  ASSERT_TRUE(ini.WriteString("FormSetup", "Left", "10"));
  ASSERT_TRUE(ini.WriteString("FormSetup", "Top", "20"));
  EXPECT_EQ(Get("p.ini"), Utf16LE(u"[FormSetup]\r\nLeft=10\r\nTop=20\r\n"));
}

}  // namespace
