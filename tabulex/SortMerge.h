#pragma once
// Sorting and merging of the mapped grid. Its rows carry two cells after the mapped
// columns: an empty one and the entry's part number; merging compares those two.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tabulex/ConstTypeVariables.h"

namespace tabulex {

// Sorts the data rows by up to four key columns in the natural order of the locale (a
// numeric language identifier, as the thread locale gives it). The
// specification is one 0-based column index ("2"), or 1-based column numbers separated
// by commas ("2,1"), where a number not below columnCount stands for the first column.
// A pair of rows keeps its order unless its first differing key cell sorts after; cells
// that are equal in natural order without being identical end the comparison.
void SortRows(TGrid& grid, const std::string& specification, std::size_t columnCount, bool headers,
              std::uint16_t locale);

// Merges neighbouring data rows with the same part number: the quantity columns of the
// upper row receive the sums, the lower row goes. Raises EConvertError for a quantity
// that is not an integer.
void MergeRows(TGrid& grid, bool headers, const ArInt& quantityColumns);

}  // namespace tabulex
