/*
 * Exit code is the width of a PNG loaded beside an FLTK window.
 */
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Window.H>

int main() {
  Fl_Window window(10, 10);
  Fl_PNG_Image image("check.png");
  return image.w();
}
