#pragma once
// The shortcut dialog's window for tests: each time it is shown it records the controls
// and plays the next scripted user, who may use the dialog's handlers and answers Yes
// (true) or not. Folder choices are answered from a list. It installs itself for its
// lifetime; a dialog beyond the script fails the test and counts as closed.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/install/ShortCutDlg.h"

namespace shortcuttest {

class ScriptedShortCutView final : public setup::TShortCutDialogView {
 public:
  using User = std::function<bool(setup::TShortCutDialog& dialog)>;
  // The controls as a dialog was shown.
  struct Shown {
    std::string name, folder;
    bool startMenu = false, desktop = false, resetEnabled = false;
    bool operator==(const Shown&) const = default;
  };

  explicit ScriptedShortCutView(std::deque<User> users = {}) : users_(std::move(users)) {
    previous_ = setup::SetShortCutDialogView(this);
  }
  ~ScriptedShortCutView() override { setup::SetShortCutDialogView(previous_); }
  ScriptedShortCutView(const ScriptedShortCutView&) = delete;
  ScriptedShortCutView& operator=(const ScriptedShortCutView&) = delete;

  void ChooseFolders(std::deque<std::optional<std::string>> folders) { folders_ = std::move(folders); }

  bool ShowModal(setup::TShortCutDialog& dialog) override {
    shown.push_back({dialog.NameEdit(), dialog.FolderEdit(), dialog.StartMenuChecked(), dialog.DesktopChecked(),
                     dialog.ResetEnabled()});
    if (users_.empty()) {
      ADD_FAILURE() << "unexpected shortcut dialog for " << dialog.NameEdit();
      return false;
    }
    const User user = std::move(users_.front());
    users_.pop_front();
    return user(dialog);
  }

  std::optional<std::string> BrowseForFolder(const setup::TFolderBrowseRequest& request) override {
    browseRequests.push_back(request);
    if (folders_.empty()) {
      ADD_FAILURE() << "unexpected folder browser";
      return std::nullopt;
    }
    std::optional<std::string> folder = std::move(folders_.front());
    folders_.pop_front();
    return folder;
  }

  std::vector<Shown> shown;
  std::vector<setup::TFolderBrowseRequest> browseRequests;

 private:
  std::deque<User> users_;
  std::deque<std::optional<std::string>> folders_;
  setup::TShortCutDialogView* previous_ = nullptr;
};

// Users who only answer.
inline bool AnswerYes(setup::TShortCutDialog&) { return true; }
inline bool AnswerNo(setup::TShortCutDialog&) { return false; }

}  // namespace shortcuttest
