// The spreadsheet writers: Excel 97-2003 and Excel 2007 workbooks read back by
// independent readers, and what they refuse.
#include <freexl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabulex/Exceptions.h"
#include "tabulex/OutputWriters.h"
#include "tests/support/Immutable.h"
#include "tests/tabulex/TabulexTestSupport.h"

namespace {

using namespace tabulex;
using namespace tabulextest;

class Spreadsheets : public PluginTest {
 protected:
  Spreadsheets() { UseProject(Project({})); }

  // The first sheet's text cells as libfreexl reads them; a cell of another kind reads
  // as "?".
  TGrid FreexlCells(const std::string& relative) const {
    const void* handle = nullptr;
    TGrid grid;
    if (freexl_open(state_.Native("drive_c/" + relative).c_str(), &handle) != FREEXL_OK) return {{"not opened"}};
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
        freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
      for (unsigned int r = 0; r < rows; ++r) {
        grid.emplace_back();
        for (unsigned short c = 0; c < columns; ++c) {
          FreeXL_CellValue cell;
          freexl_get_cell_value(handle, r, c, &cell);
          const bool text = cell.type == FREEXL_CELL_TEXT || cell.type == FREEXL_CELL_SST_TEXT;
          grid.back().push_back(text ? cell.value.text_value : cell.type == FREEXL_CELL_NULL ? "" : "?");
        }
      }
    }
    freexl_close(handle);
    return grid;
  }
};

std::string Repeated(const std::string& text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

// Every cell comes back exactly, as text: leading zeros, long texts, Danish, Polish and
// Cyrillic letters, marks that trip text formats, line breaks, a control character.
TEST_F(Spreadsheets, EveryCellReadsBackAsText) {
  const TGrid grid = {{"PartNo", "Text", "Qty"},
                      {"0012", "Automatsikring \"C16\"; 1-polet", "1"},
                      {"A-1", Repeated("Ærøskøbing Łódź Яблоко ", 20), "12.50"},
                      {"=SUM(A1)", "l1\r\nl2", ""},
                      {"", "\x01", "-0"},
                      {"x;y", "a,b", "1E5"},
                      {"_x0041_", "_x005F_", "_X0042_"}};
  const struct {
    const char* file;
    int code;
    std::vector<const char*> readers;
  } cases[] = {{"parts.xls", format::kXls, {"xlrd"}}, {"parts.xlsx", format::kXlsx, {"xlrd", "openpyxl"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(WriteGrid(std::string("C:\\") + c.file, grid, 0, true, c.code, false));
    for (const char* reader : c.readers) EXPECT_TRUE(ReadsBackAs(reader, c.file, grid)) << reader;
  }
  EXPECT_EQ(FreexlCells("parts.xls"), grid);
  EXPECT_TRUE(ui_.messages.empty());
}

// The file name decides the workbook format, whatever the format code says.
TEST_F(Spreadsheets, FileNameDecidesTheWorkbookFormat) {
  ASSERT_TRUE(WriteGrid("C:\\a.xlsx", {{"x"}}, 0, false, format::kXls, false));
  ASSERT_TRUE(WriteGrid("C:\\b.xls", {{"x"}}, 0, false, format::kXlsx, false));
  EXPECT_TRUE(ReadFile("a.xlsx").starts_with("PK"));
  EXPECT_TRUE(ReadFile("b.xls").starts_with("\xD0\xCF\x11\xE0"));
}

// 70 000 rows go into an Excel 2007 workbook; a 97-2003 workbook holds 65 536, so that
// export is refused with the limit named, and nothing is written.
TEST_F(Spreadsheets, RowsBeyondWhatTheFormatHolds) {
  TGrid grid;
  for (int r = 0; r < 70000; ++r) grid.push_back({std::to_string(r), "Row " + std::to_string(r)});
  ASSERT_TRUE(WriteGrid("C:\\big.xlsx", grid, 0, false, format::kXlsx, false));
  EXPECT_TRUE(ReadsBackAs("openpyxl", "big.xlsx", grid));
  try {
    WriteGrid("C:\\big.xls", grid, 0, false, format::kXls, false);
    ADD_FAILURE() << "a sheet of 70 000 rows was written";
  } catch (const EExcelWriteError& error) {
    EXPECT_STREQ(error.what(),
                 "C:\\big.xls was not written: an Excel 97-2003 workbook holds at most 65536 rows and 256 columns, "
                 "the list has 70000 rows and 2 columns. Save it as .xlsx.");
  }
  EXPECT_FALSE(FileExists("big.xls"));
  // Exactly as many rows as the format holds are written.
  grid.resize(65536);
  ASSERT_TRUE(WriteGrid("C:\\full.xls", grid, 0, false, format::kXls, false));
  EXPECT_TRUE(ReadsBackAs("xlrd", "full.xls", grid));
}

// A text longer than a cell holds is cut at 32 767 characters, and the export says so.
TEST_F(Spreadsheets, CellLongerThanACellHoldsIsCut) {
  const std::string longText = Repeated("ø", 40000);
  for (const char* file : {"long.xls", "long.xlsx"}) {
    SCOPED_TRACE(file);
    ui_.messages.clear();
    ASSERT_TRUE(WriteGrid(std::string("C:\\") + file, {{longText, "short"}}, 0, false, format::kXlsx, false));
    EXPECT_TRUE(ReadsBackAs("xlrd", file, {{Repeated("ø", 32767), "short"}}));
    EXPECT_EQ(ui_.messages, std::vector<std::string>{std::string("Some cells of C:\\") + file +
                                                     " were longer than a spreadsheet cell can hold (32767 "
                                                     "characters) and have been cut."});
  }
}

// A workbook an office suite has open, or one that cannot be replaced, is blocked; the
// file stays as it was.
TEST_F(Spreadsheets, BlockedTargetStaysAsItWas) {
  WriteFile("open.xlsx", "kept");
  WriteFile(".~lock.open.xlsx#", "someone,host");
  WriteFile("pinned.xls", "kept");
  const testsupport::Immutable pinned(state_.Native("drive_c/pinned.xls"));
  std::vector<std::string> blocked = {"C:\\open.xlsx"};
  if (pinned.Pinned()) blocked.push_back("C:\\pinned.xls");
  for (const std::string& file : blocked) {
    try {
      WriteGrid(file, {{"x"}}, 0, false, format::kXls, false);
      ADD_FAILURE() << file << " was replaced";
    } catch (const EExcelErrorFileBlocked& error) {
      EXPECT_EQ(error.what(), "The file " + file + " is blocked by another program");
    }
  }
  EXPECT_EQ(ReadFile("open.xlsx"), "kept");
  EXPECT_EQ(ReadFile("pinned.xls"), "kept");
  // A folder that does not exist is no block but a write failure.
  try {
    WriteGrid("C:\\missing\\list.xls", {{"x"}}, 0, false, format::kXls, false);
    ADD_FAILURE() << "a file was written into a missing folder";
  } catch (const EExcelWriteError& error) {
    EXPECT_STREQ(error.what(), "ERROR: Can't write to file: C:\\missing\\list.xls");
  }
}

// An older spreadsheet program saves no Excel 2007 workbook.
TEST_F(Spreadsheets, OlderVersionWritesNoXlsx) {
  state_.SetPlatformIni("[System]\nSpreadsheetVersion=11\n");
  EXPECT_FALSE(WriteGrid("C:\\old.xlsx", {{"x"}}, 0, false, format::kXlsx, false));
  EXPECT_EQ(ui_.messages,
            std::vector<std::string>{"ERROR: Can't save as XLXS-file. Newer version of Excel is required."});
  EXPECT_FALSE(FileExists("old.xlsx"));
  EXPECT_TRUE(WriteGrid("C:\\old.xls", {{"x"}}, 0, false, format::kXls, false));
}

}  // namespace
