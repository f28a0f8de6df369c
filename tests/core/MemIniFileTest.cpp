// What only the in-memory object does: the script reading rules and the reuse of its
// text store. What both faces do is tested in IniFileTest.cpp.
#include "core/MemIniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

TEST(MemIniFileReading, OutlineGivesEveryLineItsFileLineNumber) {
  core::MemIniFile ini = FromBytes(kScript);
  ini.WriteString("Options", "Added", "3");

  std::vector<std::string> seen;
  for (const auto& section : ini.Outline()) {
    seen.push_back(std::to_string(section.line) + " [" + section.name + "]");
    for (const auto& line : section.lines) seen.push_back(std::to_string(line.line) + " " + line.key);
  }
  // Lone CR line ends count, repeated headers are entries of their own, and the line a
  // change added has no number.
  EXPECT_EQ(seen, (Lines{"3 [System Info]", "4 Name", "5 Empty", "8 Quoted", "9 Twice", "10 <NET>C:\\X.INI,Section,Key",
                         "11 twice", "12 [Options]", "13 Old", "14 [options]", "15 New", "0 Added", "16 [\xC3\x86" "ble]",
                         "17 \xC3\x85"}));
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

}  // namespace
