/*
 * Detects the encoding by byte-order mark, converts between stored bytes and UTF-8, and reads and
 * atomically saves whole files with error messages that name the file. ANSI and UTF-8 bytes go
 * through platform converters unless they are all ASCII. UTF-16 is assembled unit by unit with
 * CodeUnitAt and converted through UTF-16 strings.
 */
#include "core/TextFile.h"

#include <optional>

#include "core/Text.h"
#include "platform/Encoding.h"
#include "platform/FileSystem.h"

namespace core {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::kUtf16LE || encoding == TextEncoding::kUtf16BE;
}

}  // namespace

bool DecodesToItself(std::string_view bytes, TextEncoding encoding) {
  // UTF-16 bytes never equal their text, even for ASCII, because every unit takes two bytes.
  if (IsUtf16(encoding)) return false;
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

TextEncoding DetectEncoding(std::string_view bytes, std::size_t* markLength) {
  TextEncoding encoding = TextEncoding::kAnsi;
  if (bytes.starts_with(kUtf8Mark)) {
    encoding = TextEncoding::kUtf8;
  } else if (bytes.starts_with(kUtf16LEMark)) {
    encoding = TextEncoding::kUtf16LE;
  } else if (bytes.starts_with(kUtf16BEMark)) {
    encoding = TextEncoding::kUtf16BE;
  }
  // The length is taken from the same marks ByteOrderMark writes, so without a mark, as in an
  // empty file, it is 0 and the encoding is kAnsi.
  if (markLength) *markLength = ByteOrderMark(encoding).size();
  return encoding;
}

std::string_view ByteOrderMark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8:
      return kUtf8Mark;
    case TextEncoding::kUtf16LE:
      return kUtf16LEMark;
    case TextEncoding::kUtf16BE:
      return kUtf16BEMark;
    case TextEncoding::kAnsi:
      break;
  }
  return {};
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
  if (DecodesToItself(bytes, encoding)) return std::string(bytes);
  switch (encoding) {
    case TextEncoding::kAnsi:
      return platform::AnsiToUtf8(bytes);
    case TextEncoding::kUtf8:
      return SanitizeUtf8(bytes);
    case TextEncoding::kUtf16LE:
    case TextEncoding::kUtf16BE:
      break;
  }
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // Units are read in pairs, and a lone last byte becomes U+FFFD after conversion, so five bytes
  // give two characters plus U+FFFD.
  for (std::size_t pos = 0; pos + 1 < bytes.size(); pos += 2) units += CodeUnitAt(bytes, pos, encoding);
  std::string text = platform::Utf16ToUtf8(units);
  if (bytes.size() % 2 != 0) AppendUtf8(text, 0xFFFD);
  return text;
}

std::string EncodeText(std::string_view text, TextEncoding encoding, bool* lossless) {
  if (lossless) *lossless = true;
  // ASCII text returns at once, with lossless left true.
  if (DecodesToItself(text, encoding)) return std::string(text);  // ASCII encodes to itself too
  switch (encoding) {
    case TextEncoding::kAnsi:
      return platform::Utf8ToAnsi(text, lossless);
    case TextEncoding::kUtf8:
      return std::string(text);
    case TextEncoding::kUtf16LE:
    case TextEncoding::kUtf16BE:
      break;
  }
  const std::u16string units = platform::Utf8ToUtf16(text);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  // Each unit is split into its low and high bytes in the encoding's order, so 0x0041 gives 41 00
  // in LE and 00 41 in BE.
  for (const char16_t unit : units) {
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>(unit >> 8);
    if (encoding == TextEncoding::kUtf16LE) {
      bytes += lo, bytes += hi;
    } else {
      bytes += hi, bytes += lo;
    }
  }
  return bytes;
}

// Success carries no message. Otherwise the verb, the quoted path and the platform's message for
// the code are joined.
IoResult FileResult(platform::ErrorCode code, std::string_view verb, std::string_view path) {
  if (code == platform::error::kSuccess) return {};
  return {code, std::string(verb) + " \"" + std::string(path) + "\": " + platform::ErrorMessage(code)};
}

IoResult FirstFailure(std::initializer_list<IoResult> results) {
  // The list is built before the call, so every operation has already run, and only the first
  // failure is returned.
  for (const IoResult& result : results)
    if (!result) return result;
  return {};
}

IoResult ReadWholeFile(const std::string& path, std::string& bytes, bool* exists) {
  bytes.clear();
  if (exists) *exists = false;
  platform::ErrorCode code = platform::error::kSuccess;
  std::optional<std::string> read = platform::ReadFileBytes(path, &code);
  if (read) {
    bytes = std::move(*read);
    if (exists) *exists = true;
    return {};
  }
  // A missing file or folder reads as empty, with no error and *exists false.
  if (code == platform::error::kFileNotFound || code == platform::error::kPathNotFound) return {};
  // A failed read that reports success is turned into a read fault, so the caller still gets an
  // error.
  return FileResult(code == platform::error::kSuccess ? platform::error::kReadFault : code, "Cannot read", path);
}

IoResult SaveWholeFile(const std::string& path, std::string_view bytes, bool synced) {
  return FileResult(platform::WriteFileAtomic(path, bytes, synced), "Cannot write", path);
}

}  // namespace core
