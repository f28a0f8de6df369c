/*
 * Keeps one process-wide pointer to the installed InstallerUi. When none is installed,
 * CurrentInstallerUi falls back to a built-in one that answers every dialog at once and passes its
 * text to the unattended report, or to standard error when no report is set. SetInstallerUi
 * returns the previous pointer so that callers can restore it.
 */
#include "setup/wizard/InstallerUi.h"

#include <iostream>
#include <utility>

namespace setup {

namespace {

// A function-local static, so the report exists on its first use.
UnattendedReport& TheReport() {
  static UnattendedReport report;
  return report;
}

void Report(const std::string& text) {
  if (TheReport())
    TheReport()(text);
  else
    std::cerr << text << '\n';
}

// Nobody to ask: dialogs close at once, and what they would have said is reported.
class NoInstallerUi final : public InstallerUi {
 public:
  MessageDialogAnswer ShowMessageDialog(const MessageDialogRequest& request) override {
    Report(request.text);
    // Answers with 0 and leaves the check box state as the request gave it.
    return {0, request.checkBoxState};
  }
  void ShowLogDialog(const LogDialogRequest& request) override {
    for (const std::string& line : request.lines) Report(line);
  }
  // With nobody to ask, no file name is ever chosen.
  std::optional<std::string> AskSaveFileName(const std::string&, int) override { return std::nullopt; }
  std::optional<std::string> AskOpenFileName(const std::string&, const std::string&) override { return std::nullopt; }
  void ShowPlainMessage(const std::string& text) override { Report(text); }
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

bool HasInstallerUi() { return installed != nullptr; }

void SetUnattendedReport(UnattendedReport report) { TheReport() = std::move(report); }

}  // namespace setup
