// The clean-up record as UnpackArchive keeps it: saved before the files it names are
// written, so that a crash leaves no file unnamed; true to what was written in the end;
// and the unpacking's failures (refused names, a full disk) counted, with their cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/MemIniFile.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/install/UnpackFixture.h"
#include "tests/support/Immutable.h"
#include "tests/support/SmallVolume.h"

namespace unpacktest {
namespace {

// Several saves' worth of files, in a few folders.
std::vector<Item> ManyFiles(int count) {
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%d/file%04d.txt", i % 3, i);
    items.push_back({name, "x"});
  }
  return items;
}

class UnpackRecordTest : public UnpackFixture {
 protected:
  UnpackRecordTest() { monitor_.Silent = true; }

  // The record as saved on disk.
  core::MemIniFile SavedRecord() const {
    core::MemIniFile saved(state_.OnDrive("C:\\CLEANUP.INI"));
    EXPECT_TRUE(static_cast<bool>(saved.Load()));
    return saved;
  }

  // The files below the target, as the record's keys name them.
  std::vector<std::string> TargetFileKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(Target(""))) {
      if (!entry.is_regular_file()) continue;
      std::string key = fs::relative(entry.path(), Target("")).string();
      std::replace(key.begin(), key.end(), '/', '\\');
      keys.push_back(key);
    }
    return keys;
  }

  testsupport::ScriptedInstallerUi ui_;  // silent runs ask nothing
};

TEST_F(UnpackRecordTest, EveryFileIsNamedInTheSavedRecordBeforeItIsWritten) {
  constexpr int kFiles = 2100;
  std::vector<Item> items = ManyFiles(kFiles);
  items.push_back({"kept.txt", "new"});  // a read-only file of the user's, skipped
  WriteNativeFile(Target("kept.txt"), "mine");
  ASSERT_EQ(platform::SetFileAttributes(state_.OnDrive("C:\\target\\kept.txt"), platform::attr::kReadOnly),
            platform::error::kSuccess);
  MakeArchive(Media("many.zip"), items);
  int started = 0;
  monitor_.OnLogMessage = [&](const std::string& line) {
    log_.push_back(line);
    // The start of an entry, just before its file is created: at times, compare what
    // exists with what the saved record names.
    if (line.find("&&") != std::string::npos || ++started % 151 != 1) return;
    const core::MemIniFile saved = SavedRecord();
    EXPECT_TRUE(saved.ValueExists(target_, line.substr(target_.size() + 1))) << line;
    for (const std::string& key : TargetFileKeys()) {
      if (key != "kept.txt") {
        EXPECT_TRUE(saved.ValueExists(target_, key)) << key << " at " << line;
      }
    }
  };
  Unpack("many.zip");
  EXPECT_EQ(started, kFiles);
  // In the end the record names what was written, and the saved record is that record.
  EXPECT_EQ(record_.KeyNames(target_).size(), static_cast<std::size_t>(kFiles));
  EXPECT_FALSE(record_.ValueExists(target_, "kept.txt"));
  EXPECT_EQ(ReadNativeFile(state_.Native("drive_c/CLEANUP.INI")), record_.ToBytes());
}

TEST_F(UnpackRecordTest, RefusedNamesAreLoggedCountedAndNotWritten) {
  MakeArchive(Media("odd.zip"), {{"a*.txt", "x"}, {"b?.txt", "x"}, {"c\t.txt", "x"}, {"d=e.txt", "x"},
                                 {"f.txt ", "x"}, {"[g].txt", "x"}, {"h.txt", "x"}});
  Unpack("odd.zip");
  EXPECT_EQ(TargetTree(), (std::vector<std::string>{"[g].txt", "h.txt"}));
  EXPECT_EQ(record_.KeyNames(target_), (std::vector<std::string>{".\\[g].txt", "h.txt"}));
  EXPECT_EQ(monitor_.FailedEntries, 5);
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                          [](const std::string& line) { return line.find("Name Error") != std::string::npos; }),
            5);
  EXPECT_TRUE(LogHas(setup::UnpackDetailMessage(state_.OnDrive("C:\\target\\c<09>.txt"), "Name Error",
                                                "Stored name c<09>.txt is no file name on Windows")));
}

TEST_F(UnpackRecordTest, ARecordThatCannotBeSavedIsReportedOnceAndKeepsItsNotes) {
  WriteNativeFile(state_.Native("drive_c/CLEANUP.INI"), "");
  const testsupport::Immutable pinned(state_.Native("drive_c/CLEANUP.INI"));
  if (!pinned.Pinned()) GTEST_SKIP() << "no file can be made immutable here";
  MakeArchive(Media("two.zip"), {{"a.txt", "x"}, {"b.txt", "y"}});
  Unpack("two.zip");
  Unpack("two.zip");
  // The files are written, the notes kept for a later save, and the reason logged with
  // the record's write failure, which is reported once.
  EXPECT_EQ(TargetTree(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(record_.KeyNames(target_), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(recordFailed_);
  const std::string warning = core::Format(localisation::GetLanguageString(201), {state_.OnDrive("C:\\CLEANUP.INI")});
  EXPECT_EQ(std::count(log_.begin(), log_.end(), warning), 1);
  const std::string reason = state_.OnDrive("Cannot write \"C:\\CLEANUP.INI\"");
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [&](const std::string& line) { return line.starts_with(reason); }));
}

TEST_F(UnpackRecordTest, DiskFullNamesItsReasonAndStopsTheUnpacking) {
  const testsupport::SmallVolume disk(Target(""), 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  ASSERT_EQ(platform::SetCurrentFolder(target_), platform::error::kSuccess);  // the new file system's root
  std::vector<Item> items;
  for (int i = 0; i < 8; ++i) items.push_back({"big" + std::to_string(i) + ".bin", std::string(100 * 1024, 'x')});
  MakeArchive(Media("big.zip"), items);
  Unpack("big.zip");
  EXPECT_TRUE(monitor_.DiskFull);
  EXPECT_EQ(monitor_.FailedEntries, 1);
  const std::vector<std::string> written = TargetFileKeys();
  ASSERT_LT(written.size(), items.size());
  const std::string failed = state_.OnDrive("C:\\target\\big") + std::to_string(written.size()) + ".bin";
  EXPECT_TRUE(LogHas(setup::UnpackDetailMessage(failed, "File create Error", "Can't create target file: disk full")));
  // Nothing after the failed file was tried.
  EXPECT_EQ(log_.back(), setup::UnpackDetailMessage(failed, "File create Error", "Can't create target file: disk full"));
  // The record names exactly the files written.
  std::vector<std::string> noted = record_.KeyNames(target_);
  std::sort(noted.begin(), noted.end());
  std::vector<std::string> sorted = written;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(noted, sorted);
}

}  // namespace
}  // namespace unpacktest
