#pragma once
// What the installer's FLTK dialogs share: their font, text measuring, and a window
// that treats Escape as each dialog needs and runs modally.
#include <FL/Enumerations.H>
#include <FL/Fl_Double_Window.H>

#include <string>
#include <string_view>

namespace setup {

// The dialogs' font (Tahoma, a sans font where it is missing) and its bold face, the
// size of 8 points at 96 dots per inch.
inline constexpr Fl_Font kDialogFont = FL_FREE_FONT;
inline constexpr Fl_Font kDialogBoldFont = FL_FREE_FONT + 1;
inline constexpr Fl_Fontsize kDialogFontSize = 11;

// Connects to the display and names the dialog fonts; measuring and windows need it.
void PrepareToolkit();

// Gives a widget's label the dialog font.
void UseDialogFont(Fl_Widget& widget);

// Width of a text in the dialog font, in whole pixels.
int DialogTextWidth(std::string_view text);

// A caption as FLTK must be given it to draw it literally: every "@" doubled, since
// FLTK would take what follows for a symbol name.
std::string LiteralLabel(std::string_view text);

class DialogWindow : public Fl_Double_Window {
 public:
  // FLTK closes a window on Escape; the message box wants that, other dialogs not.
  enum class EscapeKey { kCloses, kIgnored };

  DialogWindow(int width, int height, const std::string& caption, EscapeKey escapeKey);
  int handle(int event) override;

  // Shows the window centred on the screen, modally, until it is hidden; the close box
  // hides it.
  void ShowModal();

 private:
  EscapeKey escapeKey_;
};

}  // namespace setup
