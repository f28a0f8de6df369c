/*
 * Implements the ASCII case mapping, the trimming of INI blanks and the code-point helpers, all
 * working on UTF-8 strings, with DecodeUtf8 stepping through the sequences.
 */
#include "core/Text.h"

namespace core {

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of multibyte UTF-8 sequences are all 0x80 or above, so they never match and stay
    // intact.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return out;
}

// Blanks are bytes up to 0x20, so trimming never cuts into a multibyte character.
std::string_view TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return text.substr(start);
}

std::string_view TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = DecodeUtf8(text, pos);
    if (step.valid) {
      out.append(text.substr(pos, step.length));
    } else {
      // An invalid step appends the value that DecodeUtf8 gives for it, and its length bytes are
      // skipped.
      AppendUtf8(out, step.value);
    }
    pos += step.length;
  }
  return out;
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  // Counts one per DecodeUtf8 step, so the count is the number of steps taken over the text.
  for (std::size_t pos = 0; pos < text.size(); pos += DecodeUtf8(text, pos).length) ++count;
  return count;
}

std::string_view FirstCodePoints(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  // A text with fewer code points comes back whole, and count 0 gives an empty view.
  for (std::size_t seen = 0; seen < count && pos < text.size(); ++seen) pos += DecodeUtf8(text, pos).length;
  return text.substr(0, pos);
}

}  // namespace core
