#pragma once
// Text functions for UTF-8 strings: case folding and comparisons without regard to case,
// ASCII-only case mapping, and the blank trimming the INI rules use.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/CaseFold.h"
#include "platform/Utf8.h"

namespace core {

// The path view below folds names exactly as the INI keys here do, so case folding and
// UTF-8 stepping have their one implementation in the platform layer.
using platform::AppendUtf8;
using platform::CompareNoCase;
using platform::DecodeUtf8;
using platform::EqualsNoCase;
using platform::FoldCase;
using platform::FoldCodePoint;
using platform::HashNoCase;
using platform::Utf8Step;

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

// The first count code points of a text (an invalid byte counts as one).
std::string_view FirstCodePoints(std::string_view text, std::size_t count);

}  // namespace core
