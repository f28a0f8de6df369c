#pragma once
// The plug-in's user interface with the FLTK window toolkit.
#include "tabulex/UserInterface.h"

namespace tabulex {

class FltkUserInterface : public UserInterface {
 public:
  void ShowMessage(const std::string& text, MessageKind kind) override;
  std::optional<SaveDialogAnswer> AskSaveFile(const SaveDialogRequest& request) override;
  bool OpenDocument(const std::string& fileName) override;
  void ShowExportDialog(TFormAdvancedList& form) override;
};

}  // namespace tabulex
