// Names are Windows-form here, so a name is checked by the rules of the Windows file
// system, whatever the native one would accept.
#include <string_view>

#include "platform/FileSystem.h"

namespace platform {

bool IsValidFileName(std::string_view name) {
  if (name.empty()) return false;
  constexpr std::string_view kRefused = "<>:\"/\\|?*";
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos) return false;
  return true;
}

}  // namespace platform
