#pragma once
// The records of an Excel 97-2003 workbook (BIFF8) for a grid of text.
#include <string>
#include <vector>

#include "tabulex/ConstTypeVariables.h"

namespace tabulex {

// What a 97-2003 sheet holds.
inline constexpr std::size_t kXlsMaxRows = 65536;
inline constexpr std::size_t kXlsMaxColumns = 256;

// The Workbook stream: one sheet named "Sheet1", every non-empty cell a text cell with
// the text number format (as is every column, so that what is typed later stays text),
// and the columns as wide as given (in characters). The grid fits the sheet and no cell
// is longer than a cell can hold; the caller has seen to both.
std::string XlsWorkbookStream(const TGrid& grid, const std::vector<double>& columnWidths);

}  // namespace tabulex
