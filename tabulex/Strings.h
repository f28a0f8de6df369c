#pragma once
// Text rules of the plug-in: upper case, file name parts, the length limit of short
// strings, and the number readings of settings and mappings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabulex {

// Upper case of every letter that has one (Latin, Greek, Cyrillic).
std::string UpperCase(std::string_view text);

// Where a path's file name starts (after its last backslash or colon).
std::size_t NameStart(std::string_view path);
// A file name's extension with its dot (".csv"); empty when the name has none.
std::string ExtensionOf(std::string_view path);

// A short string of the plug-in interface: the text's first 255 characters.
std::string ShortString(std::string_view text);

// A non-empty run of the decimal digits 0-9 and nothing else.
bool IsDecimalDigits(std::string_view text);

// The integer value of a text as the run time reads it (blanks before it, a sign,
// decimal or "$"/"0x" hexadecimal digits, 32-bit range); empty for anything else.
std::optional<std::int32_t> IntegerValue(std::string_view text);

// The integer value, raising EConvertError with the run time's message for anything
// else.
std::int64_t ConvertToInteger(std::string_view text);

}  // namespace tabulex
