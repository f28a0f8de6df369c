#pragma once
// The installer's user interface in FLTK windows, as the program installs it.
#include <optional>
#include <string>

#include "setup/wizard/InstallerUi.h"

namespace setup {

class FltkInstallerUi final : public InstallerUi {
 public:
  MessageDialogAnswer ShowMessageDialog(const MessageDialogRequest& request) override;
  void ShowLogDialog(const LogDialogRequest& request) override;
  // Starts in the current folder.
  std::optional<std::string> AskSaveFileName(const std::string& filter, int filterIndex) override;
  std::optional<std::string> AskOpenFileName(const std::string& folder, const std::string& fileName) override;
  void ShowPlainMessage(const std::string& text) override;
};

}  // namespace setup
