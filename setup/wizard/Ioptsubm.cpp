/*
 * Holds the sub-option dialog's state: a working list of one main option's sub-options, the
 * highlighted row, a wrapping 32-bit size total and a count of selected rows. SetSetup must come
 * before SetMainOption, which reads the engine's install size and free space; without an engine
 * both start empty. The click, select-all and clear-all handlers change states only through Select
 * and Deselect, which move the total and the count together. ApplyMask checks a text before
 * storing it, and OkBtnClick writes the working list back into the main option.
 */
#include "setup/wizard/Ioptsubm.h"

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "platform/FileSystem.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {

namespace {

// Sizes enter the running total with their low 32 bits, and the total wraps.
std::int32_t Add32(std::int32_t total, std::int64_t size) {
  // The additions run in unsigned arithmetic, so they wrap instead of overflowing: 0x7FFFFFFF plus
  // 1 gives INT32_MIN, and a size of 0x100000005 adds only 5.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(total) + static_cast<std::uint32_t>(size));
}

// The same wrapping in the other direction, so removing a size undoes what Add32 added, even
// across a wrap.
std::int32_t Subtract32(std::int32_t total, std::int64_t size) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(total) - static_cast<std::uint32_t>(size));
}

// A row counts as a subset when its masks lack "*.*", the same test that gives StateByMask its
// state 2.
bool ShowsSubset(const TSubOption& subOption) { return subOption.Files.find("*.*") == std::string::npos; }

}  // namespace

// Wildcards become letters before the check, so "*.txt;a?.doc" is tested as the names "x.txt" and
// "ax.doc".
bool IsValidMaskText(const std::string& text) {
  std::string names = text;
  for (char& c : names)
    if (c == '*' || c == '?') c = 'x';
  std::size_t start = 0;
  while (true) {
    const std::size_t end = names.find(';', start);
    // For the last piece, end is npos and substr takes the rest of the text.
    if (!platform::IsValidFileName(names.substr(start, end == std::string::npos ? std::string::npos : end - start)))
      return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

TIOptionsSubMenuForm::TIOptionsSubMenuForm(TCheckArea& checkArea)
    : fCheckArea(checkArea),
      fCaption(StepText(setupstrings::IDS_CAPTION_SUBOPTIONS)),
      fOkCaption(StepText(setupstrings::IDS_BTN_OK)),
      fCancelCaption(StepText(setupstrings::IDS_BTN_CANCEL)),
      fSelectAllCaption(StepText(setupstrings::IDS_BTN_SELECT_ALL)),
      fClearAllCaption(StepText(setupstrings::IDS_BTN_CLEAR_ALL)),
      fSelectFilesHint(StepText(setupstrings::IDS_FILE_MASK_HINT)),
      fISLabel(StepText(setupstrings::IDS_INSTALL_SIZE_LABEL)),
      fDSLabel(StepText(setupstrings::IDS_FREE_SPACE_LABEL) + " " +
               std::string(core::FirstCodePoints(platform::GetCurrentFolder(), 2))) {}

void TIOptionsSubMenuForm::SetSetup(TSetupEngine& engine) {
  FSetupEngine = &engine;
  // InstallMode 1 picks the install texts; every other mode gets the update texts.
  const bool newInstallation = engine.InstallMode == 1;
  fMainLabel = StepText(newInstallation ? setupstrings::IDS_SUBOPTIONS_INSTALL_LABEL
                                        : setupstrings::IDS_SUBOPTIONS_UPDATE_LABEL);
  fGroupBoxCaption =
      StepText(newInstallation ? setupstrings::IDS_FILES_TO_INSTALL_BOX : setupstrings::IDS_FILES_TO_UPDATE_BOX);
}

void TIOptionsSubMenuForm::SetMainOption(TMainOption& option) {
  FMainOption = &option;
  fWorkList.Assign(&option.SubOption);
  // The highlight starts on the first row, or at -1 when the option has no sub-options.
  fItemIndex = fWorkList.Count() > 0 ? 0 : -1;
  // The total starts from the engine's whole install size, not just this option's share, cut to 32
  // bits.
  fTotal = FSetupEngine ? Add32(0, FSetupEngine->Installsize) : 0;
  fSelected = option.SelectedOptions();
  fFreeDiskSizeLabel = FSetupEngine ? KbText(FSetupEngine->FreeDiskSpace) : std::string();
}

std::string TIOptionsSubMenuForm::InstallSizeLabel() const { return KbText(fTotal); }

TSubOptionRow TIOptionsSubMenuForm::Row(std::size_t index) const {
  const TSubOption& subOption = WorkItem(index);
  const bool subset = ShowsSubset(subOption);
  // A caption of "Docs" with masks "*.txt" shows as "Docs (*.txt)", with its size as "<12.0 Kb".
  return {subOption.State, subset ? subOption.Caption + " (" + subOption.Files + ")" : subOption.Caption,
          (subset ? "<" : "") + KbText(subOption.Size) + " Kb"};
}

void TIOptionsSubMenuForm::SetItemIndex(int index) {
  // An index outside -1 to Count()-1 is ignored and the highlight stays where it was.
  if (index >= -1 && index < static_cast<int>(fWorkList.Count())) fItemIndex = index;
}

std::string TIOptionsSubMenuForm::SelectFilesEdit() const {
  return fItemIndex < 0 ? std::string() : WorkItem(static_cast<std::size_t>(fItemIndex)).Files;
}

std::string TIOptionsSubMenuForm::OptionDetailLabel() const {
  return fItemIndex < 0 ? std::string() : WorkItem(static_cast<std::size_t>(fItemIndex)).Describe;
}

void TIOptionsSubMenuForm::SubMenuListBoxClick() {
  // A press outside the check image leaves the flag clear, so the click only moves the highlight.
  if (!fCheckArea.IsSet() || fItemIndex < 0) return;
  TSubOption& subOption = WorkItem(static_cast<std::size_t>(fItemIndex));
  if (IsSelectedState(subOption.State))
    Deselect(subOption);
  else
    Select(subOption, StateByMask(subOption.Files));
}

void TIOptionsSubMenuForm::SelectAllBtnClick() {
  for (std::size_t i = 0; i < fWorkList.Count(); ++i) {
    TSubOption& subOption = WorkItem(i);
    // Only masks exactly equal to "*.*" give state 1 here. Rows already selected are skipped, so
    // their size is not counted twice.
    if (!IsSelectedState(subOption.State)) Select(subOption, subOption.Files == "*.*" ? 1 : 2);
  }
}

void TIOptionsSubMenuForm::ClearAllBtnClick() {
  for (std::size_t i = 0; i < fWorkList.Count(); ++i)
    if (IsSelectedState(WorkItem(i).State)) Deselect(WorkItem(i));
}

bool TIOptionsSubMenuForm::ApplyMask(const std::string& text) {
  if (!IsValidMaskText(text)) {
    ShowMsgOk(StepText(setupstrings::IDS_CAPTION_ERROR), StepText(setupstrings::IDS_INVALID_FILE_MASK, {text}),
              mtError);
    return false;
  }
  // A valid text with no row highlighted is accepted but stored nowhere.
  if (fItemIndex < 0) return true;
  TSubOption& subOption = WorkItem(static_cast<std::size_t>(fItemIndex));
  subOption.Files = text;
  // An unselected row keeps state 0; its new masks only take effect when it is next selected.
  if (IsSelectedState(subOption.State)) subOption.State = StateByMask(text);
  return true;
}

void TIOptionsSubMenuForm::OkBtnClick() {
  // Without SetMainOption there is nothing to write back, but the dialog still reports a change.
  if (FMainOption) FMainOption->SubOption.Assign(&fWorkList);
  fIsOptionChanged = true;
}

// Callers pass only unselected rows; a second call on a selected row would add its size again.
void TIOptionsSubMenuForm::Select(TSubOption& subOption, std::int32_t state) {
  subOption.State = state;
  fTotal = Add32(fTotal, subOption.Size);
  ++fSelected;
}

// Callers pass only selected rows; on an unselected row the size would be subtracted once too
// often.
void TIOptionsSubMenuForm::Deselect(TSubOption& subOption) {
  subOption.State = 0;
  fTotal = Subtract32(fTotal, subOption.Size);
  --fSelected;
}

}  // namespace setup
