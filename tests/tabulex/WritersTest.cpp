// The writers: text, CSV and XML files as bytes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tabulex/Exceptions.h"
#include "tabulex/OutputWriters.h"
#include "tabulex/PluginState.h"
#include "tabulex/XmlWriter.h"
#include "tests/tabulex/TabulexTestSupport.h"

namespace {

using namespace tabulex;
using namespace tabulextest;

class Writers : public PluginTest {
 protected:
  // Every test starts from a project built from an empty list, so each case sets `Plugin()`
  // columns and element names itself before it writes XML.
  Writers() { UseProject(Project({})); }
};

TEST_F(Writers, TextAndCsvQuoteEveryCell) {
  // The grid mixes an embedded quote, an empty cell and cells that hold each format's separator,
  // so one grid checks quoting for both formats.
  const TGrid grid = {{"A", "B"}, {"say \"hi\"", ""}, {"1;2", "3,4"}};
  // Text uses `;` between cells and CSV uses `,`; both quote every cell, double any inner quote
  // (`say "hi"` becomes `"say ""hi"""`) and end lines with CRLF.
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\out.txt"), grid, 0, false, format::kText, false));
  EXPECT_EQ(ReadFile("out.txt"), "\"A\";\"B\"\r\n\"say \"\"hi\"\"\";\"\"\r\n\"1;2\";\"3,4\"\r\n");
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\out.csv"), grid, 0, false, format::kCsv, false));
  EXPECT_EQ(ReadFile("out.csv"), "\"A\",\"B\"\r\n\"say \"\"hi\"\"\",\"\"\r\n\"1;2\",\"3,4\"\r\n");
}

TEST_F(Writers, EmptyLineWhereTheSortKeyChanges) {
  const TGrid rows = {{"X", "1"}, {"X", "2"}, {"Y", "3"}, {"Y", "4"}, {"Z", "5"}};
  // Column 0 is the key column. X to Y and Y to Z each get one bare CRLF line, giving two blank
  // lines for three groups.
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\split.csv"), rows, 0, false, format::kCsv, true));
  // The last pair is set apart like the others.
  EXPECT_EQ(ReadFile("split.csv"),
            "\"X\",\"1\"\r\n\"X\",\"2\"\r\n\r\n\"Y\",\"3\"\r\n\"Y\",\"4\"\r\n\r\n\"Z\",\"5\"\r\n");

  const TGrid withHeader = {{"Key", "N"}, {"X", "1"}, {"", "2"}, {"Y", "3"}};
  // Traced: Key to X separates, X to the empty cell does not, and the empty cell to Y does not
  // either, although Y differs from X.
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\header.csv"), withHeader, 0, false, format::kCsv, true));
  // The header takes part; an empty cell never separates.
  EXPECT_EQ(ReadFile("header.csv"), "\"Key\",\"N\"\r\n\r\n\"X\",\"1\"\r\n\"\",\"2\"\r\n\"Y\",\"3\"\r\n");

  // Key column 7 lies past both cells of each row, so no row is ever separated.
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\beyond.csv"), rows, 7, false, format::kCsv, true));
  EXPECT_EQ(ReadFile("beyond.csv").find("\r\n\r\n"), std::string::npos);
}

TEST_F(Writers, FormatDecidesWhatIsWritten) {
  const TGrid grid = {{"A"}};
  // Format codes 0 and 6 both report success, but neither writes a file, as the check below shows.
  EXPECT_TRUE(WriteGrid(state_.OnDrive("C:\\none.txt"), grid, 0, false, 0, false));
  EXPECT_TRUE(WriteGrid(state_.OnDrive("C:\\none.txt"), grid, 0, false, 6, false));
  EXPECT_FALSE(FileExists("none.txt"));
}

TEST_F(Writers, FileThatCannotBeWrittenIsReported) {
  // A path in a directory that does not exist makes `WriteGrid` return false rather than throw.
  // This holds for CSV here and for XML below.
  EXPECT_FALSE(WriteGrid(state_.OnDrive("C:\\missing\\out.csv"), {{"A"}}, 0, false, format::kCsv, false));
  // XML needs column definitions to name its elements, so they are set before the XML case.
  Plugin().columns = {{"A", "Normal", "63", "0", "0", "0"}};
  EXPECT_FALSE(WriteGrid(state_.OnDrive("C:\\missing\\out.xml"), {{"A"}}, 0, false, format::kXml, false));
}

TEST_F(Writers, CharactersOutsideTheCodePageAreKept) {
  Plugin().columns = {{"Name", "Normal", "63", "0", "0", "0"}, {"Note", "Normal", "62", "0", "0", "0"}};
  const TGrid grid = {{"Łódź", "Я"}, {"Århus", "ok"}};
  // One cell outside the narrow code page turns the whole CSV into UTF-8 with a BOM.
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\wide.csv"), grid, 0, false, format::kCsv, false));
  EXPECT_EQ(ReadFile("wide.csv"), "\xEF\xBB\xBF\"Łódź\",\"Я\"\r\n\"Århus\",\"ok\"\r\n");
  // When every character fits, the file stays single-byte, so Å is the one byte 0xC5.
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\narrow.csv"), {{"Århus"}}, 0, false, format::kCsv, false));
  EXPECT_EQ(ReadFile("narrow.csv"), "\"\xC5rhus\"\r\n");

  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\wide.xml"), grid, 0, false, format::kXml, false));
  const std::string xml = ReadFile("wide.xml");
  // XML keeps the narrow encoding and writes the characters that do not fit as decimal references
  // (Ł as &#321;, ź as &#378;). The literal is split after `\xF3` so that the hex escape does not
  // swallow the `d`.
  EXPECT_NE(xml.find("<Name>&#321;\xF3" "d&#378;</Name>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Note>&#1071;</Note>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Name>\xC5rhus</Name>"), std::string::npos) << xml;
}

// Cells that a careless writer damages come back unchanged through standard readers
// (Python's csv module and XML parser); XML 1.0 cannot hold U+0001 in any form, so it
// comes back as U+FFFD.
TEST_F(Writers, AwkwardCellsReadBackUnchanged) {
  Plugin().columns = {{"PartNo", "Normal", "63", "0", "0", "0"}, {"Text", "Normal", "63", "0", "0", "0"}};
  const TGrid grid = {{"PartNo", "Text"},
                      {"a\"b", "x;y"},
                      {"l1\r\nl2", "x,y\n"},
                      {"\x01", "\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE"},  // Яблоко
                      {"Automatsikring \"C16\"; 1-polet", "0012"},
                      {"cr\ronly", "\xC3\x86" "bler \xC5\x81\xC3\xB3" "d\xC5\xBA"}};
  TGrid xmlGrid = grid;
  // Row 3, cell 0 is U+FFFD in UTF-8, the value the XML reader returns for the U+0001 cell.
  xmlGrid[3][0] = "\xEF\xBF\xBD";
  const struct {
    const char* file;
    const char* form;
    int code;
    const TGrid& expected;
  } cases[] = {{"awkward.txt", "txt", format::kText, grid},
               {"awkward.csv", "csv", format::kCsv, grid},
               {"awkward.xml", "xml", format::kXml, xmlGrid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The header flag is true, so the first row is written as the header in every format.
    ASSERT_TRUE(WriteGrid(state_.OnDrive(std::string("C:\\") + c.file), grid, 0, true, c.code, false));
    EXPECT_TRUE(ReadsBackAs(c.form, c.file, c.expected));
  }
}

TEST_F(Writers, XmlDocument) {
  Plugin().columns = {{"PartNo", "Normal", "63", "0", "0", "0"}, {"Qty", "SCFCount", "69", "0", "0", "0"}};
  Plugin().listIdentifier = "PARTS";
  Plugin().xmlDataElement = "Parts";
  Plugin().xmlRowElement = "Part";
  // With the header flag, row 0 becomes the `Column0`, `Column1` header entries. Data elements are
  // named from `Plugin().columns`; markup characters are escaped, and an empty cell still gets an
  // open and close tag.
  const TGrid grid = {{"PartNo", "Qty"}, {"A&B <1>", "2"}, {"", "1"}};
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\list.xml"), grid, 0, true, format::kXml, false));
  // The Time attribute changes on each run, so it is replaced by a fixed value before the exact
  // comparison.
  const std::string xml = std::regex_replace(ReadFile("list.xml"), std::regex("Time=\"[^\"]*\""), "Time=\"T\"");
  EXPECT_EQ(xml,
            "<?xml version=\"1.0\" encoding=\"WINDOWS-1252\"?>\r\n"
            "<ListExport GenerateByModule=\"Advanced list export V1.07 DLL\" "
            "AutoProject=\"C:\\Projects\\Plant.Main.npr\" ListID=\"PARTS\" Time=\"T\">\r\n"
            "  <Header>\r\n"
            "    <Column0>PartNo</Column0>\r\n"
            "    <Column1>Qty</Column1>\r\n"
            "  </Header>\r\n"
            "  <Parts>\r\n"
            "    <Part>\r\n"
            "      <PartNo>A&amp;B &lt;1&gt;</PartNo>\r\n"
            "      <Qty>2</Qty>\r\n"
            "    </Part>\r\n"
            "    <Part>\r\n"
            "      <PartNo></PartNo>\r\n"
            "      <Qty>1</Qty>\r\n"
            "    </Part>\r\n"
            "  </Parts>\r\n"
            "</ListExport>\r\n");

  // Without the header flag every row is data.
  Plugin().xmlDataElement = "Data";
  Plugin().xmlRowElement = "Row";
  // The grid has no header row here, yet the cells are still named `PartNo` from the column
  // definitions, because the names never come from the grid.
  ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\plain.xml"), {{"A", "1"}}, 0, false, format::kXml, false));
  const std::string plain = ReadFile("plain.xml");
  EXPECT_EQ(plain.find("<Header>"), std::string::npos);
  EXPECT_NE(plain.find("  <Data>\r\n    <Row>\r\n      <PartNo>A</PartNo>\r\n"), std::string::npos) << plain;
}

// The time stamp in the short date and long time formats of the locale LANG names.
TEST_F(Writers, XmlTimeInTheFormatsOfTheLocale) {
  Plugin().columns = {{"PartNo", "Normal", "63", "0", "0", "0"}};
  const struct {
    const char* lang;
    const char* time;
  } cases[] = {{"da_DK.UTF-8", R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)"},
               {"en_GB.UTF-8", R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"},
               {"de_DE.UTF-8", R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)"},
               {"sv_SE.UTF-8", R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"},
               {"en_US.UTF-8", R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M)"}};
  for (const auto& c : cases) {
    // LANG is set through the plugin state, and its locale picks the date order, the separators
    // and, for en_US, a 12-hour clock with unpadded fields and AM/PM.
    state_.SetVariable("LANG", c.lang);
    ASSERT_TRUE(WriteGrid(state_.OnDrive("C:\\time.xml"), {{"A"}}, 0, false, format::kXml, false));
    std::smatch time;
    const std::string xml = ReadFile("time.xml");
    ASSERT_TRUE(std::regex_search(xml, time, std::regex("Time=\"([^\"]*)\""))) << xml;
    EXPECT_TRUE(std::regex_match(time[1].str(), std::regex(c.time))) << c.lang << ": " << time[1];
  }
}

TEST_F(Writers, InvalidElementNameEndsTheExport) {
  const struct {
    const char* column;
    const char* data;
  } cases[] = {{"Part No", "Data"}, {"1st", "Data"}, {"", "Data"}, {"Måler", "Da:ta"}, {"Ł", "Data"}};
  for (const auto& c : cases) {
    Plugin().columns = {{c.column, "Normal", "63", "0", "0", "0"}};
    Plugin().xmlDataElement = c.data;
    try {
      // Reaching the next line means no exception was thrown, and that alone fails the case.
      WriteGrid(state_.OnDrive("C:\\bad.xml"), {{"A"}}, 0, false, format::kXml, false);
      ADD_FAILURE() << c.column << " " << c.data;
    } catch (const Exception& error) {
      EXPECT_TRUE(std::string(error.what()).find("is not a valid XML element name") != std::string::npos)
          << error.what();
    }
    // A rejected name leaves no file behind, so the check happens before any output is created.
    EXPECT_FALSE(FileExists("bad.xml"));
  }
  EXPECT_TRUE(IsXmlElementName("Måler"));
  // Underscore, hyphen and dot are accepted, and so is a digit when it is not the first character.
  EXPECT_TRUE(IsXmlElementName("_a-1.b"));
}

}  // namespace
