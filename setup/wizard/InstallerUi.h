#pragma once
// The installer's one seam to its user. Every question and message of the installer
// goes through the interface installed here: the FLTK windows in the program, a
// scripted answerer in tests. Silent runs never reach it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace setup {

// Icon of a message dialog; any other value shows no icon.
enum TMsgDlgType : int {
  mtWarning = 0,
  mtError = 1,
  mtInformation = 2,
  mtConfirmation = 3,
  mtCustom = 4,
};

struct MessageDialogRequest {
  std::string caption;
  std::string text;  // "&&" separates lines
  TMsgDlgType dlgType = mtCustom;
  std::vector<std::string> buttons;  // captions of buttons 1 to 4 in order
  bool showCheckBox = false;
  std::string checkBoxCaption;
  bool checkBoxState = false;  // ticked when the dialog opens
};

struct MessageDialogAnswer {
  std::uint16_t button = 0;     // 1-4: the button that closed the dialog; 0: Escape or the close box
  bool checkBoxState = false;   // the box's state when the dialog closed
};

struct LogDialogRequest {
  std::string caption;
  std::vector<std::string> lines;
  std::string okCaption;
  std::string saveCaption;
};

class InstallerUi {
 public:
  virtual ~InstallerUi() = default;

  // The message box, modal.
  virtual MessageDialogAnswer ShowMessageDialog(const MessageDialogRequest& request) = 0;
  // The log dialog, modal until closed. Its save button runs SaveLog (EWDlg.h).
  virtual void ShowLogDialog(const LogDialogRequest& request) = 0;
  // The save-file dialog. filter: "description|mask|description|mask...", filterIndex
  // from 1. The chosen file in drive form; empty when cancelled.
  virtual std::optional<std::string> AskSaveFileName(const std::string& filter, int filterIndex) = 0;
  // The open-file dialog for one file: it starts in folder (drive form) and shows only
  // files of that name, without regard to case. The chosen file in drive form; empty
  // when cancelled.
  virtual std::optional<std::string> AskOpenFileName(const std::string& folder, const std::string& fileName) = 0;
  // A plain message box with one OK button.
  virtual void ShowPlainMessage(const std::string& text) = 0;
};

// The interface in use. Until one is installed there is nobody to ask: every dialog
// counts as closed at once (answer 0, no file chosen), and the text of every message
// and question goes to the unattended report.
InstallerUi& CurrentInstallerUi();
// Installs an interface (nullptr: none); returns the one installed before. The caller
// keeps ownership and the object must outlive its installation.
InstallerUi* SetInstallerUi(InstallerUi* ui);
bool HasInstallerUi();

// Where texts go while no interface is installed; none (the default) writes them to
// standard error.
using UnattendedReport = std::function<void(const std::string& text)>;
void SetUnattendedReport(UnattendedReport report);

}  // namespace setup
