// The wide entry, present in every string module.
#include "lexmod/StringModule.h"
#include "lexmod/StringTable.h"

extern "C" LEXMOD_EXPORT std::size_t lswide(std::uint16_t id, char16_t* out, std::size_t capacity) noexcept {
  const lexmod::StringEntry* entry = lexmod::FindString(id);
  return lexmod::CopyToBuffer(entry != nullptr ? entry->wide : std::u16string_view(), out, capacity);
}
