#pragma once
// The user's desktop: its top-level windows, the screen resolution and the keyboard.
// Without a display (none configured, or it cannot be reached) there are no windows,
// the screen counts as 96 dots per inch and no key is down.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TopLevelWindow {
  std::string className;  // the window class (X11: the class part of WM_CLASS)
  std::string title;      // UTF-8
};

// The top-level windows of the desktop, topmost first, hidden ones included.
std::vector<TopLevelWindow> TopLevelWindows();

// A window's place on the screen, in pixels.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Where a window is, by its handle (X11: the window id); empty for 0, a window that does
// not exist, or no display.
std::optional<ScreenRect> WindowScreenRect(std::uintptr_t window);

// Horizontal resolution of the screen in dots per inch.
int ScreenDpi();

// Whether a desktop can be reached, so that windows can be shown.
bool DesktopAvailable();

// Whether a Ctrl key is held down now.
bool IsControlKeyDown();

// Makes the fonts that windows name (Tahoma) findable by the window toolkit where the
// system keeps them outside its usual font folders. Call before the first window.
void RegisterWindowFonts();

}  // namespace platform
