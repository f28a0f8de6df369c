// The log dialog's request and its Save button, answered by the scripted user interface.
#include "setup/wizard/EWDlg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/wizard/InstallerLanguage.h"

namespace setup {
namespace {

using testsupport::ScriptedInstallerUi;

class LogDialog : public wizardtest::InstallerLanguage {
 protected:
  LogDialog() { UseLanguage("uk"); }
};

TEST_F(LogDialog, ShowsTheLinesUnderTheCallersCaption) {
  ScriptedInstallerUi ui;
  ShowLog({"first", "second"}, "Installation errors");
  ASSERT_EQ(ui.logs.size(), 1u);
  EXPECT_EQ(ui.logs[0].caption, "Installation errors");
  EXPECT_EQ(ui.logs[0].lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ui.logs[0].okCaption, "OK");
  EXPECT_EQ(ui.logs[0].saveCaption, "Save...");
}

TEST_F(LogDialog, SaveWritesAnsiLinesEndedByCrLf) {
  ASSERT_EQ(platform::ForceDirectories(state_.OnDrive("C:\\logs")), platform::error::kSuccess);
  ScriptedInstallerUi ui;
  ui.ChooseFiles({state_.OnDrive("C:\\logs\\errors.txt")});
  // "Ω" has no place in Windows-1252.
  EXPECT_TRUE(SaveLog(ui, {"first", "\xC3\x86r\xC3\xB8 \xE2\x80\x93 \xCE\xA9", ""}));
  EXPECT_EQ(state_.ReadNative("drive_c/logs/errors.txt"), "first\r\n\xC6r\xF8 \x96 ?\r\n\r\n");

  ASSERT_EQ(ui.saveFileRequests.size(), 1u);
  EXPECT_EQ(ui.saveFileRequests[0].filter, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
  EXPECT_EQ(ui.saveFileRequests[0].filterIndex, 1);
  EXPECT_TRUE(ui.plainMessages.empty());
}

TEST_F(LogDialog, CancelledSaveWritesNothing) {
  ScriptedInstallerUi ui;
  ui.ChooseFiles({std::nullopt});
  EXPECT_FALSE(SaveLog(ui, {"line"}));
  EXPECT_TRUE(ui.plainMessages.empty());
  EXPECT_TRUE(platform::FindFiles(state_.OnDrive("C:\\*"), 0xFF).empty());
}

TEST_F(LogDialog, FailedSaveNamesTheFileAndTheSystemError) {
  state_.WriteNative("drive_c/locked.txt", "old");
  ASSERT_EQ(platform::SetFileAttributes(state_.OnDrive("C:\\locked.txt"), platform::attr::kReadOnly),
            platform::error::kSuccess);
  struct Case {
    std::string file;
    platform::ErrorCode error;
  };
  const Case cases[] = {
      {state_.OnDrive("C:\\missing\\log.txt"), platform::error::kPathNotFound},
      {state_.OnDrive("C:\\locked.txt"), platform::error::kAccessDenied},
  };
  for (const Case& c : cases) {
    ScriptedInstallerUi ui;
    ui.ChooseFiles({c.file});
    EXPECT_FALSE(SaveLog(ui, {"line"}));
    ASSERT_EQ(ui.plainMessages.size(), 1u) << c.file;
    EXPECT_EQ(ui.plainMessages[0], "Cannot create file \"" + c.file + "\". " + platform::ErrorMessage(c.error));
  }
  EXPECT_EQ(state_.ReadNative("drive_c/locked.txt"), "old");
}

}  // namespace
}  // namespace setup
