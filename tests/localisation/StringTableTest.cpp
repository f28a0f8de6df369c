// Resource-script reading, compiled into the tests of both flavours.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/localisation/LanguageTestSupport.h"

namespace {

#if defined(NORVANE_LANGUAGE_SETUP)
constexpr bool kDecodesEscapes = true;
#else
constexpr bool kDecodesEscapes = false;
#endif

struct Entry {
  std::string identifier;
  std::string text;
  std::int64_t id;
  bool operator==(const Entry&) const = default;
};
using Entries = std::vector<Entry>;

struct ScriptCase {
  const char* name;
  std::string script;
  std::optional<Entries> expected;  // empty: the script fails
};

// The test's name carries the printed case, so it must not change between runs.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptFile : public languagetest::LanguageTest {
 protected:
  std::optional<Entries> Load(const std::string& script) {
    PutFile("table.rc", script);
    const std::optional<std::vector<localisation::ScriptEntry>> table =
        localisation::LoadStringTable(InProgramFolder("table.rc"));
    if (!table) return std::nullopt;
    Entries entries;
    for (const localisation::ScriptEntry& e : *table) entries.push_back({e.identifier, e.text, e.id});
    return entries;
  }
};

class StringTable : public ScriptFile, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(StringTable, FollowsTheStateTable) {
  EXPECT_EQ(Load(GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, StringTable,
    ::testing::Values(
        ScriptCase{"OneBlock", "STRINGTABLE\r\n{\r\n  IDS_A, \"a\"\r\n}\r\n", Entries{{"IDS_A", "a", 0}}},
        ScriptCase{"LinesBeforeTheTableAreIgnored", "// header\n{\n}\nLANGUAGE 9\n\nSTRINGTABLE\n\n{\n\nX,\"x\"\n\n}",
                   Entries{{"X", "x", 0}}},
        ScriptCase{"FurtherTable", "STRINGTABLE\n{\nX, \"x\"\n}\n\nSTRINGTABLE\n{\nY, \"y\"\n}\n",
                   Entries{{"X", "x", 0}, {"Y", "y", 0}}},
        ScriptCase{"CommentAfterBlockStopsReading",
                   "STRINGTABLE\n{\nX, \"x\"\n}\n// end of the table\nSTRINGTABLE\n{\nY, \"y\"\n}\n",
                   Entries{{"X", "x", 0}}},
        ScriptCase{"BraceAfterBlockStopsReading", "STRINGTABLE\n{\nX, \"x\"\n}\n}\n{\n", Entries{{"X", "x", 0}}},
        ScriptCase{"UnterminatedBlock", "STRINGTABLE\n{\nX, \"x\"\n", std::nullopt},
        ScriptCase{"TextBeforeTheBrace", "STRINGTABLE\nLANGUAGE 9\n{\nX, \"x\"\n}\n", std::nullopt},
        ScriptCase{"ClosingBraceBeforeOpening", "STRINGTABLE\n}\n", std::nullopt},
        ScriptCase{"TableInsideBlock", "STRINGTABLE\n{\nSTRINGTABLE\n}\n", std::nullopt},
        ScriptCase{"BraceInsideBlock", "STRINGTABLE\n{\n{\n}\n", std::nullopt},
        ScriptCase{"TableKeywordNotAlone", "STRINGTABLE DISCARDABLE\n{\nX, \"x\"\n}\n", std::nullopt},
        ScriptCase{"NoTable", "// nothing\n", std::nullopt}, ScriptCase{"Empty", "", std::nullopt},
        ScriptCase{"EmptyBlock", "STRINGTABLE\n{\n}\n", Entries{}},
        ScriptCase{"Quoting",
                   "STRINGTABLE\n{\nIDS_X, \"a\"\"b\"\nIDS_Y, plain\nIDS_Z , \"unclosed\n"
                   "NOCOMMA\nIDS_W,   \"  spaced, too  \"  \nIDS_Q, \"\"\n}\n",
                   Entries{{"IDS_X", "a\"b", 0},
                           {"IDS_Y", "plain", 0},
                           {"IDS_Z", "\"unclosed", 0},
                           {"NOCOMMA", "NOCOMMA", 0},
                           {"IDS_W", "  spaced, too  ", 0},
                           {"IDS_Q", "", 0}}},
        ScriptCase{"AnsiCodePage", "STRINGTABLE\n{\nA, \"\xE6\xF8\xE5 \xC6\xD8\xC5\"\n}\n", Entries{{"A", "æøå ÆØÅ", 0}}},
        ScriptCase{"Escapes", "STRINGTABLE\n{\nE, \"Name\\251\\n\\042q\\042 \\256 \\260\"\n}\n",
                   Entries{{"E", kDecodesEscapes ? "Name©\n\"q\" ® °" : "Name\\251\\n\\042q\\042 \\256 \\260", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFile, IncludeFileGivesNumericIds) {
  PutFile("ids.h",
          "// ids\r\n"
          "IDS_X = 12,\r\n"
          "IDS_Y = 12\r\n"
          "  ids_z=0x20;  \r\n"
          "IDS_BAD = x,\r\n"
          "IDS_SPACE = 7 ,\r\n"
          "no equals sign\r\n"
          "IDS_TWICE = 5,\r\n");
  const std::string table =
      "STRINGTABLE\n{\nIDS_X, \"x\"\nIDS_Y, \"y\"\nIDS_Z, \"z\"\nIDS_BAD, \"bad\"\nIDS_SPACE, \"s\"\n"
      "IDS_NONE, \"none\"\nIDS_TWICE, \"first\"\nIDS_TWICE, \"second\"\n}\n";
  const Entries expected{{"IDS_X", "x", 12},         {"IDS_Y", "y", 1},         {"IDS_Z", "z", 32},
                         {"IDS_BAD", "bad", 0},      {"IDS_SPACE", "s", 0},     {"IDS_NONE", "none", 0},
                         {"IDS_TWICE", "first", 5},  {"IDS_TWICE", "second", 0}};
  EXPECT_EQ(Load("#include \"ids.h\"\n" + table), expected);
  EXPECT_EQ(Load("#include ids.h\n" + table), expected);
}

TEST_F(ScriptFile, MissingIncludeFileFails) {
  EXPECT_EQ(Load("#include \"absent.h\"\nSTRINGTABLE\n{\nX, \"x\"\n}\n"), std::nullopt);
  // "#include" with nothing after it names no file.
  EXPECT_EQ(Load("#include\nSTRINGTABLE\n{\nX, \"x\"\n}\n"), (Entries{{"X", "x", 0}}));
}

TEST_F(ScriptFile, MissingScriptFails) {
  EXPECT_EQ(localisation::LoadStringTable(InProgramFolder("absent.rc")), std::nullopt);
}

}  // namespace
