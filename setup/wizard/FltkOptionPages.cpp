/*
 * Draws the options page, the sub-option dialog and the confirmation page in FLTK widgets, and
 * leaves what they show and do to TOptionsPage, TIOptionsSubMenuForm and TConfirmPage. Each window
 * or group builds its widgets once and then gives an OwnerDrawnList handlers that read the count,
 * the rows and the highlight from the model and pass clicks back to it. After any action that can
 * change the model, Refresh copies the model's texts back into the labels and fields and redraws
 * the list. FltkOptionsPage::Fill must run before its list handlers or Refresh are used, since
 * page_ is null until then.
 */
#include "setup/wizard/FltkOptionPages.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <string_view>
#include <utility>

#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkFolderBrowser.h"
#include "setup/wizard/FltkOwnerDrawnList.h"

namespace setup {

namespace {

// Arial 10 pt bold and Times New Roman 12 pt bold at 96 dots per inch.
constexpr Fl_Font kPageTitleFont = FL_HELVETICA_BOLD;
constexpr Fl_Fontsize kPageTitleSize = 13;
constexpr Fl_Font kSubOptionTitleFont = FL_TIMES_BOLD;
constexpr Fl_Fontsize kSubOptionTitleSize = 16;
constexpr int kLabelHeight = 13;

// Measures at the dialog font size in whichever face is given. It changes the current fl_font, so
// the drawing code sets its font again after calling it.
int TextWidth(std::string_view text, Fl_Font font) {
  fl_font(font, kDialogFontSize);
  return static_cast<int>(std::ceil(fl_width(text.data(), static_cast<int>(text.size()))));
}

// Draws a text with its top at y, as the list's own font draws it.
void DrawText(const std::string& text, int x, int y) {
  // fl_draw takes a baseline: the top plus the font height less the descent.
  fl_draw(text.c_str(), static_cast<int>(text.size()), x, y + fl_height() - fl_descent());
}

Fl_Box* Label(int x, int y, int width, int height, const std::string& text, Fl_Align align = FL_ALIGN_LEFT) {
  auto* box = new Fl_Box(x, y, width, height);
  UseDialogFont(*box);
  // The text sits inside the box at its top; the align argument adds left, right, centre or
  // wrapping.
  box->align(align | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
  box->copy_label(LiteralLabel(text).c_str());
  return box;
}

void SetLabel(Fl_Widget& widget, const std::string& text) {
  widget.copy_label(LiteralLabel(text).c_str());
  // A box without its own background does not clear its old text, so the parent is redrawn as
  // well.
  if (widget.parent()) widget.parent()->redraw();
}

Fl_Button* Button(int x, int y, int width, int height, const std::string& caption) {
  auto* button = new Fl_Button(x, y, width, height);
  UseDialogFont(*button);
  button->copy_label(caption.c_str());
  return button;
}

// A framed box with its caption on the frame's top line.
Fl_Group* GroupBox(int x, int y, int width, int height) {
  auto* group = new Fl_Group(x, y, width, height);
  group->box(FL_ENGRAVED_FRAME);
  UseDialogFont(*group);
  // The caption is drawn inside the group at its top-left corner, over the engraved frame's top
  // line.
  group->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  return group;
}

// A row of a selection list: check image, caption, size right-aligned.
void DrawSelectionRow(int state, const std::string& caption, const std::string& size, int x, int y, int width,
                      bool highlighted) {
  // A negative state draws no check image; the caption still starts 20 pixels in.
  if (state >= 0) DrawCheckImage(state, x + kCheckImageLeft, y + 4);
  fl_color(highlighted ? FL_WHITE : FL_BLACK);
  fl_font(kDialogFont, kDialogFontSize);
  DrawText(caption, x + 20, y + 4);
  // The size is placed by its measured width so that it ends 4 pixels before the row's right edge.
  DrawText(size, x + width - 4 - TextWidth(size, kDialogFont), y + 4);
}

// A button whose Enter key sends the focus to another widget instead of pressing it.
class FocusOnEnterButton final : public Fl_Button {
 public:
  FocusOnEnterButton(int x, int y, int width, int height) : Fl_Button(x, y, width, height) {}
  Fl_Widget* enterTarget = nullptr;

  int handle(int event) override {
    // Enter is redirected only once a target has been set; other keys still reach the button as
    // usual.
    if (event == FL_KEYBOARD && enterTarget && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      enterTarget->take_focus();
      return 1;
    }
    return Fl_Button::handle(event);
  }
};

// The mask field: leaving it, or Enter in it, applies the mask; a refused mask keeps
// the focus here.
class MaskEdit final : public Fl_Input {
 public:
  MaskEdit(int x, int y, int width, int height) : Fl_Input(x, y, width, height) {}
  std::function<bool()> apply;

  int handle(int event) override {
    // Enter applies the mask and is consumed, so Fl_Input never sees it.
    if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      Apply();
      return 1;
    }
    const int handled = Fl_Input::handle(event);
    // Losing the focus applies the mask after Fl_Input has handled the event.
    if (event == FL_UNFOCUS) Apply();
    return handled;
  }

 private:
  void Apply() {
    // Without an apply function nothing happens; a refusal pulls the focus back to this field.
    if (apply && !apply()) Fl::focus(this);
  }
};

class SubOptionDialogWindow final : public DialogWindow {
 public:
  explicit SubOptionDialogWindow(TIOptionsSubMenuForm& dialog)
      : DialogWindow(526, 298, dialog.Caption(), EscapeKey::kIgnored), dialog_(dialog) {
    // A raised frame around the upper part of the dialog, above the size labels and the buttons.
    auto* bevel = new Fl_Box(4, 4, 517, 257);
    bevel->box(FL_THIN_UP_FRAME);
    auto* mainLabel = new Fl_Box(11, 4, 279, 20);
    mainLabel->labelfont(kSubOptionTitleFont);
    mainLabel->labelsize(kSubOptionTitleSize);
    mainLabel->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    mainLabel->copy_label(LiteralLabel(dialog.MainLabel()).c_str());

    list_ = new OwnerDrawnList(11, 25, 279, 140);
    auto* detailPanel = new Fl_Group(299, 25, 214, 141);
    detailPanel->box(FL_THIN_DOWN_BOX);
    // The detail text wraps within the sunken panel, 4 pixels in from each side.
    detail_ = Label(303, 29, 206, 133, "", FL_ALIGN_LEFT | FL_ALIGN_WRAP);
    detailPanel->end();

    auto* selectAll = Button(12, 172, 80, 24, dialog.SelectAllCaption());
    selectAll->callback([](Fl_Widget*, void* window) {
      auto* self = static_cast<SubOptionDialogWindow*>(window);
      self->dialog_.SelectAllBtnClick();
      // Refresh follows each model call so that the list, the mask and the sizes show the new
      // selection.
      self->Refresh();
    }, this);
    auto* clearAll = Button(96, 172, 80, 24, dialog.ClearAllCaption());
    clearAll->callback([](Fl_Widget*, void* window) {
      auto* self = static_cast<SubOptionDialogWindow*>(window);
      self->dialog_.ClearAllBtnClick();
      self->Refresh();
    }, this);

    Fl_Group* groupBox1 = GroupBox(12, 200, 501, 49);
    groupBox1->copy_label(LiteralLabel(dialog.GroupBoxCaption()).c_str());
    mask_ = new MaskEdit(20, 218, 485, 21);
    mask_->textfont(kDialogFont);
    mask_->textsize(kDialogFontSize);
    // The field accepts at most 255 characters.
    mask_->maximum_size(255);
    mask_->value("*.*");
    mask_->copy_tooltip(dialog.SelectFilesHint().c_str());
    // The return value tells MaskEdit whether to keep the focus; only an accepted mask refreshes
    // the dialog.
    mask_->apply = [this] {
      const bool applied = dialog_.ApplyMask(mask_->value());
      if (applied) Refresh();
      return applied;
    };
    groupBox1->end();

    Label(12, 264, 160, kLabelHeight, dialog.ISLabel());
    installSize_ = Label(172, 264, 58, kLabelHeight, "", FL_ALIGN_RIGHT);
    Label(237, 264, 40, kLabelHeight, "Kb");
    Label(12, 281, 160, kLabelHeight, dialog.DSLabel());
    Label(172, 281, 58, kLabelHeight, dialog.FreeDiskSizeLabel(), FL_ALIGN_RIGHT);
    Label(237, 281, 40, kLabelHeight, "Kb");

    auto* ok = Button(354, 267, 80, 24, dialog.OkCaption());
    ok->callback([](Fl_Widget*, void* window) {
      auto* self = static_cast<SubOptionDialogWindow*>(window);
      // A refused mask has been reported as the field was left; it keeps the dialog open.
      if (!IsValidMaskText(self->mask_->value())) return;
      // The form is told before the window closes; the caller then reads the outcome from the
      // form.
      self->dialog_.OkBtnClick();
      self->hide();
    }, this);
    auto* cancel = Button(440, 268, 80, 24, dialog.CancelCaption());
    cancel->callback([](Fl_Widget*, void* window) {
      auto* self = static_cast<SubOptionDialogWindow*>(window);
      self->dialog_.CancelBtnClick();
      self->hide();
    }, this);
    end();

    // The handlers are set after end(), once mask_ and the labels exist, since the handlers and
    // Refresh use them.
    list_->SetHandlers({
        .count = [this] { return dialog_.RowCount(); },
        .itemIndex = [this] { return dialog_.ItemIndex(); },
        .setItemIndex = [this](int index) { dialog_.SetItemIndex(index); },
        .drawRow =
            [this](std::size_t index, int x, int y, int width, bool highlighted) {
              const TSubOptionRow row = dialog_.Row(index);
              DrawSelectionRow(row.state, row.caption, row.size, x, y, width, highlighted);
            },
        .checkArea = &dialog_.CheckArea(),
        .click =
            [this] {
              dialog_.SubMenuListBoxClick();
              Refresh();
            },
        .doubleClick =
            [this] {
              // A double click that the form accepts moves the focus to the mask field.
              if (dialog_.SubMenuListBoxDblClick()) mask_->take_focus();
            },
        .enter = nullptr,
    });
    // This first Refresh fills the mask, the detail and the size labels before the window is
    // shown.
    Refresh();
  }

 private:
  void Refresh() {
    // The field is overwritten with the form's mask for the current state, replacing whatever text
    // was in it.
    mask_->value(dialog_.SelectFilesEdit().c_str());
    SetLabel(*detail_, dialog_.OptionDetailLabel());
    SetLabel(*installSize_, dialog_.InstallSizeLabel());
    list_->redraw();
  }

  TIOptionsSubMenuForm& dialog_;
  OwnerDrawnList* list_;
  Fl_Box* detail_;
  MaskEdit* mask_;
  Fl_Box* installSize_;
};

}  // namespace

void DrawCheckImage(int state, int x, int y) {
  const int size = kCheckImageSize;
  // A state of 2 gets a light grey background; every other state gets white.
  fl_color(state == 2 ? fl_rgb_color(0xe0, 0xe0, 0xe0) : FL_WHITE);
  fl_rectf(x, y, size, size);
  fl_color(fl_rgb_color(0x80, 0x80, 0x80));
  fl_rect(x, y, size, size);
  // States other than 1 and 2 leave an empty framed box. State 1 draws a black tick and state 2 a
  // grey one.
  if (state != 1 && state != 2) return;
  // A tick of three-pixel strokes, grey when only some files are chosen.
  fl_color(state == 1 ? FL_BLACK : fl_rgb_color(0x80, 0x80, 0x80));
  for (int dy = 0; dy < 3; ++dy) {
    // Each pass draws both strokes one pixel lower. For example, the short stroke runs from (3,5)
    // to (5,7), then (3,6) to (5,8), then (3,7) to (5,9).
    fl_line(x + 3, y + 5 + dy, x + 5, y + 7 + dy);
    fl_line(x + 5, y + 7 + dy, x + 9, y + 3 + dy);
  }
}

void RunSubOptionDialog(TIOptionsSubMenuForm& dialog) {
  PrepareToolkit();
  // The window lives only while ShowModal runs; the form keeps what was chosen.
  SubOptionDialogWindow window(dialog);
  window.ShowModal();
}

FltkOptionsPage::FltkOptionsPage(int x, int y) : Fl_Group(x, y, kPageWidth, kPageHeight) {
  PrepareToolkit();  // the page's fonts are named there
  mainLabel_ = new Fl_Box(x + 3, y + 3, 336, 16);
  mainLabel_->labelfont(kPageTitleFont);
  mainLabel_->labelsize(kPageTitleSize);
  mainLabel_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);

  list_ = new OwnerDrawnList(x + 3, y + 19, 336, 129);

  auto* detailPanel = new Fl_Group(x + 360, y + 18, 239, 133);
  detailPanel->box(FL_THIN_DOWN_BOX);
  optionDetailLabel_ = Label(x + 364, y + 22, 231, 86, "", FL_ALIGN_LEFT | FL_ALIGN_WRAP);
  optionSelectedLabel_ = Label(x + 362, y + 90, 235, kLabelHeight, "", FL_ALIGN_CENTER);
  // The button is placed inside the detail panel, 52 pixels from its left and 106 from its top.
  changeOptionBtn_ = Button(x + 360 + 52, y + 18 + 106, 160, 24, "");
  changeOptionBtn_->callback([](Fl_Widget*, void* page) {
    auto* self = static_cast<FltkOptionsPage*>(page);
    // Before Fill there is no model, so the button does nothing.
    if (!self->page_) return;
    self->page_->OpenSubOptions();
    self->Refresh();
  }, this);
  detailPanel->end();

  groupBox2_ = GroupBox(x + 4, y + 157, 625, 49);
  pathEdit_ = new Fl_Input(x + 4 + 8, y + 157 + 14, 478, 21);
  pathEdit_->textfont(kDialogFont);
  pathEdit_->textsize(kDialogFontSize);
  // Called when the field is left after a change.
  pathEdit_->when(FL_WHEN_RELEASE);
  // Leaving the path field after a change passes its text to the model and refreshes the page.
  pathEdit_->callback([](Fl_Widget*, void* page) { static_cast<FltkOptionsPage*>(page)->ApplyPathEdit(); }, this);
  auto* chDirBtn = new FocusOnEnterButton(x + 4 + 492, y + 157 + 11, 120, 24);
  UseDialogFont(*chDirBtn);
  // Enter on the change-folder button moves the focus to the list and does not press the button.
  chDirBtn->enterTarget = list_;
  chDirBtn->callback([](Fl_Widget*, void* page) {
    auto* self = static_cast<FltkOptionsPage*>(page);
    if (!self->page_) return;
    self->page_->ChDirBtnClick();
    self->Refresh();
    // After the folder button is used, the focus returns to the list.
    self->list_->take_focus();
  }, this);
  chDirBtn_ = chDirBtn;
  groupBox2_->end();

  dsLabel_ = Label(x + 4, y + 210, 160, kLabelHeight, "");
  freeDiskSizeLabel_ = Label(x + 164, y + 210, 58, kLabelHeight, "", FL_ALIGN_RIGHT);
  Label(x + 226, y + 210, 40, kLabelHeight, "Kb");
  isLabel_ = Label(x + 4, y + 222, 160, kLabelHeight, "");
  installSizeLabel_ = Label(x + 164, y + 222, 58, kLabelHeight, "", FL_ALIGN_RIGHT);
  Label(x + 226, y + 222, 40, kLabelHeight, "Kb");
  end();
}

FltkOptionsPage::~FltkOptionsPage() = default;

const Fl_Widget& FltkOptionsPage::MainMenuListBox() const { return *list_; }

std::string FltkOptionsPage::Fill(TSetupEngine& engine, std::function<void(bool enabled)> setNextEnabled) {
  // Each Fill replaces the model. The handlers reach it through page_ on every call, and the
  // check-area address is set again below.
  page_ = std::make_unique<TOptionsPage>(engine, std::move(setNextEnabled));
  // The model opens the sub-option dialog and the folder browser through these two hooks.
  page_->ShowSubOptionDialog = [](TIOptionsSubMenuForm& dialog) { RunSubOptionDialog(dialog); };
  page_->BrowseForFolder = [](const TFolderBrowseRequest& request) { return setup::BrowseForFolder(request); };
  // The model is filled before any of its captions are read into the labels.
  page_->Fill();
  SetLabel(*mainLabel_, page_->MainLabel());
  SetLabel(*groupBox2_, page_->InstallToCaption());
  SetLabel(*changeOptionBtn_, page_->ChangeOptionCaption());
  SetLabel(*chDirBtn_, page_->ChDirCaption());
  SetLabel(*isLabel_, page_->ISLabel());
  SetLabel(*dsLabel_, page_->DSLabel());
  SetLabel(*freeDiskSizeLabel_, page_->FreeDiskSizeLabel());
  // The handlers are reset on every Fill so that checkArea points into the current model.
  list_->SetHandlers({
      .count = [this] { return page_->RowCount(); },
      .itemIndex = [this] { return page_->ItemIndex(); },
      .setItemIndex = [this](int index) { page_->SetItemIndex(index); },
      .drawRow =
          [this](std::size_t index, int x, int y, int width, bool highlighted) {
            const TMainOptionRow row = page_->Row(index);
            DrawSelectionRow(row.state, row.caption, row.size, x, y, width, highlighted);
          },
      .checkArea = &page_->CheckArea(),
      .click =
          [this] {
            page_->MainMenuListBoxClick();
            Refresh();
          },
      .doubleClick =
          [this] {
            page_->OpenSubOptions();
            Refresh();
          },
      .enter = nullptr,
  });
  Refresh();
  // The install-to caption is returned to the caller as well as shown on the group box.
  return page_->InstallToCaption();
}

void FltkOptionsPage::Refresh() {
  SetLabel(*optionDetailLabel_, page_->OptionDetailLabel());
  // The path field is overwritten with the model's path on each refresh.
  pathEdit_->value(page_->PathEdit().c_str());
  SetLabel(*optionSelectedLabel_, page_->OptionSelectedLabel());
  SetLabel(*installSizeLabel_, page_->InstallSizeLabel());
  list_->redraw();
}

void FltkOptionsPage::ApplyPathEdit() {
  if (!page_) return;
  page_->PathEditExit(pathEdit_->value(), true);
  Refresh();
}

FltkConfirmPage::FltkConfirmPage(int x, int y) : Fl_Group(x, y, kPageWidth, kPageHeight) {
  PrepareToolkit();
  confirmTitle_ = new Fl_Box(x + 3, y + 3, 625, 16);
  // The title is drawn in the bold dialog font at the dialog size.
  confirmTitle_->labelfont(kDialogBoldFont);
  confirmTitle_->labelsize(kDialogFontSize);
  confirmTitle_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
  list_ = new OwnerDrawnList(x + 3, y + 19, 625, 160);
  errorLabel_ = new Fl_Box(x + 3, y + 185, 625, 60);
  errorLabel_->labelfont(kDialogBoldFont);
  errorLabel_->labelsize(kDialogFontSize);
  errorLabel_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
  // Hidden until Build finds a shortage.
  errorLabel_->hide();
  end();
}

FltkConfirmPage::~FltkConfirmPage() = default;

void FltkConfirmPage::Build(TSetupEngine& engine) {
  // Each Build starts from a new model, and that model is then rebuilt from the engine.
  page_ = std::make_unique<TConfirmPage>(engine);
  SetLabel(*confirmTitle_, localisation::GetLanguageString(setupstrings::IDS_CONFIRM_TITLE));
  // The list must be built before the error label is read.
  page_->BuildConfirmList();
  // The label's lines are separated by carriage returns.
  std::string errors = page_->ErrorLabel();
  for (char& c : errors)
    if (c == '\r') c = '\n';
  // An empty label is still set when there is no shortage, which clears any text left from an
  // earlier build.
  SetLabel(*errorLabel_, errors);
  if (page_->ErrorLabelVisible())
    errorLabel_->show();
  else
    errorLabel_->hide();
  list_->SetHandlers({
      .count = [this] { return page_->Entries().size(); },
      .itemIndex = [] { return -1; },  // no entry is highlighted
      .setItemIndex = [](int) {},
      .drawRow =
          [this](std::size_t index, int x, int y, int width, bool) {
            // The row is laid out on every draw for the list's current width, and measured in the
            // same plain and bold faces that draw it.
            const TConfirmRow row = page_->Row(
                index, [](std::string_view text) { return TextWidth(text, kDialogFont); },
                [](std::string_view text) { return TextWidth(text, kDialogBoldFont); }, width);
            fl_color(FL_BLACK);
            fl_font(row.mainOption ? kDialogBoldFont : kDialogFont, kDialogFontSize);
            DrawText(row.text, x + row.left, y + row.top);
            // A main option's row is only its bold caption, so nothing more is drawn.
            if (row.mainOption) return;
            fl_font(kDialogBoldFont, kDialogFontSize);
            // The bold part shares the row's top and begins where the measured plain text ends.
            DrawText(row.boldText, x + row.boldLeft, y + row.top);
          },
      .checkArea = nullptr,
      .click = nullptr,
      .doubleClick = nullptr,
      .enter = nullptr,
  });
  // Redrawing the whole group shows the new title, the list and the shown or hidden error label
  // together.
  redraw();
}

}  // namespace setup
