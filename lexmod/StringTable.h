#pragma once
// The table inside a string module. The build generates `StringTable()` from the
// module's resource script (lexmodgen); the entries of StringModule.h answer from it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lexmod {

struct StringEntry {
  std::uint16_t id;
  std::u16string_view wide;  // for lswide, converted at build time
  std::string_view utf8;     // for lsansi, converted to the ANSI code page at run time
};

// Sorted by id, ids unique. Defined by the generated source of each module.
std::span<const StringEntry> StringTable();

// The entry with that number, or null.
const StringEntry* FindString(std::uint16_t id);

// Copies text into a caller's buffer by the rule of StringModule.h; returns text.size().
template <typename Char>
std::size_t CopyToBuffer(std::basic_string_view<Char> text, Char* out, std::size_t capacity) {
  if (capacity == 0 || out == nullptr) return text.size();
  const std::size_t count = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), count, out);
  out[count] = Char{};
  return text.size();
}

}  // namespace lexmod
