#pragma once
// The wizard's option and confirmation pages as FLTK groups, and the sub-option dialog
// window. Each page is placed by the wizard in its page area (640 wide, about 250
// high); the pages only draw and forward, their logic is OptionPage.h, Ioptsubm.h and
// ConfirmPage.h.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include <functional>
#include <memory>
#include <string>

#include "setup/wizard/ConfirmPage.h"
#include "setup/wizard/FltkWizardWindow.h"
#include "setup/wizard/Ioptsubm.h"
#include "setup/wizard/OptionPage.h"

namespace setup {

class TSetupEngine;
class OwnerDrawnList;

// The page area the wizard gives a page: the window's width, kPageHeight high.
inline constexpr int kPageWidth = kWizardWidth;

// Draws the check image of a selection state (0, 1 or 2) with its corner at (x, y).
void DrawCheckImage(int state, int x, int y);

// Shows the sub-option dialog modally, centred on the screen, until OK or Cancel.
void RunSubOptionDialog(TIOptionsSubMenuForm& dialog);

class FltkOptionsPage : public Fl_Group {
 public:
  // The page's corner in its window.
  FltkOptionsPage(int x, int y);
  ~FltkOptionsPage() override;

  // Fills the page for the engine's options (step stIoptions); setNextEnabled is
  // called whenever something more or less is to be installed. The caption of the
  // target box, which the wizard keeps as InstallToCaption.
  std::string Fill(TSetupEngine& engine, std::function<void(bool enabled)> setNextEnabled);

  // The logic behind the page; none before Fill.
  TOptionsPage* Logic() const { return page_.get(); }
  // Where the list of main options lies, for a pointer aimed at a row.
  const Fl_Widget& MainMenuListBox() const;

 private:
  // Shows the highlighted option's details and the sizes again.
  void Refresh();
  void ApplyPathEdit();

  std::unique_ptr<TOptionsPage> page_;
  Fl_Box* mainLabel_;
  OwnerDrawnList* list_;
  Fl_Box* optionDetailLabel_;
  Fl_Box* optionSelectedLabel_;
  Fl_Button* changeOptionBtn_;
  Fl_Group* groupBox2_;
  Fl_Input* pathEdit_;
  Fl_Button* chDirBtn_;
  Fl_Box* dsLabel_;
  Fl_Box* freeDiskSizeLabel_;
  Fl_Box* isLabel_;
  Fl_Box* installSizeLabel_;
};

class FltkConfirmPage : public Fl_Group {
 public:
  FltkConfirmPage(int x, int y);
  ~FltkConfirmPage() override;

  // Lists what the engine will install and checks its room (step stIconfirm); a
  // shortage is reported in a warning and under the list.
  void Build(TSetupEngine& engine);

  TConfirmPage* Logic() const { return page_.get(); }

 private:
  std::unique_ptr<TConfirmPage> page_;
  Fl_Box* confirmTitle_;
  OwnerDrawnList* list_;
  Fl_Box* errorLabel_;
};

}  // namespace setup
