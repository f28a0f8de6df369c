#include "platform/CaseFold.h"

#include <cstdint>

#include "platform/Utf8.h"

namespace platform {

namespace {

bool IsEven(char32_t c) { return c % 2 == 0; }

char32_t FoldLatin(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c == 0xB5) return 0x3BC;  // micro sign folds to Greek mu
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c < 0x100) return c;
  // Latin Extended-A: mostly pairs of capital and small letter, with the exceptions of
  // the standard (0130 and 0131 have no simple folding).
  if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149) return c;
  if (c == 0x178) return 0xFF;
  if (c == 0x17F) return 's';
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return IsEven(c) ? c : c + 1;
  return IsEven(c) ? c + 1 : c;  // 0100-0137 and 014A-0177
}

char32_t FoldGreek(char32_t c) {
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c == 0x3C2) return 0x3C3;  // final sigma
  return c;
}

char32_t FoldCyrillic(char32_t c) {  // Cyrillic and Cyrillic Supplement
  if (c <= 0x40F) return c + 0x50;
  if (c <= 0x42F) return c + 0x20;
  if (c == 0x4C0) return 0x4CF;
  if (c >= 0x4C1 && c <= 0x4CE) return IsEven(c) ? c : c + 1;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || c >= 0x4D0) return IsEven(c) ? c + 1 : c;
  return c;
}

// Most names are plain ASCII: those bytes fold without decoding.
char32_t FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 0x20 : c; }

// An invalid byte compares as 0x110000 + its value, so that it never equals a code
// point and sorts after all of them.
constexpr char32_t kInvalidBase = 0x110000;

// The folded unit at pos and the length it takes.
struct FoldedUnit {
  char32_t value;
  std::size_t length;
};

FoldedUnit FoldedUnitAt(std::string_view text, std::size_t pos) {
  const unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) return {FoldAscii(c), 1};
  const Utf8Step step = DecodeUtf8(text, pos);
  return {step.valid ? FoldCodePoint(step.value) : kInvalidBase + c, step.length};
}

std::string FoldNonAscii(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = DecodeUtf8(text, pos);
    if (step.valid)
      AppendUtf8(folded, FoldCodePoint(step.value));
    else
      folded += text[pos];
    pos += step.length;
  }
  return folded;
}

}  // namespace

char32_t FoldCodePoint(char32_t c) {
  if (c < 0x180) return FoldLatin(c);
  if (c >= 0x380 && c < 0x400) return FoldGreek(c);
  if (c >= 0x400 && c < 0x530) return FoldCyrillic(c);
  return c;
}

std::string FoldCase(std::string_view text) {
  // ASCII text, the common case, is folded in place.
  std::string folded(text);
  for (char& c : folded) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return FoldNonAscii(text);
    c = static_cast<char>(FoldAscii(byte));
  }
  return folded;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {  // the common case, without decoding
      const char32_t x = FoldAscii(ca);
      const char32_t y = FoldAscii(cb);
      if (x != y) return x < y ? -1 : 1;
      ++i, ++j;
      continue;
    }
    const FoldedUnit x = FoldedUnitAt(a, i);
    const FoldedUnit y = FoldedUnitAt(b, j);
    if (x.value != y.value) return x.value < y.value ? -1 : 1;
    i += x.length;
    j += y.length;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a == b || CompareNoCase(a, b) == 0; }

std::size_t HashNoCase(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over folded units
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {  // the common case, without decoding
      hash = (hash ^ FoldAscii(c)) * 1099511628211ull;
      ++pos;
      continue;
    }
    const FoldedUnit unit = FoldedUnitAt(text, pos);
    hash = (hash ^ unit.value) * 1099511628211ull;
    pos += unit.length;
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace platform
