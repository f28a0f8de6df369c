/*
 * Sends every message box to CurrentInstallerUi and works out the box's layout without the window
 * toolkit. ShowMsgDialog cuts its four captions down to buttonCount, while the three short forms
 * pass fixed localised captions and no check box. Arrange clears its earlier results and splits
 * the text into lines through GetLines and NewLine. It then takes the width from the widest line,
 * the caption and the button row, centres the lines in the space right of the icon, and places the
 * check box and buttons below the lines. All sizes come from the injected TextMeasure, in that
 * font's pixels.
 */
#include "setup/wizard/Msgdlg.h"

#include <algorithm>
#include <utility>

#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"

namespace setup {

namespace {

constexpr std::string_view kLineSeparator = "&&";
constexpr int kLineLeft = 15;
constexpr int kLineHeight = 16;
constexpr int kIconGap = 10;       // between the icon and the text
constexpr int kTextMargin = 20;    // beside the widest line or the caption
constexpr int kButtonTop = 52;
constexpr int kButtonWidth = 81;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 20;
constexpr int kButtonStep = kButtonWidth + kButtonGap;  // 101
constexpr int kCheckBoxTop = 92;
constexpr int kCheckBoxHeight = 17;
constexpr int kCheckBoxRowHeight = 30;  // what the dialog loses without its check box

std::uint16_t ShowWithButtons(const std::string& caption, const std::string& msg, TMsgDlgType dlgType,
                              std::vector<std::string> buttons) {
  // The short forms never show a check box, so its caption and state are left empty and false.
  MessageDialogRequest request{caption, msg, dlgType, std::move(buttons), false, "", false};
  return CurrentInstallerUi().ShowMessageDialog(request).button;
}

std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }

}  // namespace

std::uint16_t ShowMsgDialog(const std::string& caption, const std::string& msg, TMsgDlgType dlgType,
                            std::uint16_t buttonCount, const std::string& btn1, const std::string& btn2,
                            const std::string& btn3, const std::string& btn4, bool showCheckBox,
                            const std::string& checkBoxCaption, bool& checkBoxState) {
  std::vector<std::string> buttons = {btn1, btn2, btn3, btn4};
  // A buttonCount above four keeps all four captions; zero keeps none.
  buttons.resize(std::min<std::size_t>(buttonCount, buttons.size()));
  const MessageDialogRequest request{caption, msg, dlgType, std::move(buttons), showCheckBox, checkBoxCaption,
                                     checkBoxState};
  const MessageDialogAnswer answer = CurrentInstallerUi().ShowMessageDialog(request);
  // Without a check box the caller's variable is not touched.
  if (showCheckBox) checkBoxState = answer.checkBoxState;
  return answer.button;
}

std::uint16_t ShowMsgOk(const std::string& caption, const std::string& msg, TMsgDlgType dlgType) {
  return ShowWithButtons(caption, msg, dlgType, {Text(setupstrings::IDS_BTN_MSG_OK)});
}

std::uint16_t ShowMsgYesNo(const std::string& caption, const std::string& msg, TMsgDlgType dlgType) {
  return ShowWithButtons(caption, msg, dlgType,
                         {Text(setupstrings::IDS_BTN_MSG_YES), Text(setupstrings::IDS_BTN_MSG_NO)});
}

std::uint16_t ShowMsgOkCancel(const std::string& caption, const std::string& msg, TMsgDlgType dlgType) {
  return ShowWithButtons(caption, msg, dlgType,
                         {Text(setupstrings::IDS_BTN_MSG_OK), Text(setupstrings::IDS_BTN_MSG_CANCEL)});
}

// This relies on the four icon types being the values 0 to 3; mtCustom and every value outside
// that range show no icon.
bool HasIcon(TMsgDlgType dlgType) { return dlgType >= mtWarning && dlgType <= mtConfirmation; }

TMessageDialogLayout::TMessageDialogLayout(TextMeasure measure) : measure_(std::move(measure)) {}

void TMessageDialogLayout::Arrange(const MessageDialogRequest& request, int iconWidth) {
  // Everything computed is cleared first, so calling Arrange again does not pile up lines from an
  // earlier request.
  lines_.clear();
  longestLine_ = 0;
  buttons_.clear();
  checkBox_.reset();

  GetLines(request.text);
  showsIcon_ = HasIcon(request.dlgType);
  const int iconSpace = showsIcon_ ? iconWidth + kIconGap : 0;
  const int buttonCount = static_cast<int>(std::min<std::size_t>(request.buttons.size(), kMaxButtons));
  // Example: a widest line of 200 with a 32-pixel icon needs 262, a caption of 100 needs 120, and
  // three buttons need 303, so the width is 303. The designed width of 398 is not a minimum.
  width_ = std::max({longestLine_ + iconSpace + kTextMargin, measure_(request.caption) + kTextMargin,
                     kButtonStep * buttonCount});

  // The lines are centred in the area right of the icon: with iconSpace 42 and width 303 the
  // centre is 42 + 130 = 172.
  SetLinesLeftPos(iconSpace + (width_ - iconSpace) / 2);
  // GetLines always leaves at least one line.
  const int extraHeight = (LineCount() - 1) * kLineHeight;

  // Each line beyond the first adds 16 pixels. Three lines add 32, and the buttons and check box
  // move down by the same amount.
  height_ = kClientHeight + extraHeight;
  if (request.showCheckBox) {
    // The box is as wide as its caption plus kCheckBoxHeight, and it is centred across the whole
    // width.
    const int boxWidth = measure_(request.checkBoxCaption) + kCheckBoxHeight;
    // It moves down with the buttons, which would otherwise cover it from the third line on.
    checkBox_ = DialogRect{(width_ - boxWidth) / 2, kCheckBoxTop + extraHeight, boxWidth, kCheckBoxHeight};
  } else {
    // Without the check box its row is removed, so a one-line box is 90 pixels high instead of
    // 120.
    height_ -= kCheckBoxRowHeight;
  }

  // Centres the button row: a width of 303 with three buttons leaves 303 - 243 - 40 = 20, so the
  // buttons start at 10, 111 and 212.
  int left = (width_ - kButtonWidth * buttonCount - kButtonGap * (buttonCount - 1)) / 2;
  for (int i = 0; i < buttonCount; ++i) {
    // Results are numbered from 1 in request order. Any captions past the fourth are ignored
    // because buttonCount is clamped.
    buttons_.push_back({request.buttons[i], static_cast<std::uint16_t>(i + 1),
                        {left, kButtonTop + extraHeight, kButtonWidth, kButtonHeight}});
    left += kButtonStep;
  }
}

void TMessageDialogLayout::GetLines(std::string_view AStr) {
  // "A&&&&B" gives the three lines "A", "" and "B". A text with no separator becomes a single
  // line.
  for (std::size_t separator; (separator = AStr.find(kLineSeparator)) != std::string_view::npos;) {
    NewLine(AStr.substr(0, separator));
    AStr.remove_prefix(separator + kLineSeparator.size());
  }
  NewLine(AStr);
}

void TMessageDialogLayout::NewLine(std::string_view AStr) {
  const int width = measure_(AStr);
  longestLine_ = std::max(longestLine_, width);
  // The top is worked out before the line is added, so the first line sits at 16 and the second at
  // 32.
  const int top = kLineHeight * (LineCount() + 1);
  lines_.push_back({std::string(AStr), {kLineLeft, top, width, kLineHeight}});
}

void TMessageDialogLayout::SetLinesLeftPos(int ALeft) {
  // ALeft is the centre point; each line's left edge is the centre minus half its width, rounded
  // down by integer division.
  for (MessageLine& line : lines_) line.bounds.left = ALeft - line.bounds.width / 2;
}

}  // namespace setup
