/*
 * Implements BrowseForFolder as a modal FLTK window over a TFolderTree. The tree holds the current
 * folder and its children: the list draws those children, the output field shows the current
 * folder, and the buttons go up, open or choose. Every navigation calls Show, which clears the
 * highlight and reloads the list, so an index never refers to the previous folder's children. OK
 * stores the tree's choice for the highlight and closes the window only when there is a choice;
 * Cancel and Escape close it with chosen_ left empty.
 */
#include "setup/wizard/FltkFolderBrowser.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>
#include <FL/Fl_Output.H>

#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkOwnerDrawnList.h"
#include "setup/wizard/FolderTree.h"

namespace setup {

namespace {

class FolderBrowserWindow final : public DialogWindow {
 public:
  explicit FolderBrowserWindow(const TFolderBrowseRequest& request)
      : DialogWindow(360, 310, request.windowTitle, EscapeKey::kCloses), tree_(request.rootFolder, request.initialFolder) {
    auto* title = new Fl_Box(10, 8, 340, 20);
    UseDialogFont(*title);
    title->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    // The title is escaped so that an "@" in it is drawn as written.
    title->copy_label(LiteralLabel(request.title).c_str());
    folder_ = new Fl_Output(10, 30, 340, 22);
    folder_->textfont(kDialogFont);
    folder_->textsize(kDialogFontSize);
    // The field only displays the current folder; keyboard navigation passes over it.
    folder_->clear_visible_focus();
    list_ = new OwnerDrawnList(10, 56, 340, 210);
    // "@8->" is FLTK's arrow symbol pointing up.
    up_ = new Fl_Button(10, 276, 40, 24, "@8->");
    up_->callback([](Fl_Widget*, void* window) {
      auto* self = static_cast<FolderBrowserWindow*>(window);
      self->tree_.GoUp();
      self->Show();
    }, this);
    ok_ = new Fl_Button(184, 276, 80, 24);
    UseDialogFont(*ok_);
    ok_->copy_label(localisation::GetLanguageString(setupstrings::IDS_BTN_OK).c_str());
    ok_->callback([](Fl_Widget*, void* window) {
      auto* self = static_cast<FolderBrowserWindow*>(window);
      // When Choice yields nothing for the current highlight, the window stays open.
      self->chosen_ = self->tree_.Choice(self->Highlighted());
      if (self->chosen_) self->hide();
    }, this);
    auto* cancel = new Fl_Button(270, 276, 80, 24);
    UseDialogFont(*cancel);
    cancel->copy_label(localisation::GetLanguageString(setupstrings::IDS_BTN_CANCEL).c_str());
    cancel->callback([](Fl_Widget*, void* window) { static_cast<FolderBrowserWindow*>(window)->hide(); }, this);
    end();
    // The handlers are set after end() and before the first Show, because Show reloads the list,
    // which calls count.
    list_->SetHandlers({
        .count = [this] { return tree_.Children().size(); },
        .itemIndex = [this] { return highlighted_; },
        .setItemIndex = [this](int index) { highlighted_ = index; },
        .drawRow =
            [this](std::size_t index, int x, int y, int, bool) {
              fl_font(kDialogFont, kDialogFontSize);
              const std::string& name = tree_.Children()[index];
              // fl_draw takes a baseline, so the text's top at y + 4 becomes a baseline lower by
              // the font height less its descent.
              fl_draw(name.c_str(), static_cast<int>(name.size()), x + 4, y + 4 + fl_height() - fl_descent());
            },
        .checkArea = nullptr,
        .click = [this] { UpdateButtons(); },
        .doubleClick = [this] { Open(); },
        .enter = [this] { Open(); },
    });
    // The first Show fills the list and sets the buttons for the starting folder.
    Show();
  }

  const std::optional<std::string>& Chosen() const { return chosen_; }

 private:
  std::optional<std::size_t> Highlighted() const {
    // A highlight of -1 means that no row is highlighted.
    return highlighted_ >= 0 ? std::optional<std::size_t>(highlighted_) : std::nullopt;
  }

  // A double click or Enter on a folder opens it; a single click only highlights it.
  void Open() {
    // When Enter refuses the highlighted folder, the list and the highlight stay as they are.
    if (Highlighted() && tree_.Enter(*Highlighted())) Show();
  }

  void Show() {
    highlighted_ = -1;
    list_->Reload();
    folder_->value(tree_.Current().c_str());
    UpdateButtons();
  }

  void UpdateButtons() {
    if (tree_.CanGoUp()) up_->activate(); else up_->deactivate();
    if (tree_.Choice(Highlighted())) ok_->activate(); else ok_->deactivate();
  }

  TFolderTree tree_;
  Fl_Output* folder_;
  OwnerDrawnList* list_;
  int highlighted_ = -1;
  Fl_Button* up_;
  Fl_Button* ok_;
  std::optional<std::string> chosen_;
};

}  // namespace

std::optional<std::string> BrowseForFolder(const TFolderBrowseRequest& request) {
  PrepareToolkit();
  FolderBrowserWindow window(request);
  window.ShowModal();
  // The choice is returned by value before the window is destroyed at the end of the scope.
  return window.Chosen();
}

}  // namespace setup
