// The progress monitor: range scaling for displays that refuse large maxima, entry
// progress, and the questions about damaged or unwritable entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "localisation/Language.h"
#include "setup/install/ProgressMonitor.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/install/BoundedBar.h"

namespace setup {
namespace {

using unpacktest::BoundedBar;

// Label stores the last caption it receives, so the StartUnZip tests can read back the name it
// showed.
class Label final : public TFileLabel {
 public:
  void SetCaption(const std::string& caption) override { text = caption; }
  std::string text;
};

// With no ProgressBar attached, the setters leave nothing that can be read back, and each getter
// reports -1.
TEST(ProgressMonitorRange, WithoutDisplayReadsMinusOne) {
  TProgressMonitor monitor;
  monitor.SetMax(1000);
  monitor.SetMin(5);
  monitor.SetPosition(10);
  EXPECT_EQ(monitor.Max(), -1);
  EXPECT_EQ(monitor.Min(), -1);
  EXPECT_EQ(monitor.Position(), -1);
}

// BoundedBar takes 65535 but refuses 65536. A refused maximum is sent to the bar divided by 1024
// and is read back times 1024. For example, 1000000 div 1024 = 976 on the bar, which reads back as
// 976 x 1024 = 999424. Positions are rounded down the same way: 3071 div 1024 = 2 reads back as
// 2048. 67108863 div 1024 is exactly 65535, the bar's own limit.
TEST(ProgressMonitorRange, MaximumTheDisplayRefusesIsKeptIn1024ByteUnits) {
  const struct {
    std::int32_t max;
    std::int32_t readBack;
    std::int32_t barMax;
    std::int32_t position;      // written
    std::int32_t positionRead;  // read back
  } cases[] = {
      {65535, 65535, 65535, 5000, 5000},        // accepted: bytes
      {65536, 65536, 64, 5000, 4096},           // refused: 1024-byte units
      {1000000, 999424, 976, 3071, 2048},       // (value div 1024) x 1024
      {67108863, 67107840, 65535, 1024, 1024},  // the largest that fits in 1024-byte units
  };
  for (const auto& c : cases) {
    BoundedBar bar;
    TProgressMonitor monitor;
    monitor.ProgressBar = &bar;
    monitor.SetMax(c.max);
    // The minimum is set after the maximum, and it keeps its byte value even when the maximum is
    // held in 1024-byte units.
    monitor.SetMin(7);
    monitor.SetPosition(c.position);
    EXPECT_EQ(monitor.Max(), c.readBack) << c.max;
    EXPECT_EQ(bar.Max(), c.barMax) << c.max;
    EXPECT_EQ(monitor.Min(), 7) << "the minimum is not scaled";
    EXPECT_EQ(monitor.Position(), c.positionRead) << c.max;
  }
}

// Scaling is chosen anew on each SetMax. After 10000000 forced 1024-byte units, an accepted 60000
// brings back byte units, so position 1500 reaches the bar as 1500 and not as 1.
TEST(ProgressMonitorRange, AnAcceptedMaximumReturnsToByteUnits) {
  BoundedBar bar;
  TProgressMonitor monitor;
  monitor.ProgressBar = &bar;
  monitor.SetMax(10000000);
  monitor.SetMax(60000);
  monitor.SetPosition(1500);
  EXPECT_EQ(monitor.Max(), 60000);
  EXPECT_EQ(bar.Position(), 1500);
}

// Each percent adds size/100 bytes to the position held when the entry started. For 5000 bytes at
// 40%: 1000 + 40 x 50 = 3000. For 99 bytes, size/100 is 0, so the bar stays at 1000. In 1024-byte
// units, start 20480 is 20, and 50% of 1000000 is 500000 bytes, 500000/1024 = 488, giving 508.
TEST(ProgressMonitorEntry, StartShowsAndLogsTheFileAndPercentsMoveFromTheEntrysStart) {
  const struct {
    std::int32_t max;
    std::uint64_t size;
    std::int32_t start;  // bytes
    std::int32_t percent;
    std::int32_t barPosition;
  } cases[] = {
      {60000, 5000, 1000, 40, 1000 + 40 * 50},
      {60000, 99, 1000, 100, 1000},                            // less than 100 bytes: no steps
      {10000000, 1000000, 20480, 50, 20 + 50 * 10000 / 1024},  // bar units
  };
  for (const auto& c : cases) {
    BoundedBar bar;
    BoundedBar fileBar;
    Label label;
    std::vector<std::string> log;
    TProgressMonitor monitor;
    monitor.ProgressBar = &bar;
    monitor.FileProgressBar = &fileBar;
    monitor.FileLabel = &label;
    monitor.OnLogMessage = [&](const std::string& line) { log.push_back(line); };
    monitor.SetMax(c.max);
    monitor.SetPosition(c.start);
    // The file bar is moved away from zero first, so the test shows that StartUnZip resets it.
    fileBar.SetPosition(77);
    monitor.StartUnZip("C:\\target\\a.txt", c.size);
    EXPECT_EQ(monitor.CurrentFile(), "C:\\target\\a.txt");
    EXPECT_EQ(label.text, "C:\\target\\a.txt");
    EXPECT_EQ(fileBar.Position(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"C:\\target\\a.txt"});
    monitor.FilePercentDone(c.percent);
    EXPECT_EQ(fileBar.Position(), c.percent);
    EXPECT_EQ(bar.Position(), c.barPosition) << c.size << " at " << c.percent << "%";
  }
}

// The language is loaded with no extra files and set to "uk", so the expected captions, texts and
// buttons come from the same GetLanguageString calls the monitor makes. Log lines are kept in
// log_.
class ProgressMonitorQuestions : public ::testing::Test {
 protected:
  ProgressMonitorQuestions() {
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage("uk");
    monitor_.OnLogMessage = [this](const std::string& line) { log_.push_back(line); };
  }

  TProgressMonitor monitor_;
  std::vector<std::string> log_;
};

// Answer 1 clears both flags, 2 keeps RetryFlag, and 3 sets AbortFlag. Answer 0, a dialog closed
// without a button, behaves like 2. Each call asks once and logs one "BAD CRC:" line.
TEST_F(ProgressMonitorQuestions, BadCrcAnswersSetTheFlags) {
  const struct {
    std::uint16_t answer;
    bool retry;
    bool abort;
  } cases[] = {{1, false, false}, {2, true, false}, {3, false, true}, {0, true, false}};
  for (const auto& c : cases) {
    testsupport::ScriptedInstallerUi ui{{c.answer}};
    log_.clear();
    monitor_.AbortFlag = false;
    // RetryFlag starts true, so the case for answer 1 proves that BadCRC clears it rather than
    // just leaving it alone.
    monitor_.RetryFlag = true;  // as the unpacker leaves it before an attempt
    monitor_.BadCRC(0x1A2B3C, 0xDEADBEEF, "C:\\target\\bad.txt");
    EXPECT_EQ(monitor_.RetryFlag, c.retry) << c.answer;
    EXPECT_EQ(monitor_.AbortFlag, c.abort) << c.answer;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, localisation::GetLanguageString(109));
    EXPECT_EQ(ui.messages[0].dlgType, mtError);
    // Both CRCs appear in upper-case hexadecimal with no leading zeros, for example 0x1A2B3C as
    // "1A2B3C".
    EXPECT_EQ(ui.messages[0].text, UnpackDetailMessage("C:\\target\\bad.txt", "CRC Error",
                                                       " Target file CRC = 1A2B3C expected CRC = DEADBEEF "));
    EXPECT_EQ(ui.messages[0].buttons,
              (std::vector<std::string>{localisation::GetLanguageString(185), localisation::GetLanguageString(132),
                                        localisation::GetLanguageString(133)}));
    EXPECT_EQ(log_, std::vector<std::string>{"BAD CRC:  C:\\target\\bad.txt"});
  }
}

// Each named reason gives its own title and detail. Reason 9 is outside the named reasons and
// yields an empty title and detail, but it is still asked and logged. With answer 2 every case
// returns true, and the dialog text is also the single log line.
TEST_F(ProgressMonitorQuestions, SkippedFilesAreExplainedByReason) {
  const struct {
    int reason;
    const char* title;
    const char* detail;
  } cases[] = {
      {srBadPassword, "BAD Password", "Target file is password proteceted"},
      {srNoOverwrite, "ReadOnly Error", "Target file is marked as readonly"},
      {srFileOpenError, "File open Error", "Can't open target file"},
      {srCreateError, "File create Error", "Can't create target file"},
      {9, "", ""},
  };
  for (const auto& c : cases) {
    testsupport::ScriptedInstallerUi ui{{2}};
    log_.clear();
    const std::string message = UnpackDetailMessage("C:\\target\\f.txt", c.title, c.detail);
    EXPECT_TRUE(monitor_.SkippingFile(static_cast<TSkipReason>(c.reason), "C:\\target\\f.txt"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, message);
    EXPECT_EQ(log_, std::vector<std::string>{message});
  }
}

// A silent monitor shows no dialog. SkippingFile returns false, and BadCRC clears RetryFlag
// without setting AbortFlag. Each call still logs one line, two in all.
TEST_F(ProgressMonitorQuestions, SilentNeverAsksAndSkips) {
  testsupport::ScriptedInstallerUi ui;
  monitor_.Silent = true;
  monitor_.RetryFlag = true;
  EXPECT_FALSE(monitor_.SkippingFile(srCreateError, "C:\\target\\f.txt"));
  monitor_.RetryFlag = true;
  monitor_.BadCRC(1, 2, "C:\\target\\g.txt");
  EXPECT_FALSE(monitor_.RetryFlag);
  EXPECT_FALSE(monitor_.AbortFlag);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(log_.size(), 2u);
}

// No error code is passed, so value 0 of the format is filled with -1.
TEST(UnpackDetail, FillsTheFourValuesInOrder) {
  localisation::InitLanguage(std::vector<std::string>{});
  localisation::SetLanguage("uk");
  // "%2:s&&%1:s&&%3:s (error %0:d)"
  EXPECT_EQ(UnpackDetailMessage("C:\\x\\y.txt", "Title", "Detail"), "Title&&C:\\x\\y.txt&&Detail (error -1)");
}

}  // namespace
}  // namespace setup
