#include "setup/wizard/FltkInstallerUi.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Input.H>
#include <FL/fl_ask.H>

#include "platform/FileSystem.h"
#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkDialogs.h"

namespace setup {

namespace {

constexpr const char* kSaveTitle = "Save As";

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// "Text files (*.txt)|*.txt|All files (*.*)|*.*" as the file chooser takes filters:
// "Text files (*.txt)\tAll files (*.*)". The chooser reads the pattern from the first
// "(" to the last ")", so a description's own parenthesised part gives way to the mask.
std::string ChooserFilter(const std::string& filter) {
  std::string result;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t bar = filter.find('|', start);
    if (bar == std::string::npos) break;
    const std::size_t next = filter.find('|', bar + 1);
    const std::string description = filter.substr(start, bar - start);
    const std::string mask = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
    if (!result.empty()) result += '\t';
    result += Trimmed(description.substr(0, description.find('('))) + " (" + mask + ")";
    start = next == std::string::npos ? filter.size() : next + 1;
  }
  return result;
}

}  // namespace

MessageDialogAnswer FltkInstallerUi::ShowMessageDialog(const MessageDialogRequest& request) {
  return RunMessageDialog(request);
}

void FltkInstallerUi::ShowLogDialog(const LogDialogRequest& request) { RunLogDialog(request); }

std::optional<std::string> FltkInstallerUi::AskSaveFileName(const std::string& filter, int filterIndex) {
  PrepareToolkit();
  const std::string folder = platform::ToNativePath(platform::GetCurrentFolder()).value_or("");
  Fl_File_Chooser chooser(folder.c_str(), ChooserFilter(filter).c_str(), Fl_File_Chooser::CREATE, kSaveTitle);
  chooser.filter_value(filterIndex - 1);
  chooser.show();
  // The chooser opens with the folder in its file-name field, all selected and without
  // a final separator, and its completion garbles a relative name typed over it. Start
  // with the folder and a separator and the cursor after them.
  if (auto* fileName = dynamic_cast<Fl_Input*>(Fl::focus()); fileName && !folder.empty()) {
    fileName->value(folder.ends_with('/') ? folder.c_str() : (folder + '/').c_str());
    fileName->position(fileName->size());
  }
  while (chooser.shown()) Fl::wait();
  if (chooser.count() == 0 || !chooser.value()) return std::nullopt;
  return platform::FromNativePath(chooser.value());
}

void FltkInstallerUi::ShowPlainMessage(const std::string& text) {
  PrepareToolkit();
  fl_message("%s", text.c_str());
}

}  // namespace setup
