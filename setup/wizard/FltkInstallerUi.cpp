#include "setup/wizard/FltkInstallerUi.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Input.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <string_view>

#include "platform/FileSystem.h"
#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkDialogs.h"

namespace setup {

namespace {

constexpr const char* kSaveTitle = "Save As";
constexpr const char* kOpenTitle = "Open";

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

// A chooser pattern that matches the name without regard to case, as Windows' dialogs do:
// "Disk1.id" becomes "[dD][iI][sS][kK]1.[iI][dD]".
std::string NoCasePattern(const std::string& name) {
  std::string pattern;
  for (const char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      pattern += {'[', static_cast<char>(c | 0x20), static_cast<char>(c & ~0x20), ']'};
    } else if (std::string_view("*?[]{}|,\\").find(c) != std::string_view::npos) {
      pattern += {'\\', c};
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// The chooser reads its pattern from the first "(" of a filter to the last ")".
std::string WithoutParentheses(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '(' || c == ')'; }, ' ');
  return text;
}

// Shows the chooser until it closes; the chosen file in drive form.
std::optional<std::string> RunChooser(Fl_File_Chooser& chooser, const std::string& folder) {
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
  return RunChooser(chooser, folder);
}

std::optional<std::string> FltkInstallerUi::AskOpenFileName(const std::string& folder, const std::string& fileName) {
  PrepareToolkit();
  const std::string start = platform::ToNativePath(folder).value_or("");
  const std::string filter = WithoutParentheses(fileName) + " (" + NoCasePattern(fileName) + ")";
  Fl_File_Chooser chooser(start.c_str(), filter.c_str(), Fl_File_Chooser::SINGLE, kOpenTitle);
  return RunChooser(chooser, start);
}

void FltkInstallerUi::ShowPlainMessage(const std::string& text) {
  PrepareToolkit();
  fl_message("%s", text.c_str());
}

}  // namespace setup
