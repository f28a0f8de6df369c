#pragma once
// Names without regard to case. Path look-ups and registry names here, and INI keys and
// every other name above this layer, fold the same way, so they all use this one
// implementation.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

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

}  // namespace platform
