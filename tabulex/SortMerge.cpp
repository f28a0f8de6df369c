#include "tabulex/SortMerge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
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

// A key cell as the sort compares it: the rank of its class of cells that are equal in
// natural order, and which text it is among the column's texts. Comparing the numbers
// gives what comparing the texts gives; each distinct text is compared only while the
// ranks are worked out, once per column.
struct KeyCell {
  std::uint32_t rank = 0;
  std::uint32_t text = 0;
};

// The key cells of one data row, next to each other: sorting moves these small records
// instead of reaching into rows spread over the heap.
struct SortRecord {
  std::array<KeyCell, kMaxSortKeys> cells;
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
      const KeyCell a = upper.cells[k];
      const KeyCell b = lower.cells[k];
      if (a.rank != b.rank) return a.rank > b.rank;
      if (a.text != b.text) return false;
    }
    return false;
  }

 private:
  std::size_t keyCount_;
};

// A stable merge sort. Written out because the standard sorts require a strict weak
// order; this one takes any consistent test and stays in bounds.
template <typename T, typename After>
void StableSort(std::vector<T>& items, const After& goesAfter) {
  std::vector<T> buffer(items.size());
  for (std::size_t width = 1; width < items.size(); width *= 2) {
    for (std::size_t left = 0; left < items.size(); left += 2 * width) {
      const std::size_t middle = std::min(left + width, items.size());
      const std::size_t right = std::min(left + 2 * width, items.size());
      std::size_t i = left;
      std::size_t j = middle;
      std::size_t out = left;
      while (i < middle && j < right) buffer[out++] = std::move(goesAfter(items[i], items[j]) ? items[j++] : items[i++]);
      while (i < middle) buffer[out++] = std::move(items[i++]);
      while (j < right) buffer[out++] = std::move(items[j++]);
    }
    items.swap(buffer);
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

// The key cells of one column for the data rows from the first on: every distinct text
// numbered, the texts put in natural order, and each class of texts that are equal in
// it given one rank.
std::vector<KeyCell> KeyCells(const TGrid& grid, std::size_t first, std::int64_t column, std::uint16_t locale) {
  std::unordered_map<std::string_view, std::uint32_t> numbers;
  numbers.reserve(grid.size() - first);
  std::vector<std::string_view> texts;
  std::vector<KeyCell> cells(grid.size() - first);
  for (std::size_t r = first; r < grid.size(); ++r) {
    const std::string& cell = Cell(grid[r], column);
    const auto [found, added] = numbers.try_emplace(cell, static_cast<std::uint32_t>(texts.size()));
    if (added) texts.push_back(cell);
    cells[r - first].text = found->second;
  }
  std::vector<std::uint32_t> ordered(texts.size());
  for (std::uint32_t t = 0; t < ordered.size(); ++t) ordered[t] = t;
  StableSort(ordered,
             [&](std::uint32_t a, std::uint32_t b) { return core::NaturalCompare(texts[a], texts[b], locale) > 0; });
  std::vector<std::uint32_t> rankOf(texts.size());
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (i > 0 && core::NaturalCompare(texts[ordered[i - 1]], texts[ordered[i]], locale) != 0) ++rank;
    rankOf[ordered[i]] = rank;
  }
  for (KeyCell& cell : cells) cell.rank = rankOf[cell.text];
  return cells;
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

void SortRows(TGrid& grid, const std::string& specification, std::size_t columnCount, bool headers,
              std::uint16_t locale) {
  const std::size_t first = headers ? 1 : 0;
  if (grid.size() <= first + 1) return;
  const std::vector<std::int64_t> keys = SortKeys(specification, columnCount);
  std::vector<SortRecord> records(grid.size() - first);
  for (std::size_t i = 0; i < records.size(); ++i) records[i].row = first + i;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::vector<KeyCell> cells = KeyCells(grid, first, keys[k], locale);
    for (std::size_t i = 0; i < records.size(); ++i) records[i].cells[k] = cells[i];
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
