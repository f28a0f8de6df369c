// Sorting by key columns and merging of neighbouring rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/NaturalOrder.h"
#include "tabulex/Exceptions.h"
#include "tabulex/SortMerge.h"

namespace {

using namespace tabulex;

constexpr std::uint16_t kEnglish = 1033;
constexpr std::uint16_t kDanish = 1030;

// Five mapped columns and the two trailing cells (empty, part number).
TRow Row(std::vector<std::string> cells) {
  cells.resize(7);
  return cells;
}

TEST(SortRows, SpecificationChoosesTheKeyColumns) {
  const TGrid rows = {Row({"b", "2", "z"}), Row({"a", "2", "y"}), Row({"c", "1", "x"})};
  const struct {
    const char* specification;
    std::vector<std::string> firstColumn;  // of the sorted rows
  } cases[] = {
      {"2", {"c", "a", "b"}},    // one 0-based index: the third column
      {"2,1", {"c", "a", "b"}},  // the second column, then the first
      {"1", {"c", "b", "a"}},
      {"9,1", {"a", "b", "c"}},  // 9 is not below 5 columns: the first column twice
      {"5,2", {"a", "b", "c"}},  // the last column counts as the first too
      {"", {"a", "b", "c"}},
      {"x", {"a", "b", "c"}},
      {"2,x", {"c", "a", "b"}},  // not a number: the first column
      {"-3", {"b", "a", "c"}},   // outside the row: no key
  };
  for (const auto& c : cases) {
    TGrid grid = rows;
    SortRows(grid, c.specification, 5, false, kEnglish);
    std::vector<std::string> first;
    for (const TRow& row : grid) first.push_back(row[0]);
    EXPECT_EQ(first, c.firstColumn) << c.specification;
  }
}

TEST(SortRows, HeaderRowStaysOnTop) {
  TGrid grid = {Row({"Name"}), Row({"X10"}), Row({"X9"}), Row({"X1"})};
  SortRows(grid, "0", 5, true, kEnglish);
  EXPECT_EQ(grid, (TGrid{Row({"Name"}), Row({"X1"}), Row({"X9"}), Row({"X10"})}));
}

TEST(SortRows, KeyCellsSortInTheLocalesOrder) {
  const TGrid rows = {Row({"Zone 2"}), Row({"Øvre"}), Row({"-K1"}), Row({"+S22-K49"}), Row({"PT 2,5"}), Row({"PT2,5"})};
  const struct {
    std::uint16_t locale;
    std::vector<std::string> firstColumn;  // of the sorted rows
  } cases[] = {
      {kEnglish, {"-K1", "+S22-K49", "Øvre", "PT2,5", "PT 2,5", "Zone 2"}},
      {kDanish, {"-K1", "+S22-K49", "PT2,5", "PT 2,5", "Zone 2", "Øvre"}},
  };
  for (const auto& c : cases) {
    TGrid grid = rows;
    SortRows(grid, "0", 5, false, c.locale);
    std::vector<std::string> first;
    for (const TRow& row : grid) first.push_back(row[0]);
    EXPECT_EQ(first, c.firstColumn) << c.locale;
  }
}

TEST(SortRows, CellsEqualOnlyInNaturalOrderEndTheComparison) {
  TGrid grid = {Row({"abc", "2"}), Row({"ABC", "1"})};
  SortRows(grid, "1,2", 5, false, kEnglish);
  // abc/ABC are neither swapped nor compared by the second key; identical cells are.
  EXPECT_EQ(grid, (TGrid{Row({"abc", "2"}), Row({"ABC", "1"})}));
  grid = {Row({"abc", "2"}), Row({"abc", "1"})};
  SortRows(grid, "1,2", 5, false, kEnglish);
  EXPECT_EQ(grid, (TGrid{Row({"abc", "1"}), Row({"abc", "2"})}));
}

// The repeated-pass exchange sort, as the list was once sorted.
void ExchangeSort(TGrid& grid, const std::vector<std::size_t>& keys) {
  const auto goesAfter = [&](const TRow& upper, const TRow& lower) {
    for (const std::size_t key : keys) {
      const int order = core::NaturalCompare(upper[key], lower[key], kEnglish);
      if (order != 0) return order > 0;
      if (upper[key] != lower[key]) return false;
    }
    return false;
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t r = 0; r + 1 < grid.size(); ++r) {
      if (goesAfter(grid[r], grid[r + 1])) {
        std::swap(grid[r], grid[r + 1]);
        swapped = true;
      }
    }
  }
}

TEST(SortRows, GivesTheExchangeSortsResult) {
  std::mt19937 random(7);
  const std::vector<std::string> cells = {"A1", "A2", "A10", "b", "B7", "", "k-3", "K-20", "007", "7x"};
  for (int round = 0; round < 20; ++round) {
    TGrid grid;
    for (int r = 0; r < 300; ++r) {
      grid.push_back(Row({cells[random() % cells.size()], cells[random() % cells.size()],
                          std::to_string(random() % 5)}));
    }
    TGrid expected = grid;
    ExchangeSort(expected, {1, 0, 2});
    SortRows(grid, "2,1,3", 5, false, kEnglish);
    ASSERT_EQ(grid, expected) << "round " << round;
  }
}

TEST(MergeRows, MergesNeighboursOnly) {
  const auto row = [](const std::string& part, const std::string& quantity) {
    return TRow{part, quantity, "", part};
  };
  TGrid grid = {TRow{"Part", "Qty", "", ""}, row("A", "2"), row("A", "3"), row("B", "1"), row("A", "4"),
                row("", "1"), row("", "2")};
  MergeRows(grid, true, {1});
  EXPECT_EQ(grid, (TGrid{TRow{"Part", "Qty", "", ""}, row("A", "5"), row("B", "1"), row("A", "4"), row("", "3")}));
}

TEST(MergeRows, QuantityThatIsNoIntegerEndsTheExport) {
  TGrid grid = {TRow{"2", "", "A"}, TRow{"two", "", "A"}};
  EXPECT_THROW(MergeRows(grid, false, {0}), EConvertError);
  TGrid huge = {TRow{"9223372036854775807", "", "A"}, TRow{"1", "", "A"}};
  EXPECT_THROW(MergeRows(huge, false, {0}), EConvertError);
  TGrid wide = {TRow{"2147483647", "", "A"}, TRow{"1", "", "A"}};
  MergeRows(wide, false, {0});
  EXPECT_EQ(wide, (TGrid{TRow{"2147483648", "", "A"}}));
}

// Lamps without a quantity: the error names the part number and the column to look at.
TEST(MergeRows, ConversionErrorNamesThePartAndTheColumn) {
  const struct {
    TGrid grid;
    bool headers;
    const char* message;
  } cases[] = {
      {{TRow{"Lamp", "Qty", "", ""}, TRow{"L1", "", "", "E27-60"}, TRow{"L1", "", "", "E27-60"}}, true,
       "'' is not a valid integer value (part number E27-60, column Qty)"},
      {{TRow{"L1", "x", "", "E14"}, TRow{"L1", "1", "", "E14"}}, false,
       "'x' is not a valid integer value (part number E14, column 2)"},
  };
  for (auto c : cases) {
    try {
      MergeRows(c.grid, c.headers, {1});
      ADD_FAILURE() << c.message;
    } catch (const EConvertError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
