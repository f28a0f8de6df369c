#pragma once
// The wizard's option page in a custom installation: the main options to tick, the
// highlighted one's details and target folder, the running install size and the free
// space. The wizard's view fills it, draws its rows and forwards the user's actions
// to the handlers here; the sub-option dialog and the folder browser are shown through
// the view's functions.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "setup/install/ShortCutDlg.h"
#include "setup/script/options.h"
#include "setup/wizard/Ioptsubm.h"
#include "setup/wizard/OptionSelection.h"

namespace setup {

class TSetupEngine;

// What a row of the main-option list shows.
struct TMainOptionRow {
  int state = -1;       // picks the check image; none for -1
  std::string caption;
  std::string size;     // "n.n Kb"
};

class TOptionsPage {
 public:
  // setNextEnabled: the wizard's Next button, enabled while something is to be installed.
  TOptionsPage(TSetupEngine& engine, std::function<void(bool enabled)> setNextEnabled);

  // How the view shows the sub-option dialog modally, and the folder browser.
  std::function<void(TIOptionsSubMenuForm& dialog)> ShowSubOptionDialog;
  std::function<std::optional<std::string>(const TFolderBrowseRequest& request)> BrowseForFolder;

  // Fills the page from the engine (step stIoptions): texts, rows, Next, free space.
  void Fill();

  const std::string& MainLabel() const { return fMainLabel; }
  // The target box's caption; the wizard shows it elsewhere too.
  const std::string& InstallToCaption() const { return fInstallToCaption; }
  const std::string& ChangeOptionCaption() const { return fChangeOptionCaption; }
  const std::string& ChDirCaption() const { return fChDirCaption; }
  const std::string& ISLabel() const { return fISLabel; }
  const std::string& DSLabel() const { return fDSLabel; }
  const std::string& FreeDiskSizeLabel() const { return fFreeDiskSizeLabel; }

  std::size_t RowCount() const;
  TMainOptionRow Row(std::size_t index) const;
  int ItemIndex() const { return fItemIndex; }
  void SetItemIndex(int index);

  // The highlighted option's details (empty without one).
  std::string OptionDetailLabel() const;
  std::string PathEdit() const;
  std::string OptionSelectedLabel() const;
  std::string InstallSizeLabel() const;

  TCheckArea& CheckArea() { return fCheckArea; }
  // A click on the highlighted row: switches it on or off while the check-area flag is
  // set; an option of several sub-options opens the sub-option dialog instead.
  void MainMenuListBoxClick();
  // ChangeOptionBtn, or a double click in the list.
  void OpenSubOptions();
  // PathEdit left; modified tells whether the user changed its text.
  void PathEditExit(const std::string& text, bool modified);
  // ChDirBtn: the folder browser at the highlighted option's folder.
  void ChDirBtnClick();

 private:
  TMainOption* Highlighted() const;
  // A new target folder for the highlighted option; every sub-option then installs
  // below it.
  void ApplyPath(const std::string& folder);
  void UpdateNext();

  TSetupEngine& fEngine;
  std::function<void(bool)> fSetNextEnabled;
  TCheckArea fCheckArea;
  int fItemIndex = -1;
  std::string fMainLabel;
  std::string fInstallToCaption;
  std::string fChangeOptionCaption;
  std::string fChDirCaption;
  std::string fISLabel;
  std::string fDSLabel;
  std::string fFreeDiskSizeLabel;
};

}  // namespace setup
