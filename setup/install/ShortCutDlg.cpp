/*
 * Runs the shortcut question for one group command through a view installed process-wide. Execute
 * binds the command, fills the fields from it and shows the view modally. While shown, the view's
 * handlers change the fields, and Reset and Browse read the bound command. A Yes copies the fields
 * back and remembers a renamed folder, so a later command with that folder opens with the new
 * name.
 */
#include "setup/install/ShortCutDlg.h"

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/System.h"
#include "setup/services/PathUtils.h"

namespace setup {

namespace {

// A function-local static holds the single installed view for the whole process; it stays null
// until SetShortCutDialogView installs one.
TShortCutDialogView*& InstalledView() {
  static TShortCutDialogView* view = nullptr;
  return view;
}

// The folder below root as a path relative to it: empty for root itself, none for a
// folder outside it.
std::optional<std::string> RelativeFolder(const std::string& root, const std::string& folder) {
  // Both paths get a final backslash, so that root "C:\P" does not match "C:\PX"; for root "C:\P"
  // and folder "C:\P\Tools" the remainder is "Tools\".
  const std::string prefix = IncludeTrailingBackslash(root);
  const std::string chosen = IncludeTrailingBackslash(folder);
  if (chosen.size() < prefix.size() || !core::EqualsNoCase(chosen.substr(0, prefix.size()), prefix))
    return std::nullopt;
  const std::string relative = chosen.substr(prefix.size());
  // Drops the backslash added above, so "Tools\" becomes "Tools"; the root itself gives an empty
  // string.
  return relative.empty() ? relative : relative.substr(0, relative.size() - 1);
}

}  // namespace

TShortCutDialogView* CurrentShortCutDialogView() { return InstalledView(); }

TShortCutDialogView* SetShortCutDialogView(TShortCutDialogView* view) {
  TShortCutDialogView* previous = InstalledView();
  InstalledView() = view;
  return previous;
}

bool TShortCutDialog::Execute(TGroupCmdRec& AGroupCmdRec) {
  fGroupCmdRec = &AGroupCmdRec;
  FillControls(true);
  TShortCutDialogView* view = CurrentShortCutDialogView();
  const bool yes = view && view->ShowModal(*this);
  // Clearing the pointer before returning makes ResetBtnClick and BrowseBtnClick do nothing
  // outside ShowModal.
  fGroupCmdRec = nullptr;  // the handlers work only while the dialog is shown
  if (!yes) return false;
  // Both boxes give placement 1, Start menu alone 0, desktop alone 2; with neither box checked
  // DesktopShortCut keeps its old value.
  if (fStartMenu && fDesktop)
    AGroupCmdRec.DesktopShortCut = 1;
  else if (fStartMenu)
    AGroupCmdRec.DesktopShortCut = 0;
  else if (fDesktop)
    AGroupCmdRec.DesktopShortCut = 2;
  // A blank or all-space name keeps the command's title.
  if (!core::Trim(fNameEdit).empty()) AGroupCmdRec.Title = fNameEdit;
  // The rename is remembered under the command's folder as it was before this dialog.
  if (!core::EqualsNoCase(fFolderEdit, AGroupCmdRec.GroupName)) {
    RememberRename(AGroupCmdRec.GroupName, fFolderEdit);
    AGroupCmdRec.GroupName = fFolderEdit;
  }
  return true;
}

void TShortCutDialog::NameEditChange(const std::string& text) {
  fNameEdit = text;
  fResetEnabled = true;
}

void TShortCutDialog::FolderEditChange(const std::string& text) {
  fFolderEdit = text;
  fResetEnabled = true;
}

void TShortCutDialog::StartMenuClick(bool checked) {
  fStartMenu = checked;
  fResetEnabled = true;
}

void TShortCutDialog::DesktopClick(bool checked) {
  fDesktop = checked;
  fResetEnabled = true;
}

void TShortCutDialog::FileSystemClick() { fResetEnabled = true; }

void TShortCutDialog::ResetBtnClick() {
  if (fGroupCmdRec) FillControls(false);
}

void TShortCutDialog::BrowseBtnClick() {
  TShortCutDialogView* view = CurrentShortCutDialogView();
  if (!fGroupCmdRec || !view) return;
  using platform::SpecialFolder;
  std::string programs;
  if (fGroupCmdRec->CommonGroup) {
    programs = platform::GetSpecialFolder(SpecialFolder::kCommonPrograms);
    // The fallback to the current user's folder is written into the command itself, so it lasts
    // even if the user does not answer Yes.
    if (programs.empty()) fGroupCmdRec->CommonGroup = false;
  }
  if (!fGroupCmdRec->CommonGroup) programs = platform::GetSpecialFolder(SpecialFolder::kPrograms);
  const TFolderBrowseRequest request{localisation::GetLanguageString(setupstrings::IDS_BROWSE_WINDOW_TITLE),
                                     localisation::GetLanguageString(setupstrings::IDS_BROWSE_TITLE), programs,
                                     JoinPath(programs, fFolderEdit)};
  const std::optional<std::string> chosen = view->BrowseForFolder(request);
  if (!chosen) return;
  // The browser offers nothing outside its root; a folder from elsewhere is not taken.
  if (const std::optional<std::string> relative = RelativeFolder(programs, *chosen)) FolderEditChange(*relative);
}

void TShortCutDialog::FillControls(bool useChanges) {
  // Reset passes false, so the command's own folder is shown instead of a remembered rename.
  const std::optional<std::string> renamed =
      useChanges ? RenamedFolder(fGroupCmdRec->GroupName) : std::optional<std::string>();
  fNameEdit = fGroupCmdRec->Title;
  fFolderEdit = renamed.value_or(fGroupCmdRec->GroupName);
  // Placements 0 and 1 check Start menu, 1 and 2 check Desktop; placement 3 checks neither.
  fStartMenu = fGroupCmdRec->DesktopShortCut < 2;
  fDesktop = fGroupCmdRec->DesktopShortCut == 1 || fGroupCmdRec->DesktopShortCut == 2;
  // Reset starts enabled only when a remembered rename changed the folder shown.
  fResetEnabled = renamed.has_value();
}

std::optional<std::string> TShortCutDialog::RenamedFolder(const std::string& folder) const {
  for (const auto& [oldFolder, newFolder] : ChangesGroupNames)
    if (core::EqualsNoCase(oldFolder, folder)) return newFolder;
  return std::nullopt;
}

void TShortCutDialog::RememberRename(const std::string& oldFolder, const std::string& newFolder) {
  // A later rename of the same old folder (compared without case) replaces the earlier entry, so
  // each old folder has at most one entry.
  for (auto& [known, renamed] : ChangesGroupNames)
    if (core::EqualsNoCase(known, oldFolder)) {
      renamed = newFolder;
      return;
    }
  ChangesGroupNames.emplace_back(oldFolder, newFolder);
}

}  // namespace setup
