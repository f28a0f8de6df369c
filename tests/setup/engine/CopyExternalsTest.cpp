// The network copy of the external programs' media: disk by disk from a removable
// drive into the server installation, the user inserting each disk when asked, and
// every folder and file noted in the clean-up record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "setup/engine/CopyExternals.h"
#include "setup/script/Loadinif.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using setup::TSetupEngine;
using testsupport::ScriptedInstallerUi;
using Press = ScriptedInstallerUi::Press;

// Two disks, listed in order in DiskID and FileId, each list ending in a semicolon. Rows append
// more keys; the rows that append a one-entry DiskID expect only disk 1, so their later value is
// the one that takes effect.
constexpr const char* kRecord =
    "[IExternal1]\n"
    "Describe=Demo Driver\n"
    "LibName=DRIVER\n"
    "ProgName=DRVSETUP\n"
    "DiskID=Driver disk 1;Driver disk 2;\n"
    "FileId=DISK1.ID;DISK2.ID;\n";

// The disks' files, in the drive's folder below DRIVER.
const std::vector<std::string> kDisk1 = {"DISK1.ID", "drvsetup", "sub/part.txt"};
// Disk 2 shares no file with disk 1, and InsertDisk empties the drive first, so inserting it
// replaces disk 1.
const std::vector<std::string> kDisk2 = {"DISK2.ID", "data.cab"};

// One scenario per row: what the user answers, when the disks go in, and what must end up copied
// and counted.
struct NetworkCopy {
  const char* name;
  const char* keys;  // the record's further keys
  bool silent;
  bool diskInDrive;  // disk 1 is in the drive when the copy starts
  // The buttons pressed, in order, one for each question the copy asks.
  std::vector<Press> dialogs;
  std::size_t insertDisk1At;  // from 1: the user inserts disk 1 before answering this question
  std::size_t insertDisk2At;  // the same for disk 2 (it replaces disk 1)
  std::vector<std::string> copied;  // below the target, "/"-separated
  // The number of problems the engine's Outcome must count.
  int problems;
  const char* browsedFolder = nullptr;  // below C:, where the user shows disk 2's file
};

// Makes gtest print a row by its name.
void PrintTo(const NetworkCopy& row, std::ostream* os) { *os << row.name; }

class CopyExternals : public EngineFixture, public ::testing::WithParamInterface<NetworkCopy> {
 protected:
  // Each file holds its own name and a newline, so the contents of a copied file show which disk
  // it came from.
  void InsertDisk(const std::vector<std::string>& files) {
    fs::remove_all(state_.Native("cdrom"));
    for (const std::string& file : files) state_.WriteNative("cdrom/DRIVER/" + file, file + "\n");
  }

  // A missing target gives an empty list. The list is sorted bytewise, as the rows are written:
  // "DISK2.ID" comes before "data.cab" because 'D' sorts before 'd'.
  std::vector<std::string> Copied() const {
    std::vector<std::string> files;
    const fs::path target = state_.Native("drive_c/Prod/DRIVER");
    if (fs::exists(target))
      for (const auto& entry : fs::recursive_directory_iterator(target))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), target).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_P(CopyExternals, CopiesEachDiskAndNotesIt) {
  const NetworkCopy& row = GetParam();
  // Drive D maps to the cdrom folder and is typed as cdrom, so the copy treats it as a removable
  // drive.
  state_.SetPlatformIni("[Drives]\nD=" + state_.Native("cdrom") + "\n[DriveTypes]\nD=cdrom\n");
  if (row.diskInDrive) InsertDisk(kDisk1);
  // Makes C:\Prod exist before the copy; the program's files go below it, into DRIVER.
  state_.WriteNative("drive_c/Prod/.keep", "");
  setup::TRunState& run = run_.Context().Run;
  run.SourcePath = "D:\\";
  run.InstallPath = "C:\\";
  run.SystemPath = "C:\\Prod";
  run.NetworkInstall = true;
  run_.Context().Loader.InstallRootList = {"Prod"};

  // The engine is built directly, without the script loaders, and holds just this one external
  // program.
  engine_ = std::make_unique<TSetupEngine>(run_.Context());
  TSetupEngine& engine = *engine_;
  engine.doLog = true;
  engine.Silent = row.silent;
  // With clean-up info saved and the record opened before the copy, every folder and file the copy
  // makes is noted in CleanUpRecord.
  engine.SaveCleanUpInfo = true;
  engine.Installsize = 100;
  core::MemIniFile script;
  script.LoadFromBytes(std::string(kRecord) + row.keys);
  setup::TExternalProg program;
  ASSERT_TRUE(program.LoadFromIniFile(engine, &script, "IExternal1"));
  engine.ExternalProgList.push_back(std::move(program));
  setup::OpenCleanUpRecord(engine);

  // The 1-based index picks the question before which a disk goes in. For example, insertDisk2At=1
  // answers the first question with the same button, but only after disk 2 is in the drive.
  std::vector<Press> dialogs = row.dialogs;
  if (row.insertDisk1At > 0) {
    Press& press = dialogs.at(row.insertDisk1At - 1);
    press = Press::After([this] { InsertDisk(kDisk1); }, press.button);
  }
  if (row.insertDisk2At > 0) {
    Press& press = dialogs.at(row.insertDisk2At - 1);
    press = Press::After([this] { InsertDisk(kDisk2); }, press.button);
  }
  ScriptedInstallerUi ui(dialogs);
  // Disk 2's files are placed in C:\<folder>, and the file chooser is set to return its DISK2.ID.
  if (row.browsedFolder) {
    for (const std::string& file : kDisk2) state_.WriteNative(std::string("drive_c/") + row.browsedFolder + "/" + file, file + "\n");
    ui.ChooseFiles({std::string("C:\\") + row.browsedFolder + "\\DISK2.ID"});
  }
  setup::CopyExternalsToNetwork(engine);
  if (row.browsedFolder) {
    ASSERT_EQ(ui.openFileRequests.size(), 1u);
    // The chooser must open on the drive's program folder and ask for the missing disk's file.
    EXPECT_EQ(ui.openFileRequests[0].folder, "D:\\DRIVER\\");
    EXPECT_EQ(ui.openFileRequests[0].fileName, "DISK2.ID");
  }

  EXPECT_EQ(Copied(), row.copied);
  // Every scripted answer is used, and no question is asked beyond them.
  EXPECT_EQ(ui.messages.size(), dialogs.size()) << "every question asked, and no other";
  EXPECT_EQ(engine.Outcome.ProblemCount(), row.problems) << engine.Outcome.Reason();
  const core::MemIniFile& record = *run_.Context().CleanUpRecord;
  EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", "C:\\Prod\\DRIVER", 0), 1);
  // Every file copied is noted in the section of its folder.
  for (const std::string& file : row.copied) {
    const fs::path path(file);
    // The section is the file's folder: "sub/part.txt" gives C:\Prod\DRIVER\sub, and "drvsetup"
    // gives C:\Prod\DRIVER.
    const std::string folder =
        "C:\\Prod\\DRIVER" + (path.has_parent_path() ? "\\" + path.parent_path().string() : std::string());
    EXPECT_TRUE(record.ValueExists(folder, path.filename().string())) << file;
    // Only subfolders are checked here, because the target folder itself is checked above.
    if (path.has_parent_path()) {
      EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", folder, 0), 1) << folder;
    }
  }
}

// Each row's name becomes its test name, so it must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Disks, CopyExternals,
    ::testing::Values(
        NetworkCopy{"second_disk_inserted_when_its_file_is_asked_for", "NetCopy=2\n", false, true, {Press(1)}, 0, 1,
                    {"DISK1.ID", "DISK2.ID", "data.cab", "drvsetup", "sub/part.txt"}, 0},
        NetworkCopy{"without_subfolders_only_the_disks_own_files", "NetCopy=1\nDiskID=Driver disk 1\n", false, true,
                    {}, 0, 0, {"DISK1.ID", "drvsetup"}, 0},
        NetworkCopy{"empty_drive_filled_after_the_insert_disk_question",
                    "NetCopy=1\nDiskID=Driver disk 1\n", false, false, {Press(1)}, 1, 0, {"DISK1.ID", "drvsetup"}, 0},
        NetworkCopy{"single_file_of_the_program_itself", "NetCopy=3\nFileId=drvsetup\n", false, true, {}, 0, 0,
                    {"drvsetup"}, 0},
        NetworkCopy{"disk_two_refused_ends_the_copy_and_counts", "NetCopy=1\n", false, true, {Press(3), Press(2)}, 0,
                    0, {"DISK1.ID", "drvsetup"}, 1},
        NetworkCopy{"disk_two_shown_in_another_folder", "NetCopy=1\n", false, true, {Press(2)}, 0, 0,
                    {"DISK1.ID", "DISK2.ID", "data.cab", "drvsetup"}, 0, "download"},
        NetworkCopy{"silent_without_the_disk_copies_nothing_and_counts", "NetCopy=2\n", true, false, {}, 0, 0, {},
                    1}),
    [](const ::testing::TestParamInfo<NetworkCopy>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
