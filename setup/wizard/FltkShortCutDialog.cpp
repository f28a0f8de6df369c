/*
 * Builds an FLTK window over a TShortCutDialog that holds all of the state. Every edit, check box
 * and button passes its change to one of the dialog's handlers and then calls Sync, which copies
 * the dialog's fields back into the widgets, because a handler may change fields other than the
 * one that was edited. ShowModal runs the window until Yes or No hides it and reports whether Yes
 * was pressed. Folder browsing goes to the wizard's shared folder browser.
 */
#include "setup/wizard/FltkShortCutDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>

#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkFolderBrowser.h"

namespace setup {

namespace {

// Looks up the string with this id in the current language.
std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }

template <class Widget>
Widget* Control(int x, int y, int width, int height, const std::string& caption) {
  // The widget joins the group that is current, here the window between its construction and
  // end(), so FLTK deletes it with the window.
  auto* widget = new Widget(x, y, width, height);
  UseDialogFont(*widget);
  // copy_label keeps its own copy, because the caption passed in may be a temporary.
  widget->copy_label(caption.c_str());
  return widget;
}

Fl_Input* Edit(int x, int y, int width) {
  auto* edit = new Fl_Input(x, y, width, 21);
  edit->textfont(kDialogFont);
  edit->textsize(kDialogFontSize);
  // FL_WHEN_CHANGED makes the callback run on every keystroke instead of only on Enter or on
  // losing focus.
  edit->when(FL_WHEN_CHANGED);
  return edit;
}

class ShortCutWindow final : public DialogWindow {
 public:
  explicit ShortCutWindow(TShortCutDialog& dialog)
      : DialogWindow(419, 164, Text(setupstrings::IDS_CAPTION_SHORTCUT), EscapeKey::kIgnored), dialog_(dialog) {
    auto* labName = Control<Fl_Box>(8, 12, 325, 14, LiteralLabel(Text(setupstrings::IDS_SHORTCUT_NAME_LABEL)));
    labName->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    auto* labFolder = Control<Fl_Box>(8, 60, 325, 14, LiteralLabel(Text(setupstrings::IDS_SHORTCUT_FOLDER_LABEL)));
    labFolder->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    // Created in the tab order: name, folder, Browse, the boxes, Yes, No, Reset.
    nameEdit_ = Edit(8, 28, 325);
    nameEdit_->callback([](Fl_Widget* edit, void* window) {
      // Each keystroke passes the whole text to the dialog; Sync then writes back only the fields
      // that now differ.
      static_cast<ShortCutWindow*>(window)->dialog_.NameEditChange(static_cast<Fl_Input*>(edit)->value());
      static_cast<ShortCutWindow*>(window)->Sync();
    }, this);
    folderEdit_ = Edit(8, 76, 325);
    folderEdit_->callback([](Fl_Widget* edit, void* window) {
      static_cast<ShortCutWindow*>(window)->dialog_.FolderEditChange(static_cast<Fl_Input*>(edit)->value());
      static_cast<ShortCutWindow*>(window)->Sync();
    }, this);
    auto* browse = Control<Fl_Button>(336, 74, 80, 24, Text(setupstrings::IDS_BTN_BROWSE));
    browse->callback([](Fl_Widget*, void* window) {
      // Sync after the handler shows whatever the browse step changed in the name, the folder or
      // the boxes.
      static_cast<ShortCutWindow*>(window)->dialog_.BrowseBtnClick();
      static_cast<ShortCutWindow*>(window)->Sync();
    }, this);
    startMenu_ = Control<Fl_Check_Button>(8, 104, 325, 17, Text(setupstrings::IDS_SHORTCUT_START_MENU));
    startMenu_->callback([](Fl_Widget* box, void* window) {
      // The dialog receives the box's new state, not a request to toggle it.
      static_cast<ShortCutWindow*>(window)->dialog_.StartMenuClick(static_cast<Fl_Check_Button*>(box)->value() != 0);
      static_cast<ShortCutWindow*>(window)->Sync();
    }, this);
    desktop_ = Control<Fl_Check_Button>(8, 124, 150, 17, Text(setupstrings::IDS_SHORTCUT_DESKTOP));
    desktop_->callback([](Fl_Widget* box, void* window) {
      static_cast<ShortCutWindow*>(window)->dialog_.DesktopClick(static_cast<Fl_Check_Button*>(box)->value() != 0);
      static_cast<ShortCutWindow*>(window)->Sync();
    }, this);
    auto* fileSystem = Control<Fl_Check_Button>(8, 144, 150, 17, Text(setupstrings::IDS_SHORTCUT_FILE_SYSTEM));
    fileSystem->callback([](Fl_Widget*, void* window) {
      static_cast<ShortCutWindow*>(window)->dialog_.FileSystemClick();
      static_cast<ShortCutWindow*>(window)->Sync();
    }, this);
    // The file-system box is hidden and deactivated right after creation, so it is neither shown
    // nor able to take clicks.
    fileSystem->hide();
    fileSystem->deactivate();
    auto* yes = Control<Fl_Button>(252, 136, 80, 24, Text(setupstrings::IDS_BTN_YES));
    yes->callback([](Fl_Widget*, void* window) {
      // yes_ is set before the window is hidden; the No button only hides it and leaves yes_
      // false.
      static_cast<ShortCutWindow*>(window)->yes_ = true;
      static_cast<ShortCutWindow*>(window)->hide();
    }, this);
    auto* no = Control<Fl_Button>(336, 136, 80, 24, Text(setupstrings::IDS_BTN_NO));
    no->callback([](Fl_Widget*, void* window) { static_cast<ShortCutWindow*>(window)->hide(); }, this);
    reset_ = Control<Fl_Button>(168, 136, 80, 24, Text(setupstrings::IDS_BTN_RESET));
    reset_->callback([](Fl_Widget*, void* window) {
      static_cast<ShortCutWindow*>(window)->dialog_.ResetBtnClick();
      static_cast<ShortCutWindow*>(window)->Sync();
    }, this);
    // Closing the window's group first keeps later widgets out of it; Sync then shows the dialog's
    // starting values.
    end();
    Sync();
  }

  bool Yes() const { return yes_; }

 private:
  // Shows the dialog's state; the fields are only written when they differ, so that
  // typing keeps its cursor.
  void Sync() {
    // With each keystroke the dialog usually stores the same text the field holds, so nothing is
    // written and the cursor stays where the user left it.
    if (dialog_.NameEdit() != nameEdit_->value()) nameEdit_->value(dialog_.NameEdit().c_str());
    if (dialog_.FolderEdit() != folderEdit_->value()) folderEdit_->value(dialog_.FolderEdit().c_str());
    startMenu_->value(dialog_.StartMenuChecked() ? 1 : 0);
    desktop_->value(dialog_.DesktopChecked() ? 1 : 0);
    // Reset is only clickable while the dialog reports that it can be used.
    if (dialog_.ResetEnabled()) reset_->activate(); else reset_->deactivate();
  }

  TShortCutDialog& dialog_;
  Fl_Input* nameEdit_;
  Fl_Input* folderEdit_;
  Fl_Check_Button* startMenu_;
  Fl_Check_Button* desktop_;
  Fl_Button* reset_;
  bool yes_ = false;
};

}  // namespace

bool FltkShortCutDialog::ShowModal(TShortCutDialog& dialog) {
  // The toolkit is prepared before the window is built; the window lives on the stack for this
  // call only.
  PrepareToolkit();
  ShortCutWindow window(dialog);
  window.ShowModal();
  return window.Yes();
}

std::optional<std::string> FltkShortCutDialog::BrowseForFolder(const TFolderBrowseRequest& request) {
  // Folder choice goes to the same browser the wizard window uses.
  return setup::BrowseForFolder(request);
}

}  // namespace setup
