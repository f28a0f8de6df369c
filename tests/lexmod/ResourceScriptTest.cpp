// Reading resource scripts at build time (lexmodgen): what the `Language` unit's reader
// accepts is read the same way, and a malformed script is refused with its file and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexmod/ResourceScript.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/TempState.h"

namespace {

using lexmod::ReadResourceScript;
using lexmod::ScriptRoute;
using lexmod::ScriptText;

// Each number ends with a comma. The "number without terminator" case shows that a number with no
// comma or semicolon after it is refused.
const char kHeader[] = "#pragma once\nenum Id {\n  IDS_A = 1,\n  IDS_B = 2,\n};\n";
// The #include names ids.h, which Read writes beside the script, so the numbers come from kHeader
// or from the header the case passes.
const char kScript[] = "// Test texts\n#include \"ids.h\"\n\nSTRINGTABLE\n{\n  IDS_A, \"a\"\n  IDS_B, \"b\"\n}\n";

// Read rewrites both files in the same temporary folder on every call, so a loop of cases can
// reuse one fixture. Each case overwrites the files of the one before.
class ResourceScriptTest : public ::testing::Test {
 protected:
  lexmod::ScriptReadResult Read(const std::string& script, const std::string& header = kHeader,
                                ScriptRoute route = ScriptRoute::kPlugin) {
    state_.WriteNative("ids.h", header);
    state_.WriteNative("texts.rc", script);
    return ReadResourceScript(state_.Native("texts.rc"), route);
  }

  testsupport::TempState state_;
};

// Keeps the order of result.texts, so a comparison also checks the order.
std::vector<std::pair<std::uint16_t, std::string>> Texts(const lexmod::ScriptReadResult& result) {
  std::vector<std::pair<std::uint16_t, std::string>> texts;
  for (const ScriptText& text : result.texts) texts.emplace_back(text.id, text.text);
  return texts;
}

TEST_F(ResourceScriptTest, ReadsEntriesWithTheNumbersOfTheIncludeFile) {
  const auto result = Read(kScript);
  ASSERT_FALSE(result.error) << result.error->Describe();
  ASSERT_EQ(result.texts.size(), 2u);
  EXPECT_EQ(result.texts[0].identifier, "IDS_A");
  // Each text gets the number its identifier has in the header.
  EXPECT_EQ(Texts(result), (std::vector<std::pair<std::uint16_t, std::string>>{{1, "a"}, {2, "b"}}));
}

TEST_F(ResourceScriptTest, AcceptsWhatTheLanguageUnitReads) {
  const struct {
    const char* name;
    std::string script;
    std::string header;
    std::vector<std::pair<std::uint16_t, std::string>> texts;
  } cases[] = {
      {"doubled quotation marks, a trailing blank, an empty text",
       "#include \"ids.h\"\nSTRINGTABLE\n{\nIDS_A, \"say \"\"hi\"\" \"\nIDS_B, \"\"\n}\n", kHeader,
       {{1, "say \"hi\" "}, {2, ""}}},
      {"identifiers without regard to case, a comment after the block",
       "#include \"ids.h\"\nSTRINGTABLE\n{\nids_a, \"a\"\nIds_B, \"b\"\n}\n// the end\n", kHeader,
       {{1, "a"}, {2, "b"}}},
      {"two blocks, CR LF line ends, blank lines",
       "#include ids.h\r\n\r\nSTRINGTABLE\r\n\r\n{\r\nIDS_B, \"b\"\r\n}\r\nSTRINGTABLE\r\n{\r\n\r\nIDS_A, \"a\"\r\n}",
       kHeader, {{1, "a"}, {2, "b"}}},
      {"numbers terminated by a semicolon", kScript, "IDS_A = 1;\nIDS_B = 2;\n", {{1, "a"}, {2, "b"}}},
  };
  // In the third case IDS_B comes first in the script, yet the expected list starts with 1, so
  // texts come back ordered by number. An include name without quotation marks is accepted there
  // too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Read(c.script, c.header);
    ASSERT_FALSE(result.error) << result.error->Describe();
    EXPECT_EQ(Texts(result), c.texts);
  }
}

TEST_F(ResourceScriptTest, InstallerDecodesEscapesAndPluginKeepsThem) {
  const std::string script =
      "#include \"ids.h\"\nSTRINGTABLE\n{\nIDS_A, \"a\\nb \\042q\\042\"\nIDS_B, \"X\\251 Y\\256 20\\260\"\n}\n";
  // The installer route turns \n into a line break and octal escapes into characters. \042 becomes
  // ", and \251 (0xA9) is written as the UTF-8 bytes C2 A9.
  const auto installer = Read(script, kHeader, ScriptRoute::kInstaller);
  ASSERT_FALSE(installer.error) << installer.error->Describe();
  EXPECT_EQ(Texts(installer), (std::vector<std::pair<std::uint16_t, std::string>>{
                                  {1, "a\nb \"q\""}, {2, "X\xC2\xA9 Y\xC2\xAE 20\xC2\xB0"}}));
  // The plug-in route keeps every backslash sequence exactly as written.
  const auto plugin = Read(script, kHeader, ScriptRoute::kPlugin);
  ASSERT_FALSE(plugin.error) << plugin.error->Describe();
  EXPECT_EQ(Texts(plugin), (std::vector<std::pair<std::uint16_t, std::string>>{
                               {1, "a\\nb \\042q\\042"}, {2, "X\\251 Y\\256 20\\260"}}));
}

TEST_F(ResourceScriptTest, RefusesMalformedScriptsNamingFileAndLine) {
  const std::string top = "#include \"ids.h\"\nSTRINGTABLE\n{\n";  // lines 1-3
  const struct {
    const char* name;
    std::string script;
    std::string header;
    const char* file;  // the file named by the error
    int line;
    const char* message;  // part of the message
  } cases[] = {
      {"block without closing brace", top + "IDS_A, \"a\"\nIDS_B, \"b\"\n", kHeader, "texts.rc", 2, "not closed"},
      {"text before the opening brace", "#include \"ids.h\"\nSTRINGTABLE\nIDS_A, \"a\"\n", kHeader, "texts.rc", 3,
       "expected \"{\""},
      {"a block inside a block", top + "IDS_A, \"a\"\nSTRINGTABLE\n", kHeader, "texts.rc", 5, "inside a STRINGTABLE"},
      {"entry without comma", top + "IDS_A \"a\"\n}\n", kHeader, "texts.rc", 4, "expected IDENTIFIER"},
      {"text without quotation marks", top + "IDS_A, a\n}\n", kHeader, "texts.rc", 4, "double quotation marks"},
      {"single quotation mark inside", top + "IDS_A, \"a\"b\"\n}\n", kHeader, "texts.rc", 4, "must be doubled"},
      {"not an identifier", top + "1A, \"a\"\n}\n", kHeader, "texts.rc", 4, "not an identifier"},
      {"identifier given twice", top + "IDS_A, \"a\"\nIDS_B, \"b\"\nids_a, \"c\"\n}\n", kHeader, "texts.rc", 6,
       "has a text already"},
      {"identifier the header lacks", top + "IDS_A, \"a\"\nIDS_B, \"b\"\nIDS_C, \"c\"\n}\n", kHeader, "texts.rc", 6,
       "IDS_C has no number"},
      {"no include line", "STRINGTABLE\n{\nIDS_A, \"a\"\n}\n", kHeader, "texts.rc", 3, "no \"#include\" line"},
      {"include file missing", "#include \"missing.h\"\nSTRINGTABLE\n{\nIDS_A, \"a\"\n}\n", kHeader, "texts.rc", 1,
       "cannot read the include file"},
      {"include not at the start", "// #include \"ids.h\"\n", kHeader, "texts.rc", 1, "must begin the line"},
      {"no table at all", "// nothing\n", kHeader, "texts.rc", 0, "no STRINGTABLE"},
      {"empty table", "#include \"ids.h\"\nSTRINGTABLE\n{\n}\n", kHeader, "texts.rc", 0, "no texts"},
      {"text that is not UTF-8", top + "IDS_A, \"\xE6\"\n}\n", kHeader, "texts.rc", 4, "not valid UTF-8"},
      {"number without terminator", kScript, "IDS_A = 1\nIDS_B = 2,\n", "ids.h", 1, "expected a number"},
      {"number out of range", kScript, "IDS_A = 1,\nIDS_B = 65536,\n", "ids.h", 2, "from 1 to 65535"},
      {"number zero", kScript, "IDS_A = 0,\nIDS_B = 2,\n", "ids.h", 1, "from 1 to 65535"},
      {"identifier numbered twice", kScript, "IDS_A = 1,\nIDS_B = 2,\nIDS_A = 3,\n", "ids.h", 3, "numbered twice"},
      {"header identifier without text", kScript, "IDS_A = 1,\nIDS_B = 2,\nIDS_C = 3,\n", "ids.h", 3,
       "IDS_C has no text"},
      {"two texts with one number", kScript, "IDS_A = 7,\nIDS_B = 7,\n", "texts.rc", 7, "the same number 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Read(c.script, c.header);
    ASSERT_TRUE(result.error);
    // A refused script gives no texts at all, not even those read before the fault.
    EXPECT_TRUE(result.texts.empty());
    EXPECT_EQ(result.error->file, state_.Native(c.file));
    EXPECT_EQ(result.error->line, c.line);
    EXPECT_NE(result.error->message.find(c.message), std::string::npos) << result.error->message;
    // With a line the description starts with "file:line: ". Otherwise the expected prefix is
    // empty and any start matches.
    const std::string where = c.line > 0 ? state_.Native(c.file) + ":" + std::to_string(c.line) + ": " : "";
    EXPECT_TRUE(result.error->Describe().starts_with(where)) << result.error->Describe();
  }
}

// The tool as the build runs it: a fault fails it and leaves no output behind, since a
// stale table would otherwise count as up to date.
class GeneratorTest : public ::testing::Test {
 protected:
  // Runs the built generator on the plug-in route with both outputs. The EXPECTs report a launch
  // failure apart from a nonzero exit code.
  std::uint32_t Run(const std::string& script) {
    state_.WriteNative("ids.h", kHeader);
    state_.WriteNative("texts.rc", script);
    const std::string commandLine = "\"" + platform::FromNativePath(LEXMOD_GENERATOR) + "\" --route plugin --table \"" +
                                    state_.Native("table.cpp") + "\" --ansi-copy \"" + state_.Native("copy.rc") +
                                    "\" \"" + state_.Native("texts.rc") + "\"";
    const platform::StartResult run = platform::StartProcess(commandLine, "", true);
    EXPECT_EQ(run.error, platform::error::kSuccess);
    EXPECT_TRUE(run.finished);
    return run.exitCode;
  }
  // FileExists takes the drive form, so the native temporary path is converted first.
  bool Exists(const std::string& name) { return platform::FileExists(platform::FromNativePath(state_.Native(name))); }

  testsupport::TempState state_;
};

TEST_F(GeneratorTest, WritesTheTableAndTheTranslatorsCopyInWindows1252) {
  // æøå in the comment, Å in a text
  const std::string script =
      "// \xC3\xA6\xC3\xB8\xC3\xA5\n#include \"ids.h\"\nSTRINGTABLE\n{\nIDS_A, \"\xC3\x85" "ben\"\nIDS_B, \"b\"\n}\n";
  ASSERT_EQ(Run(script), 0u);
  const std::string table = state_.ReadNative("table.cpp");
  EXPECT_NE(table.find("{1, {u\"\\u00C5ben\", 4}, {\"\\303\\205ben\", 5}}"), std::string::npos) << table;
  EXPECT_EQ(state_.ReadNative("copy.rc"),
            "// \xE6\xF8\xE5\n#include \"ids.h\"\nSTRINGTABLE\n{\nIDS_A, \"\xC5" "ben\"\nIDS_B, \"b\"\n}\n");
}

TEST_F(GeneratorTest, FailsWithoutOutputOnAFault) {
  // Ł is outside Windows-1252, so the translator's copy cannot be written even though the script
  // itself is valid.
  const std::string polish = "\xC5\x81\xC3\xB3\x64\xC5\xBA";  // Łódź: Ł is not in Windows-1252
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"block without closing brace", "#include \"ids.h\"\nSTRINGTABLE\n{\nIDS_A, \"a\"\n"},
      {"character outside Windows-1252",
       "#include \"ids.h\"\nSTRINGTABLE\n{\nIDS_A, \"" + polish + "\"\nIDS_B, \"b\"\n}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(Run(c.script), 0u);
    // Each case leaves no output, so the second case's checks cannot see anything left over from
    // the first.
    EXPECT_FALSE(Exists("table.cpp"));
    EXPECT_FALSE(Exists("copy.rc"));
  }
}

}  // namespace
