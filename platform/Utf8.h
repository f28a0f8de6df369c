#pragma once
// UTF-8 one character at a time: the single decoder every layer steps through text with.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// One step of UTF-8 decoding: the code point at pos and the length of its sequence. An
// invalid byte (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a value beyond U+10FFFF) decodes as U+FFFD of length 1 with valid false.
struct Utf8Step {
  char32_t value;
  std::size_t length;
  bool valid;
};
Utf8Step DecodeUtf8(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);

// The text's ASCII characters, '?' for every other character and for bytes that are not
// UTF-8; lossless (when given) tells whether nothing was replaced. What a code page
// keeps for certain when it cannot be converted.
std::string AsciiOnly(std::string_view text, bool* lossless);

}  // namespace platform
