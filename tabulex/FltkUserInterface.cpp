#include "tabulex/FltkUserInterface.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include <cstdarg>
#include <cstdio>

#include "platform/FileAssociation.h"
#include "platform/FileSystem.h"
#include "tabulex/Exceptions.h"
#include "tabulex/FltkExportDialog.h"

namespace tabulex {

namespace {

constexpr const char* kMessageTitle = "Tabulex";
constexpr const char* kDefaultSaveTitle = "Save As";

// FLTK ends the process on a fatal error (no display, for one). Inside the host's
// process that error ends the current export instead.
[[noreturn]] void RaiseFatalError(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  throw Exception(text);
}

void PrepareToolkit() {
  static const bool prepared = [] {
    Fl::fatal = RaiseFatalError;
    return true;
  }();
  (void)prepared;
}

// "Text file|*.txt|CSV file|*.csv" as the file chooser writes its filters:
// "Text file (*.txt)\tCSV file (*.csv)".
std::string ChooserFilter(const std::string& filter) {
  std::string result;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t bar = filter.find('|', start);
    const std::string description = filter.substr(start, bar - start);
    if (bar == std::string::npos) break;
    const std::size_t next = filter.find('|', bar + 1);
    const std::string pattern = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
    if (!result.empty()) result += '\t';
    result += description + " (" + pattern + ")";
    start = next == std::string::npos ? filter.size() : next + 1;
  }
  return result;
}

bool HasFolder(const std::string& path) { return path.find_first_of("\\:") != std::string::npos; }

std::string NativeOrEmpty(const std::string& path) { return platform::ToNativePath(path).value_or(""); }

Fl_File_Input* FindFileNameInput(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    if (auto* input = dynamic_cast<Fl_File_Input*>(child)) return input;
    if (Fl_Group* inner = child->as_group()) {
      if (Fl_File_Input* input = FindFileNameInput(*inner)) return input;
    }
  }
  return nullptr;
}

// The chooser's name field holds a full path (FLTK writes "/" on every system) and
// makes a typed relative name absolute from the process's working folder, not from the
// folder shown. So the field gets the folder and the proposed name, with the name
// selected: a name typed over it stays in the folder shown.
void ProposeName(Fl_File_Chooser& chooser, const std::string& nativePath) {
  Fl_File_Input* input = FindFileNameInput(*chooser.newButton->window());
  if (!input) return;
  input->value(nativePath.c_str());
  const std::size_t slash = nativePath.find_last_of('/');
  input->position(input->size(), slash == std::string::npos ? 0 : static_cast<int>(slash + 1));
}

}  // namespace

// FLTK's message box always carries its information icon, so both kinds look alike. Its
// one button says OK, as the plug-in's message boxes do; the toolkit's own caption is
// put back, since the host may use the toolkit as well.
void FltkUserInterface::ShowMessage(const std::string& text, MessageKind) {
  PrepareToolkit();
  fl_message_title(kMessageTitle);
  const char* const toolkitCaption = fl_close;
  fl_close = "OK";
  fl_message("%s", text.c_str());
  fl_close = toolkitCaption;
}

std::optional<SaveDialogAnswer> FltkUserInterface::AskSaveFile(const SaveDialogRequest& request) {
  PrepareToolkit();
  std::string folder = request.folder.empty() ? platform::GetCurrentFolder() : request.folder;
  if (!folder.ends_with('\\')) folder += '\\';
  const std::string title = request.title.empty() ? kDefaultSaveTitle : request.title;
  const std::string nativeFolder = NativeOrEmpty(folder);
  Fl_File_Chooser chooser(nativeFolder.c_str(), ChooserFilter(request.filter).c_str(), Fl_File_Chooser::CREATE,
                          title.c_str());
  // The chooser adds a last filter for all files.
  chooser.filter_value(request.filterIndex - 1);
  chooser.show();
  if (request.fileName.empty()) {
    ProposeName(chooser, nativeFolder.ends_with('/') ? nativeFolder : nativeFolder + '/');
  } else {
    ProposeName(chooser, NativeOrEmpty(HasFolder(request.fileName) ? request.fileName : folder + request.fileName));
  }
  while (chooser.shown()) Fl::wait();
  if (chooser.count() == 0 || !chooser.value()) return std::nullopt;
  return SaveDialogAnswer{platform::FromNativePath(chooser.value()), chooser.filter_value() + 1};
}

bool FltkUserInterface::OpenDocument(const std::string& fileName) {
  return platform::OpenDocument(fileName);
}

void FltkUserInterface::ShowExportDialog(TFormAdvancedList& form) {
  PrepareToolkit();
  RunFltkExportDialog(form);
}

}  // namespace tabulex
