#include "core/MemIniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/IniTestSupport.h"
#include "platform/FileSystem.h"

namespace {

using initest::Utf16BE;
using initest::Utf16LE;
using initest::Utf8Bom;
using Lines = std::vector<std::string>;

core::MemIniFile FromBytes(const std::string& bytes) {
  core::MemIniFile ini;
  ini.LoadFromBytes(bytes);
  return ini;
}

const char* const kScript =
    "; lines before the first section are not read\r\n"
    "Stray=1\r\n"
    "[ System Info ]\r\n"
    "  Name  =  Demo product  \r\n"
    "Empty=\r\n"
    "\r\n"
    "; a comment\r\n"
    "Quoted=\"C:\\Program Files\"\r\n"
    "Twice=first\n"
    "<NET>C:\\X.INI,Section,Key=a=b\n"
    "twice=second\r"
    "[Options]\n"
    "Old=1\n"
    "[options]\n"
    "New=2\n"
    "[\xC6" "ble]\n"  // ANSI: no byte-order mark
    "\xC5=\xF8\n";

TEST(MemIniFileReading, FollowsTheScriptRules) {
  core::MemIniFile ini = FromBytes(kScript);
  EXPECT_EQ(ini.ReadString("System Info", "Name", "?"), "Demo product");
  EXPECT_EQ(ini.ReadString("SYSTEM INFO", "name", "?"), "Demo product");
  EXPECT_EQ(ini.ReadString("System Info", "Empty", "?"), "");
  EXPECT_EQ(ini.ReadString("System Info", "Missing", "?"), "?");
  EXPECT_EQ(ini.ReadString("System Info", "Quoted", "?"), "\"C:\\Program Files\"");
  EXPECT_EQ(ini.ReadString("System Info", "TWICE", "?"), "second");
  EXPECT_EQ(ini.ReadString("System Info", "<NET>C:\\X.INI,Section,Key", "?"), "a=b");
  EXPECT_EQ(ini.ReadString("System Info", "; a comment", "?"), "?");
  EXPECT_FALSE(ini.SectionExists("Stray"));
  // The second header of a name hides the first.
  EXPECT_EQ(ini.ReadString("Options", "Old", "?"), "?");
  EXPECT_EQ(ini.ReadString("Options", "New", "?"), "2");
  EXPECT_EQ(ini.KeyNames("OPTIONS"), (Lines{"New"}));
  EXPECT_EQ(ini.ReadString("æBLE", "å", "?"), "ø");
  EXPECT_EQ(ini.SectionNames(), (Lines{"System Info", "Options", "Æble"}));
  EXPECT_EQ(ini.KeyNames("System Info"), (Lines{"Name", "Empty", "Quoted", "Twice", "<NET>C:\\X.INI,Section,Key"}));
  EXPECT_TRUE(ini.ValueExists("system info", "EMPTY"));
  EXPECT_FALSE(ini.ValueExists("system info", "Missing"));
}

// Keys read one after another in file order, duplicates and key-less lines among them,
// and again after a write: each read gives the last occurrence.
TEST(MemIniFileReading, ReadsInFileOrderFindTheLastOccurrence) {
  core::MemIniFile ini = FromBytes("[S]\na=1\nb=2\nno value\na=3\nc=4\nB=5\n");
  const auto readAll = [&] {
    std::string values;
    for (const char* key : {"a", "b", "no value", "a", "c", "b", "a"}) values += ini.ReadString("S", key, "-");
    return values;
  };
  EXPECT_EQ(readAll(), "35-3453");
  ini.WriteString("S", "a", "x");
  ini.WriteString("S", "d", "6");
  EXPECT_EQ(readAll(), "x5-x45x");
  EXPECT_EQ(ini.ReadString("S", "d", "-"), "6");
}

TEST(MemIniFileReading, SectionValuesKeepKeylessLinesInFileOrder) {
  const core::MemIniFile ini = FromBytes(
      "[IIniFiles1.1]\n"
      "UpdateFirst = 0\n"
      "C:\\A.INI,Sec,Key = Value\n"
      "HKEY_LM,Software\\Firm\n"
      "  ; not a line of the section\n"
      "C:\\A.INI,Sec,Key=Other\n");
  EXPECT_EQ(ini.SectionValues("iinifiles1.1"),
            (Lines{"UpdateFirst=0", "C:\\A.INI,Sec,Key=Value", "HKEY_LM,Software\\Firm", "C:\\A.INI,Sec,Key=Other"}));
  EXPECT_TRUE(ini.SectionValues("Missing").empty());
}

struct IntegerCase {
  const char* value;
  std::int32_t expected;  // with default -99
};

class MemIniFileIntegers : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(MemIniFileIntegers, ReadsDecimalAndHexadecimalElseTheDefault) {
  const core::MemIniFile ini = FromBytes(std::string("[S]\nV=") + GetParam().value + "\n");
  EXPECT_EQ(ini.ReadInteger("S", "V", -99), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, MemIniFileIntegers,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"42", 42}, IntegerCase{"-42", -42}, IntegerCase{"+7", 7},
                      IntegerCase{"0x10", 16}, IntegerCase{"0X1f", 31}, IntegerCase{"$FF", 255},
                      IntegerCase{"-$10", -16}, IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", -99},
                      IntegerCase{"0x100000000", -99}, IntegerCase{"true", -99}, IntegerCase{"", -99},
                      IntegerCase{"12abc", -99}, IntegerCase{"1 2", -99}, IntegerCase{"0x", -99},
                      IntegerCase{"$", -99}, IntegerCase{"-", -99}, IntegerCase{"1.5", -99}));

TEST(MemIniFileReading, BooleansAreIntegers) {
  const core::MemIniFile ini = FromBytes("[S]\nT=true\nF=false\nTwo=2\nZero=0\nHex=0x10\nEmpty=\n");
  EXPECT_FALSE(ini.ReadBool("S", "T", false));  // "true" is no number: the default
  EXPECT_TRUE(ini.ReadBool("S", "F", true));
  EXPECT_TRUE(ini.ReadBool("S", "Two", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Hex", false));
  EXPECT_TRUE(ini.ReadBool("S", "Empty", true));
  EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
  EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 16);
}

TEST(MemIniFileReading, LocalizedKeyOverridesThePlainKey) {
  const core::MemIniFile ini = FromBytes("[O]\nCaption=Plain\nuk_Caption=English\nOnly=x\n");
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "Caption", "?", "uk"), "English");
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "caption", "?", "UK"), "English");
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "Caption", "?", "dk"), "Plain");
  EXPECT_EQ(core::ReadLocalizedString(ini, "O", "Missing", "def", "uk"), "def");
}

// A damaged file reads as far as it can and never crashes.
TEST(MemIniFileReading, SurvivesBadInput) {
  const std::vector<std::string> inputs{
      "", "[", "]", "=", "[]\n=\n", "[S", std::string("[S]\nA=\0b\n", 9), "\xFF\xFE[", "\xFE\xFF\x00",
      "\xEF\xBB\xBF[S]\nK=\xC3\x28\xFF\n", "\xFF\xFE[\x00S\x00]\x00\n\x00K\x00=\x00\x00\xD8\n\x00\x41",
      std::string(100000, '['), std::string(50000, '\n')};
  for (const std::string& input : inputs) {
    const core::MemIniFile ini = FromBytes(input);
    (void)ini.SectionNames();
    (void)ini.ToBytes();
  }
  EXPECT_EQ(FromBytes("\xEF\xBB\xBF[S]\nK=a\xFF" "b\n").ReadString("S", "K", ""), "a\xEF\xBF\xBD" "b");
  // An odd last byte and an unpaired surrogate become U+FFFD.
  EXPECT_EQ(FromBytes(Utf16LE(u"[S]\nK=a\xD800") + "\x41").ReadString("S", "K", ""), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(FromBytes("[]\nK=1\n").ReadString("", "K", ""), "1");
}

TEST(MemIniFileWriting, WritesDeletesAndSerialises) {
  core::MemIniFile ini = FromBytes("[A]\nk=1\nbare line\nK=2\n[B]\nx=1\n[a]\nz=9\n");
  ini.WriteString("A", "k", "3");        // the key read, in the section read
  ini.WriteString("A", "new", "v=w");
  ini.WriteInteger("C", "n", -5);
  ini.WriteBool("C", "yes", true);
  ini.WriteBool("C", "no", false);
  EXPECT_EQ(ini.ToBytes(),
            "[A]\r\nk=1\r\nbare line\r\nK=2\r\n\r\n"
            "[B]\r\nx=1\r\n\r\n"
            "[a]\r\nz=9\r\nk=3\r\nnew=v=w\r\n\r\n"
            "[C]\r\nn=-5\r\nyes=1\r\nno=0\r\n\r\n");
  ini.DeleteKey("B", "X");
  ini.DeleteKey("B", "missing");
  EXPECT_FALSE(ini.ValueExists("B", "x"));
  ini.EraseSection("A");  // every section of the name
  EXPECT_FALSE(ini.SectionExists("a"));
  EXPECT_EQ(ini.ToBytes(), "[B]\r\n\r\n[C]\r\nn=-5\r\nyes=1\r\nno=0\r\n\r\n");
}

TEST(MemIniFileWriting, DeleteKeyRemovesEveryOccurrence) {
  core::MemIniFile ini = FromBytes("[S]\nk=1\nother=x\nK=2\n");
  ini.DeleteKey("s", "k");
  EXPECT_EQ(ini.ReadString("S", "k", "gone"), "gone");
  EXPECT_EQ(ini.SectionValues("S"), (Lines{"other=x"}));
}

// Rewritten values leave their old text behind until the object drops it; nothing that
// is still in use may go with it.
TEST(MemIniFileWriting, ManyRewritesKeepEveryValue) {
  core::MemIniFile ini = FromBytes("[S]\nfirst=1\nbare line\n[T]\nother=x\n");
  for (int round = 0; round < 2000; ++round) {
    ini.WriteString("S", "first", "round " + std::to_string(round) + std::string(40, '.'));
    ini.WriteString("T", "key" + std::to_string(round % 7), std::to_string(round));
  }
  ini.DeleteKey("T", "key3");
  EXPECT_EQ(ini.ReadString("S", "first", "?"), "round 1999" + std::string(40, '.'));
  EXPECT_EQ(ini.SectionValues("S"), (Lines{"first=round 1999" + std::string(40, '.'), "bare line"}));
  EXPECT_EQ(ini.SectionValues("T"),
            (Lines{"other=x", "key0=1995", "key1=1996", "key2=1997", "key4=1999", "key5=1993", "key6=1994"}));
}

class MemIniFileOnDisk : public initest::IniFileTest {};

struct EncodedFile {
  const char* name;
  std::string bytes;
};

class MemIniFileEncodings : public initest::IniFileTest, public ::testing::WithParamInterface<EncodedFile> {};

TEST_P(MemIniFileEncodings, ReadsAndKeepsTheEncoding) {
  const EncodedFile& file = GetParam();
  Put("enc.ini", file.bytes);
  core::MemIniFile ini(Path("enc.ini"));
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.ReadString("Lang", "Text", "?"), "æøå ÆØÅ");
  ini.WriteString("Lang", "More", "é");
  ASSERT_TRUE(ini.Save());
  const std::string saved = Get("enc.ini");
  EXPECT_EQ(saved.substr(0, 2), file.bytes.substr(0, 2));
  core::MemIniFile again(Path("enc.ini"));
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.ReadString("Lang", "Text", "?"), "æøå ÆØÅ");
  EXPECT_EQ(again.ReadString("Lang", "More", "?"), "é");
  EXPECT_EQ(again.ToBytes(), saved);
}

INSTANTIATE_TEST_SUITE_P(Files, MemIniFileEncodings,
                         ::testing::Values(EncodedFile{"Utf8", Utf8Bom("[Lang]\r\nText=æøå ÆØÅ\r\n")},
                                           EncodedFile{"Utf16LE", Utf16LE(u"[Lang]\r\nText=æøå ÆØÅ\r\n")},
                                           EncodedFile{"Utf16BE", Utf16BE(u"[Lang]\r\nText=æøå ÆØÅ\r\n")},
                                           EncodedFile{"Ansi", "[Lang]\r\nText=\xE6\xF8\xE5 \xC6\xD8\xC5\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemIniFileOnDisk, NewFileIsAnsiWhenEveryCharacterFits) {
  core::MemIniFile ini(Path("new.ini"));
  ASSERT_TRUE(ini.Load());  // a missing file is an empty object
  ini.WriteString("Æ", "k", "æøå");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Get("new.ini"), "[\xC6]\r\nk=\xE6\xF8\xE5\r\n\r\n");
}

TEST_F(MemIniFileOnDisk, FolderNamesOutsideTheCodePageSurviveARoundTrip) {
  const std::string polish = "C:\\Zażółć gęślą jaźń\\";
  const std::string russian = "C:\\Программы\\";
  core::MemIniFile ini(Path("CLEANUP.INI"));
  ASSERT_TRUE(ini.Load());
  ini.WriteString("Quil CleanUp Directories", polish, "1");
  ini.WriteString("Quil CleanUp Directories", russian, "1");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Get("CLEANUP.INI").substr(0, 3), "\xEF\xBB\xBF");
  core::MemIniFile again(Path("cleanup.ini"));
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.KeyNames("Quil CleanUp Directories"), (Lines{polish, russian}));
}

TEST_F(MemIniFileOnDisk, AnsiFileTakingAForeignCharacterBecomesUtf8) {
  Put("a.ini", "[S]\r\nDanish=\xE6\xF8\xE5\r\n");
  core::MemIniFile ini(Path("a.ini"));
  ASSERT_TRUE(ini.Load());
  ini.WriteString("S", "Russian", "Да");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Get("a.ini"), Utf8Bom("[S]\r\nDanish=æøå\r\nRussian=Да\r\n\r\n"));
}

TEST_F(MemIniFileOnDisk, FailuresNameTheFile) {
  core::MemIniFile missingFolder(Path("no such folder\\x.ini"));
  ASSERT_TRUE(missingFolder.Load());
  missingFolder.WriteString("S", "k", "v");
  const core::IoResult saved = missingFolder.Save();
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.message.find("no such folder\\x.ini"), std::string::npos) << saved.message;

  Put("readonly.ini", "[S]\r\nk=old\r\n");
  ASSERT_EQ(platform::SetFileAttributes(Path("readonly.ini"), platform::attr::kReadOnly), platform::error::kSuccess);
  core::MemIniFile readOnly(Path("readonly.ini"));
  ASSERT_TRUE(readOnly.Load());
  readOnly.WriteString("S", "k", "new");
  const core::IoResult refused = readOnly.Save();
  EXPECT_EQ(refused.code, platform::error::kAccessDenied);
  EXPECT_NE(refused.message.find("readonly.ini"), std::string::npos) << refused.message;
  EXPECT_EQ(Get("readonly.ini"), "[S]\r\nk=old\r\n");
}

TEST_F(MemIniFileOnDisk, AFileThatCannotBeReadIsNeverReplaced) {
  ASSERT_EQ(platform::ForceDirectories(Path("folder.ini")), platform::error::kSuccess);
  core::MemIniFile ini(Path("folder.ini"));
  const core::IoResult loaded = ini.Load();
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.message.find("folder.ini"), std::string::npos) << loaded.message;
  ini.WriteString("S", "k", "v");
  EXPECT_EQ(ini.Save().code, loaded.code);
  EXPECT_TRUE(platform::DirectoryExists(Path("folder.ini")));
}

}  // namespace
