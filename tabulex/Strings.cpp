/*
 * Text helpers for paths, upper case and integers. Upper casing looks each code point up in a
 * table that is built once, on the first call. Both integer readers share one parser: IntegerValue
 * caps it at the 32-bit range and returns empty on failure, and ConvertToInteger uses the 64-bit
 * range and raises EConvertError.
 */
#include "tabulex/Strings.h"

#include <array>
#include <limits>

#include "core/Text.h"
#include "tabulex/Exceptions.h"

namespace tabulex {

namespace {

// Upper case by reversing the simple case folding over the ranges it covers. A few
// small letters fold to another small letter (micro sign, long s, final sigma); they
// are not the capital of anything.
constexpr char32_t kFoldedRangeEnd = 0x530;

// The function-local static builds the table on first use. Each entry starts as itself; then each
// code point whose folding lands inside the range writes itself into its folded form's entry. The
// loop ascends, so a later code point overwrites an earlier one.
const std::array<char32_t, kFoldedRangeEnd>& UpperTable() {
  static const std::array<char32_t, kFoldedRangeEnd> table = [] {
    std::array<char32_t, kFoldedRangeEnd> upper{};
    for (char32_t c = 0; c < kFoldedRangeEnd; ++c) upper[c] = c;
    for (char32_t c = 0; c < kFoldedRangeEnd; ++c) {
      // Without this skip, ſ (0x17F) and ς (0x3C2) come after S and Σ in the ascending loop and
      // would replace them as the upper case of s and σ.
      if (c == 0xB5 || c == 0x17F || c == 0x3C2) continue;
      const char32_t folded = core::FoldCodePoint(c);
      // The bound check keeps the write inside the table.
      if (folded != c && folded < kFoldedRangeEnd) upper[folded] = c;
    }
    return upper;
  }();
  return table;
}

// Gives -1 for any character that is not a digit of the base, which makes the caller reject the
// whole text. Letters count only in base 16.
int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Spaces before the number, an optional sign, then decimal digits or "$"/"0x" and
// hexadecimal digits, within [-limit - 1, limit].
std::optional<std::int64_t> ParseInteger(std::string_view text, std::uint64_t limit) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // The sign comes before the prefix, so "-$1F" reads as -31. Blanks are skipped only before the
  // sign.
  if (text.starts_with("$")) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  // An empty or all-blank text, a lone sign and a bare prefix such as "0x" all give no value.
  if (text.empty()) return std::nullopt;
  // A negative number may reach one more than the limit. For the 32-bit limit that is 2147483648.
  const std::uint64_t bound = negative ? limit + 1 : limit;
  std::uint64_t value = 0;
  for (const char c : text) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    // The check runs before the multiplication, so value * base + digit never wraps. Example for
    // the 32-bit limit: at "2147483648" the value is 214748364 before the last digit, and
    // (2147483647 - 8) / 10 = 214748363, so the text is rejected.
    if (value > (bound - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  if (!negative) return static_cast<std::int64_t>(value);
  // A magnitude of limit + 1 cannot be negated as an int64 when the limit is the int64 maximum, so
  // it is built as -limit - 1.
  return value == limit + 1 ? -static_cast<std::int64_t>(limit) - 1 : -static_cast<std::int64_t>(value);
}

}  // namespace

std::size_t NameStart(std::string_view path) {
  // Only a backslash or colon ends the folder part; a forward slash does not.
  const std::size_t delimiter = path.find_last_of("\\:");
  return delimiter == std::string_view::npos ? 0 : delimiter + 1;
}

std::string ExtensionOf(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  // A dot before the name start belongs to a folder, so "C:\a.b\file" gives "".
  return dot == std::string_view::npos || dot < NameStart(path) ? "" : std::string(path.substr(dot));
}

std::string ShortString(std::string_view text) {
  constexpr std::size_t kShortStringLength = 255;
  return std::string(core::FirstCodePoints(text, kShortStringLength));
}

std::string UpperCase(std::string_view text) {
  const auto& upper = UpperTable();
  std::string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const core::Utf8Step c = core::DecodeUtf8(text, pos);
    // Code points at or above the table's end are copied unchanged.
    core::AppendUtf8(result, c.value < kFoldedRangeEnd ? upper[c.value] : c.value);
    pos += c.length;
  }
  return result;
}

bool IsDecimalDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<std::int32_t> IntegerValue(std::string_view text) {
  const std::optional<std::int64_t> value = ParseInteger(text, std::numeric_limits<std::int32_t>::max());
  if (!value) return std::nullopt;
  // The cast keeps the value, since the parser was bounded to the 32-bit range.
  return static_cast<std::int32_t>(*value);
}

std::int64_t ConvertToInteger(std::string_view text) {
  const std::optional<std::int64_t> value = ParseInteger(text, std::numeric_limits<std::int64_t>::max());
  if (!value) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return *value;
}

}  // namespace tabulex
