#pragma once
// The shortcut question's window: name, Start-menu folder and placement of one
// shortcut, shown modally for TShortCutDialog, whose handlers get every change.
#include <optional>
#include <string>

#include "setup/install/ShortCutDlg.h"

namespace setup {

class FltkShortCutDialog final : public TShortCutDialogView {
 public:
  bool ShowModal(TShortCutDialog& dialog) override;
  std::optional<std::string> BrowseForFolder(const TFolderBrowseRequest& request) override;
};

}  // namespace setup
