#pragma once
// Shared pieces of the INI tests: a private drive C: and byte builders for encoded files.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempState.h"

namespace initest {

// UTF-16 file bytes (without a byte-order mark) of a UTF-16 text.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>(unit >> 8);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}
inline std::string Utf16LE(std::u16string_view text) { return "\xFF\xFE" + Utf16Bytes(text, false); }
inline std::string Utf16BE(std::u16string_view text) { return "\xFE\xFF" + Utf16Bytes(text, true); }
inline std::string Utf8Bom(const std::string& text) { return "\xEF\xBB\xBF" + text; }

// Files in the folder that stands for the test's drive C:, a private temporary folder.
class IniFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return state_.Drive() + name; }
  void Put(const std::string& name, const std::string& bytes) { state_.WriteNative("drive_c/" + name, bytes); }
  std::string Get(const std::string& name) const { return state_.ReadNative("drive_c/" + name); }

  testsupport::TempState state_;
};

}  // namespace initest
