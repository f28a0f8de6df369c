// The desktop on X11: top-level windows, screen resolution and keyboard state. Each
// call opens its own connection to the display named by $DISPLAY; the installer asks
// rarely, and a connection of its own keeps the window toolkit's untouched.
#include "platform/Desktop.h"

#include "platform/posix/Native.h"

// After our own headers: Xlib defines macros such as None, Success and Status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>

namespace platform {

namespace {

constexpr int kDefaultDpi = 96;
constexpr long kMaxPropertyLongs = 16384;  // 64 KiB, far more than a title needs

// Windows can vanish while they are inspected; the errors that causes on our own
// connection are expected and must not end the program (Xlib's default handler exits).
Display* inspectedDisplay = nullptr;
XErrorHandler previousErrorHandler = nullptr;

int IgnoreOwnErrors(Display* display, XErrorEvent* event) {
  if (display != inspectedDisplay && previousErrorHandler) return previousErrorHandler(display, event);
  return 0;
}

class Connection {
 public:
  Connection() {
    if (posix::Environment("DISPLAY").empty()) return;
    display_ = ::XOpenDisplay(nullptr);
    if (!display_) return;
    inspectedDisplay = display_;
    previousErrorHandler = ::XSetErrorHandler(IgnoreOwnErrors);
  }
  ~Connection() {
    if (!display_) return;
    ::XSync(display_, False);  // errors of our requests arrive before the handler goes
    ::XSetErrorHandler(previousErrorHandler);
    previousErrorHandler = nullptr;
    inspectedDisplay = nullptr;
    ::XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* get() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }

 private:
  Display* display_ = nullptr;
};

// Property texts in ISO 8859-1 (the STRING type of X11).
std::string Latin1ToUtf8(const char* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::vector<Window> Children(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!::XQueryTree(display, window, &root, &parent, &children, &count)) return {};
  std::vector<Window> result(children, children + count);
  if (children) ::XFree(children);
  return result;
}

bool HasProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = ::XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                          &items, &remaining, &data);
  if (data) ::XFree(data);
  return status == Success && type != None;
}

// The window that carries the application's properties. A window manager marks the
// windows it manages with WM_STATE and, when it reparents, puts each inside a frame of
// its own, so the client is the first marked window in the frame. Without a window
// manager nothing is marked and the top-level window is the client itself.
Window ClientWindow(Display* display, Window topLevel, Atom wmState) {
  if (HasProperty(display, topLevel, wmState)) return topLevel;
  std::deque<Window> pending;
  for (Window child : Children(display, topLevel)) pending.push_back(child);
  while (!pending.empty()) {
    const Window window = pending.front();
    pending.pop_front();
    if (HasProperty(display, window, wmState)) return window;
    for (Window child : Children(display, window)) pending.push_back(child);
  }
  return topLevel;
}

std::string ClassName(Display* display, Window window) {
  XClassHint hint{};
  if (!::XGetClassHint(display, window, &hint)) return "";
  std::string name = hint.res_class ? Latin1ToUtf8(hint.res_class, std::char_traits<char>::length(hint.res_class)) : "";
  if (hint.res_name) ::XFree(hint.res_name);
  if (hint.res_class) ::XFree(hint.res_class);
  return name;
}

std::optional<std::string> Utf8Property(Display* display, Window window, Atom property, Atom utf8String) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = ::XGetWindowProperty(display, window, property, 0, kMaxPropertyLongs, False, utf8String, &type,
                                          &format, &items, &remaining, &data);
  std::optional<std::string> text;
  if (status == Success && type == utf8String && format == 8 && data)
    text.emplace(reinterpret_cast<const char*>(data), items);
  if (data) ::XFree(data);
  return text;
}

// WM_NAME in whatever encoding its owner chose.
std::string LegacyName(Display* display, Window window, Atom utf8String) {
  XTextProperty property{};
  if (!::XGetWMName(display, window, &property)) return "";
  std::string text;
  const char* bytes = reinterpret_cast<const char*>(property.value);
  if (!bytes) {
    // no name
  } else if (property.encoding == XA_STRING) {
    text = Latin1ToUtf8(bytes, property.nitems);
  } else if (property.encoding == utf8String) {
    text.assign(bytes, property.nitems);
  } else {
    char** list = nullptr;
    int count = 0;
    if (::Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list) {
      if (count > 0 && list[0]) text = list[0];
      ::XFreeStringList(list);
    }
  }
  if (property.value) ::XFree(property.value);
  return text;
}

std::string Title(Display* display, Window window, Atom netWmName, Atom utf8String) {
  if (auto text = Utf8Property(display, window, netWmName, utf8String)) return *text;
  return LegacyName(display, window, utf8String);
}

// Toolkits keep unmapped 1x1 windows as group leaders; they carry the application's
// class and name but are not windows of the desktop.
bool IsHelperWindow(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!::XGetWindowAttributes(display, window, &attributes)) return true;  // gone meanwhile
  return attributes.map_state == IsUnmapped && attributes.width == 1 && attributes.height == 1;
}

std::optional<int> ResourceDpi(Display* display) {
  const char* resources = ::XResourceManagerString(display);
  if (!resources) return std::nullopt;
  ::XrmInitialize();
  XrmDatabase database = ::XrmGetStringDatabase(resources);
  if (!database) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  std::optional<int> dpi;
  if (::XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    char* end = nullptr;
    const double number = std::strtod(value.addr, &end);
    if (end != value.addr && number > 0 && number < 10000) dpi = static_cast<int>(std::lround(number));
  }
  ::XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

std::vector<TopLevelWindow> TopLevelWindows() {
  std::vector<TopLevelWindow> windows;
  Connection connection;
  if (!connection) return windows;
  Display* display = connection.get();
  const Atom wmState = ::XInternAtom(display, "WM_STATE", False);
  const Atom netWmName = ::XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8String = ::XInternAtom(display, "UTF8_STRING", False);
  for (int screen = 0; screen < ScreenCount(display); ++screen) {
    std::vector<Window> topLevels = Children(display, RootWindow(display, screen));
    std::reverse(topLevels.begin(), topLevels.end());  // the tree lists the bottom window first
    for (Window topLevel : topLevels) {
      if (IsHelperWindow(display, topLevel)) continue;
      const Window client = ClientWindow(display, topLevel, wmState);
      windows.push_back({ClassName(display, client), Title(display, client, netWmName, utf8String)});
    }
  }
  return windows;
}

std::optional<ScreenRect> WindowScreenRect(std::uintptr_t window) {
  if (window == 0) return std::nullopt;
  Connection connection;
  if (!connection) return std::nullopt;
  Display* display = connection.get();
  const auto id = static_cast<Window>(window);
  XWindowAttributes attributes{};
  if (!::XGetWindowAttributes(display, id, &attributes)) return std::nullopt;
  int left = 0;
  int top = 0;
  Window child = 0;
  if (!::XTranslateCoordinates(display, id, attributes.root, 0, 0, &left, &top, &child)) return std::nullopt;
  return ScreenRect{left, top, attributes.width, attributes.height};
}

// The resolution the desktop asks fonts to be drawn at (Xft.dpi) is what the Windows
// setting corresponds to; without it, the one the screen's size gives.
bool DesktopAvailable() { return static_cast<bool>(Connection()); }

int ScreenDpi() {
  Connection connection;
  if (!connection) return kDefaultDpi;
  Display* display = connection.get();
  if (const auto dpi = ResourceDpi(display)) return *dpi;
  const int screen = DefaultScreen(display);
  const int millimetres = DisplayWidthMM(display, screen);
  if (millimetres <= 0) return kDefaultDpi;
  return static_cast<int>(std::lround(DisplayWidth(display, screen) * 25.4 / millimetres));
}

bool IsControlKeyDown() {
  Connection connection;
  if (!connection) return false;
  Display* display = connection.get();
  char keys[32] = {};
  ::XQueryKeymap(display, keys);
  for (const KeySym symbol : {XK_Control_L, XK_Control_R}) {
    const KeyCode code = ::XKeysymToKeycode(display, symbol);
    if (code != 0 && (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1) return true;
  }
  return false;
}

}  // namespace platform
