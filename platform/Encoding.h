#pragma once
// Conversions between UTF-8 (the system's internal form), UTF-16 and Windows code pages.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Invalid UTF-8 sequences become U+FFFD; unpaired surrogates likewise.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The system ANSI code page: 1252 unless platform.ini says otherwise.
std::uint32_t AnsiCodePage();

// Whether conversions to and from this Windows code page are available.
bool IsCodePageInstalled(std::uint32_t codePage);

// Converts to a Windows code page. Characters it cannot hold become '?';
// `lossless` (when given) tells whether every character survived.
std::string Utf8ToCodePage(std::string_view text, std::uint32_t codePage, bool* lossless = nullptr);
std::string CodePageToUtf8(std::string_view bytes, std::uint32_t codePage);

inline std::string Utf8ToAnsi(std::string_view text, bool* lossless = nullptr) {
  return Utf8ToCodePage(text, AnsiCodePage(), lossless);
}
inline std::string AnsiToUtf8(std::string_view bytes) { return CodePageToUtf8(bytes, AnsiCodePage()); }

}  // namespace platform
