#pragma once
// The plug-in's one seam to its user: messages, the save dialog, opening a document and
// the export dialog. The library shows them with its window toolkit; tests answer them
// from a script.
#include <optional>
#include <string>

namespace tabulex {

class TFormAdvancedList;

enum class MessageKind {
  kPlain,        // a message box with OK
  kInformation,  // the same with the information icon
};

struct SaveDialogRequest {
  std::string title;     // empty: the toolkit's default title
  std::string folder;    // the folder to start in; empty: the current folder
  std::string fileName;  // proposed name
  std::string filter;    // "description|pattern|description|pattern..."
  int filterIndex = 1;   // selected filter, from 1
};

struct SaveDialogAnswer {
  std::string fileName;  // the chosen file, full path
  int filterIndex = 1;   // the filter selected when the user confirmed, from 1
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // Line breaks in texts are "\n".
  virtual void ShowMessage(const std::string& text, MessageKind kind) = 0;
  // Empty when the user cancels.
  virtual std::optional<SaveDialogAnswer> AskSaveFile(const SaveDialogRequest& request) = 0;
  // Opens a document with the program the desktop associates with it; false when that
  // fails.
  virtual bool OpenDocument(const std::string& fileName) = 0;
  // Shows the export dialog modally until it closes.
  virtual void ShowExportDialog(TFormAdvancedList& form) = 0;
};

}  // namespace tabulex
