/*
 * Builds a fixed-size FLTK window from a TFormAdvancedList and runs it modally. The constructor
 * reads the form's items and current choices to fill three option drop-downs, one drop-down and
 * sort-by radio button per field row, three check boxes and an Export button. Each widget's
 * callback hands its new value straight to one of the form's setters. ShowModal lets the form
 * prepare with FormShow, takes its caption, centres the window and pumps FLTK events until the
 * window is hidden. Every way of closing goes through Close, which lets the form save with
 * FormClose.
 */
#include "tabulex/FltkExportDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lexmod/LexmodStrings.h"
#include "platform/Desktop.h"
#include "tabulex/Environment.h"

namespace tabulex {

namespace {

using namespace lexmodstrings;

// The dialog's one font, Tahoma 8 pt at 96 dots per inch (a sans font where Tahoma is
// missing): every widget takes it from here.
constexpr Fl_Font kDialogFont = FL_FREE_FONT;
// 8 pt at 96 dots per inch is 8 × 96 / 72 ≈ 10.7 pixels, rounded to 11.
constexpr Fl_Fontsize kDialogFontSize = 11;

// Client area in pixels; the constructor fixes the window at exactly this size.
constexpr int kClientWidth = 344;
constexpr int kClientHeight = 410;
constexpr int kComboHeight = 21;
constexpr int kCheckHeight = 17;
constexpr int kRowPitch = 30;
constexpr int kLabelGap = 3;

// A text as FLTK draws it literally: "@" would start a symbol, "&" mark a shortcut.
std::string Literal(std::string_view text, bool inMenu) {
  std::string label;
  for (const char c : text) {
    // In a menu, "A&B @x" becomes "A&&B @@x"; outside a menu only the "@" is doubled.
    if (c == '@' || (inMenu && c == '&')) label += c;
    label += c;
  }
  return label;
}

int TextWidth(const std::string& text) {
  // fl_width measures with the current font, so the dialog font is set first. The width is rounded
  // up so that no label box is narrower than its text.
  fl_font(kDialogFont, kDialogFontSize);
  return static_cast<int>(std::ceil(fl_width(text.c_str())));
}

template <class Widget>
Widget& Styled(Widget& widget) {
  widget.labelfont(kDialogFont);
  widget.labelsize(kDialogFontSize);
  return widget;
}

// A drop-down list without free text over fixed items, its labels kept alive with it.
class DropDown {
 public:
  DropDown(int x, int y, int width, const std::vector<std::string>& items, int selected,
           std::function<void(int)> onChange)
      : labels_(items.size()), onChange_(std::move(onChange)) {
    // The menu items point into labels_, which was sized in the initializer, so these strings are
    // not moved afterwards.
    for (std::size_t i = 0; i < items.size(); ++i) labels_[i] = Literal(items[i], true);
    for (const std::string& label : labels_) {
      Fl_Menu_Item item{};
      item.text = label.c_str();
      item.labelfont_ = kDialogFont;
      item.labelsize_ = kDialogFontSize;
      items_.push_back(item);
    }
    // A zeroed item ends the menu array.
    items_.push_back(Fl_Menu_Item{});
    choice_ = new Fl_Choice(x, y, width, kComboHeight);
    choice_->textfont(kDialogFont);
    choice_->textsize(kDialogFontSize);
    choice_->menu(items_.data());
    // An index outside the items, such as -1, shows no item selected.
    if (selected >= 0 && static_cast<std::size_t>(selected) < labels_.size()) {
      choice_->value(selected);
    } else {
      choice_->value(static_cast<const Fl_Menu_Item*>(nullptr));
    }
    // The callback carries this, which stays valid because each DropDown lives behind a unique_ptr
    // and is never moved.
    choice_->callback([](Fl_Widget* widget, void* self) {
      static_cast<DropDown*>(self)->onChange_(static_cast<Fl_Choice*>(widget)->value());
    }, this);
  }

 private:
  std::vector<std::string> labels_;
  std::vector<Fl_Menu_Item> items_;
  std::function<void(int)> onChange_;
  Fl_Choice* choice_ = nullptr;  // owned by the window
};

class ExportDialogWindow : public Fl_Double_Window {
 public:
  explicit ExportDialogWindow(TFormAdvancedList& form);

  // Seen before FLTK's own rule, which would close the window on Escape: the dialog has
  // no button that Escape stands for.
  int handle(int event) override {
    // Returning 1 consumes Escape, so the window stays open.
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == FL_Escape) return 1;
    return Fl_Double_Window::handle(event);
  }

  void ShowModal();

 private:
  Fl_Box& AddLabel(int x, int y, std::uint16_t text);
  Fl_Box& AddLabelBefore(int controlX, int y, std::uint16_t text);
  Fl_Group& AddGroupBox(int x, int y, int width, int height, std::uint16_t text);
  Fl_Check_Button& AddCheckBox(int y, std::uint16_t text, bool checked, std::function<void(bool)> set);
  using Handler = std::function<void(Fl_Widget&)>;
  void OnChange(Fl_Widget& widget, Handler handler);
  void Export();
  void Close();

  TFormAdvancedList& form_;
  std::vector<std::unique_ptr<DropDown>> dropDowns_;
  std::vector<std::unique_ptr<Handler>> handlers_;
};

// A label that ends just before the control it names, so that a text wider in this
// font than in the design grows to the left rather than under the control.
Fl_Box& ExportDialogWindow::AddLabelBefore(int controlX, int y, std::uint16_t text) {
  const std::string label = Literal(Text(text), false);
  const int width = TextWidth(label);
  // A control at x 96 with a 50-pixel label gives a right-aligned box from 43 to 93, which is 3
  // pixels short of the control.
  auto* box = new Fl_Box(controlX - kLabelGap - width, y, width, kDialogFontSize + 2);
  box->copy_label(label.c_str());
  box->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
  return Styled(*box);
}

Fl_Box& ExportDialogWindow::AddLabel(int x, int y, std::uint16_t text) {
  const std::string label = Literal(Text(text), false);
  auto* box = new Fl_Box(x, y, TextWidth(label), kDialogFontSize + 2);
  box->copy_label(label.c_str());
  box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  return Styled(*box);
}

Fl_Group& ExportDialogWindow::AddGroupBox(int x, int y, int width, int height, std::uint16_t text) {
  const std::string label = Literal(Text(text), false);
  auto* group = new Fl_Group(x, y, width, height);
  group->copy_label(label.c_str());
  group->box(FL_ENGRAVED_FRAME);
  group->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  return Styled(*group);
}

Fl_Check_Button& ExportDialogWindow::AddCheckBox(int y, std::uint16_t text, bool checked,
                                                 std::function<void(bool)> set) {
  const std::string label = Literal(Text(text), false);
  // The button is as wide as its label plus 24 pixels; its state reaches set as a bool.
  auto* check = new Fl_Check_Button(8, y, TextWidth(label) + 24, kCheckHeight);
  check->copy_label(label.c_str());
  check->value(checked ? 1 : 0);
  OnChange(*check, [set = std::move(set)](Fl_Widget& widget) { set(static_cast<Fl_Button&>(widget).value() != 0); });
  return Styled(*check);
}

void ExportDialogWindow::OnChange(Fl_Widget& widget, std::function<void(Fl_Widget&)> handler) {
  // Each handler is boxed in its own unique_ptr, so the pointer handed to FLTK stays valid when
  // handlers_ grows.
  Handler* stored = handlers_.emplace_back(std::make_unique<Handler>(std::move(handler))).get();
  widget.callback([](Fl_Widget* source, void* target) { (*static_cast<Handler*>(target))(*source); }, stored);
}

ExportDialogWindow::ExportDialogWindow(TFormAdvancedList& form)
    : Fl_Double_Window(kClientWidth, kClientHeight), form_(form) {
  // Equal minimum and maximum sizes keep the window from being resized.
  size_range(kClientWidth, kClientHeight, kClientWidth, kClientHeight);

  Fl_Group& options = AddGroupBox(8, 8, 328, 113, IDS_GROUP_OPTIONS);
  const auto optionRow = [&](int top, std::uint16_t text, const std::vector<std::string>& items,
                             int selected, std::function<void(int)> select) {
    // Each label sits 3 pixels below the top of the drop-down it names. The rows are 30 pixels
    // apart, starting 22 below the group's top.
    AddLabelBefore(options.x() + 88, options.y() + top + 3, text);
    dropDowns_.push_back(std::make_unique<DropDown>(options.x() + 88, options.y() + top, 174, items, selected,
                                                    std::move(select)));
  };
  optionRow(22, IDS_LABEL_LIST_TYPE, form.ListTypeItems(), form.ListTypeIndex(),
            [&form](int index) { form.SelectListType(index); });
  optionRow(52, IDS_LABEL_GROUP_BY, form.GroupByItems(), form.GroupByIndex(),
            [&form](int index) { form.SelectGroupBy(index); });
  optionRow(82, IDS_LABEL_KEY, form.KeyItems(), form.KeyIndex(), [&form](int index) { form.SelectKey(index); });
  options.end();

  Fl_Group& columns = AddGroupBox(8, 127, 328, 202, IDS_GROUP_COLUMNS);
  AddLabel(columns.x() + 266, columns.y() + 9, IDS_LABEL_SORT_BY);
  std::vector<std::string> fieldTexts;
  for (const ColumnChoice& choice : form.FieldChoices()) fieldTexts.push_back(choice.text);
  for (int i = 0; i < static_cast<int>(TFormAdvancedList::kFieldBoxes); ++i) {
    const int offset = kRowPitch * i;
    // Field label texts are taken as consecutive ids counting up from IDS_LABEL_FIELD1.
    AddLabelBefore(columns.x() + 63, columns.y() + 25 + offset, static_cast<std::uint16_t>(IDS_LABEL_FIELD1 + i));
    dropDowns_.push_back(std::make_unique<DropDown>(
        columns.x() + 63, columns.y() + 22 + offset, 199, fieldTexts, form.FieldIndices()[static_cast<std::size_t>(i)],
        [&form, i](int index) { form.SelectField(static_cast<std::size_t>(i), index); }));
    auto* radio = new Fl_Round_Button(columns.x() + 288, columns.y() + 23 + offset, kCheckHeight, kCheckHeight);
    radio->type(FL_RADIO_BUTTON);
    // Sort-by numbers are 1-based, so row 0 is checked when CheckedSortBy returns 1. The radio
    // buttons share the columns group, so FLTK unchecks the others when one is pressed.
    radio->value(form.CheckedSortBy() == i + 1 ? 1 : 0);
    OnChange(*radio, [&form, i](Fl_Widget& widget) {
      // Only a checked state is passed on to the form.
      if (static_cast<Fl_Button&>(widget).value()) form.CheckSortBy(i + 1);
    });
  }
  columns.end();

  AddCheckBox(335, IDS_CHECK_INSERT_HEADERS, form.InsertHeaders(), [&form](bool on) { form.SetInsertHeaders(on); });
  AddCheckBox(358, IDS_CHECK_OPEN_FILE, form.OpenFile(), [&form](bool on) { form.SetOpenFile(on); });
  AddCheckBox(381, IDS_CHECK_SPLIT_BY_NEW_SORT_KEY, form.SplitByNewSortKey(),
              [&form](bool on) { form.SetSplitByNewSortKey(on); });

  auto* exportButton = new Fl_Button(261, 377, 75, 25);
  exportButton->copy_label(Literal(Text(IDS_BUTTON_EXPORT), false).c_str());
  Styled(*exportButton);
  OnChange(*exportButton, [this](Fl_Widget&) { Export(); });
  end();

  // The window's close box also runs Close, so the settings are saved in that case too.
  callback([](Fl_Widget*, void* self) { static_cast<ExportDialogWindow*>(self)->Close(); }, this);
}

// Errors of the export are shown and the dialog stays open for another try.
void ExportDialogWindow::Export() {
  try {
    // When ButtonExportClick returns false, the dialog stays open.
    if (form_.ButtonExportClick()) Close();
  } catch (const std::exception& error) {
    UI().ShowMessage(error.what(), MessageKind::kPlain);
  }
}

// The settings are saved whichever way the dialog closes; a failure to save them is
// shown, and the dialog closes all the same, as the user asked.
void ExportDialogWindow::Close() {
  try {
    form_.FormClose();
  } catch (const std::exception& error) {
    UI().ShowMessage(error.what(), MessageKind::kPlain);
  }
  hide();
}

void ExportDialogWindow::ShowModal() {
  form_.FormShow();
  // The caption is taken only after FormShow has run.
  copy_label(Literal(form_.Caption(), false).c_str());
  // Centred over the host's main window; on the main screen when the host names none that
  // can be found.
  const std::optional<platform::ScreenRect> area = platform::WindowScreenRect(form_.HostWindow());
  if (area) {
    // A host window at left 0 and width 1920, with this 344-pixel window, gives x = 0 + 960 − 172
    // = 788.
    position(area->left + area->width / 2 - w() / 2, area->top + area->height / 2 - h() / 2);
  } else {
    int screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
    Fl::screen_xywh(screenX, screenY, screenWidth, screenHeight, 0);
    position(screenX + screenWidth / 2 - w() / 2, screenY + screenHeight / 2 - h() / 2);
  }
  // set_modal comes before show. The wait loop returns only once Close has hidden the window.
  set_modal();
  show();
  while (shown()) Fl::wait();
}

}  // namespace

void RunFltkExportDialog(TFormAdvancedList& form) {
  // Fonts are registered before Fl::set_font names Tahoma. The display is opened before the
  // constructor measures label widths with fl_width.
  platform::RegisterWindowFonts();
  // FLTK's font names: a leading blank for the plain face.
  Fl::set_font(kDialogFont, " Tahoma");
  fl_open_display();
  ExportDialogWindow window(form);
  window.ShowModal();
}

}  // namespace tabulex
