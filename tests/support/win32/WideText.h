#pragma once
// UTF-8 text as the system's wide calls take it.
#include <string>

#include "platform/Encoding.h"

namespace testsupport {

inline std::wstring WideText(const std::string& text) {
  const std::u16string wide = platform::Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

}  // namespace testsupport
