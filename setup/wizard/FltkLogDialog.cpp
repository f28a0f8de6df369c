// The log dialog's window: the lines in a read-only memo, OK and Save on a panel at the
// right, an empty status bar below.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <string>
#include <vector>

#include "setup/wizard/EWDlg.h"
#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkDialogs.h"

namespace setup {

namespace {

constexpr int kClientWidth = 473;
constexpr int kClientHeight = 386;
constexpr int kPanelWidth = 89;
constexpr int kStatusBarHeight = 19;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

class TLogDialog {
 public:
  explicit TLogDialog(const LogDialogRequest& request)
      : lines_(request.lines),
        window_(kClientWidth, kClientHeight, request.caption, DialogWindow::EscapeKey::kIgnored) {
    const int memoWidth = kClientWidth - kPanelWidth;
    const int memoHeight = kClientHeight - kStatusBarHeight;

    auto* memo = new Fl_Text_Display(0, 0, memoWidth, memoHeight);
    memo->textfont(kDialogFont);
    memo->textsize(kDialogFontSize);
    buffer_.text(JoinLines(lines_).c_str());
    memo->buffer(&buffer_);

    auto* panel = new Fl_Group(memoWidth, 0, kPanelWidth, memoHeight);
    AddButton(memoWidth + 4, 4, request.okCaption, OkClick);
    AddButton(memoWidth + 4, 32, request.saveCaption, SaveClick);
    panel->end();

    new Fl_Box(FL_THIN_DOWN_BOX, 0, memoHeight, kClientWidth, kStatusBarHeight, nullptr);
    window_.end();
  }

  void Execute() { window_.ShowModal(); }

 private:
  void AddButton(int left, int top, const std::string& caption, Fl_Callback* click) {
    auto* button = new Fl_Button(left, top, kButtonWidth, kButtonHeight);
    button->copy_label(LiteralLabel(caption).c_str());
    UseDialogFont(*button);
    button->callback(click, this);
  }

  static void OkClick(Fl_Widget*, void* data) { static_cast<TLogDialog*>(data)->window_.hide(); }

  // Whatever happens, the dialog stays open.
  static void SaveClick(Fl_Widget*, void* data) {
    SaveLog(CurrentInstallerUi(), static_cast<TLogDialog*>(data)->lines_);
  }

  std::vector<std::string> lines_;
  // Declared before the window: the memo uses the buffer until the window deletes it.
  Fl_Text_Buffer buffer_;
  DialogWindow window_;
};

}  // namespace

void RunLogDialog(const LogDialogRequest& request) {
  PrepareToolkit();
  TLogDialog dialog(request);
  dialog.Execute();
}

}  // namespace setup
