#pragma once
// The one face of the INI engine, with its two implementations:
// - MemIniFile, the in-memory object: the whole file read once, changed in memory and
//   written by its Save; the last of duplicate keys and headers is read;
// - ProfileIniFile, the in-place profile editor: every change saved at once, every line
//   it does not address kept byte for byte; the first occurrence is read and written.
// Code that reads or changes an INI file without caring which of the two it holds takes
// an IniFile. Section and key names compare without regard to case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/TextFile.h"

namespace core {

class IniFile {
 public:
  explicit IniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  virtual ~IniFile() = default;

  const std::string& FileName() const { return fileName_; }

  // Reads the file, replacing the contents. A missing file reads as empty. After a
  // failed read the object is empty and the unread file is never replaced.
  virtual IoResult Load() = 0;
  // The file bytes the contents make.
  virtual std::string ToBytes() const = 0;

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

  // Sets the key, adding it (and its section) when missing. The in-memory object changes
  // its contents only, which cannot fail (its Save reports); the profile editor saves
  // the file and reports that.
  virtual IoResult WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
  IoResult WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  IoResult WriteBool(std::string_view section, std::string_view key, bool value);  // 1 or 0
  // Removes the key; nothing happens when there is no such key.
  virtual IoResult DeleteKey(std::string_view section, std::string_view key) = 0;
  // Removes the section with its keys; nothing happens when there is no such section.
  virtual IoResult EraseSection(std::string_view section) = 0;

 protected:
  IniFile(const IniFile&) = default;
  IniFile(IniFile&&) = default;
  IniFile& operator=(const IniFile&) = default;
  IniFile& operator=(IniFile&&) = default;

 private:
  std::string fileName_;
};

// The integer rules of ReadInteger: an optional sign, then decimal digits (32-bit
// range) or "0x"/"0X"/"$" and up to 32 bits of hexadecimal digits. Empty otherwise.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// The two-step localised read: the key itself, then the key prefixed by the language
// code and "_", whose value wins when present.
std::string ReadLocalizedString(const IniFile& ini, std::string_view section, std::string_view key,
                                std::string_view def, std::string_view languageCode);

}  // namespace core
