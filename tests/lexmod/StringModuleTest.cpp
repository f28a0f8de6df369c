// The plug-in's string modules and the entry contract of every string module, checked
// on the built libraries in the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lexmod/LexmodStrings.h"
#include "lexmod/StringModule.h"
#include "platform/Encoding.h"
#include "platform/FileSystem.h"
#include "tests/lexmod/ExportTable.h"
#include "tests/lexmod/LoadedModule.h"
#include "tests/lexmod/LongTextStrings.h"
#include "tests/support/TempState.h"

namespace {

using lexmodtest::LoadedModule;
namespace ids = lexmodstrings;

// Fixture for the plug-in module tests; the raw ANSI byte strings expected further down hold only
// under the code page that this fixture's state sets up.
class PluginModuleTest : public ::testing::Test {
 protected:
  testsupport::TempState state_;  // the default platform.ini: ANSI code page 1252
};

// The module's whole export table, read from its file.
std::optional<std::set<std::string>> DefinedExports(const std::string& module) {
  // An unreadable or missing module file gives nullopt, so the comparison with the expected set
  // fails instead of passing against an empty export table.
  const std::optional<std::string> image = platform::ReadFileBytes(lexmodtest::ModulePath(module));
  if (!image) return std::nullopt;
  return lexmodtest::ExportedNames(*image);
}

// Each module is checked twice: its file's export table must equal the expected set exactly, and
// once loaded, the wide entry must resolve while the ANSI entry resolves only where "lsansi" is
// among the expected exports.
TEST(StringModuleExports, EachModuleExportsItsEntriesAndNothingElse) {
  const testsupport::TempState state;  // the program's path in a private path view
  const std::set<std::string> both = {"lsansi", "lswide"};
  const std::set<std::string> wideOnly = {"lswide"};
  const struct {
    const char* module;
    std::set<std::string> exports;
  } cases[] = {{"Lexmod_uk", both}, {"Lexmod_dk", both}, {"setup_uk", wideOnly}, {"setup_dk", wideOnly}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(DefinedExports(c.module), c.exports);
    const LoadedModule module(c.module);
    ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
    EXPECT_NE(module.WideEntry(), nullptr);
    EXPECT_EQ(module.AnsiEntry() != nullptr, c.exports.count("lsansi") == 1);
  }
}

// Whole texts are compared, so a changed blank or punctuation mark fails; the expected texts are
// written in UTF-8 and converted to UTF-16 before they are compared with the wide entry's result.
TEST_F(PluginModuleTest, TextsMatchTheirTables) {
  const struct {
    const char* module;
    std::uint16_t id;
    const char* text;  // UTF-8
  } cases[] = {
      {"Lexmod_uk", ids::IDS_CAPTION, "Advanced list export"},
      {"Lexmod_uk", ids::IDS_FILE_BLOCKED, "The file %s is blocked by another program"},
      {"Lexmod_uk", ids::IDS_SAVE_DIALOG_FILTER,
       "Text file|*.txt|CSV file|*.csv|Excel 97-2003|*.xls|Excel 2007|*.xlsx"},
      {"Lexmod_uk", ids::IDS_MAPPING_REJECTED, "This string = '%s' does not have %s parameters..."},
      {"Lexmod_uk", ids::IDS_PARAMETER_EXAMPLE, "Correct syntax look like this: "},
      {"Lexmod_dk", ids::IDS_LABEL_GROUP_BY, "Gruppér efter:"},
      {"Lexmod_dk", ids::IDS_CHECK_OPEN_FILE, "Åben fil"},
      {"Lexmod_dk", ids::IDS_SAVE_DIALOG_FILTER, "Tekst fil|*.txt|CSV fil|*.csv|Excel 97-2003|*.xls|Excel 2007|*.xlsx"},
      {"Lexmod_dk", ids::IDS_PARAMETER_ERROR, "Fejl i parametre: "},
      {"Lexmod_dk", ids::IDS_PARAMETER_EXAMPLE, "Korrekt format er f.eks.: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.id));
    const LoadedModule module(c.module);
    ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
    EXPECT_EQ(module.Wide(c.id), platform::Utf8ToUtf16(c.text));
  }
}

// Every 16-bit number is probed, and an empty wide result counts as no text, so each module must
// hold exactly the numbers 1 to 49; ASSERT stops at the first mismatch instead of reporting
// thousands of failures.
TEST_F(PluginModuleTest, EveryNumberFromOneTo49HasATextAndNoOtherHas) {
  for (const char* name : {"Lexmod_uk", "Lexmod_dk"}) {
    SCOPED_TRACE(name);
    const LoadedModule module(name);
    ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
    for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
      const bool inTable = id >= 1 && id <= 49;
      ASSERT_EQ(module.Wide(static_cast<std::uint16_t>(id)).empty(), !inTable) << "id " << id;
    }
    // The ANSI entry must also give an empty string outside the table, checked at both edges of
    // the range and at the top number.
    for (const std::uint16_t outside : {0, 50, 0xFFFF}) EXPECT_EQ(module.Ansi(outside), "") << "id " << outside;
  }
}

TEST_F(PluginModuleTest, Text45EndsWithExactlyOneBlank) {
  for (const char* name : {"Lexmod_uk", "Lexmod_dk"}) {
    const LoadedModule module(name);
    ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
    const std::u16string text = module.Wide(ids::IDS_PARAMETER_ERROR);
    // At least two characters are needed before text[size - 2] can be read; together the two
    // checks below require a final blank that has no blank before it.
    ASSERT_GE(text.size(), 2u) << name;
    EXPECT_EQ(text.back(), u' ') << name;
    EXPECT_NE(text[text.size() - 2], u' ') << name;
  }
}

TEST_F(PluginModuleTest, AnsiEntryGivesDanishLettersInWindows1252) {
  const LoadedModule module("Lexmod_dk");
  ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
  EXPECT_EQ(module.Ansi(ids::IDS_XLSX_NEWER_EXCEL_REQUIRED), "En nyere version af Excel er p\xE5kr\xE6vet.");
  EXPECT_EQ(module.Ansi(ids::IDS_LABEL_KEY), "S\xF8gen\xF8gle:");
  EXPECT_EQ(module.Ansi(ids::IDS_CHECK_OPEN_FILE), "\xC5" "ben fil");
}

// The test module holds a 300-character text that the ANSI entry must cut to its first 255
// characters; the expected value is the UTF-8 form of the wide prefix, so the comparison matches
// byte for byte only while those characters encode the same in UTF-8 and in the ANSI code page.
TEST_F(PluginModuleTest, AnsiEntryCutsLongTextsTo255Characters) {
  const LoadedModule module("lexmodtest_long");
  ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
  const std::u16string wide = module.Wide(IDS_LONG_TEXT);
  ASSERT_EQ(wide.size(), 300u);
  const std::string ansi = module.Ansi(IDS_LONG_TEXT);
  EXPECT_EQ(ansi, platform::Utf16ToUtf8(wide.substr(0, 255)));
  EXPECT_EQ(module.Wide(IDS_LAST_NUMBER), u"last");
}

// A buffer too small gets as much as fits and a terminating zero; the result is the
// full length either way, so the caller can ask again.
TEST_F(PluginModuleTest, SmallBufferGetsTheFullLengthAndAsksAgain) {
  const LoadedModule module("Lexmod_uk");
  ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
  const std::u16string wideText = u"Advanced list export";
  const std::string ansiText = "Advanced list export";
  const std::size_t length = wideText.size();
  // The capacities cover a buffer with room for the terminator alone, a cut text, one cell short
  // of room for the zero, exactly enough room, and spare room; the caption is 20 characters, so
  // capacity 5 gives written = min(20, 4) = 4, that is "Adva" followed by a zero at index 4.
  for (const std::size_t capacity : {std::size_t{1}, std::size_t{5}, length, length + 1, length + 10}) {
    SCOPED_TRACE(capacity);
    // One extra cell filled with '#' beyond the stated capacity reveals any write past it.
    std::vector<char16_t> wide(capacity + 1, u'#');
    std::vector<char> ansi(capacity + 1, '#');
    EXPECT_EQ(module.WideEntry()(ids::IDS_CAPTION, wide.data(), capacity), length);
    EXPECT_EQ(module.AnsiEntry()(ids::IDS_CAPTION, ansi.data(), capacity), length);
    // One cell is always kept for the zero: with capacity 1, written is 0 and only the terminator
    // is stored; with capacity 21 or more, the full 20 characters fit.
    const std::size_t written = std::min(length, capacity - 1);
    EXPECT_EQ(std::u16string(wide.data(), written), wideText.substr(0, written));
    EXPECT_EQ(std::string(ansi.data(), written), ansiText.substr(0, written));
    EXPECT_EQ(wide[written], u'\0');
    EXPECT_EQ(ansi[written], '\0');
    EXPECT_EQ(wide[capacity], u'#') << "written beyond the capacity";
    EXPECT_EQ(ansi[capacity], '#') << "written beyond the capacity";
  }
  // A null buffer with capacity 0 still yields the full length, which lets a caller size its
  // buffer before asking a second time.
  EXPECT_EQ(module.WideEntry()(ids::IDS_CAPTION, nullptr, 0), length);
  EXPECT_EQ(module.AnsiEntry()(ids::IDS_CAPTION, nullptr, 0), length);
}

}  // namespace
