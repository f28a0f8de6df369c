#pragma once
// The installer's user interface for tests: answers questions from a list and records
// everything it was asked. It installs itself for its lifetime.
//
//   testsupport::ScriptedInstallerUi ui{{2}, {1, true}};  // press 2, then tick and press 1
//   ... code under test ...
//   EXPECT_EQ(ui.messages[0].caption, "...");
//
// A question beyond the list fails the test and is answered as closed (0, no file).
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/wizard/InstallerUi.h"

namespace testsupport {

class ScriptedInstallerUi final : public setup::InstallerUi {
 public:
  // What the user does in a message dialog.
  struct Press {
    Press(std::uint16_t pressed, std::optional<bool> tick = std::nullopt) : button(pressed), checkBox(tick) {}
    // What the user does before pressing, such as inserting the disk asked for.
    static Press After(std::function<void()> deed, std::uint16_t pressed) {
      Press press(pressed);
      press.before = std::move(deed);
      return press;
    }
    std::uint16_t button;          // 0: Escape
    std::optional<bool> checkBox;  // the state the user leaves the check box in; unset: untouched
    std::function<void()> before;
  };
  struct SaveFileRequest {
    std::string filter;
    int filterIndex = 0;
  };

  ScriptedInstallerUi() : ScriptedInstallerUi(std::initializer_list<Press>{}) {}
  ScriptedInstallerUi(std::initializer_list<Press> presses) : presses_(presses) {
    previous_ = setup::SetInstallerUi(this);
  }
  explicit ScriptedInstallerUi(const std::vector<Press>& presses) : presses_(presses.begin(), presses.end()) {
    previous_ = setup::SetInstallerUi(this);
  }
  ~ScriptedInstallerUi() override { setup::SetInstallerUi(previous_); }
  ScriptedInstallerUi(const ScriptedInstallerUi&) = delete;
  ScriptedInstallerUi& operator=(const ScriptedInstallerUi&) = delete;

  struct OpenFileRequest {
    std::string folder;
    std::string fileName;
  };

  // Answers of the save-file and open-file dialogs in order (drive form); an empty one
  // cancels.
  void ChooseFiles(std::deque<std::optional<std::string>> files) { files_ = std::move(files); }

  setup::MessageDialogAnswer ShowMessageDialog(const setup::MessageDialogRequest& request) override {
    messages.push_back(request);
    if (presses_.empty()) {
      ADD_FAILURE() << "unexpected message dialog \"" << request.caption << "\": " << request.text;
      return {0, request.checkBoxState};
    }
    const Press press = presses_.front();
    presses_.pop_front();
    if (press.before) press.before();
    return {press.button, press.checkBox.value_or(request.checkBoxState)};
  }

  void ShowLogDialog(const setup::LogDialogRequest& request) override { logs.push_back(request); }

  std::optional<std::string> AskSaveFileName(const std::string& filter, int filterIndex) override {
    saveFileRequests.push_back({filter, filterIndex});
    return NextFile("save-file");
  }

  std::optional<std::string> AskOpenFileName(const std::string& folder, const std::string& fileName) override {
    openFileRequests.push_back({folder, fileName});
    return NextFile("open-file");
  }

  void ShowPlainMessage(const std::string& text) override { plainMessages.push_back(text); }

  // Everything asked, in order per kind.
  std::vector<setup::MessageDialogRequest> messages;
  std::vector<setup::LogDialogRequest> logs;
  std::vector<SaveFileRequest> saveFileRequests;
  std::vector<OpenFileRequest> openFileRequests;
  std::vector<std::string> plainMessages;

 private:
  std::optional<std::string> NextFile(const char* dialog) {
    if (files_.empty()) {
      ADD_FAILURE() << "unexpected " << dialog << " dialog";
      return std::nullopt;
    }
    std::optional<std::string> file = std::move(files_.front());
    files_.pop_front();
    return file;
  }

  std::deque<Press> presses_;
  std::deque<std::optional<std::string>> files_;
  setup::InstallerUi* previous_ = nullptr;
};

}  // namespace testsupport
