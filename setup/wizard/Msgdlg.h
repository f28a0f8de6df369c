#pragma once
// The installer's message box: ShowMsgDialog with up to four buttons of free captions
// and an optional check box, its three common forms, and the dialog's layout, worked
// out here without the window toolkit so that the window only has to copy it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/wizard/InstallerUi.h"

namespace setup {

// Shows the message box through the installed interface. "&&" in msg starts a new line.
// buttonCount 0-4 takes that many of btn1..btn4 (more than four count as four). With
// showCheckBox the box starts as checkBoxState and its final state is written back.
// Returns the number (1-4) of the button that closed the dialog, 0 for Escape or the
// close box.
std::uint16_t ShowMsgDialog(const std::string& caption, const std::string& msg, TMsgDlgType dlgType,
                            std::uint16_t buttonCount, const std::string& btn1, const std::string& btn2,
                            const std::string& btn3, const std::string& btn4, bool showCheckBox,
                            const std::string& checkBoxCaption, bool& checkBoxState);

// One button, OK: 1, or 0.
std::uint16_t ShowMsgOk(const std::string& caption, const std::string& msg, TMsgDlgType dlgType);
// Yes 1, No 2, or 0.
std::uint16_t ShowMsgYesNo(const std::string& caption, const std::string& msg, TMsgDlgType dlgType);
// OK 1, Cancel 2, or 0.
std::uint16_t ShowMsgOkCancel(const std::string& caption, const std::string& msg, TMsgDlgType dlgType);

// Whether the dialog type shows a system icon (warning, error, information, confirmation).
bool HasIcon(TMsgDlgType dlgType);

// Width in pixels of a text in the dialog's font.
using TextMeasure = std::function<int(std::string_view text)>;

struct DialogRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DialogRect&) const = default;
};

struct MessageLine {
  std::string text;
  DialogRect bounds;
};

struct MessageButton {
  std::string caption;
  std::uint16_t modalResult = 0;  // 1-4
  DialogRect bounds;
};

// Where everything of the message box goes, in client coordinates. The form has no
// inner border, so its outer width is its client width.
class TMessageDialogLayout {
 public:
  // The form as designed.
  static constexpr int kClientWidth = 398;
  static constexpr int kClientHeight = 120;
  static constexpr int kIconLeft = 10;
  static constexpr int kIconTop = 10;
  static constexpr int kMaxButtons = 4;

  explicit TMessageDialogLayout(TextMeasure measure);

  // Lays the dialog out for the request; iconWidth is the width of the type's icon.
  void Arrange(const MessageDialogRequest& request, int iconWidth);

  // Every text before a "&&" becomes a line and the rest, even when empty, the last one.
  void GetLines(std::string_view AStr);
  // Adds a line 16 pixels below the previous one (the first at 16), as wide as its text.
  void NewLine(std::string_view AStr);
  // Centres every line on x = ALeft.
  void SetLinesLeftPos(int ALeft);

  int LineCount() const { return static_cast<int>(lines_.size()); }
  int LongestLine() const { return longestLine_; }  // widest line in pixels
  const std::vector<MessageLine>& Lines() const { return lines_; }
  bool ShowsIcon() const { return showsIcon_; }  // at (kIconLeft, kIconTop) in its own size
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::optional<DialogRect>& CheckBox() const { return checkBox_; }  // only when shown
  const std::vector<MessageButton>& Buttons() const { return buttons_; }   // only those shown

 private:
  TextMeasure measure_;
  std::vector<MessageLine> lines_;
  int longestLine_ = 0;
  bool showsIcon_ = false;
  int width_ = kClientWidth;
  int height_ = kClientHeight;
  std::optional<DialogRect> checkBox_;
  std::vector<MessageButton> buttons_;
};

}  // namespace setup
