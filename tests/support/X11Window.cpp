// A window for the desktop tests. Options:
//   --class NAME      class part of WM_CLASS
//   --title TEXT      WM_NAME, stored as STRING (ISO 8859-1) as older toolkits do
//   --net-title TEXT  _NET_WM_NAME (UTF-8)
//   --size WxH        default 200x100
//   --unmapped        create the window but do not show it
//   --framed          put it inside a frame the way a reparenting window manager does,
//                     marked with WM_STATE
//   --xft-dpi N       publish "Xft.dpi: N" in the screen's resource database
//   --press KEY       press the key named by its keysym (through the XTEST extension);
//   --release KEY     release it; a pressed key stays down after the helper ends
//   --reset           take back what earlier tests left on the server (other clients and
//                     their windows, the screen's resource database, keys held down), then end
// Prints "ready" once the server has everything, then keeps the window until its
// standard input closes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

struct Options {
  std::string className;
  std::string title;
  std::string netTitle;
  unsigned width = 200;
  unsigned height = 100;
  bool mapped = true;
  bool framed = false;
  std::string xftDpi;
  std::string pressKey;
  std::string releaseKey;
  bool reset = false;
};

// The arguments are UTF-8; STRING properties hold ISO 8859-1.
std::string Utf8ToLatin1(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      out.push_back(static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F)));
    } else {
      out.push_back('?');
    }
  }
  return out;
}

bool Parse(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--class" && hasValue) {
      options->className = argv[++i];
    } else if (arg == "--title" && hasValue) {
      options->title = argv[++i];
    } else if (arg == "--net-title" && hasValue) {
      options->netTitle = argv[++i];
    } else if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%ux%u", &options->width, &options->height) != 2) return false;
    } else if (arg == "--unmapped") {
      options->mapped = false;
    } else if (arg == "--framed") {
      options->framed = true;
    } else if (arg == "--xft-dpi" && hasValue) {
      options->xftDpi = argv[++i];
    } else if (arg == "--press" && hasValue) {
      options->pressKey = argv[++i];
    } else if (arg == "--release" && hasValue) {
      options->releaseKey = argv[++i];
    } else if (arg == "--reset") {
      options->reset = true;
    } else {
      return false;
    }
  }
  return true;
}

void Describe(Display* display, Window window, const Options& options) {
  if (!options.className.empty()) {
    XClassHint hint;
    std::string name = "testapp";
    hint.res_name = name.data();
    hint.res_class = const_cast<char*>(options.className.c_str());
    XSetClassHint(display, window, &hint);
  }
  if (!options.title.empty()) {
    const std::string latin1 = Utf8ToLatin1(options.title);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
  }
  if (!options.netTitle.empty()) {
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(options.netTitle.data()),
                    static_cast<int>(options.netTitle.size()));
  }
}

// The XTEST client library is loaded at run time: only its run-time package is
// present where the tests run.
bool FakeKeyCode(Display* display, KeyCode code, bool press) {
  using FakeKeyEvent = int (*)(Display*, unsigned, int, unsigned long);
  void* library = dlopen("libXtst.so.6", RTLD_NOW);
  if (!library) return false;
  const auto fake = reinterpret_cast<FakeKeyEvent>(dlsym(library, "XTestFakeKeyEvent"));
  const bool done = fake && code != 0 && fake(display, code, press ? True : False, 0);
  XSync(display, False);
  dlclose(library);
  return done;
}

bool FakeKey(Display* display, const std::string& name, bool press) {
  const KeySym symbol = XStringToKeysym(name.c_str());
  return FakeKeyCode(display, symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol), press);
}

// A client of an earlier test may be ending meanwhile: its windows are gone anyway.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The server as it started, for the next test: the clients of earlier tests gone with
// their windows, no resource database, no key down.
bool Reset(Display* display) {
  XSetErrorHandler(IgnoreError);
  const Window root = DefaultRootWindow(display);
  Window unusedRoot = 0;
  Window unusedParent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &unusedRoot, &unusedParent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) XKillClient(display, children[i]);
    if (children) XFree(children);
  }
  XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
  char keys[32] = {};
  XQueryKeymap(display, keys);
  for (int code = 0; code < 256; ++code) {
    if (((static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1) &&
        !FakeKeyCode(display, static_cast<KeyCode>(code), false))
      return false;
  }
  XSync(display, False);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) {
    std::cerr << "usage: X11Window [--class C] [--title T] [--net-title T] [--size WxH] [--unmapped] [--framed]"
                 " [--xft-dpi N] [--press KEY] [--release KEY] | --reset\n";
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "cannot open the display\n";
    return 1;
  }
  if (options.reset) {
    const bool done = Reset(display);
    XCloseDisplay(display);
    return done ? 0 : 1;
  }
  const Window root = DefaultRootWindow(display);
  if (!options.xftDpi.empty()) {
    const std::string resources = "Xft.dpi:\t" + options.xftDpi + "\n";
    XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  }
  Window parent = root;
  if (options.framed) {
    parent = XCreateSimpleWindow(display, root, 10, 10, options.width + 8, options.height + 30, 0, 0, 0);
    if (options.mapped) XMapWindow(display, parent);
  }
  if (!options.className.empty() || !options.title.empty() || !options.netTitle.empty()) {
    const Window window = XCreateSimpleWindow(display, parent, options.framed ? 4 : 10, options.framed ? 26 : 10,
                                              options.width, options.height, 0, 0, 0);
    Describe(display, window, options);
    if (options.framed) {
      const Atom wmState = XInternAtom(display, "WM_STATE", False);
      const long state[2] = {NormalState, None};
      XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(state), 2);
    }
    if (options.mapped) XMapWindow(display, window);
  }
  if ((!options.pressKey.empty() && !FakeKey(display, options.pressKey, true)) ||
      (!options.releaseKey.empty() && !FakeKey(display, options.releaseKey, false))) {
    std::cerr << "cannot press or release the key\n";
    return 1;
  }
  XSync(display, False);
  std::cout << "ready" << std::endl;
  // Keep the connection, and with it the windows, until the test lets go.
  while (std::cin.get() != EOF) {
  }
  XCloseDisplay(display);
  return 0;
}
