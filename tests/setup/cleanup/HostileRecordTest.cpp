// Records that are damaged, or name folders outside the installation, remove the files
// they name and nothing else: no folder that holds anything they do not name, no kept
// folder (roots, the user's own folder, desktop, programs, Windows, temporary and state
// folders, or a folder that holds one), nothing reached through a link.
#include <random>
#include <string>
#include <vector>

#include "tests/setup/cleanup/CleanUpFixture.h"

namespace cleanuptest {
namespace {

using setup::RunState;

class HostileRecordTest : public CleanUpFixture {
 protected:
  HostileRecordTest() {
    // The record is read from the temporary copy; nothing else names a file.
    RunState().ScriptFile = "C:\\temp\\NorvaneSetup.ini";
    RunState().CommandLine = "C:\\temp\\NorvaneSetup /Q";
    // A world around the installation, with the empty folders a careless clean-up takes.
    for (const char* file : {"INST/README.TXT", "INST/LICENSE", "users/me/notes.txt", "users/me/Desktop/photo.jpg",
                             "users/me/.local/share/applications/other.desktop", "all/programs/other.desktop",
                             "all/desktop/other.desktop", "windows/system32/kernel.dll", "temp/keep.tmp",
                             "Data/file.txt"})
      File(file);
    for (const char* folder : {"users/me/Desktop/Empty", "users/me/.local/share/applications/EmptyGroup",
                               "all/programs/EmptyGroup", "windows/Empty", "users/other/Empty", "temp/Empty",
                               "Data/Empty", "Empty"})
      Folder(folder);
    state_.WriteNative("root/etc/passwd", "root:x:0:0");
    state_.WriteNative("root/file", "x");
    fs::create_directories(state_.Native("root/emptydir"));
  }

  void Record(const std::string& bytes) const { File("temp/NorvaneSetup.ini", bytes); }

  // Runs the record: exactly the named files (relative to the state folder) go.
  void ExpectRemoves(const std::string& record, const std::vector<std::string>& removed) {
    Record(record);
    std::set<std::string> expected = Tree();
    for (const std::string& file : removed) ASSERT_EQ(expected.erase(file), 1u) << file << " is not there to remove";
    RunCleanUp();
    EXPECT_EQ(Tree(), expected);
    for (const std::string& file : removed) state_.WriteNative(file, "x");
  }
};

// Text with NULs in it, as the bytes of a file.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// A record that names a folder, asks for every file in it and lists it as a shortcut
// folder too.
std::string Everything(const std::string& folder) {
  return "[Quil CleanUp Directories]\n" + folder + "=1\n[" + folder + "]\n*=\n*.*=\n[Quil CleanUp Groups]\n" + folder +
         "=\n";
}

TEST_F(HostileRecordTest, KeptFoldersWhateverTheSpelling) {
  struct Case {
    std::string name;
    std::string folder;
  };
  const Case cases[] = {
      {"the root of a drive", "C:\\"},
      {"the machine's root", "Z:\\"},
      {"the user's own folder", "C:\\users\\me"},
      {"the same through another drive", "D:\\drive_c\\users\\me\\"},
      {"the same climbed to", "C:\\INST\\..\\users\\me"},
      {"the same in other letters", "c:\\USERS\\ME"},
      {"a folder that holds it", "C:\\users"},
      {"the desktop", "C:\\users\\me\\Desktop"},
      {"the programs folder", "C:\\users\\me\\.local\\share\\applications\\"},
      {"the all-users programs folder", "C:\\all\\programs"},
      {"the all-users desktop", "C:\\all\\desktop"},
      {"the Windows folder", "C:\\windows"},
      {"the system folder", "C:\\windows\\system32"},
      {"the temporary folder", "C:\\temp"},
      {"the state folder", "D:\\"},
      {"a drive without folder", "C:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRemoves(Everything(c.folder), {});
  }
}

// Named files go wherever they are; the folders stay.
TEST_F(HostileRecordTest, NamedFilesGoTheirFoldersStay) {
  ExpectRemoves("[Quil CleanUp Directories]\nZ:\\=1\nC:\\users\\me=1\n[Z:\\]\nfile=\n[C:\\users\\me]\nnotes.txt=\n",
                {"root/file", "drive_c/users/me/notes.txt"});
}

// A folder key without drive would depend on the current folder: it names nothing.
TEST_F(HostileRecordTest, FoldersWithoutDriveNameNothing) {
  ASSERT_EQ(platform::SetCurrentFolder("C:\\"), 0u);
  ExpectRemoves(Everything("Data"), {});
  ExpectRemoves("[Quil CleanUp Directories]\nData=1\n[Data]\nfile.txt=\n", {});
}

TEST_F(HostileRecordTest, DamagedRecords) {
  struct Case {
    std::string name;
    std::string record;
    std::vector<std::string> removed;
  };
  const std::string directories = "[Quil CleanUp Directories]\nC:\\INST=1\n";
  const Case cases[] = {
      {"cut inside a name", directories + "[C:\\INST]\nREADME.TXT=\nLICEN", {"drive_c/INST/README.TXT"}},
      {"cut inside a header", directories + "[C:\\IN", {}},
      {"cut inside a folder key", "[Quil CleanUp Directories]\nC:\\INST\\..", {}},
      {"a name cut short by a NUL", directories + Bytes("[C:\\INST]\nREADME.TXT\0.OLD=\n"), {}},
      {"a folder cut short by a NUL", Bytes("[Quil CleanUp Directories]\nC:\\INST\0\\X=1\n"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRemoves(c.record, c.removed);
  }
}

// Random bytes, and random sequences of the record's own pieces.
TEST_F(HostileRecordTest, Garbage) {
  std::mt19937 random(20240601);
  const std::vector<std::string> pieces = {"[", "]", "=", "=1", "\r\n", "\n", "\\", "..", "*", "*.*", "C:", "Z:",
                                           "D:", "%SYSDIR%", "$SYSDIR$", "users", "me", "Desktop", "windows",
                                           "Quil CleanUp Directories", "Quil CleanUp Groups", "Uninstall", "Key",
                                           std::string(1, '\0'), "\xff\xfe", "\xef\xbb\xbf"};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::string record;
    if (round % 2 == 0) {
      for (int i = 0; i < 4096; ++i) record += static_cast<char>(random() & 0xFF);
    } else {
      for (int i = 0; i < 300; ++i) record += pieces[random() % pieces.size()];
    }
    ExpectRemoves(record, {});
  }
}

// Links are never followed: a folder key that is a link, or lies below one, is left
// alone; a named or matched link goes itself, whatever it points to, and its target
// stays as it was.
TEST_F(HostileRecordTest, LinksAreNeverFollowed) {
  fs::create_directory_symlink(state_.Native("drive_c/Data"), state_.Native("drive_c/INST/DATA"));
  fs::create_directory_symlink(state_.Native("drive_c/Data"), state_.Native("drive_c/LINKED"));
  File("Data/secret.ro");
  ReadOnly("Data/secret.ro");
  fs::create_symlink(state_.Native("drive_c/Data/secret.ro"), state_.Native("drive_c/INST/named.ro"));
  fs::create_symlink(state_.Native("drive_c/Data/secret.ro"), state_.Native("drive_c/INST/matched.ro"));
  const auto mode = fs::status(state_.Native("drive_c/Data/secret.ro")).permissions();

  ExpectRemoves("[Quil CleanUp Directories]\nC:\\INST\\DATA=1\nC:\\LINKED\\Empty=1\nC:\\INST=1\n"
                "[C:\\INST\\DATA]\n*=\nfile.txt=\n[C:\\LINKED\\Empty]\n*=\n[C:\\INST]\nnamed.ro=\n*.ro=\nDATA=\n",
                {"drive_c/INST/named.ro", "drive_c/INST/matched.ro", "drive_c/INST/DATA"});
  EXPECT_EQ(fs::status(state_.Native("drive_c/Data/secret.ro")).permissions(), mode);
}

}  // namespace
}  // namespace cleanuptest
