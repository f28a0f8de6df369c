/*
 * Builds the integer and boolean reads and writes of IniFile on its virtual ReadString and
 * WriteString, all sharing the number rules of ParseIniInteger. Also holds the two-step localised
 * read.
 */
#include "core/IniFile.h"

#include <limits>

namespace core {

namespace {

// Gives -1 for a non-digit and for a digit not valid in the base, such as 'a' in base 10.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with("$")) {
    base = 16;
    text.remove_prefix(1);
  }
  // A bare sign or prefix such as "-" or "0x" has no digits and is rejected.
  if (text.empty()) return std::nullopt;
  // Decimal numbers stay within the signed range; hexadecimal ones may use all 32 bits.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull
                              : negative  ? 0x80000000ull
                                          : static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  std::uint64_t value = 0;
  for (const char c : text) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // The limit is at most 0xFFFFFFFF and is checked after every digit, so multiplying by 16 never
    // overflows 64 bits.
    if (value > limit) return std::nullopt;
  }
  // Negation wraps in 64 bits and the low 32 bits keep the two's-complement pattern. "-2147483648"
  // gives INT32_MIN, and "0xFFFFFFFF" gives -1.
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
  return static_cast<std::int32_t>(bits);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
  // A missing key reads as the empty text, which ParseIniInteger rejects, so def comes back. Text
  // with blanks around the number is rejected the same way.
  return ParseIniInteger(ReadString(section, key, {})).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  const std::optional<std::int32_t> value = ParseIniInteger(ReadString(section, key, {}));
  return value ? *value != 0 : def;
}

IoResult IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  // std::to_string writes decimal with a leading "-", which ParseIniInteger reads back.
  return WriteString(section, key, std::to_string(value));
}

IoResult IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

std::string ReadLocalizedString(const IniFile& ini, std::string_view section, std::string_view key,
                                std::string_view def, std::string_view languageCode) {
  // The plain key's value, or def, becomes the default of the second read. A key "Title" with code
  // "uk" therefore yields "uk_Title" when present, else "Title", else def.
  const std::string value = ini.ReadString(section, key, def);
  std::string localizedKey(languageCode);
  localizedKey += '_';
  localizedKey += key;
  return ini.ReadString(section, localizedKey, value);
}

}  // namespace core
