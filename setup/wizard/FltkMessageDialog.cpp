// The message box's window: a copy of its layout (Msgdlg.h) in FLTK widgets.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkDialogs.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {

namespace {

// One message line, drawn exactly as written: no accelerator characters, no symbols.
class PlainLabel final : public Fl_Widget {
 public:
  // The widget takes exactly the bounds the layout computed for its line.
  explicit PlainLabel(const MessageLine& line)
      : Fl_Widget(line.bounds.left, line.bounds.top, line.bounds.width, line.bounds.height), text_(line.text) {}

  void draw() override {
    fl_font(kDialogFont, kDialogFontSize);
    fl_color(FL_BLACK);
    // Drawing with fl_draw rather than as a label keeps "&" and "@" as written. The baseline is
    // the widget's top plus the font height less the descent.
    fl_draw(text_.c_str(), static_cast<int>(text_.size()), x(), y() + fl_height() - fl_descent());
  }

 private:
  std::string text_;
};

// The system icons of the four dialog types.
class SystemIcon final : public Fl_Widget {
 public:
  // The icon is always placed at the layout's icon corner, kMessageIconSize pixels square.
  explicit SystemIcon(TMsgDlgType type)
      : Fl_Widget(TMessageDialogLayout::kIconLeft, TMessageDialogLayout::kIconTop, kMessageIconSize, kMessageIconSize),
        type_(type) {}

  void draw() override {
    const Fl_Color blue = fl_rgb_color(0x1e, 0x5a, 0xc8);
    switch (type_) {
      case mtWarning:
        fl_color(FL_YELLOW);
        // This fills a triangle with its apex at the top centre and its base two rows above the
        // bottom; the same three points are then outlined in black.
        fl_polygon(x() + kMessageIconSize / 2, y() + 1, x() + kMessageIconSize - 1, y() + kMessageIconSize - 2, x(), y() + kMessageIconSize - 2);
        fl_color(FL_BLACK);
        fl_loop(x() + kMessageIconSize / 2, y() + 1, x() + kMessageIconSize - 1, y() + kMessageIconSize - 2, x(), y() + kMessageIconSize - 2);
        // The "!" is moved 3 pixels down so that it sits lower inside the triangle.
        Glyph("!", FL_BLACK, 3);
        break;
      case mtError:
        Disc(FL_RED);
        fl_color(FL_WHITE);
        // Round-capped strokes 4 pixels wide form the cross; the line style is reset afterwards so
        // that later drawing is not affected.
        fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
        fl_line(x() + 10, y() + 10, x() + kMessageIconSize - 11, y() + kMessageIconSize - 11);
        fl_line(x() + kMessageIconSize - 11, y() + 10, x() + 10, y() + kMessageIconSize - 11);
        fl_line_style(0);
        break;
      case mtInformation:
        Disc(blue);
        Glyph("i", FL_WHITE, 0);
        break;
      case mtConfirmation:
        Disc(blue);
        Glyph("?", FL_WHITE, 0);
        break;
      // Any other type draws nothing, which leaves the widget blank.
      default:
        break;
    }
  }

 private:
  void Disc(Fl_Color color) const {
    fl_color(color);
    fl_pie(x(), y(), kMessageIconSize, kMessageIconSize, 0, 360);
  }

  void Glyph(const char* glyph, Fl_Color color, int drop) const {
    fl_font(FL_HELVETICA_BOLD, 20);
    fl_color(color);
    // The glyph is centred in the icon square and moved down by drop.
    fl_draw(glyph, x(), y() + drop, kMessageIconSize, kMessageIconSize, FL_ALIGN_CENTER);
  }

  TMsgDlgType type_;
};

class TMessageDialog {
 public:
  TMessageDialog(const MessageDialogRequest& request, const TMessageDialogLayout& layout)
      : window_(layout.Width(), layout.Height(), request.caption, DialogWindow::EscapeKey::kCloses) {
    // Widgets created between the window's construction and its end() become the window's
    // children, and the window deletes them.
    for (const MessageLine& line : layout.Lines()) new PlainLabel(line);
    if (layout.ShowsIcon()) new SystemIcon(request.dlgType);
    // The check box exists only when the layout gave it bounds; otherwise checkBox_ stays null.
    if (const auto& box = layout.CheckBox()) {
      checkBox_ = new Fl_Check_Button(box->left, box->top, box->width, box->height);
      checkBox_->copy_label(LiteralLabel(request.checkBoxCaption).c_str());
      checkBox_->value(request.checkBoxState ? 1 : 0);
      UseDialogFont(*checkBox_);
    }
    for (const MessageButton& place : layout.Buttons()) {
      auto* button = new Fl_Button(place.bounds.left, place.bounds.top, place.bounds.width, place.bounds.height);
      button->copy_label(LiteralLabel(place.caption).c_str());
      UseDialogFont(*button);
      // Every button shares one callback, which finds the clicked button by its position in
      // buttons_.
      button->callback(ButtonClick, this);
      buttons_.push_back(button);
    }
    window_.end();
  }

  MessageDialogAnswer Execute() {
    window_.ShowModal();
    // Closing by Escape or by the close box leaves buttonClicked_ false, so the result is 0. A
    // missing check box reads as unchecked.
    return {buttonClicked_ ? modalResult_ : std::uint16_t{0},
            checkBox_ ? checkBox_->value() != 0 : false};
  }

 private:
  static void ButtonClick(Fl_Widget* button, void* data) {
    auto* dialog = static_cast<TMessageDialog*>(data);
    const auto found = std::find(dialog->buttons_.begin(), dialog->buttons_.end(), button);
    // The result is the button's position counted from 1; for example, the second button gives 2.
    dialog->modalResult_ = static_cast<std::uint16_t>(found - dialog->buttons_.begin() + 1);
    dialog->buttonClicked_ = true;
    dialog->window_.hide();
  }

  DialogWindow window_;
  std::vector<Fl_Button*> buttons_;
  Fl_Check_Button* checkBox_ = nullptr;
  bool buttonClicked_ = false;
  std::uint16_t modalResult_ = 0;
};

}  // namespace

MessageDialogAnswer RunMessageDialog(const MessageDialogRequest& request) {
  PrepareToolkit();
  // The layout measures text with the same function, font and size that the window draws with, so
  // the computed bounds fit the drawn text.
  TMessageDialogLayout layout(DialogTextWidth);
  layout.Arrange(request, kMessageIconSize);
  TMessageDialog dialog(request, layout);
  return dialog.Execute();
}

}  // namespace setup
