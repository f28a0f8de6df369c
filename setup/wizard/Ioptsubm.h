#pragma once
// The sub-option dialog: the sub-options of one main option ticked one by one, each
// limited to file masks if wished. It works on a copy of the sub-options with a running
// 32-bit size total; OK hands the copy to the main option, Cancel drops it. A window
// shows it and forwards the user's actions to the handlers here.
#include <cstdint>
#include <string>

#include "setup/script/options.h"
#include "setup/wizard/OptionSelection.h"

namespace setup {

class TSetupEngine;

// What a row of the sub-option list shows.
struct TSubOptionRow {
  std::int32_t state = 0;  // picks the check image
  std::string caption;     // with " (masks)" for a subset
  std::string size;        // "n.n Kb", with "<" before it for a subset
};

class TIOptionsSubMenuForm {
 public:
  // The flag is the one the option page's list shares with this dialog's list.
  explicit TIOptionsSubMenuForm(TCheckArea& checkArea);

  // Set Setup first, then MainOption, then show the dialog.
  void SetSetup(TSetupEngine& engine);
  void SetMainOption(TMainOption& option);
  bool IsOptionChanged() const { return fIsOptionChanged; }

  // Captions.
  const std::string& Caption() const { return fCaption; }
  const std::string& OkCaption() const { return fOkCaption; }
  const std::string& CancelCaption() const { return fCancelCaption; }
  const std::string& SelectAllCaption() const { return fSelectAllCaption; }
  const std::string& ClearAllCaption() const { return fClearAllCaption; }
  const std::string& SelectFilesHint() const { return fSelectFilesHint; }
  const std::string& MainLabel() const { return fMainLabel; }
  const std::string& GroupBoxCaption() const { return fGroupBoxCaption; }
  const std::string& ISLabel() const { return fISLabel; }
  const std::string& DSLabel() const { return fDSLabel; }
  const std::string& FreeDiskSizeLabel() const { return fFreeDiskSizeLabel; }
  // The running total in kilobytes.
  std::string InstallSizeLabel() const;

  // The list and its highlighted row (-1: none).
  std::size_t RowCount() const { return fWorkList.Count(); }
  TSubOptionRow Row(std::size_t index) const;
  int ItemIndex() const { return fItemIndex; }
  void SetItemIndex(int index);
  // The highlighted sub-option's masks and description.
  std::string SelectFilesEdit() const;
  std::string OptionDetailLabel() const;

  TCheckArea& CheckArea() { return fCheckArea; }
  // A click on the highlighted row: switches it on or off while the check-area flag is set.
  void SubMenuListBoxClick();
  // A double click: true when it was outside the check area, where it sends the focus
  // to the mask field.
  bool SubMenuListBoxDblClick() const { return !fCheckArea.IsSet(); }
  void SelectAllBtnClick();
  void ClearAllBtnClick();
  // The mask field left, or Enter in it. Every ";"-separated piece must make a file
  // name once its wildcards are letters; a refused text is reported (and stored
  // nowhere) and gives false: the focus goes back to the field.
  bool ApplyMask(const std::string& text);
  void OkBtnClick();
  void CancelBtnClick() { fIsOptionChanged = false; }

  std::int32_t RunningTotal() const { return fTotal; }
  int SelectedCount() const { return fSelected; }

 private:
  TSubOption& WorkItem(std::size_t index) const { return *fWorkList.ItemAs<TSubOption>(index); }
  void Select(TSubOption& subOption, std::int32_t state);
  void Deselect(TSubOption& subOption);

  TCheckArea& fCheckArea;
  TMainOption* FMainOption = nullptr;
  TSetupEngine* FSetupEngine = nullptr;
  bool fIsOptionChanged = false;
  TOptionList fWorkList;  // of TSubOption
  int fItemIndex = -1;
  std::int32_t fTotal = 0;  // wraps as the 32-bit total does
  int fSelected = 0;

  std::string fCaption;
  std::string fOkCaption;
  std::string fCancelCaption;
  std::string fSelectAllCaption;
  std::string fClearAllCaption;
  std::string fSelectFilesHint;
  std::string fMainLabel;
  std::string fGroupBoxCaption;
  std::string fISLabel;
  std::string fDSLabel;
  std::string fFreeDiskSizeLabel;
};

// Whether a mask text passes the dialog's check.
bool IsValidMaskText(const std::string& text);

}  // namespace setup
