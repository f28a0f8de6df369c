#pragma once
// What both faces of the INI engine offer for reading: the in-memory object
// (MemIniFile) and the in-place profile editor (ProfileIniFile). Section and key
// names compare without regard to case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class IniReader {
 public:
  virtual ~IniReader() = default;

  // The key's value, or def when the key is missing.
  virtual std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const = 0;
  virtual bool SectionExists(std::string_view section) const = 0;
  virtual bool ValueExists(std::string_view section, std::string_view key) const = 0;
  // Key names of a section in file order, each once.
  virtual std::vector<std::string> KeyNames(std::string_view section) const = 0;
  // Section names in file order, each once.
  virtual std::vector<std::string> SectionNames() const = 0;
  // The section's lines in file order, trimmed, with the blanks around the first "="
  // dropped; lines without "=" as they stand. Blank and comment lines are not included.
  virtual std::vector<std::string> SectionValues(std::string_view section) const = 0;

  // A decimal number, or a hexadecimal one written with "0x", "0X" or "$"; def for a
  // missing key and for any other text.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
  // Read as an integer: 0 is false, any other number true.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
};

// The integer rules of ReadInteger: an optional sign, then decimal digits (32-bit
// range) or "0x"/"0X"/"$" and up to 32 bits of hexadecimal digits. Empty otherwise.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// The two-step localised read: the key itself, then the key prefixed by the language
// code and "_", whose value wins when present.
std::string ReadLocalizedString(const IniReader& ini, std::string_view section, std::string_view key,
                                std::string_view def, std::string_view languageCode);

}  // namespace core
