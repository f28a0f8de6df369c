#pragma once
// Text functions for UTF-8 strings: case folding and comparisons without regard to case,
// ASCII-only case mapping, and the blank trimming the INI rules use.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Unicode simple case folding (one code point to one code point) over Basic Latin,
// Latin-1, Latin Extended-A, the Greek alphabet and Cyrillic; other code points fold to
// themselves.
char32_t FoldCodePoint(char32_t c);

// The folded form of a UTF-8 text. Bytes that are not valid UTF-8 are kept as they are.
std::string FoldCase(std::string_view text);

// Comparisons without regard to case (folded code point by code point; invalid bytes
// compare by value, after every code point).
bool EqualsNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
std::size_t HashNoCase(std::string_view text);

// Hash and equality for unordered containers keyed without regard to case; both accept
// string views, so lookups need no temporary string.
struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return HashNoCase(text); }
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

// Only the ASCII letters A-Z / a-z change.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// Blanks in the sense of the INI rules: the space and every control character.
constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// Number of code points (an invalid byte counts as one).
std::size_t CodePointCount(std::string_view text);

// One step of UTF-8 decoding: the code point at pos and the length of its sequence. An
// invalid byte decodes as U+FFFD of length 1 with valid false.
struct Utf8Step {
  char32_t value;
  std::size_t length;
  bool valid;
};
Utf8Step DecodeUtf8(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace core
