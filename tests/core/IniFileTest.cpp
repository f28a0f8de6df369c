// What both faces of the INI engine do, run on each through the one face, IniFile.
// Where the faces differ by design (the last or the first of duplicates, a file written
// whole or edited in place), the expectation names both answers.
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "core/ProfileIniFile.h"
#include "platform/FileSystem.h"
#include "tests/core/IniTestSupport.h"

namespace {

using initest::Utf16BE;
using initest::Utf16LE;
using initest::Utf8Bom;
using Lines = std::vector<std::string>;

// The in-memory object: changes stay in memory until Save.
struct MemFace {
  using Ini = core::MemIniFile;
  static constexpr bool kInMemory = true;
  static constexpr const char* kName = "Mem";
  static core::IoResult Persist(Ini& ini) { return ini.Save(); }
};

// The profile editor: every change is saved at once.
struct ProfileFace {
  using Ini = core::ProfileIniFile;
  static constexpr bool kInMemory = false;
  static constexpr const char* kName = "Profile";
  static core::IoResult Persist(Ini&) { return {}; }
};

class FaceNames {
 public:
  template <class Face>
  static std::string GetName(int) {
    return Face::kName;
  }
};

template <class Face>
class IniFileFaces : public initest::IniFileTest {
 protected:
  using Ini = typename Face::Ini;

  // The object of a file written with these bytes.
  Ini Open(const std::string& bytes, const std::string& name = "f.ini") {
    Put(name, bytes);
    return Reopen(name);
  }
  Ini Reopen(const std::string& name = "f.ini") {
    Ini ini(Path(name));
    EXPECT_TRUE(ini.Load()) << name;
    return ini;
  }
  // A change as far as the file: the in-memory object saves after it.
  static core::IoResult Saved(Ini& ini, const core::IoResult& changed) {
    return changed ? Face::Persist(ini) : changed;
  }
  // The in-memory object's answer or the profile editor's.
  static std::string ByFace(const std::string& inMemory, const std::string& profile) {
    return Face::kInMemory ? inMemory : profile;
  }
};

using Faces = ::testing::Types<MemFace, ProfileFace>;
TYPED_TEST_SUITE(IniFileFaces, Faces, FaceNames);

// Keys read one after another in file order, duplicates, a key-less line and a comment
// among them, and again after a write and a deletion: each read gives the occurrence
// the face reads (the last in memory, the first in the profile editor).
TYPED_TEST(IniFileFaces, ReadsInFileOrderFindTheOccurrenceTheFaceReads) {
  auto file = this->Open("[S]\r\na=1\r\nb=2\r\nno value\r\n; c=0\r\na=3\r\nc=4\r\nB=5\r\n");
  core::IniFile& ini = file;
  const auto readAll = [&] {
    std::string values;
    for (const char* key : {"a", "b", "no value", "a", "c", "b", "a"}) values += ini.ReadString("S", key, "-");
    return values;
  };
  EXPECT_EQ(readAll(), this->ByFace("35-3453", "12-1421"));
  ASSERT_TRUE(ini.WriteString("S", "a", "x"));
  ASSERT_TRUE(ini.WriteString("S", "d", "6"));
  EXPECT_EQ(readAll(), this->ByFace("x5-x45x", "x2-x42x"));
  EXPECT_EQ(ini.ReadString("S", "d", "-"), "6");
  // In memory every occurrence goes; in the profile editor the first, and the later
  // duplicate shows.
  ASSERT_TRUE(ini.DeleteKey("S", "a"));
  EXPECT_EQ(readAll(), this->ByFace("-5--45-", "32-3423"));
}

TYPED_TEST(IniFileFaces, SectionValuesKeepKeylessLinesInFileOrder) {
  const auto file = this->Open(
      "[IIniFiles1.1]\n"
      "UpdateFirst = 0\n"
      "C:\\A.INI,Sec,Key = Value\n"
      "HKEY_LM,Software\\Firm\n"
      "  ; not a line of the section\n"
      "C:\\A.INI,Sec,Key=Other\n");
  const core::IniFile& ini = file;
  EXPECT_EQ(ini.SectionValues("iinifiles1.1"),
            (Lines{"UpdateFirst=0", "C:\\A.INI,Sec,Key=Value", "HKEY_LM,Software\\Firm", "C:\\A.INI,Sec,Key=Other"}));
  EXPECT_TRUE(ini.SectionValues("Missing").empty());
}

TYPED_TEST(IniFileFaces, ReadsDecimalAndHexadecimalIntegersElseTheDefault) {
  struct Case {
    const char* value;
    std::int32_t expected;  // with default -99
  };
  const Case cases[] = {{"0", 0},
                        {"42", 42},
                        {"-42", -42},
                        {"+7", 7},
                        {"0x10", 16},
                        {"0X1f", 31},
                        {"$FF", 255},
                        {"-$10", -16},
                        {"$FFFFFFFF", -1},
                        {"2147483647", 2147483647},
                        {"-2147483648", -2147483647 - 1},
                        {"2147483648", -99},
                        {"0x100000000", -99},
                        {"true", -99},
                        {"", -99},
                        {"12abc", -99},
                        {"1 2", -99},
                        {"0x", -99},
                        {"$", -99},
                        {"-", -99},
                        {"1.5", -99}};
  for (const Case& c : cases) {
    const auto file = this->Open(std::string("[S]\r\nV=") + c.value + "\r\n");
    const core::IniFile& ini = file;
    EXPECT_EQ(ini.ReadInteger("S", "V", -99), c.expected) << c.value;
  }
}

TYPED_TEST(IniFileFaces, BooleansAreIntegers) {
  const auto file = this->Open("[S]\r\nT=true\r\nF=false\r\nTwo=2\r\nZero=0\r\nHex=0x10\r\nEmpty=\r\n");
  const core::IniFile& ini = file;
  EXPECT_FALSE(ini.ReadBool("S", "T", false));  // "true" is no number: the default
  EXPECT_TRUE(ini.ReadBool("S", "F", true));
  EXPECT_TRUE(ini.ReadBool("S", "Two", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Hex", false));
  EXPECT_TRUE(ini.ReadBool("S", "Empty", true));
  EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
  EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 16);
}

TYPED_TEST(IniFileFaces, LocalizedKeyOverridesThePlainKey) {
  const auto file = this->Open("[O]\r\nCaption=Plain\r\nuk_Caption=English\r\ndk_Caption=Dansk\r\nOnly=x\r\n");
  const core::IniFile& ini = file;
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "Caption", "?", "uk"), "English");
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "caption", "?", "UK"), "English");
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "Caption", "?", "dk"), "Dansk");
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "Caption", "?", "se"), "Plain");
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "Missing", "def", "uk"), "def");
}

// A damaged file reads as far as it can, never crashes and takes a write that reads back;
// the profile editor keeps its bytes as they were.
TYPED_TEST(IniFileFaces, SurvivesBadInput) {
  const std::vector<std::string> inputs{"",
                                        "[",
                                        "]",
                                        "=",
                                        "[]\n=\n",
                                        "[]\r\n=\r\n",
                                        "[S",
                                        std::string("[S]\nA=\0b\n", 9),
                                        "\xFF\xFE[",
                                        "\xFE\xFF\x00",
                                        "\xEF\xBB\xBF[S]\nK=\xC3\x28\xFF\n",
                                        "\xEF\xBB\xBF[S]\nK=\xC3\x28\xFF",
                                        "\xFF\xFE[\x00S\x00]\x00\n\x00K\x00=\x00\x00\xD8\n\x00\x41",
                                        std::string(100000, '['),
                                        std::string(50000, '\n'),
                                        std::string(20000, '\r')};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i);
    auto file = this->Open(inputs[i]);
    core::IniFile& ini = file;
    (void)ini.SectionNames();
    if (!TypeParam::kInMemory) {
      EXPECT_EQ(ini.ToBytes(), inputs[i]);
    }
    ASSERT_TRUE(this->Saved(file, ini.WriteString("S", "K", "v")));
    EXPECT_EQ(this->Reopen().ReadString("S", "K", "?"), "v");
  }
  EXPECT_EQ(this->Open("\xEF\xBB\xBF[S]\nK=a\xFF" "b\n").ReadString("S", "K", ""), "a\xEF\xBF\xBD" "b");
  // An odd last byte and an unpaired surrogate become U+FFFD.
  EXPECT_EQ(this->Open(Utf16LE(u"[S]\nK=a\xD800") + "\x41").ReadString("S", "K", ""), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(this->Open("[]\nK=1\n").ReadString("", "K", ""), "1");
}

// The first of duplicate sections and keys is written in the profile editor, the last
// in memory; the in-memory object writes the file anew, the profile editor only the
// lines it changes.
TYPED_TEST(IniFileFaces, WritesDeletesAndErasesTheOccurrenceTheFaceReads) {
  auto file = this->Open("[S]\r\nk=1\r\nbare line\r\nK=2\r\n[s]\r\nk=3\r\n[T]\r\nx=1\r\n");
  core::IniFile& ini = file;
  ASSERT_TRUE(ini.WriteString("S", "k", "one"));
  EXPECT_EQ(ini.ReadString("s", "K", "?"), "one");
  ASSERT_TRUE(ini.WriteString("S", "new", "v=w"));
  ASSERT_TRUE(ini.WriteInteger("C", "n", -5));
  ASSERT_TRUE(ini.WriteBool("C", "yes", true));
  ASSERT_TRUE(ini.WriteBool("C", "no", false));
  ASSERT_TRUE(TypeParam::Persist(file));
  EXPECT_EQ(this->Get("f.ini"), this->ByFace("[S]\r\nk=1\r\nbare line\r\nK=2\r\n\r\n"
                                             "[s]\r\nk=one\r\nnew=v=w\r\n\r\n"
                                             "[T]\r\nx=1\r\n\r\n"
                                             "[C]\r\nn=-5\r\nyes=1\r\nno=0\r\n\r\n",
                                             "[S]\r\nk=one\r\nbare line\r\nK=2\r\nnew=v=w\r\n"
                                             "[s]\r\nk=3\r\n"
                                             "[T]\r\nx=1\r\n"
                                             "[C]\r\nn=-5\r\nyes=1\r\nno=0\r\n"));
  EXPECT_EQ(ini.ToBytes(), this->Get("f.ini"));

  ASSERT_TRUE(ini.DeleteKey("S", "K"));
  EXPECT_EQ(ini.ReadString("S", "k", "?"), this->ByFace("?", "2"));  // the profile's later duplicate shows
  ASSERT_TRUE(ini.DeleteKey("T", "missing"));
  ASSERT_TRUE(ini.DeleteKey("missing", "x"));
  EXPECT_TRUE(ini.ValueExists("T", "X"));
  // In memory every section of the name goes; in the profile editor the first.
  ASSERT_TRUE(ini.EraseSection("s"));
  ASSERT_TRUE(ini.EraseSection("missing"));
  EXPECT_EQ(ini.SectionExists("S"), !TypeParam::kInMemory);
  EXPECT_EQ(ini.ReadString("S", "k", "?"), this->ByFace("?", "3"));
  ASSERT_TRUE(TypeParam::Persist(file));
  EXPECT_EQ(this->Get("f.ini"), this->ByFace("[T]\r\nx=1\r\n\r\n[C]\r\nn=-5\r\nyes=1\r\nno=0\r\n\r\n",
                                             "[s]\r\nk=3\r\n[T]\r\nx=1\r\n[C]\r\nn=-5\r\nyes=1\r\nno=0\r\n"));
}

// Each encoding is read and kept, byte-order mark included.
TYPED_TEST(IniFileFaces, EditKeepsTheEncoding) {
  struct EncodedFile {
    const char* name;
    std::string before;
    std::string afterInMemory;  // the in-memory object writes the file anew
    std::string afterProfile;   // the profile editor keeps comments, spacing and line breaks
  };
  const std::vector<EncodedFile> files = {
      {"Utf8.ini", Utf8Bom("; kommentar\r\n[Sprog]\r\nTekst = æøå\r\n"),
       Utf8Bom("[Sprog]\r\nTekst=ÆØÅ\r\nNy=é\r\n\r\n"), Utf8Bom("; kommentar\r\n[Sprog]\r\nTekst = ÆØÅ\r\nNy=é\r\n")},
      {"Utf16LE.ini", Utf16LE(u"; kommentar\r\n[Sprog]\r\nTekst = æøå\r\n"),
       Utf16LE(u"[Sprog]\r\nTekst=ÆØÅ\r\nNy=é\r\n\r\n"), Utf16LE(u"; kommentar\r\n[Sprog]\r\nTekst = ÆØÅ\r\nNy=é\r\n")},
      {"Utf16BE.ini", Utf16BE(u"; kommentar\n[Sprog]\nTekst = æøå"), Utf16BE(u"[Sprog]\r\nTekst=ÆØÅ\r\nNy=é\r\n\r\n"),
       Utf16BE(u"; kommentar\n[Sprog]\nTekst = ÆØÅ\nNy=é\n")},
      {"Ansi.ini", "; kommentar\r\n[Sprog]\r\nTekst = \xE6\xF8\xE5\r\n", "[Sprog]\r\nTekst=\xC6\xD8\xC5\r\nNy=\xE9\r\n\r\n",
       "; kommentar\r\n[Sprog]\r\nTekst = \xC6\xD8\xC5\r\nNy=\xE9\r\n"}};
  for (const EncodedFile& encoded : files) {
    SCOPED_TRACE(encoded.name);
    auto file = this->Open(encoded.before, encoded.name);
    core::IniFile& ini = file;
    EXPECT_EQ(ini.ReadString("Sprog", "Tekst", "?"), "æøå");
    if (!TypeParam::kInMemory) {
      EXPECT_EQ(ini.ToBytes(), encoded.before);
    }
    ASSERT_TRUE(ini.WriteString("Sprog", "Tekst", "ÆØÅ"));
    ASSERT_TRUE(ini.WriteString("Sprog", "Ny", "é"));
    ASSERT_TRUE(TypeParam::Persist(file));
    const std::string saved = this->Get(encoded.name);
    EXPECT_EQ(saved, this->ByFace(encoded.afterInMemory, encoded.afterProfile));
    const auto again = this->Reopen(encoded.name);
    EXPECT_EQ(again.ReadString("Sprog", "Tekst", "?"), "ÆØÅ");
    EXPECT_EQ(again.ReadString("Sprog", "Ny", "?"), "é");
    EXPECT_EQ(again.ToBytes(), saved);
  }
}

// A new file is ANSI when every character fits the code page, else UTF-8 with a mark.
TYPED_TEST(IniFileFaces, NewFileIsAnsiWhenEveryCharacterFitsElseUtf8) {
  // The in-memory object ends every section with an empty line.
  const std::string sectionEnd = this->ByFace("\r\n", "");
  auto ansi = this->Reopen("ansi.ini");  // a missing file is an empty object
  ASSERT_TRUE(this->Saved(ansi, ansi.WriteString("Æ", "k", "æøå")));
  EXPECT_EQ(this->Get("ansi.ini"), "[\xC6]\r\nk=\xE6\xF8\xE5\r\n" + sectionEnd);
  auto utf8 = this->Reopen("utf8.ini");
  ASSERT_TRUE(this->Saved(utf8, utf8.WriteString("Ś", "k", "ż")));
  EXPECT_EQ(this->Get("utf8.ini"), Utf8Bom("[Ś]\r\nk=ż\r\n" + sectionEnd));
}

TYPED_TEST(IniFileFaces, FolderNamesOutsideTheCodePageSurviveARoundTrip) {
  const std::string polish = "C:\\Zażółć gęślą jaźń\\";
  const std::string russian = "C:\\Программы\\";
  auto file = this->Reopen("CLEANUP.INI");
  core::IniFile& ini = file;
  ASSERT_TRUE(ini.WriteString("Quil CleanUp Directories", polish, "1"));
  ASSERT_TRUE(ini.WriteString("Quil CleanUp Directories", russian, "1"));
  ASSERT_TRUE(TypeParam::Persist(file));
  EXPECT_EQ(this->Get("CLEANUP.INI").substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(this->Reopen("cleanup.ini").KeyNames("Quil CleanUp Directories"), (Lines{polish, russian}));
}

// The whole file becomes UTF-8, comments included.
TYPED_TEST(IniFileFaces, AnsiFileTakingAForeignCharacterBecomesUtf8) {
  auto file = this->Open("; \xE6\r\n[S]\r\nDanish=\xE6\xF8\xE5\r\n");
  ASSERT_TRUE(this->Saved(file, file.WriteString("S", "Russian", "Да")));
  EXPECT_EQ(this->Get("f.ini"), Utf8Bom(this->ByFace("[S]\r\nDanish=æøå\r\nRussian=Да\r\n\r\n",
                                                     "; æ\r\n[S]\r\nDanish=æøå\r\nRussian=Да\r\n")));
}

// A change that cannot be saved names the file and leaves it as it was; the profile
// editor then holds what the file holds, the in-memory object its changed contents.
TYPED_TEST(IniFileFaces, FailedSaveNamesTheFileAndLeavesItAsItWas) {
  auto missingFolder = this->Reopen("no such folder\\x.ini");
  const core::IoResult saved = this->Saved(missingFolder, missingFolder.WriteString("S", "k", "v"));
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.message.find("no such folder\\x.ini"), std::string::npos) << saved.message;

  auto file = this->Open("[S]\r\nk=old\r\n", "readonly.ini");
  core::IniFile& ini = file;
  ASSERT_EQ(platform::SetFileAttributes(this->Path("readonly.ini"), platform::attr::kReadOnly),
            platform::error::kSuccess);
  const core::IoResult refused = this->Saved(file, ini.WriteString("S", "k", "new"));
  EXPECT_EQ(refused.code, platform::error::kAccessDenied);
  EXPECT_NE(refused.message.find("readonly.ini"), std::string::npos) << refused.message;
  EXPECT_EQ(ini.ReadString("S", "k", "?"), this->ByFace("new", "old"));
  EXPECT_FALSE(this->Saved(file, ini.EraseSection("S")));
  EXPECT_EQ(ini.SectionExists("S"), !TypeParam::kInMemory);
  EXPECT_EQ(this->Get("readonly.ini"), "[S]\r\nk=old\r\n");
}

TYPED_TEST(IniFileFaces, AFileThatCannotBeReadIsNeverReplaced) {
  ASSERT_EQ(platform::ForceDirectories(this->Path("folder.ini")), platform::error::kSuccess);
  typename TypeParam::Ini file(this->Path("folder.ini"));
  core::IniFile& ini = file;
  const core::IoResult loaded = ini.Load();
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.message.find("folder.ini"), std::string::npos) << loaded.message;
  EXPECT_EQ(this->Saved(file, ini.WriteString("S", "k", "v")).code, loaded.code);
  EXPECT_EQ(ini.ReadString("S", "k", "def"), this->ByFace("v", "def"));
  EXPECT_TRUE(platform::DirectoryExists(this->Path("folder.ini")));
}

}  // namespace
