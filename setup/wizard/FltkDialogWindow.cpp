#include "setup/wizard/FltkDialogWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cmath>

#include "platform/Desktop.h"

namespace setup {

void PrepareToolkit() {
  static const bool fontsNamed = [] {
    platform::RegisterWindowFonts();
    // FLTK's font names: a leading blank for the plain face, "B" for bold.
    Fl::set_font(kDialogFont, " Tahoma");
    Fl::set_font(kDialogBoldFont, "BTahoma");
    return true;
  }();
  static_cast<void>(fontsNamed);
  fl_open_display();
}

void UseDialogFont(Fl_Widget& widget) {
  widget.labelfont(kDialogFont);
  widget.labelsize(kDialogFontSize);
}

int DialogTextWidth(std::string_view text) {
  PrepareToolkit();
  fl_font(kDialogFont, kDialogFontSize);
  return static_cast<int>(std::ceil(fl_width(text.data(), static_cast<int>(text.size()))));
}

std::string LiteralLabel(std::string_view text) {
  std::string label;
  for (const char c : text) {
    if (c == '@') label += '@';
    label += c;
  }
  return label;
}

DialogWindow::DialogWindow(int width, int height, const std::string& caption, EscapeKey escapeKey)
    : Fl_Double_Window(width, height), escapeKey_(escapeKey) {
  copy_label(caption.c_str());
  size_range(width, height, width, height);
}

// Seen before FLTK's own rule, which would close every window on Escape.
int DialogWindow::handle(int event) {
  if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == FL_Escape) {
    if (escapeKey_ == EscapeKey::kCloses) hide();
    return 1;
  }
  return Fl_Double_Window::handle(event);
}

void DialogWindow::ShowModal() {
  int screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
  Fl::screen_xywh(screenX, screenY, screenWidth, screenHeight, 0);  // the main screen
  position(screenX + (screenWidth - w()) / 2, screenY + (screenHeight - h()) / 2);
  set_modal();
  show();
  while (shown()) Fl::wait();
  // Hiding destroyed the window, but only in the request buffer: until the next wait
  // sends it, the server still shows the window, and whoever looks for the next dialog
  // of the same title would find this one.
  Fl::flush();
}

}  // namespace setup
