#include "setup/wizard/InstallerUi.h"

namespace setup {

namespace {

// Nobody to ask: dialogs close at once.
class NoInstallerUi final : public InstallerUi {
 public:
  MessageDialogAnswer ShowMessageDialog(const MessageDialogRequest& request) override {
    return {0, request.checkBoxState};
  }
  void ShowLogDialog(const LogDialogRequest&) override {}
  std::optional<std::string> AskSaveFileName(const std::string&, int) override { return std::nullopt; }
  void ShowPlainMessage(const std::string&) override {}
};

NoInstallerUi noUi;
InstallerUi* installed = nullptr;

}  // namespace

InstallerUi& CurrentInstallerUi() { return installed ? *installed : noUi; }

InstallerUi* SetInstallerUi(InstallerUi* ui) {
  InstallerUi* previous = installed;
  installed = ui;
  return previous;
}

}  // namespace setup
