// UnpackArchive on real archives: masks, progress, time stamps, unpack modes, file
// attributes, read-only targets, damaged entries and the questions they raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Format.h"
#include "platform/FileSystem.h"
#include "setup/install/ProgressMonitor.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/install/BoundedBar.h"
#include "tests/setup/install/UnpackFixture.h"
#include "tests/support/Immutable.h"

namespace unpacktest {
namespace {

using platform::attr::kArchive;
using platform::attr::kReadOnly;

// Text is shorthand for the string with the given id in the language the fixture loaded.
std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }

// The entry time uses even seconds, so the two-second resolution of a zip time stores it exactly
// and file times can be compared to it directly.
const std::time_t kEntryTime = LocalTime(2021, 6, 15, 10, 30, 24);

class UnpackArchiveTest : public UnpackFixture {
 protected:
  // ReadOnlyMessage is the text a read-only target produces. The tests expect it both as the
  // dialog text and as a log line.
  std::string ReadOnlyMessage(const std::string& relative) const {
    return setup::UnpackDetailMessage(target_ + "\\" + relative, "ReadOnly Error", "Target file is marked as readonly");
  }
  void MakeReadOnly(const std::string& relative) {
    ASSERT_EQ(platform::SetFileAttributes(target_ + "\\" + relative, kReadOnly), platform::error::kSuccess);
  }
  std::uint32_t Attributes(const std::string& relative) const {
    return platform::GetFileAttributes(target_ + "\\" + relative);
  }
};

// Under "*.*", bin/NOEXT has no dot anywhere and is not written. The record keeps one key per
// written file, in archive order and with backslashes, each with an empty value. The log gets one
// drive-form path per file, and none for folders.
TEST_F(UnpackArchiveTest, WritesMatchingEntriesWithTheirTimesAndNotesThem) {
  MakeArchive(Media("core.zip"), {{"bin/app.exe", "program", kEntryTime},
                                  {"readme.txt", "read me", kEntryTime},
                                  {"doc.d/LICENCE", "licence", kEntryTime},
                                  {"bin/NOEXT", "no dot anywhere", kEntryTime}});
  Unpack("core.zip");
  // "*.*" wants a dot somewhere in the stored path and name.
  EXPECT_EQ(TargetTree(), (std::vector<std::string>{"bin", "bin/app.exe", "doc.d", "doc.d/LICENCE", "readme.txt"}));
  EXPECT_EQ(ReadNativeFile(Target("bin/app.exe")), "program");
  EXPECT_EQ(platform::GetFileTime(state_.OnDrive("C:\\target\\bin\\app.exe")), kEntryTime);
  EXPECT_EQ(record_.KeyNames(target_), (std::vector<std::string>{"bin\\app.exe", "readme.txt", "doc.d\\LICENCE"}));
  EXPECT_EQ(record_.ReadString(target_, "readme.txt", "?"), "");
  EXPECT_EQ(log_, (std::vector<std::string>{state_.OnDrive("C:\\target\\bin\\app.exe"),
                                            state_.OnDrive("C:\\target\\readme.txt"),
                                            state_.OnDrive("C:\\target\\doc.d\\LICENCE")}));
  EXPECT_FALSE(monitor_.AbortFlag);
  EXPECT_FALSE(recordFailed_);
}

// Only an entry whose stored Unix mode has the owner execute bit (0100750) becomes executable. An
// entry stored as 0100644, or with no Unix mode, does not.
TEST_F(UnpackArchiveTest, ProgramsStoredWithExecutePermissionCanRun) {
  MakeArchive(Media("tools.zip"), {{"run.sh", "#!/bin/sh\n", std::nullopt, false, 0100750},
                                   {"data.txt", "x", std::nullopt, false, 0100644},
                                   {"dos.txt", "y"}});
  Unpack("tools.zip");
  const auto executable = [&](const std::string& name) {
    return (fs::status(Target(name)).permissions() & fs::perms::owner_exec) != fs::perms::none;
  };
  EXPECT_TRUE(executable("run.sh"));
  EXPECT_FALSE(executable("data.txt"));
  EXPECT_FALSE(executable("dos.txt"));
}

// The masks use "\\" although the stored paths use "/", so the folder parts are compared as
// backslash paths. "bin\\*" takes both bin entries but not data/app.exe, and "[!b]*.txt" takes
// x.txt.
TEST_F(UnpackArchiveTest, MasksMatchTheStoredFolderAndNameInOrder) {
  MakeArchive(Media("mixed.zip"), {{"bin/app.exe", "a"}, {"bin/lib.dll", "b"}, {"data/app.exe", "c"}, {"x.txt", "d"}});
  Unpack("mixed.zip", {"bin\\*", "[!b]*.txt", "[a-"});  // the unclosed set matches nothing
  EXPECT_EQ(TargetTree(), (std::vector<std::string>{"bin", "bin/app.exe", "bin/lib.dll", "x.txt"}));
}

// The first spelling, "Lib", names the folder, and "LIB/b.txt" lands inside it. File names also
// compare without case, so lib/A.TXT replaces Lib/a.txt and leaves its content "3".
TEST_F(UnpackArchiveTest, FolderNamesDifferingInCaseAreOneFolder) {
  MakeArchive(Media("case.zip"), {{"Lib/a.txt", "1"}, {"LIB/b.txt", "2"}, {"lib/A.TXT", "3"}});
  Unpack("case.zip");
  EXPECT_EQ(TargetTree(), (std::vector<std::string>{"Lib", "Lib/a.txt", "Lib/b.txt"}));
  EXPECT_EQ(ReadNativeFile(Target("Lib/a.txt")), "3");
}

// After each matched entry the position becomes start plus size, rounded down to the bar unit. In
// 1024-byte units: 12288 + 3000 = 15288, which gives 14336; + 70000 = 84336, which gives 83968; +
// 1 stays 83968; + 4095 = 88063, which gives 87040. skipped.dat is outside "*.bin" and adds
// nothing.
TEST_F(UnpackArchiveTest, PositionEndsEachEntryAtItsStartPlusItsSize) {
  const std::vector<std::size_t> sizes = {3000, 70000, 1, 4095};
  std::vector<Item> items;
  for (std::size_t i = 0; i < sizes.size(); ++i)
    items.push_back({"f" + std::to_string(i) + ".bin", std::string(sizes[i], 'x')});
  items.push_back({"skipped.dat", std::string(5000, 'y')});
  MakeArchive(Media("sizes.zip"), items);
  const struct {
    std::int32_t max;
    std::int32_t unit;
  } cases[] = {{60000, 1}, {10000000, 1024}};
  for (const auto& c : cases) {
    BoundedBar bar;
    monitor_.ProgressBar = &bar;
    monitor_.SetMax(c.max);
    monitor_.SetPosition(12345);
    // The start is read back rather than taken as 12345, because in 1024-byte units it is already
    // rounded down to 12288.
    std::int32_t expected = monitor_.Position();
    for (const std::size_t size : sizes) expected = (expected + static_cast<std::int32_t>(size)) / c.unit * c.unit;
    Unpack("sizes.zip", {"*.bin"});
    EXPECT_EQ(monitor_.Position(), expected) << c.max;
  }
}

// a.dll fails both masks. NOEXT has no dot for "*.*x", which also needs an "x" at the end. With no
// match, no folder, record section or progress step is produced.
TEST_F(UnpackArchiveTest, NoMatchingEntryWritesNothingAndLeavesThePosition) {
  MakeArchive(Media("none.zip"), {{"a.dll", std::string(4000, 'a')}, {"NOEXT", "b"}});
  BoundedBar bar;
  monitor_.ProgressBar = &bar;
  monitor_.SetMax(60000);
  monitor_.SetPosition(777);
  Unpack("none.zip", {"*.txt", "*.*x"});
  EXPECT_EQ(monitor_.Position(), 777);
  EXPECT_TRUE(TargetTree().empty());
  EXPECT_TRUE(record_.SectionNames().empty());
}

// Existing times are compared with the entry at two-second resolution. One second later still
// counts as equal and is not replaced, while two seconds earlier is replaced. A missing file is
// always written. Only written files gain a record value and take the entry's time.
TEST_F(UnpackArchiveTest, NewerOnlyComparesAtTwoSecondResolution) {
  const struct {
    const char* name;
    std::time_t existing;
    bool written;
  } cases[] = {
      {"older.txt", kEntryTime - 2, true},          {"equal.txt", kEntryTime, false},
      {"same-dos-time.txt", kEntryTime + 1, false},  // 10:30:25 is 10:30:24 for a zip entry
      {"newer.txt", kEntryTime + 2, false},         {"missing.txt", 0, true},
  };
  std::vector<Item> items;
  for (const auto& c : cases) {
    items.push_back({c.name, "new", kEntryTime});
    // An existing time of 0 marks the case with no file on disk beforehand.
    if (c.existing == 0) continue;
    WriteNativeFile(Target(c.name), "old");
    ASSERT_EQ(platform::SetFileTime(target_ + "\\" + c.name, c.existing), platform::error::kSuccess);
  }
  MakeArchive(Media("newer.zip"), items);
  Unpack("newer.zip", {"*.*"}, true);
  for (const auto& c : cases) {
    EXPECT_EQ(ReadNativeFile(Target(c.name)), c.written ? "new" : "old") << c.name;
    EXPECT_EQ(record_.ValueExists(target_, c.name), c.written) << c.name;
  }
  EXPECT_EQ(platform::GetFileTime(state_.OnDrive("C:\\target\\older.txt")), kEntryTime);
}

// Mode 1 writes only files that already exist, so an empty folder stays empty. Mode 2 writes only
// absent files and leaves present.txt as it is. In the last run, mode 1 replaces present.txt and
// does not create absent.txt.
TEST_F(UnpackArchiveTest, UnpackModeOneOnlyReplacesAndTwoOnlyAdds) {
  MakeArchive(Media("modes.zip"), {{"present.txt", "new"}, {"absent.txt", "new"}});
  Unpack("modes.zip", {"*.*"}, false, 1);
  EXPECT_TRUE(TargetTree().empty()) << "mode 1 on an empty folder";

  WriteNativeFile(Target("present.txt"), "old");
  Unpack("modes.zip", {"*.*"}, false, 2);
  EXPECT_EQ(ReadNativeFile(Target("present.txt")), "old");
  EXPECT_EQ(ReadNativeFile(Target("absent.txt")), "new");

  WriteNativeFile(Target("absent.txt"), "kept");
  WriteNativeFile(Target("present.txt"), "old");
  fs::remove(Target("absent.txt"));
  Unpack("modes.zip", {"*.*"}, false, 1);
  EXPECT_EQ(ReadNativeFile(Target("present.txt")), "new");
  EXPECT_FALSE(fs::exists(Target("absent.txt")));
}

// FileAttr's read-only bit is cleared before writing, so the older read-only existing.txt is
// overwritten. Afterwards every matched file ends with FileAttr plus the archive bit. This
// includes kept.txt, which has an equal time and is not rewritten under newer-only.
TEST_F(UnpackArchiveTest, FileAttrIsClearedBeforeAndAddedAfterWriting) {
  MakeArchive(Media("attr.zip"),
              {{"existing.txt", "new", kEntryTime}, {"fresh.txt", "new", kEntryTime}, {"kept.txt", "new", kEntryTime}});
  WriteNativeFile(Target("existing.txt"), "old");
  ASSERT_EQ(platform::SetFileTime(state_.OnDrive("C:\\target\\existing.txt"), kEntryTime - 100),
            platform::error::kSuccess);
  MakeReadOnly("existing.txt");
  // Not newer: not written, but its attributes are given back with FileAttr added.
  WriteNativeFile(Target("kept.txt"), "old");
  ASSERT_EQ(platform::SetFileTime(state_.OnDrive("C:\\target\\kept.txt"), kEntryTime), platform::error::kSuccess);
  testsupport::ScriptedInstallerUi ui;  // no question
  Unpack("attr.zip", {"*.*"}, true, 0, kReadOnly);
  EXPECT_EQ(ReadNativeFile(Target("existing.txt")), "new") << "the read-only bit of FileAttr is cleared first";
  for (const char* name : {"existing.txt", "fresh.txt", "kept.txt"})
    EXPECT_EQ(Attributes(name), kReadOnly | kArchive) << name;
  EXPECT_EQ(ReadNativeFile(Target("kept.txt")), "old");
}

// An immutable file refuses the attribute change. In a silent run the Text(122) message is logged
// twice, together with the read-only skip line, and unpacking goes on to after.txt. When not
// silent, one question offers two buttons, and answer 2 aborts at once. after.txt is then never
// written and pinned.txt keeps "old".
TEST_F(UnpackArchiveTest, AttributesThatCannotBeSetAreReported) {
  MakeArchive(Media("pinned.zip"), {{"pinned.txt", "new"}, {"after.txt", "new"}});
  WriteNativeFile(Target("pinned.txt"), "old");
  MakeReadOnly("pinned.txt");
  // An immutable file refuses every change, even of its attributes, even for root.
  const testsupport::Immutable pinned(Target("pinned.txt"));
  if (!pinned.Pinned()) GTEST_SKIP() << "no chattr +i here";
  const std::string message = core::Format(Text(122), {state_.OnDrive("C:\\target\\pinned.txt")});

  monitor_.Silent = true;
  Unpack("pinned.zip", {"*.*"}, false, 0, kReadOnly);  // logged before and after; unpacking goes on
  EXPECT_EQ(std::count(log_.begin(), log_.end(), message), 2);
  EXPECT_TRUE(LogHas(ReadOnlyMessage("pinned.txt")));
  EXPECT_TRUE(fs::exists(Target("after.txt")));
  EXPECT_FALSE(monitor_.AbortFlag);

  fs::remove(Target("after.txt"));
  monitor_.Silent = false;
  testsupport::ScriptedInstallerUi ui{{2}};
  Unpack("pinned.zip", {"*.*"}, false, 0, kReadOnly);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, Text(109));
  EXPECT_EQ(ui.messages[0].text, message);
  EXPECT_EQ(ui.messages[0].buttons, (std::vector<std::string>{Text(185), Text(133)}));
  EXPECT_TRUE(monitor_.AbortFlag);
  EXPECT_FALSE(fs::exists(Target("after.txt")));
  EXPECT_EQ(ReadNativeFile(Target("pinned.txt")), "old");
}

// A silent run skips the read-only target without asking and logs the read-only line. It writes no
// record value for the skipped file, does not abort, and still writes the next entry.
TEST_F(UnpackArchiveTest, ReadOnlyTargetInSilentRunIsSkippedAndLogged) {
  MakeArchive(Media("ro.zip"), {{"locked.txt", "new"}, {"free.txt", "new"}});
  WriteNativeFile(Target("locked.txt"), "old");
  MakeReadOnly("locked.txt");
  testsupport::ScriptedInstallerUi ui;  // a silent run asks nothing
  monitor_.Silent = true;
  Unpack("ro.zip");
  EXPECT_EQ(ReadNativeFile(Target("locked.txt")), "old");
  EXPECT_EQ(ReadNativeFile(Target("free.txt")), "new");
  EXPECT_TRUE(LogHas(ReadOnlyMessage("locked.txt")));
  EXPECT_FALSE(record_.ValueExists(target_, "locked.txt"));
  EXPECT_FALSE(monitor_.AbortFlag);
}

// Presses turns answer numbers into scripted presses, used in order, one per dialog.
std::vector<testsupport::ScriptedInstallerUi::Press> Presses(const std::vector<std::uint16_t>& answers) {
  return {answers.begin(), answers.end()};
}

// One dialog appears per answer. Answers 2 (Retry) and 0 (closed) both ask again, 1 moves on, and
// 3 aborts before after.txt. Always answering 2 stops after kMaxEntryAttempts questions, without
// an abort, so after.txt is still written.
TEST_F(UnpackArchiveTest, ReadOnlyTargetQuestion) {
  const struct {
    std::vector<std::uint16_t> answers;
    bool aborted;
  } cases[] = {
      {{1}, false},                                                      // Continue skips the entry
      {{2, 0, 1}, false},                                                // Retry and Escape check again
      {{3}, true},                                                       // Abort ends the routine at once
      {std::vector<std::uint16_t>(setup::kMaxEntryAttempts, 2), false},  // retrying for ever ends
  };
  MakeArchive(Media("ro.zip"), {{"locked.txt", "new"}, {"after.txt", "new"}});
  for (const auto& c : cases) {
    fs::remove(Target("after.txt"));
    WriteNativeFile(Target("locked.txt"), "old");
    MakeReadOnly("locked.txt");
    testsupport::ScriptedInstallerUi ui(Presses(c.answers));
    Unpack("ro.zip");
    ASSERT_EQ(ui.messages.size(), c.answers.size());
    for (const auto& message : ui.messages) {
      EXPECT_EQ(message.caption, Text(109));
      EXPECT_EQ(message.text, ReadOnlyMessage("locked.txt"));
      EXPECT_EQ(message.buttons, (std::vector<std::string>{Text(185), Text(132), Text(133)}));
    }
    EXPECT_EQ(ReadNativeFile(Target("locked.txt")), "old");
    EXPECT_EQ(monitor_.AbortFlag, c.aborted);
    EXPECT_EQ(fs::exists(Target("after.txt")), !c.aborted) << "an abort stops the archive at once";
    // The read-only bit is removed so the next case can rewrite locked.txt.
    ASSERT_EQ(platform::SetFileAttributes(state_.OnDrive("C:\\target\\locked.txt"), 0), platform::error::kSuccess);
  }
}

// One byte inside the stored run of 'Q's is changed so that the entry fails its CRC. Each answer
// logs one BAD CRC line, and each retry extracts again and fails again. bad.bin is never left on
// disk nor recorded. An abort also prevents good.txt. Closing the dialog every time ends after
// kMaxEntryAttempts questions.
TEST_F(UnpackArchiveTest, DamagedEntryQuestionRetriesAndLeavesNoFile) {
  std::vector<Item> items = {{"bad.bin", std::string(3000, 'Q'), std::nullopt, true}, {"good.txt", "fine"}};
  MakeArchive(Media("crc.zip"), items);
  // Damage the stored data of the first entry.
  std::string bytes = ReadNativeFile(Media("crc.zip"));
  bytes[bytes.find(std::string(100, 'Q')) + 50] = 'R';
  WriteNativeFile(Media("crc.zip"), bytes);
  const struct {
    std::vector<std::uint16_t> answers;
    bool aborted;
  } cases[] = {
      {{1}, false},
      {{2, 2, 1}, false},  // every retry extracts again and fails again
      {{3}, true},
      {std::vector<std::uint16_t>(setup::kMaxEntryAttempts, 0), false},  // closed without an answer: ends
  };
  for (const auto& c : cases) {
    // The target folder is the current one, which Windows does not let go.
    for (const auto& entry : fs::directory_iterator(Target(""))) fs::remove_all(entry.path());
    log_.clear();
    testsupport::ScriptedInstallerUi ui(Presses(c.answers));
    Unpack("crc.zip");
    ASSERT_EQ(ui.messages.size(), c.answers.size());
    EXPECT_EQ(ui.messages[0].caption, Text(109));
    EXPECT_NE(ui.messages[0].text.find("CRC Error"), std::string::npos);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), state_.OnDrive("BAD CRC:  C:\\target\\bad.bin")),
              static_cast<std::ptrdiff_t>(c.answers.size()));
    EXPECT_EQ(monitor_.AbortFlag, c.aborted);
    EXPECT_EQ(TargetTree(), c.aborted ? std::vector<std::string>{} : std::vector<std::string>{"good.txt"});
    EXPECT_FALSE(record_.ValueExists(target_, "bad.bin"));
  }
}

// A folder entry creates its folder but no record key. full.d appears once, although it is named
// both by its own entry and by a file inside it.
TEST_F(UnpackArchiveTest, FolderEntriesAreCreatedOnceAndNotNoted) {
  MakeArchive(Media("folders.zip"), {{"empty.d/", ""}, {"full.d/", ""}, {"full.d/a.txt", "a"}});
  testsupport::ScriptedInstallerUi ui;
  Unpack("folders.zip");
  EXPECT_EQ(TargetTree(), (std::vector<std::string>{"empty.d", "full.d", "full.d/a.txt"}));
  EXPECT_EQ(record_.KeyNames(target_), std::vector<std::string>{"full.d\\a.txt"});
}

// A file that starts like a zip but holds no archive, and a missing file, each give one log line.
// That line is the Text(72) message with the archive path, then "\r(", a detail and ")". A run
// that is not silent shows the same text as an error dialog captioned Text(138). Nothing is
// extracted and AbortFlag stays false.
TEST_F(UnpackArchiveTest, UnreadableArchiveIsReportedAndNothingHappens) {
  WriteNativeFile(Media("broken.zip"), "PK\x03\x04 not an archive at all");
  const struct {
    const char* archive;
    bool silent;
  } cases[] = {{"broken.zip", false}, {"broken.zip", true}, {"missing.zip", false}};
  for (const auto& c : cases) {
    log_.clear();
    monitor_.Silent = c.silent;
    testsupport::ScriptedInstallerUi ui(
        Presses(c.silent ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>{1}));
    Unpack(c.archive);
    const std::string head = core::Format(Text(72), {state_.OnDrive("C:\\media\\") + c.archive}) + "\r(";
    ASSERT_EQ(log_.size(), 1u) << c.archive;
    EXPECT_EQ(log_[0].rfind(head, 0), 0u) << log_[0];
    EXPECT_EQ(log_[0].back(), ')');
    ASSERT_EQ(ui.messages.size(), c.silent ? 0u : 1u);
    if (!c.silent) {
      EXPECT_EQ(ui.messages[0].caption, Text(138));
      EXPECT_EQ(ui.messages[0].text, log_[0]);
      EXPECT_EQ(ui.messages[0].dlgType, setup::mtError);
    }
    EXPECT_FALSE(monitor_.AbortFlag);
    EXPECT_TRUE(TargetTree().empty());
  }
}

// An AbortFlag left set from before is cleared when UnpackArchive starts, so the entry is still
// written.
TEST_F(UnpackArchiveTest, AbortFlagIsClearedAtTheStart) {
  MakeArchive(Media("one.zip"), {{"a.txt", "a"}});
  monitor_.AbortFlag = true;
  Unpack("one.zip");
  EXPECT_FALSE(monitor_.AbortFlag);
  EXPECT_TRUE(fs::exists(Target("a.txt")));
}

}  // namespace
}  // namespace unpacktest
