#pragma once
// The question before a user-definable shortcut is made: the user may change its name,
// its Start-menu folder and whether it goes into the Start menu, onto the desktop or
// both. TShortCutDialog is the dialog's logic; a window shows it through the view
// installed here. A folder the user renames stays renamed for the next shortcut of the
// same folder, for as long as the dialog object lives.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/install/Updgrp.h"

namespace setup {

class TShortCutDialog;

// A modal choice among the file-system folders below a root.
struct TFolderBrowseRequest {
  std::string windowTitle;
  std::string title;
  std::string rootFolder;
  std::string initialFolder;
};

// The dialog's window.
class TShortCutDialogView {
 public:
  virtual ~TShortCutDialogView() = default;
  // Shows the dialog's controls modally; the user's actions reach the dialog through
  // its handlers. True when the user answered Yes.
  virtual bool ShowModal(TShortCutDialog& dialog) = 0;
  // The folder browser: the chosen folder, none when cancelled.
  virtual std::optional<std::string> BrowseForFolder(const TFolderBrowseRequest& request) = 0;
};

// The view in use. Until one is installed the dialog counts as closed without Yes.
TShortCutDialogView* CurrentShortCutDialogView();
// Installs a view (nullptr: none); returns the one installed before. The caller keeps
// ownership and the object must outlive its installation.
TShortCutDialogView* SetShortCutDialogView(TShortCutDialogView* view);

class TShortCutDialog {
 public:
  // Shows the dialog for the command, its folder as the user renamed it before. Yes
  // writes the answers into the command and gives true; any other answer leaves the
  // command as it was.
  bool Execute(TGroupCmdRec& AGroupCmdRec);

  // The controls as the window shows them.
  const std::string& NameEdit() const { return fNameEdit; }
  const std::string& FolderEdit() const { return fFolderEdit; }
  bool StartMenuChecked() const { return fStartMenu; }
  bool DesktopChecked() const { return fDesktop; }
  bool ResetEnabled() const { return fResetEnabled; }

  // The window's handlers. Every change of a field or box enables Reset.
  void NameEditChange(const std::string& text);
  void FolderEditChange(const std::string& text);
  void StartMenuClick(bool checked);
  void DesktopClick(bool checked);
  void FileSystemClick();  // the box is hidden and disabled
  // Shows the command again without the remembered folder renames.
  void ResetBtnClick();
  // Chooses the folder below the programs folder (all users' for a common command;
  // when that cannot be determined, the command becomes the current user's).
  void BrowseBtnClick();

 private:
  void FillControls(bool useChanges);
  // The folder the user renamed this one to; none when not renamed.
  std::optional<std::string> RenamedFolder(const std::string& folder) const;
  void RememberRename(const std::string& oldFolder, const std::string& newFolder);

  TGroupCmdRec* fGroupCmdRec = nullptr;  // the command shown
  std::vector<std::pair<std::string, std::string>> ChangesGroupNames;  // old folder, new folder
  std::string fNameEdit;
  std::string fFolderEdit;
  bool fStartMenu = false;
  bool fDesktop = false;
  bool fResetEnabled = false;
};

}  // namespace setup
