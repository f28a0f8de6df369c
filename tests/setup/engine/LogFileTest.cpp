// The log: file name, line format, the switch to UTF-8, and what is logged when.
#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "platform/System.h"
#include "setup/engine/LogFile.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {

TEST(LogFileName, TemporaryFolderProgramBaseNameDateAndTime) {
  std::tm clock{};
  clock.tm_mday = 1;
  clock.tm_mon = 1;  // February
  clock.tm_year = 124;
  clock.tm_hour = 17;
  clock.tm_min = 5;
  clock.tm_sec = 9;
  EXPECT_EQ(setup::MakeLogFileName("Z:\\tmp\\", "Z:\\tmp\\NorvaneSetup", clock), "Z:\\tmp\\NorvaneSetup_010224_170509.log");
  EXPECT_EQ(setup::MakeLogFileName("C:\\t\\", "D:\\cd\\setup.new.exe", clock), "C:\\t\\setup_010224_170509.log");
}

class LogFile : public ::testing::Test {
 protected:
  testsupport::TempState state_;
  const std::string log_ = state_.OnDrive("C:\\run.log");
};

// Each line ends in CR LF. While every line is ASCII the file carries no mark. The first line with
// other bytes rewrites the file with a UTF-8 byte-order mark in front, and later lines are simply
// appended.
TEST_F(LogFile, StaysAsciiUntilTheFirstOtherCharacter) {
  ASSERT_TRUE(setup::AppendLogLine(log_, "Start"));
  ASSERT_TRUE(setup::AppendLogLine(log_, "Install"));
  EXPECT_EQ(state_.ReadNative("drive_c/run.log"), "Start\r\nInstall\r\n");
  ASSERT_TRUE(setup::AppendLogLine(log_, "Mappe: C:\\Tegninger\\R\xC3\xB8r"));
  ASSERT_TRUE(setup::AppendLogLine(log_, "\xC3\x85 done"));
  EXPECT_EQ(state_.ReadNative("drive_c/run.log"),
            "\xEF\xBB\xBFStart\r\nInstall\r\nMappe: C:\\Tegninger\\R\xC3\xB8r\r\n\xC3\x85 done\r\n");
}

// A log written before the switch is read as Windows-1252 and converted to UTF-8 behind the same
// mark when the first non-ASCII line arrives.
TEST_F(LogFile, ConvertsAnAnsiLogWhenItTurnsToUtf8) {
  state_.WriteNative("drive_c/run.log", "gr\xE6s\r\n");  // Windows-1252
  ASSERT_TRUE(setup::AppendLogLine(log_, "\xC3\xB8"));
  EXPECT_EQ(state_.ReadNative("drive_c/run.log"), "\xEF\xBB\xBFgr\xC3\xA6s\r\n\xC3\xB8\r\n");
}

// A message that already ends in CR LF still gets its own CR LF, which leaves an empty line before
// the next entry.
TEST_F(LogFile, MultiLineMessageLeavesAnEmptyLine) {
  ASSERT_TRUE(setup::AppendLogLine(log_, "first\r\nsecond\r\n"));
  ASSERT_TRUE(setup::AppendLogLine(log_, "next"));
  EXPECT_EQ(state_.ReadNative("drive_c/run.log"), "first\r\nsecond\r\n\r\nnext\r\n");
}

// With the file read-only, both the plain append and the append that would rewrite the file for
// UTF-8 return false instead of throwing.
TEST_F(LogFile, ReadOnlyLogIsReportedNotCrashed) {
  ASSERT_TRUE(setup::AppendLogLine(log_, "x"));
  ASSERT_EQ(platform::SetFileAttributes(log_, platform::attr::kReadOnly), platform::error::kSuccess);
  EXPECT_FALSE(setup::AppendLogLine(log_, "y"));
  EXPECT_FALSE(setup::AppendLogLine(log_, "\xC3\xB8"));
}

class EngineLog : public EngineFixture {};

// With doLog false no log file is created, yet LogAndShowMsg still shows its message, which the
// single scripted answer takes.
TEST_F(EngineLog, NothingIsWrittenWithoutLogging) {
  setup::TSetupEngine& engine = MakeEngine();
  engine.doLog = false;
  testsupport::ScriptedInstallerUi ui{{1}};
  engine.LogAndShowMsg("Caption", "shown, not logged", setup::mtError);
  engine.Log("not logged");
  EXPECT_FALSE(platform::FileExists(engine.LogFileName()));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Caption");
}

// In a silent run only the message text reaches the log, without its caption, and no dialog is
// shown.
TEST_F(EngineLog, SilentRunLogsTheMessageWithoutCaptionAndShowsNothing) {
  setup::TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  testsupport::ScriptedInstallerUi ui;  // any question would fail the test
  engine.LogAndShowMsg("Caption", "The folder C:\\x cannot be created.", setup::mtError);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"The folder C:\\x cannot be created."}));
}

TEST_F(EngineLog, LogFileLiesInTheTemporaryFolder) {
  setup::TSetupEngine& engine = MakeEngine();
  const std::string name = engine.LogFileName();
  // rfind from position 0 checks that the name begins with the temporary folder.
  EXPECT_EQ(name.rfind(platform::GetTempFolder(), 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".log");
}

}  // namespace
}  // namespace enginetest
