#include "tabulex/SortMerge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/Lists.h"
#include "core/NaturalOrder.h"
#include "tabulex/Exceptions.h"
#include "tabulex/Strings.h"

namespace tabulex {

namespace {

constexpr std::size_t kMaxSortKeys = 4;

// Key columns as 0-based indices; an index outside the row reads as an empty cell.
std::vector<std::int64_t> SortKeys(const std::string& specification, std::size_t columnCount) {
  if (specification.find(',') == std::string::npos) return {IntegerValue(specification).value_or(0)};
  std::vector<std::int64_t> keys;
  for (const std::string& item : core::SplitPlainList(specification, ',')) {
    if (keys.size() == kMaxSortKeys) break;
    std::int64_t number = IntegerValue(item).value_or(1);
    if (number >= static_cast<std::int64_t>(columnCount)) number = 1;
    keys.push_back(number - 1);
  }
  return keys;
}

const std::string& Cell(const TRow& row, std::int64_t column) {
  static const std::string empty;
  return column >= 0 && static_cast<std::uint64_t>(column) < row.size() ? row[static_cast<std::size_t>(column)]
                                                                        : empty;
}

// The key cells of one data row, copied next to each other: sorting walks these
// records in order instead of reaching into rows spread over the heap, which costs
// more than the comparisons once the list outgrows the processor's caches.
struct SortRecord {
  std::array<std::string, kMaxSortKeys> cells;
  std::size_t row = 0;
};

// The exchange sort's test: whether the lower record of a pair must move above the
// upper. It is a strict partial order (transitive), but not a strict weak one: cells
// equal in natural order without being identical leave records unordered although a
// later key may order them against a third record.
class GoesAfter {
 public:
  explicit GoesAfter(std::size_t keyCount) : keyCount_(keyCount) {}
  bool operator()(const SortRecord& upper, const SortRecord& lower) const {
    for (std::size_t k = 0; k < keyCount_; ++k) {
      const std::string& a = upper.cells[k];
      const std::string& b = lower.cells[k];
      const int order = core::NaturalCompare(a, b);
      if (order != 0) return order > 0;
      if (a != b) return false;
    }
    return false;
  }

 private:
  std::size_t keyCount_;
};

// A stable merge sort. Written out because the standard sorts require a strict weak
// order; this one takes any consistent test and stays in bounds.
void StableSort(std::vector<SortRecord>& records, const GoesAfter& goesAfter) {
  std::vector<SortRecord> buffer(records.size());
  for (std::size_t width = 1; width < records.size(); width *= 2) {
    for (std::size_t left = 0; left < records.size(); left += 2 * width) {
      const std::size_t middle = std::min(left + width, records.size());
      const std::size_t right = std::min(left + 2 * width, records.size());
      std::size_t i = left;
      std::size_t j = middle;
      std::size_t out = left;
      while (i < middle && j < right) {
        buffer[out++] = std::move(goesAfter(records[i], records[j]) ? records[j++] : records[i++]);
      }
      while (i < middle) buffer[out++] = std::move(records[i++]);
      while (j < right) buffer[out++] = std::move(records[j++]);
    }
    records.swap(buffer);
  }
}

// Passes over neighbouring pairs until none is out of order.
void ExchangePasses(std::vector<SortRecord>& records, const GoesAfter& goesAfter) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t r = 0; r + 1 < records.size(); ++r) {
      if (goesAfter(records[r], records[r + 1])) {
        std::swap(records[r], records[r + 1]);
        swapped = true;
      }
    }
  }
}

std::int64_t Sum(const std::string& a, const std::string& b) {
  const std::int64_t x = ConvertToInteger(a);
  const std::int64_t y = ConvertToInteger(b);
  if ((y > 0 && x > std::numeric_limits<std::int64_t>::max() - y) ||
      (y < 0 && x < std::numeric_limits<std::int64_t>::min() - y)) {
    throw EConvertError("The sum of " + a + " and " + b + " is out of range");
  }
  return x + y;
}

// The sum of two rows' quantities. A cell that is no integer ends the export with the
// conversion error, which names the part number and the column so that the user finds
// the row in the project.
std::string MergedQuantity(const TGrid& grid, bool headers, const TRow& upper, const TRow& lower,
                           std::size_t column) {
  try {
    return std::to_string(Sum(upper[column], lower[column]));
  } catch (const EConvertError& error) {
    const std::string name = headers && column < grid.front().size() ? grid.front()[column] : std::to_string(column + 1);
    throw EConvertError(std::string(error.what()) + " (part number " + upper.back() + ", column " + name + ")");
  }
}

}  // namespace

void SortRows(TGrid& grid, const std::string& specification, std::size_t columnCount, bool headers) {
  const std::size_t first = headers ? 1 : 0;
  if (grid.size() <= first + 1) return;
  const std::vector<std::int64_t> keys = SortKeys(specification, columnCount);
  std::vector<SortRecord> records(grid.size() - first);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].row = first + i;
    for (std::size_t k = 0; k < keys.size(); ++k) records[i].cells[k] = Cell(grid[first + i], keys[k]);
  }

  // For a strict weak order the stable sort alone gives the exchange sort's result;
  // the exchange passes settle what the unordered cells leave.
  const GoesAfter goesAfter(keys.size());
  StableSort(records, goesAfter);
  ExchangePasses(records, goesAfter);

  TGrid sorted;
  sorted.reserve(grid.size());
  for (std::size_t r = 0; r < first; ++r) sorted.push_back(std::move(grid[r]));
  for (const SortRecord& record : records) sorted.push_back(std::move(grid[record.row]));
  grid.swap(sorted);
}

void MergeRows(TGrid& grid, bool headers, const ArInt& quantityColumns) {
  const std::size_t first = headers ? 1 : 0;
  if (grid.size() <= first + 1) return;
  // One pass merges what the restarting walk merges: a merge changes no part number,
  // so no pair above it can become mergeable.
  std::size_t kept = first;
  for (std::size_t r = first + 1; r < grid.size(); ++r) {
    TRow& upper = grid[kept];
    TRow& lower = grid[r];
    const std::size_t n = upper.size() - 2;
    if (upper[n] == lower[n] && upper[n + 1] == lower[n + 1]) {
      for (const std::int32_t q : quantityColumns) {
        const auto column = static_cast<std::size_t>(q);
        upper[column] = MergedQuantity(grid, headers, upper, lower, column);
      }
    } else {
      ++kept;
      if (kept != r) grid[kept] = std::move(lower);
    }
  }
  grid.resize(kept + 1);
}

}  // namespace tabulex
