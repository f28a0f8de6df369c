#include "core/ProfileIniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/core/IniTestSupport.h"
#include "core/MemIniFile.h"
#include "platform/FileSystem.h"

namespace {

using initest::Utf16BE;
using initest::Utf16LE;
using initest::Utf8Bom;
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

// Keys read one after another in file order, duplicates and comments among them, and
// again after a deletion: each read gives the first occurrence.
TEST_F(ProfileIniFileTest, ReadsInFileOrderFindTheFirstOccurrence) {
  core::ProfileIniFile ini = Open("[S]\r\na=1\r\nb=2\r\n; c=0\r\na=3\r\nc=4\r\nB=5\r\n");
  const auto readAll = [&] {
    std::string values;
    for (const char* key : {"a", "b", "a", "c", "b", "a"}) values += ini.ReadString("S", key, "-");
    return values;
  };
  EXPECT_EQ(readAll(), "121421");
  ASSERT_TRUE(ini.DeleteKey("S", "a"));
  EXPECT_EQ(readAll(), "323423");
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

TEST_F(ProfileIniFileTest, WritesDeletesAndErasesTheFirstOccurrence) {
  core::ProfileIniFile ini = Open("[S]\r\nk=1\r\nK=2\r\n[s]\r\nk=3\r\n[T]\r\nx=1\r\n");
  ASSERT_TRUE(ini.WriteString("S", "k", "one"));
  EXPECT_EQ(Get("p.ini"), "[S]\r\nk=one\r\nK=2\r\n[s]\r\nk=3\r\n[T]\r\nx=1\r\n");
  ASSERT_TRUE(ini.DeleteKey("S", "K"));
  EXPECT_EQ(ini.ReadString("S", "k", "?"), "2");  // the later duplicate shows now
  ASSERT_TRUE(ini.EraseSection("s"));
  EXPECT_EQ(ini.ReadString("S", "k", "?"), "3");
  EXPECT_EQ(Get("p.ini"), "[s]\r\nk=3\r\n[T]\r\nx=1\r\n");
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

struct EncodedProfile {
  const char* name;
  std::string before;
  std::string after;
};

class ProfileIniFileEncodings : public ProfileIniFileTest, public ::testing::WithParamInterface<EncodedProfile> {};

TEST_P(ProfileIniFileEncodings, EditKeepsEncodingBomAndComments) {
  const EncodedProfile& file = GetParam();
  core::ProfileIniFile ini = Open(file.before);
  EXPECT_EQ(ini.ReadString("Sprog", "Tekst", "?"), "æøå");
  EXPECT_EQ(ini.ToBytes(), file.before);
  ASSERT_TRUE(ini.WriteString("Sprog", "Tekst", "ÆØÅ"));
  ASSERT_TRUE(ini.WriteString("Sprog", "Ny", "é"));
  EXPECT_EQ(Get("p.ini"), file.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileIniFileEncodings,
    ::testing::Values(
        EncodedProfile{"Utf8", Utf8Bom("; kommentar\r\n[Sprog]\r\nTekst = æøå\r\n"),
                       Utf8Bom("; kommentar\r\n[Sprog]\r\nTekst = ÆØÅ\r\nNy=é\r\n")},
        EncodedProfile{"Utf16LE", Utf16LE(u"; kommentar\r\n[Sprog]\r\nTekst = æøå\r\n"),
                       Utf16LE(u"; kommentar\r\n[Sprog]\r\nTekst = ÆØÅ\r\nNy=é\r\n")},
        EncodedProfile{"Utf16BE", Utf16BE(u"; kommentar\n[Sprog]\nTekst = æøå"),
                       Utf16BE(u"; kommentar\n[Sprog]\nTekst = ÆØÅ\nNy=é\n")},
        EncodedProfile{"Ansi", "; kommentar\r\n[Sprog]\r\nTekst = \xE6\xF8\xE5\r\n",
                       "; kommentar\r\n[Sprog]\r\nTekst = \xC6\xD8\xC5\r\nNy=\xE9\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileIniFileTest, AnsiFileTakingAForeignCharacterBecomesUtf8) {
  core::ProfileIniFile ini = Open("; \xE6\r\n[S]\r\nk=\xF8\r\n");
  ASSERT_TRUE(ini.WriteString("S", "ru", "Да"));
  EXPECT_EQ(Get("p.ini"), Utf8Bom("; æ\r\n[S]\r\nk=ø\r\nru=Да\r\n"));
}

TEST_F(ProfileIniFileTest, NewFileIsAnsiWhenEveryCharacterFitsElseUtf8) {
  core::ProfileIniFile ansi(Path("ansi.ini"));
  ASSERT_TRUE(ansi.Load());
  ASSERT_TRUE(ansi.WriteString("S", "k", "æ"));
  EXPECT_EQ(Get("ansi.ini"), "[S]\r\nk=\xE6\r\n");
  core::ProfileIniFile utf8(Path("utf8.ini"));
  ASSERT_TRUE(utf8.Load());
  ASSERT_TRUE(utf8.WriteString("Ś", "k", "ż"));
  EXPECT_EQ(Get("utf8.ini"), Utf8Bom("[Ś]\r\nk=ż\r\n"));
}

// The plug-in creates its settings file as a bare UTF-16 byte-order mark so that every
// later write is UTF-16.
TEST_F(ProfileIniFileTest, BareUtf16MarkMakesAUtf16File) {
  core::ProfileIniFile ini = Open("\xFF\xFE");
  ASSERT_TRUE(ini.WriteString("FormSetup", "Left", "10"));
  ASSERT_TRUE(ini.WriteString("FormSetup", "Top", "20"));
  EXPECT_EQ(Get("p.ini"), Utf16LE(u"[FormSetup]\r\nLeft=10\r\nTop=20\r\n"));
}

TEST_F(ProfileIniFileTest, FailedSaveLeavesFileAndObjectAsTheyWere) {
  core::ProfileIniFile ini = Open("[S]\r\nk=old\r\n");
  ASSERT_EQ(platform::SetFileAttributes(Path("p.ini"), platform::attr::kReadOnly), platform::error::kSuccess);
  const core::IoResult result = ini.WriteString("S", "k", "new");
  EXPECT_EQ(result.code, platform::error::kAccessDenied);
  EXPECT_NE(result.message.find("p.ini"), std::string::npos) << result.message;
  EXPECT_EQ(ini.ReadString("S", "k", "?"), "old");
  EXPECT_EQ(Get("p.ini"), "[S]\r\nk=old\r\n");
  EXPECT_FALSE(ini.EraseSection("S"));
  EXPECT_TRUE(ini.SectionExists("S"));
}

TEST_F(ProfileIniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  ASSERT_EQ(platform::ForceDirectories(Path("folder.ini")), platform::error::kSuccess);
  core::ProfileIniFile ini(Path("folder.ini"));
  const core::IoResult loaded = ini.Load();
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.message.find("folder.ini"), std::string::npos) << loaded.message;
  EXPECT_EQ(ini.WriteString("S", "k", "v").code, loaded.code);
  EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
}

TEST_F(ProfileIniFileTest, SurvivesBadInput) {
  const std::vector<std::string> inputs{"[", "]", "=", "[]\r\n=\r\n", "\xFF\xFE[", "\xFE\xFF\x00",
                                        "\xEF\xBB\xBF[S]\nK=\xC3\x28\xFF", std::string("[S]\nA=\0b\n", 9),
                                        std::string(20000, '\r')};
  for (const std::string& input : inputs) {
    core::ProfileIniFile ini = Open(input);
    EXPECT_EQ(ini.ToBytes(), input);
    ASSERT_TRUE(ini.WriteString("S", "K", "v"));
    core::ProfileIniFile again(Path("p.ini"));
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.ReadString("S", "K", "?"), "v");
  }
}

// Both faces answer the localised read the same way.
TEST_F(ProfileIniFileTest, LocalizedReadOnBothFaces) {
  Put("loc.ini", "[O]\r\nCaption=Plain\r\ndk_Caption=Dansk\r\n");
  core::ProfileIniFile profile(Path("loc.ini"));
  core::MemIniFile memory(Path("loc.ini"));
  ASSERT_TRUE(profile.Load());
  ASSERT_TRUE(memory.Load());
  for (const core::IniReader* ini : {static_cast<const core::IniReader*>(&profile), static_cast<const core::IniReader*>(&memory)}) {
    EXPECT_EQ(core::ReadLocalizedString(*ini, "O", "Caption", "?", "dk"), "Dansk");
    EXPECT_EQ(core::ReadLocalizedString(*ini, "O", "Caption", "?", "uk"), "Plain");
    EXPECT_EQ(core::ReadLocalizedString(*ini, "O", "Missing", "?", "dk"), "?");
  }
}

}  // namespace
