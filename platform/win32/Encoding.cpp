// Windows code pages through the system's own tables.
#include "platform/Encoding.h"

#include "platform/Utf8.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

// The code page numbers the system uses for UTF-8 and UTF-7.
constexpr UINT kUtf8 = 65001;
constexpr UINT kUtf7 = 65000;

// Walks the text one decoded sequence at a time; an empty text counts as valid.
bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = DecodeUtf8(text, pos);
    if (!step.valid) return false;
    pos += step.length;
  }
  return true;
}

}  // namespace

std::uint32_t AnsiCodePage() { return ::GetACP(); }

bool IsCodePageInstalled(std::uint32_t codePage) { return ::IsValidCodePage(codePage) != FALSE; }

// Empty text converts to empty and counts as lossless. Otherwise the text goes through UTF-16, is
// measured first, and is then converted into a buffer of the measured size.
std::string Utf8ToCodePage(std::string_view text, std::uint32_t codePage, bool* lossless) {
  if (text.empty()) {
    if (lossless) *lossless = true;
    return {};
  }
  const std::wstring wide = win32::Wide(text);
  // The UTF code pages take neither flags nor a default character.
  const bool unicode = codePage == kUtf8 || codePage == kUtf7;
  // WC_NO_BEST_FIT_CHARS turns characters without an exact mapping into "?" rather than a
  // look-alike, and usedDefault records that any were turned.
  const DWORD flags = unicode ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* const defaultUsed = unicode ? nullptr : &usedDefault;
  const int length = ::WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           unicode ? nullptr : "?", defaultUsed);
  // When the code page cannot convert the text, the result comes from AsciiOnly instead.
  if (length <= 0) return AsciiOnly(text, lossless);
  std::string result(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), result.data(), length,
                        unicode ? nullptr : "?", defaultUsed);
  // Text that was no valid UTF-8 lost its broken bytes on the way.
  if (lossless) *lossless = !usedDefault && IsValidUtf8(text);
  return result;
}

// Measured first, then converted into a buffer of the measured size; a failed measurement falls
// back to AsciiOnly.
std::string CodePageToUtf8(std::string_view bytes, std::uint32_t codePage) {
  if (bytes.empty()) return {};
  const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (length <= 0) return AsciiOnly(bytes, nullptr);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return win32::Narrow(wide);
}

}  // namespace platform
