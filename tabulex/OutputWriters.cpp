#include "tabulex/OutputWriters.h"

#include "lexmod/LexmodStrings.h"
#include "platform/Encoding.h"
#include "platform/FileSystem.h"
#include "tabulex/Environment.h"
#include "tabulex/Exceptions.h"
#include "tabulex/SpreadsheetWriter.h"
#include "tabulex/Strings.h"
#include "tabulex/UserInterface.h"
#include "tabulex/XmlWriter.h"

namespace tabulex {

namespace {

const std::string& CellAt(const TRow& row, int column) {
  static const std::string empty;
  return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : empty;
}

// Whether an empty line separates two rows: their sort-column cells differ and are
// both non-empty.
bool KeyChanges(const TRow& upper, const TRow& lower, int sortColumn) {
  const std::string& a = CellAt(upper, sortColumn);
  const std::string& b = CellAt(lower, sortColumn);
  return a != b && !a.empty() && !b.empty();
}

// A cell in double quotes, a quotation mark inside it doubled, so that a reader finds
// the cell's end where it is and the row keeps its number of cells.
void AppendQuoted(std::string& text, const std::string& cell) {
  text += '"';
  for (const char c : cell) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

bool WriteTextFile(const std::string& fileName, const TGrid& grid, char separator, int sortColumn, bool split) {
  const std::size_t columns = grid.empty() ? 0 : grid.front().size();
  std::string text;
  for (std::size_t r = 0; r < grid.size(); ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      if (c > 0) text += separator;
      AppendQuoted(text, CellAt(grid[r], static_cast<int>(c)));
    }
    text += "\r\n";
    // Every pair of neighbouring rows is checked, the last one too, so that the last
    // group is set apart like the others.
    if (split && r + 1 < grid.size() && KeyChanges(grid[r], grid[r + 1], sortColumn)) text += "\r\n";
  }
  bool lossless = true;
  std::string bytes = platform::Utf8ToAnsi(text, &lossless);
  if (!lossless) bytes = "\xEF\xBB\xBF" + text;
  return platform::WriteFileAtomic(fileName, bytes) == platform::error::kSuccess;
}

}  // namespace

std::string_view FormatExtension(int formatCode) {
  static constexpr std::string_view kExtensions[] = {".TXT", ".CSV", ".XLS", ".XLSX", ".XML"};
  return kExtensions[formatCode - format::kText];
}

int FormatOfFileName(const std::string& fileName) {
  const std::string extension = UpperCase(ExtensionOf(fileName));
  for (int code = format::kText; code <= format::kXml; ++code) {
    if (extension == FormatExtension(code)) return code;
  }
  return 0;
}

bool WriteGrid(const std::string& fileName, const TGrid& grid, int sortColumn, bool xmlHeader, int formatCode,
               bool split) {
  switch (formatCode) {
    case format::kText:
      return WriteTextFile(fileName, grid, ';', sortColumn, split);
    case format::kCsv:
      return WriteTextFile(fileName, grid, ',', sortColumn, split);
    case format::kXls:
    case format::kXlsx:
      if (UpperCase(ExtensionOf(fileName)) == ".XLSX" && GetSpreadsheetVersion() < 12) {
        UI().ShowMessage(Text(lexmodstrings::IDS_XLSX_NEEDS_NEWER_EXCEL), MessageKind::kPlain);
        return false;
      }
      // The file name, not the format code, decides between the two workbook formats.
      WriteSpreadsheet(fileName, grid);
      return true;
    case format::kXml:
      return WriteXmlFile(fileName, grid, xmlHeader);
    default:
      return true;
  }
}

}  // namespace tabulex
