// A small string module for the Language tests, built in an English and a Danish
// variant (TEST_MODULE_DANISH) under the installer's and the plug-in's module names.
// The Danish table has an empty text (2) and lacks one the English has (3).
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::u16string TextOf(std::uint16_t id) {
#if defined(TEST_MODULE_DANISH)
  switch (id) {
    case 1: return u"Dansk én";
    case 2: return u"";
    case 100: return std::u16string(300, u'ø');  // longer than a first buffer
  }
#else
  switch (id) {
    case 1: return u"English one";
    case 2: return u"English two";
    case 3: return u"English three";
    case 100: return std::u16string(300, u'x');
  }
#endif
  return {};
}

}  // namespace

extern "C" std::size_t lswide(std::uint16_t id, char16_t* out, std::size_t capacity) noexcept {
  const std::u16string text = TextOf(id);
  if (capacity > 0) {
    const std::size_t count = text.size() < capacity ? text.size() : capacity - 1;
    text.copy(out, count);
    out[count] = u'\0';
  }
  return text.size();
}
