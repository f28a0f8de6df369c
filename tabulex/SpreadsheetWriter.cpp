#include "tabulex/SpreadsheetWriter.h"

#include <algorithm>
#include <vector>

#include "core/Format.h"
#include "lexmod/LexmodStrings.h"
#include "platform/Encoding.h"
#include "platform/Utf8.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "tabulex/CompoundFile.h"
#include "tabulex/Environment.h"
#include "tabulex/Exceptions.h"
#include "tabulex/Strings.h"
#include "tabulex/UserInterface.h"
#include "tabulex/XlsWorkbook.h"
#include "tabulex/XlsxWorkbook.h"

namespace tabulex {

namespace {

using namespace lexmodstrings;

// What a spreadsheet cell holds, in UTF-16 units.
constexpr std::size_t kMaxCellUnits = 32767;
// The width of a column without text, in characters.
constexpr double kDefaultColumnWidth = 8.43;
constexpr double kMaxColumnWidth = 255;

bool EndsWithXlsx(const std::string& fileName) {
  return fileName.size() >= 4 && UpperCase(fileName.substr(fileName.size() - 4)) == "XLSX";
}

// The lock file an office suite keeps beside a document it has open.
bool IsOpenInOfficeSuite(const std::string& fileName) {
  const std::size_t nameStart = NameStart(fileName);
  return platform::FileExists(fileName.substr(0, nameStart) + ".~lock." + fileName.substr(nameStart) + "#");
}

// The text cut to what a cell holds, never inside a character.
std::string CellText(const std::string& text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const platform::Utf8Step c = platform::DecodeUtf8(text, pos);
    units += c.value > 0xFFFF ? 2 : 1;
    if (units > kMaxCellUnits) return text.substr(0, pos);
    pos += c.length;
  }
  return text;
}

// The grid with its cells cut to what a cell holds; none when no cell is too long
// (most grids), so that a large grid is not copied for nothing.
std::optional<TGrid> CutCells(const TGrid& grid) {
  const auto tooLong = [](const std::string& cell) { return cell.size() > kMaxCellUnits && CellText(cell) != cell; };
  const bool any = std::any_of(grid.begin(), grid.end(),
                               [&](const TRow& row) { return std::any_of(row.begin(), row.end(), tooLong); });
  if (!any) return std::nullopt;
  TGrid cut = grid;
  for (TRow& row : cut) {
    for (std::string& cell : row) cell = CellText(cell);
  }
  return cut;
}

// The width an automatic fit gives a column: its longest line of text, in characters,
// and a little margin.
std::vector<double> ColumnWidths(const TGrid& grid, std::size_t columns) {
  std::vector<double> widths(columns, kDefaultColumnWidth);
  std::vector<std::size_t> longest(columns, 0);
  for (const TRow& row : grid) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      std::size_t line = 0;
      for (std::size_t pos = 0; pos < row[c].size();) {
        const platform::Utf8Step step = platform::DecodeUtf8(row[c], pos);
        line = step.value == '\n' ? 0 : line + 1;
        longest[c] = std::max(longest[c], line);
        pos += step.length;
      }
    }
  }
  for (std::size_t c = 0; c < columns; ++c) {
    if (longest[c] > 0) widths[c] = std::min(kMaxColumnWidth, static_cast<double>(longest[c]) + 1.0);
  }
  return widths;
}

// Saves an Excel 2007 workbook. Its library writes into a private folder beside the
// target first, from where it replaces the target at once, as every file is saved.
platform::ErrorCode SaveXlsx(const std::string& fileName, const TGrid& grid, const std::vector<double>& widths) {
  const std::optional<std::string> folder =
      platform::CreatePrivateFolder(fileName.substr(0, NameStart(fileName)), ".tabulex");
  if (!folder) return platform::error::kWriteFault;
  const std::string file = *folder + "book.xlsx";
  const std::optional<std::string> native = platform::ToNativePath(file);
  platform::ErrorCode saved = platform::error::kWriteFault;
  if (native && WriteXlsxWorkbook(*native, grid, widths)) saved = platform::MoveFile(file, fileName, true);
  platform::DeleteFile(file);
  platform::RemoveDirectory(*folder);
  return saved;
}

}  // namespace

int GetSpreadsheetVersion() { return static_cast<int>(platform::SpreadsheetVersion()); }

void WriteSpreadsheet(const std::string& fileName, const TGrid& grid) {
  const bool xlsx = EndsWithXlsx(fileName);
  if (xlsx && GetSpreadsheetVersion() < 12) {
    UI().ShowMessage(Text(IDS_XLSX_SAVE_REFUSED) + "\n" + fileName + "\n" + Text(IDS_XLSX_NEWER_EXCEL_REQUIRED),
                     MessageKind::kPlain);
    return;
  }
  std::size_t columns = 0;
  for (const TRow& row : grid) columns = std::max(columns, row.size());
  if (!xlsx && (grid.size() > kXlsMaxRows || columns > kXlsMaxColumns)) {
    throw EExcelWriteError(core::Format(Text(IDS_XLS_TOO_LARGE), {fileName, std::to_string(grid.size()),
                                                                   std::to_string(columns)}));
  }
  if (IsOpenInOfficeSuite(fileName)) throw EExcelErrorFileBlocked(core::Format(Text(IDS_FILE_BLOCKED), {fileName}));

  const std::optional<TGrid> cut = CutCells(grid);
  const TGrid& cells = cut ? *cut : grid;
  const std::vector<double> widths = ColumnWidths(cells, columns);
  const platform::ErrorCode saved =
      xlsx ? SaveXlsx(fileName, cells, widths)
           : platform::WriteFileAtomic(fileName, CompoundFileWithStream(u"Workbook", XlsWorkbookStream(cells, widths)));
  if (saved == platform::error::kAccessDenied || saved == platform::error::kSharingViolation)
    throw EExcelErrorFileBlocked(core::Format(Text(IDS_FILE_BLOCKED), {fileName}));
  if (saved != platform::error::kSuccess)
    throw EExcelWriteError(core::Format(Text(IDS_SPREADSHEET_WRITE_FAILED), {fileName}));
  if (cut) UI().ShowMessage(core::Format(Text(IDS_CELLS_CUT), {fileName}), MessageKind::kPlain);
}

}  // namespace tabulex
