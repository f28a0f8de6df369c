#pragma once
// An Excel 2007 workbook for a grid of text.
#include <string>
#include <vector>

#include "tabulex/ConstTypeVariables.h"

namespace tabulex {

// Writes the workbook to the file (native path): one sheet, every non-empty cell a text
// cell with the text number format (as is every column), and the columns as wide as
// given (in characters). No cell is longer than a cell can hold; the caller has seen to
// that. False when the file could not be written.
bool WriteXlsxWorkbook(const std::string& nativeFile, const TGrid& grid, const std::vector<double>& columnWidths);

}  // namespace tabulex
