// The desktop's windows, screen and keyboard through the window manager of the system.
#include "platform/Desktop.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Native.h"

namespace platform {

namespace {

// EnumWindows calls this once per top-level window with list pointing at the vector; returning
// TRUE keeps the enumeration going. Class names longer than 255 characters are cut by
// GetClassNameW.
BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  wchar_t className[256];
  const int classLength = ::GetClassNameW(window, className, 256);
  // The buffer has room for the reported length plus the null, and is then cut to the count
  // actually copied, which is 0 when the window has no title.
  std::wstring title(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(::GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
  reinterpret_cast<std::vector<TopLevelWindow>*>(list)->push_back(
      {win32::Narrow(std::wstring_view(className, static_cast<std::size_t>(std::max(classLength, 0)))),
       win32::Narrow(title)});
  return TRUE;
}

}  // namespace

std::vector<TopLevelWindow> TopLevelWindows() {
  std::vector<TopLevelWindow> windows;
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::optional<ScreenRect> WindowScreenRect(std::uintptr_t window) {
  RECT rect{};
  // A zero handle or a failed query gives no rect; the right and bottom edges become width and
  // height.
  if (window == 0 || !::GetWindowRect(reinterpret_cast<HWND>(window), &rect)) return std::nullopt;
  return ScreenRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Falls back to 96 when no screen device context is available or it reports no horizontal DPI.
int ScreenDpi() {
  const HDC screen = ::GetDC(nullptr);
  if (!screen) return 96;
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

bool DesktopAvailable() { return ::GetDesktopWindow() != nullptr; }

// The high bit of GetKeyState's result is set while the key is down.
bool IsControlKeyDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// The windows' fonts are the system's own.
void RegisterWindowFonts() {}

}  // namespace platform
