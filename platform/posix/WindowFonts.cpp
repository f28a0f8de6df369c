// Debian's metric-compatible Tahoma lies in a folder fontconfig does not search.
#include <fontconfig/fontconfig.h>

#include "platform/Desktop.h"

namespace platform {

namespace {

// The bold Tahoma carries bitmap strikes for small sizes, and some of them (13 pixels,
// the wizard's title) hold the plain glyphs with the plain widths: drawn from them, bold
// text comes out plain. Its outlines are the bold ones.
constexpr char kBoldTahomaFromOutlines[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>Tahoma</string></test>
    <test name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

}  // namespace

void RegisterWindowFonts() {
  static const bool registered = [] {
    // Only the two files the windows name: the folder holds sixty more, and fontconfig
    // keeps no cache of it, so adding the folder would read every one at each start.
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
      FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file));
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kBoldTahomaFromOutlines),
                                   FcTrue);
    return true;
  }();
  static_cast<void>(registered);
}

}  // namespace platform
