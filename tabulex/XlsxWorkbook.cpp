#include "tabulex/XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <string>

namespace tabulex {

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The text with every "_x" that starts an escape of the format ("_x0041_" reads as "A")
// escaped itself ("_x005F_x0041_"), so that the cell reads back as written. The library
// escapes the control characters but not this.
std::string StoredText(const std::string& text) {
  if (text.find("_x") == std::string::npos) return text;
  std::string stored;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escape = text.compare(i, 2, "_x") == 0 && i + 6 < text.size() && IsHexDigit(text[i + 2]) &&
                        IsHexDigit(text[i + 3]) && IsHexDigit(text[i + 4]) && IsHexDigit(text[i + 5]) &&
                        text[i + 6] == '_';
    stored += escape ? "_x005F_" : std::string(1, text[i]);
  }
  return stored;
}

}  // namespace

bool WriteXlsxWorkbook(const std::string& nativeFile, const TGrid& grid, const std::vector<double>& columnWidths) {
  // Rows are written in order, so they need not be held: the memory stays small
  // however long the list.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(nativeFile.c_str(), &options);
  if (!workbook) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* text = workbook_add_format(workbook);
  bool written = sheet && text;
  if (written) {
    format_set_num_format(text, "@");
    for (std::size_t c = 0; c < columnWidths.size(); ++c) {
      const auto column = static_cast<lxw_col_t>(c);
      written = written && worksheet_set_column(sheet, column, column, columnWidths[c], text) == LXW_NO_ERROR;
    }
  }
  for (std::size_t r = 0; written && r < grid.size(); ++r) {
    for (std::size_t c = 0; written && c < grid[r].size(); ++c) {
      if (grid[r][c].empty()) continue;
      written = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       StoredText(grid[r][c]).c_str(), text) == LXW_NO_ERROR;
    }
  }
  // Closing writes the file and frees the workbook in every case.
  return workbook_close(workbook) == LXW_NO_ERROR && written;
}

}  // namespace tabulex
