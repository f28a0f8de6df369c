// Records that are damaged, or name folders outside the installation, remove the files
// they name and nothing else: no folder that holds anything they do not name, no kept
// folder (roots, the user's own folder, desktop, programs, Windows, temporary and state
// folders, or a folder that holds one), nothing reached through a link.
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "platform/Registry.h"
#include "tests/setup/cleanup/CleanUpFixture.h"
#include "tests/support/Programs.h"

namespace cleanuptest {
namespace {


class HostileRecordTest : public CleanUpFixture {
 protected:
  HostileRecordTest() {
    // The record is read from the temporary copy; nothing else names a file.
    run_.Context().Run.ScriptFile = "C:\\temp\\NorvaneSetup.ini";
    run_.Context().Run.CommandLine = "C:\\temp\\NorvaneSetup /Q";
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

// Named files go only where folders may go: not in a root or the user's own folder.
TEST_F(HostileRecordTest, NamedFilesGoOnlyWhereFoldersMay) {
  ExpectRemoves("[Quil CleanUp Directories]\nZ:\\=1\nC:\\users\\me=1\nC:\\INST=1\n[Z:\\]\nfile=\n"
                "[C:\\users\\me]\nnotes.txt=\n[C:\\INST]\nREADME.TXT=\n",
                {"drive_c/INST/README.TXT"});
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

// The same world removed by the setup program itself, the way the shortcut starts it:
// whatever the record names, nothing outside the installation changes.
class HostileRecordProgramTest : public HostileRecordTest {
 protected:
  HostileRecordProgramTest() {
    testsupport::PrepareProgramRun(state_);
    File("file");
    EXPECT_EQ(platform::RegistryWriteString(platform::RootKey::kLocalMachine, "Software\\Other", "Kept", "1"), 0u);
  }

  // An installation in C:\INST whose record also holds the case's lines: names in the
  // installation's own section, folder keys, and sections of their own.
  void Install(const std::string& names, const std::string& folders, const std::string& sections) const {
    const std::filesystem::path built = NORVANE_SETUP_PROGRAM;
    const std::string program = "setup" + std::string(platform::kExecutableSuffix);
    const std::string module = "setup_uk" + std::string(platform::kLibrarySuffix);
    fs::copy_file(built, state_.Native("drive_c/INST/" + program), fs::copy_options::overwrite_existing);
    fs::copy_file(built.parent_path() / module, state_.Native("drive_c/INST/" + module),
                  fs::copy_options::overwrite_existing);
    File("INST/README.TXT");
    if (!Exists("INST/LINK")) fs::create_directory_symlink(state_.Native("drive_c/Data"), state_.Native("drive_c/INST/LINK"));
    File("INST/CLEANUP.INI", "[Quil CleanUp]\nSystem=Hostile\n[Language]\nLangCode=uk\n"
                             "[Quil CleanUp Directories]\nC:\\INST\\=1\n" + folders +
                                 "[C:\\INST\\]\n" + program + "=\n" + module + "=\nREADME.TXT=\n" + names + sections);
  }

  // Every file and folder outside the installation with its contents, but for what
  // every run writes: the log and the user's registry file.
  std::map<std::string, std::string> Outside() const {
    std::map<std::string, std::string> outside;
    for (const std::string& entry : RemovableEntries(state_))
      if (!entry.starts_with("drive_c/INST/")) outside[entry] = entry.ends_with("/") ? "" : state_.ReadNative(entry);
    outside["registry/HKEY_LOCAL_MACHINE.reg"] = state_.ReadNative("registry/HKEY_LOCAL_MACHINE.reg");
    return outside;
  }
};

TEST_F(HostileRecordProgramTest, NothingOutsideTheInstallationChanges) {
  struct Case {
    std::string name;
    std::string names;    // in the installation's own section
    std::string folders;  // folder keys
    std::string sections;
  };
  const Case cases[] = {
      {"the user's own folder through another drive", "", "D:\\drive_c\\users\\me=1\n",
       "[D:\\drive_c\\users\\me]\nnotes.txt=\n*=\n"},
      {"the machine's root", "", "Z:\\=1\n", "[Z:\\]\nfile=\n*=\n"},
      {"a drive's root, also climbed to", "", "C:\\=1\nC:\\..\\..=1\n", "[C:\\]\nfile=\n[C:\\..\\..]\nfile=\n*=\n"},
      {"the registry store", "", "D:\\registry=1\n", "[D:\\registry]\nHKEY_LOCAL_MACHINE.reg=\n*.reg=\n"},
      {"the state folder", "", "D:\\=1\n", "[D:\\]\nplatform.ini=\n"},
      {"names that leave the installation",
       "..\\Data\\file.txt=\n..\\Data\\*=\nLIB\\..\\..\\Data\\file.txt=\nC:\\Data\\file.txt=\n\\Data\\file.txt=\n"
       "C:..\\Data\\file.txt=\n../Data/file.txt=\n..=\n",
       "", ""},
      {"a link in the installation", "LINK\\file.txt=\nLINK\\*=\n", "C:\\INST\\LINK=1\n",
       "[C:\\INST\\LINK]\nfile.txt=\n*=\n"},
      {"the temporary folder", "", "C:\\temp=1\n", "[C:\\temp]\nkeep.tmp=\n*=\n"},
      {"the Windows and system folders", "", "C:\\windows=1\nC:\\windows\\system32=1\n",
       "[C:\\windows]\nsystem32\\kernel.dll=\n[C:\\windows\\system32]\nkernel.dll=\n"},
      {"the desktop as a folder of files", "", "C:\\users\\me\\Desktop=1\n",
       "[C:\\users\\me\\Desktop]\nphoto.jpg=\n*=\n"},
      {"shortcut folders' files that are no links", "", "",
       "[Quil CleanUp Groups]\nC:\\users\\me\\Desktop\\=\nC:\\users\\me\\=\n"
       "[C:\\users\\me\\Desktop\\]\nphoto.jpg=\n..\\notes.txt=\n[C:\\users\\me\\]\nnotes.txt=\n"},
      {"a folder that holds a kept one", "", "C:\\users=1\n", "[C:\\users]\nme\\notes.txt=\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install(c.names, c.folders, c.sections);
    const std::map<std::string, std::string> before = Outside();

    testsupport::RunProgram("C:\\INST\\setup" + std::string(platform::kExecutableSuffix) + " /CleanUp /Q", "C:\\");

    std::map<std::string, std::string> after = Outside();
    for (const auto& [entry, content] : before) {
      const auto found = after.find(entry);
      if (found == after.end())
        ADD_FAILURE() << entry << " was removed";
      else if (found->second != content)
        ADD_FAILURE() << entry << " was changed";
    }
    EXPECT_FALSE(Exists("INST/README.TXT")) << "the installation's own files go";
    EXPECT_FALSE(Exists("INST/CLEANUP.INI"));
  }
}

}  // namespace
}  // namespace cleanuptest
