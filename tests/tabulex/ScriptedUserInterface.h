#pragma once
// The plug-in's user interface for tests: answers the save dialog from a list (cancel
// when the list is empty) and the document opening from a flag, runs the export dialog
// as its window does (shown, the user's script, closed), and records what was asked.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tabulex/AdvancedList.h"
#include "tabulex/UserInterface.h"

namespace tabulextest {

class ScriptedUserInterface : public tabulex::UserInterface {
 public:
  void ShowMessage(const std::string& text, tabulex::MessageKind kind) override {
    messages.push_back(text);
    messageKinds.push_back(kind);
  }
  std::optional<tabulex::SaveDialogAnswer> AskSaveFile(const tabulex::SaveDialogRequest& request) override {
    saveRequests.push_back(request);
    if (saveAnswers.empty()) return std::nullopt;
    std::optional<tabulex::SaveDialogAnswer> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }
  bool OpenDocument(const std::string& fileName) override {
    opened.push_back(fileName);
    return openSucceeds;
  }
  void ShowExportDialog(tabulex::TFormAdvancedList& form) override {
    ++dialogsShown;
    form.FormShow();
    if (dialogScript) dialogScript(form);
    lastDialog = form;
    form.FormClose();
  }

  // Script
  std::deque<std::optional<tabulex::SaveDialogAnswer>> saveAnswers;
  bool openSucceeds = true;
  // What the user does in the export dialog before it closes.
  std::function<void(tabulex::TFormAdvancedList&)> dialogScript;

  // Record
  std::vector<std::string> messages;
  std::vector<tabulex::MessageKind> messageKinds;
  std::vector<tabulex::SaveDialogRequest> saveRequests;
  std::vector<std::string> opened;
  int dialogsShown = 0;
  std::optional<tabulex::TFormAdvancedList> lastDialog;
};

}  // namespace tabulextest
