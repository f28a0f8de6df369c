// The short-string entry of the plug-in's modules. The ANSI code page is the running
// system's, so the conversion happens here and not at build time.
#include <string>

#include "lexmod/StringModule.h"
#include "lexmod/StringTable.h"
#include "platform/Encoding.h"

extern "C" LEXMOD_EXPORT std::size_t lsansi(std::uint16_t id, char* out, std::size_t capacity) noexcept {
  const lexmod::StringEntry* entry = lexmod::FindString(id);
  std::string ansi;
  try {
    if (entry != nullptr) ansi = platform::Utf8ToAnsi(entry->utf8);
  } catch (...) {
    // Nothing may cross the C boundary; a conversion without memory gives the empty text.
    ansi.clear();
  }
  if (ansi.size() > lexmod::kShortStringMax) ansi.resize(lexmod::kShortStringMax);
  return lexmod::CopyToBuffer(std::string_view(ansi), out, capacity);
}
