// Debian's metric-compatible Tahoma lies in a folder fontconfig does not search.
#include <fontconfig/fontconfig.h>

#include "platform/Desktop.h"

namespace platform {

void RegisterWindowFonts() {
  static const bool registered = [] {
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>("/usr/share/wine/fonts"));
    return true;
  }();
  static_cast<void>(registered);
}

}  // namespace platform
