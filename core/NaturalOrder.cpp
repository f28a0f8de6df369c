#include "core/NaturalOrder.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <span>

#include "core/Text.h"

namespace core {

namespace {

// A range of code points that the weight tables cover, both ends included.
struct WeightBlock {
  char32_t first;
  char32_t last;
};

// A locale's own weight for one character.
struct WeightOverride {
  char32_t character;
  std::uint16_t weight;
};

// The shell's order of single characters, as weights: equal weights compare equal.
#include "core/NaturalOrderWeights.inc"

using WeightTable = std::array<std::uint16_t, std::size(kBaseWeights)>;

constexpr std::size_t CoveredCount() {
  std::size_t count = 0;
  for (const WeightBlock& block : kWeightBlocks) count += block.last - block.first + 1;
  return count;
}
static_assert(CoveredCount() == std::size(kBaseWeights));

// The table position of a covered character, or the table's size for any other.
constexpr std::size_t WeightIndex(char32_t c) {
  std::size_t offset = 0;
  for (const WeightBlock& block : kWeightBlocks) {
    if (c >= block.first && c <= block.last) return offset + (c - block.first);
    offset += block.last - block.first + 1;
  }
  return offset;
}

constexpr WeightTable MakeTable(std::span<const WeightOverride> overrides) {
  WeightTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = kBaseWeights[i];
  for (const WeightOverride& entry : overrides) table[WeightIndex(entry.character)] = entry.weight;
  return table;
}

constexpr WeightTable kEnglish = MakeTable({});
constexpr WeightTable kDanish = MakeTable(kDanishWeights);
constexpr WeightTable kSwedish = MakeTable(kSwedishWeights);

const WeightTable& TableFor(std::uint16_t locale) {
  constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;
  constexpr std::uint16_t kDanishLanguage = 0x06;
  constexpr std::uint16_t kSwedishLanguage = 0x1D;
  switch (locale & kPrimaryLanguageMask) {
    case kDanishLanguage:
      return kDanish;
    case kSwedishLanguage:
      return kSwedish;
    default:
      return kEnglish;
  }
}

// Characters outside the tables sort after every covered one, by their folded code
// point, so that the order stays total and case still does not count.
std::uint32_t Weight(const WeightTable& table, char32_t c) {
  const std::size_t index = WeightIndex(c);
  if (index < table.size()) return table[index];
  return 0x10000 + static_cast<std::uint32_t>(FoldCodePoint(c));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view DigitRun(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return text.substr(pos, end - pos);
}

// Numeric comparison of two digit runs of any length.
int CompareNumbers(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

int NaturalCompare(std::string_view a, std::string_view b, std::uint16_t locale) {
  const WeightTable& table = TableFor(locale);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = IsDigit(a[i]);
    const bool digitB = IsDigit(b[j]);
    if (digitA && digitB) {
      const std::string_view x = DigitRun(a, i);
      const std::string_view y = DigitRun(b, j);
      if (const int order = CompareNumbers(x, y); order != 0) return order;
      i += x.size();
      j += y.size();
      continue;
    }
    if (digitA != digitB) return digitA ? -1 : 1;
    const Utf8Step x = DecodeUtf8(a, i);
    const Utf8Step y = DecodeUtf8(b, j);
    if (x.value != y.value) {
      const std::uint32_t wx = Weight(table, x.value);
      const std::uint32_t wy = Weight(table, y.value);
      if (wx != wy) return wx < wy ? -1 : 1;
    }
    i += x.length;
    j += y.length;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace core
