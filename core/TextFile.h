#pragma once
// Text files as the INI engine stores them: encoding by byte-order mark (UTF-8,
// UTF-16LE, UTF-16BE) or else the system ANSI code page, line splitting, and whole-file
// reading and atomic saving with errors that name the file.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/Errors.h"

namespace core {

enum class TextEncoding { kAnsi, kUtf8, kUtf16LE, kUtf16BE };

// The encoding announced by the bytes' byte-order mark (kAnsi without one) and the
// mark's length.
TextEncoding DetectEncoding(std::string_view bytes, std::size_t* markLength);
// The byte-order mark written for an encoding; empty for kAnsi.
std::string_view ByteOrderMark(TextEncoding encoding);

// Whether bytes (without the mark) decode to themselves: UTF-8 or ANSI bytes that are
// all ASCII, on which every Windows code page agrees.
bool DecodesToItself(std::string_view bytes, TextEncoding encoding);
// Bytes (without the mark) to UTF-8. Invalid sequences, unpaired surrogates and a
// lone last byte of UTF-16 become U+FFFD.
std::string DecodeText(std::string_view bytes, TextEncoding encoding);
// UTF-8 to bytes (without the mark). For kAnsi, characters the code page cannot hold
// become '?' and `lossless` (when given) turns false.
std::string EncodeText(std::string_view text, TextEncoding encoding, bool* lossless = nullptr);

// One line of encoded bytes: its content and its line break (CR LF, LF, CR, or empty
// for a last line without one). Views into the split bytes.
struct RawLine {
  std::string_view content;
  std::string_view lineBreak;
};

// The code unit at a byte position: a byte, or a UTF-16 unit in the encoding's order.
inline char16_t CodeUnitAt(std::string_view bytes, std::size_t pos, TextEncoding encoding) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  switch (encoding) {
    case TextEncoding::kUtf16LE:
      return static_cast<char16_t>(byte(pos) | (byte(pos + 1) << 8));
    case TextEncoding::kUtf16BE:
      return static_cast<char16_t>((byte(pos) << 8) | byte(pos + 1));
    case TextEncoding::kAnsi:
    case TextEncoding::kUtf8:
      break;
  }
  return byte(pos);
}

// Calls onLine(RawLine) for every line of encoded bytes (without the mark), split at
// CR LF, LF or CR in code units of the encoding.
template <class OnLine>
void ForEachLine(std::string_view bytes, TextEncoding encoding, OnLine&& onLine) {
  const bool wide = encoding == TextEncoding::kUtf16LE || encoding == TextEncoding::kUtf16BE;
  if (!wide) {
    // Byte text is split by searching for the breaks, which keeps a record of many
    // thousand lines quick to read.
    std::size_t start = 0;
    std::size_t lf = bytes.find('\n');  // the next LF at or after start; found again once passed
    while (start < bytes.size()) {
      if (lf != std::string_view::npos && lf < start) lf = bytes.find('\n', start);
      const std::size_t cr = bytes.substr(0, lf).find('\r', start);
      if (lf == std::string_view::npos && cr == std::string_view::npos) break;
      const std::size_t pos = cr != std::string_view::npos ? cr : lf;
      const std::size_t end = cr != std::string_view::npos && cr + 1 != lf ? cr + 1 : lf + 1;
      onLine(RawLine{bytes.substr(start, pos - start), bytes.substr(pos, end - pos)});
      start = end;
    }
    if (start < bytes.size()) onLine(RawLine{bytes.substr(start), {}});
    return;
  }
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos + 2 <= bytes.size()) {
    const char16_t c = CodeUnitAt(bytes, pos, encoding);
    if (c != u'\r' && c != u'\n') {
      pos += 2;
      continue;
    }
    std::size_t end = pos + 2;
    if (c == u'\r' && end + 2 <= bytes.size() && CodeUnitAt(bytes, end, encoding) == u'\n') end += 2;
    onLine(RawLine{bytes.substr(start, pos - start), bytes.substr(pos, end - pos)});
    start = pos = end;
  }
  if (start < bytes.size()) onLine(RawLine{bytes.substr(start), {}});
}

// Outcome of a file operation: the platform's error code, and above the platform a
// message that names the file. Functions that answer only yes or no keep their Boolean
// result; below them, this is the one failure result.
struct IoResult {
  platform::ErrorCode code = platform::error::kSuccess;
  std::string message;

  bool Ok() const { return code == platform::error::kSuccess; }
  explicit operator bool() const { return Ok(); }
};

// The result of a platform operation on a file: success, or the code with a message
// such as: Cannot write "C:\X.INI": Access is denied.
IoResult FileResult(platform::ErrorCode code, std::string_view verb, std::string_view path);

// The first failure of operations evaluated in order (every one is carried out);
// success when none failed.
IoResult FirstFailure(std::initializer_list<IoResult> results);

// Reads a whole file. A missing file (or folder) is not an error: *exists turns false
// and bytes stay empty.
IoResult ReadWholeFile(const std::string& path, std::string& bytes, bool* exists);
// Replaces a file atomically (no half-written file is ever seen under its name).
IoResult SaveWholeFile(const std::string& path, std::string_view bytes, bool synced = true);

}  // namespace core
