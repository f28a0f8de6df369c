#include "core/NaturalOrder.h"

#include <cstddef>

#include "core/Text.h"

namespace core {

namespace {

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

int NaturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::string_view x = DigitRun(a, i);
      const std::string_view y = DigitRun(b, j);
      if (const int order = CompareNumbers(x, y); order != 0) return order;
      i += x.size();
      j += y.size();
      continue;
    }
    // A digit against anything else compares as the character it is: every digit lies
    // on the same side of a given non-digit, so the order stays consistent.
    const Utf8Step x = DecodeUtf8(a, i);
    const Utf8Step y = DecodeUtf8(b, j);
    const char32_t fx = FoldCodePoint(x.value);
    const char32_t fy = FoldCodePoint(y.value);
    if (fx != fy) return fx < fy ? -1 : 1;
    i += x.length;
    j += y.length;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace core
