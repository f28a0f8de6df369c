/*
 * Keeps the option page's state on top of the engine. Its rows are the engine's main-option list,
 * and the engine's Installsize is the running total that row clicks, the sub-option dialog and the
 * Next button all share. Fill must run first: it sets the texts, the highlight and Next, and it
 * stores the current folder's free space in the engine, which the sub-option dialog later shows.
 * Selection changes go through MainMenuListBoxClick or OpenSubOptions, which adjust Installsize by
 * the size change and then update Next. Folder changes go through ApplyPath.
 */
#include "setup/wizard/OptionPage.h"

#include <utility>

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "platform/FileSystem.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/services/PathUtils.h"

namespace setup {

TOptionsPage::TOptionsPage(TSetupEngine& engine, std::function<void(bool enabled)> setNextEnabled)
    : fEngine(engine), fSetNextEnabled(std::move(setNextEnabled)) {}

void TOptionsPage::Fill() {
  const bool newInstallation = fEngine.InstallMode == 1;
  fMainLabel = StepText(newInstallation ? setupstrings::IDS_OPTIONS_INSTALL_LABEL
                                        : setupstrings::IDS_OPTIONS_UPDATE_LABEL);
  fInstallToCaption =
      StepText(newInstallation ? setupstrings::IDS_INSTALL_FOLDER_BOX : setupstrings::IDS_UPDATE_FOLDER_BOX);
  fChangeOptionCaption = StepText(setupstrings::IDS_BTN_CHANGE_OPTION);
  fChDirCaption = StepText(setupstrings::IDS_BTN_CHANGE_FOLDER);
  fISLabel = StepText(setupstrings::IDS_INSTALL_SIZE_LABEL);
  const std::string currentFolder = platform::GetCurrentFolder();
  fDSLabel = StepText(setupstrings::IDS_FREE_SPACE_LABEL) + " " + DrivePart(currentFolder);
  fItemIndex = RowCount() > 0 ? 0 : -1;
  UpdateNext();
  fEngine.FreeDiskSpace = GetFreeBytes(currentFolder);
  fFreeDiskSizeLabel = fEngine.FreeDiskSpace < 0 ? "???" : KbText(fEngine.FreeDiskSpace);
}

// Without a list the page has no rows, so Highlighted finds nothing and every handler returns at
// once.
std::size_t TOptionsPage::RowCount() const { return fEngine.MainOptionList ? fEngine.MainOptionList->Count() : 0; }

TMainOptionRow TOptionsPage::Row(std::size_t index) const {
  // The index is not checked here; the view must stay below RowCount.
  const TMainOption& option = *fEngine.MainOptionList->ItemAs<TMainOption>(index);
  return {option.State(), option.Caption, KbText(option.Size()) + " Kb"};
}

void TOptionsPage::SetItemIndex(int index) {
  if (index >= -1 && index < static_cast<int>(RowCount())) fItemIndex = index;
}

std::string TOptionsPage::OptionDetailLabel() const {
  const TMainOption* option = Highlighted();
  return option ? option->Describe : std::string();
}

std::string TOptionsPage::PathEdit() const {
  const TMainOption* option = Highlighted();
  return option ? option->Path : std::string();
}

std::string TOptionsPage::OptionSelectedLabel() const {
  const TMainOption* option = Highlighted();
  if (!option) return {};
  const int count = static_cast<int>(option->SubOption.Count());
  // An unselected option with two or more sub-options reports 0 selected, whatever its own count
  // says.
  const int selected = option->State() == 0 && count >= 2 ? 0 : option->SelectedOptions();
  return StepText(setupstrings::IDS_SELECTED_COUNT, {selected, count});
}

std::string TOptionsPage::InstallSizeLabel() const { return KbText(fEngine.Installsize); }

void TOptionsPage::MainMenuListBoxClick() {
  TMainOption* option = Highlighted();
  if (!fCheckArea.IsSet() || !option) return;
  const int state = option->State();
  // An option with at most one sub-option is ticked on the page itself: its state comes from its
  // masks and its size is added.
  if (state == 0 && option->SubOption.Count() <= 1) {
    TSubOption& subOption = option->SubOptionAt(0);
    subOption.State = StateByMask(subOption.Files);
    fEngine.Installsize += option->Size();
  } else if (state == 0) {
    OpenSubOptions();
    return;
  } else if (IsSelectedState(state)) {
    fEngine.Installsize -= option->Size();
    for (std::size_t i = 0; i < option->SubOption.Count(); ++i) option->SubOptionAt(i).State = 0;
  }
  UpdateNext();
}

void TOptionsPage::OpenSubOptions() {
  TMainOption* option = Highlighted();
  if (!option || !ShowSubOptionDialog) return;
  // The size is taken before the dialog opens, so OK adds only the difference: 300 before and 500
  // after adds 200. Cancel adds nothing.
  const std::int64_t sizeBefore = option->Size();
  // The dialog gets the page's own check-area flag, so both lists react to the same last press.
  TIOptionsSubMenuForm dialog(fCheckArea);
  dialog.SetSetup(fEngine);
  dialog.SetMainOption(*option);
  ShowSubOptionDialog(dialog);
  if (!dialog.IsOptionChanged()) return;
  fEngine.Installsize += option->Size() - sizeBefore;
  UpdateNext();
}

void TOptionsPage::PathEditExit(const std::string& text, bool modified) {
  // Unchanged text is not applied, so leaving the field never clears the library aliases.
  if (modified) ApplyPath(text);
}

void TOptionsPage::ChDirBtnClick() {
  const TMainOption* option = Highlighted();
  if (!option || !BrowseForFolder) return;
  const std::optional<std::string> chosen = BrowseForFolder({StepText(setupstrings::IDS_BROWSE_WINDOW_TITLE),
                                                             StepText(setupstrings::IDS_BROWSE_TITLE), "",
                                                             option->Path});
  if (chosen) ApplyPath(*chosen);
}

TMainOption* TOptionsPage::Highlighted() const {
  // Returns null both for -1 and for an index that is no longer inside the list.
  if (fItemIndex < 0 || fItemIndex >= static_cast<int>(RowCount())) return nullptr;
  return fEngine.MainOptionList->ItemAs<TMainOption>(static_cast<std::size_t>(fItemIndex));
}

void TOptionsPage::ApplyPath(const std::string& folder) {
  TMainOption* option = Highlighted();
  // The comparison ignores case, so the same folder typed in a different case is no change and the
  // aliases stay.
  if (!option || core::EqualsNoCase(folder, option->Path)) return;
  option->Path = folder;
  // After a real change of folder, every sub-option's LibAlias is cleared.
  for (std::size_t i = 0; i < option->SubOption.Count(); ++i) option->SubOptionAt(i).LibAlias.clear();
}

void TOptionsPage::UpdateNext() {
  // Next stays enabled only while the install size is above zero.
  if (fSetNextEnabled) fSetNextEnabled(fEngine.Installsize > 0);
}

}  // namespace setup
