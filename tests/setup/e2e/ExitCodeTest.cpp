// How a run of the real program on the demo media ends: its exit code, the last line of
// its log (which names the reason), and what it left behind. A failure is never reported
// as success, and a run that ends early registers nothing it did not install.
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/Registry.h"
#include "tests/setup/e2e/DemoFixture.h"
#include "tests/support/Immutable.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/ZipArchives.h"

namespace demotest {
namespace {

constexpr const char* kUninstallEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneDemo";

class RunEnd;
using Condition = std::function<void(RunEnd&)>;

struct EndCase {
  const char* name;
  Condition condition;  // what is done to the media (or the machine) before the run
  std::string arguments;
  int exitCode;
  std::string reason;  // a part of the last log line
  bool installed;      // the installation folder exists afterwards
};

// Test names show the case, not its bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEnd : public DemoInstall, public ::testing::WithParamInterface<EndCase> {
 public:
  void Media(const std::string& name, const std::string& bytes) const { state_.WriteNative("drive_c/media/" + name, bytes); }
  void RemoveFromMedia(const std::string& name) const { fs::remove_all(state_.Native("drive_c/media/" + name)); }
  void Platform(const std::string& text) { state_.SetPlatformIni(text); }
  void InstallFirst() const { ASSERT_EQ(Run(" /Q /I:C:\\"), 0); }
  std::string Native(const std::string& relative) const { return state_.Native(relative); }
  void Write(const std::string& relative, const std::string& bytes) const { state_.WriteNative(relative, bytes); }

  // A volume of its own, mapped as drive Q:; false where no file system can be mounted.
  bool SmallVolume() {
    const std::string folder = state_.Native("small volume");
    fs::create_directories(folder);
    volume_ = std::make_unique<testsupport::SmallVolume>(folder, 8 << 20);
    if (!volume_->Mounted()) return false;
    Platform("[Drives]\nQ=" + folder + "\n");
    return true;
  }

  std::string LastLogLine() const {
    const std::vector<std::string> lines = LogLines();
    return lines.empty() ? std::string() : lines.back();
  }

 private:
  std::unique_ptr<testsupport::SmallVolume> volume_;  // unmounted before the state folder goes
};

// The media as it was built, for the check that no run changed it.
std::vector<std::string> MediaListing(const fs::path& media) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(media))
    names.push_back(entry.path().lexically_relative(media).string() + " " +
                    (entry.is_regular_file() ? std::to_string(entry.file_size()) : "folder"));
  return Sorted(names);
}

TEST_P(RunEnd, ExitCodeReasonAndWhatIsLeft) {
  const EndCase& c = GetParam();
  if (c.condition) c.condition(*this);
  if (HasFatalFailure() || IsSkipped()) return;
  const std::vector<std::string> mediaBefore = MediaListing(state_.Native("drive_c/media"));

  EXPECT_EQ(Run(c.arguments), c.exitCode);

  const std::string last = LastLogLine();
  if (c.exitCode == 0) {
    EXPECT_EQ(last, "Terminate");
  } else {
    EXPECT_EQ(last.rfind("Setup failed (exit code " + std::to_string(c.exitCode) + "): ", 0), 0u) << last;
    EXPECT_NE(last.find(c.reason), std::string::npos) << last;
  }
  EXPECT_EQ(fs::exists(Installed("")), c.installed);
  if (c.exitCode != 0 && !c.installed) {
    EXPECT_FALSE(platform::RegistryKeyExists(platform::RootKey::kLocalMachine, kUninstallEntry));
  }
  EXPECT_EQ(MediaListing(state_.Native("drive_c/media")), mediaBefore) << "the media changed";
}

// A workstation file whose desk folder is the one the rows look at; rest follows its
// [System Info] section.
std::string WorkStationFile(const std::string& rest) {
  return "[System Info]\nName=Norvane Demo\nWorkStationRoot=NorvaneDemo\n" + rest;
}

const std::string kLongPath = "C:\\" + std::string(100000, 'x');

INSTANTIATE_TEST_SUITE_P(
    SilentRuns, RunEnd,
    ::testing::Values(
        EndCase{"done", nullptr, " /Q /I:C:\\", 0, "", true},
        EndCase{"unknown switch", nullptr, " /Q /Bogus", 1, "/Bogus", false},
        EndCase{"installation folder missing", nullptr, " /Q /I:", 1, "/I:", false},
        EndCase{"no script", [](RunEnd& t) { t.RemoveFromMedia("setup.ini"); }, " /Q /I:C:\\", 2,
                "C:\\media\\setup.INI", false},
        EndCase{"script without its first option",
                [](RunEnd& t) { t.Media("setup.ini", "[System Info]\nName=Demo\nInstallRoot=NorvaneDemo\n"); },
                " /Q /I:C:\\", 2, "[IMainOption1]", false},
        EndCase{"archive missing: no disk to insert", [](RunEnd& t) { t.RemoveFromMedia("program.zip"); },
                " /Q /I:C:\\", 2, "Please insert disk", true},
        EndCase{"archive is a folder", [](RunEnd& t) {
                  t.RemoveFromMedia("program.zip");
                  fs::create_directories(t.Native("drive_c/media/program.zip"));
                }, " /Q /I:C:\\", 2, "Please insert disk", true},
        EndCase{"empty archive", [](RunEnd& t) { t.Media("help.zip", ""); }, " /Q /I:C:\\", 2, "help.zip", true},
        EndCase{"garbage archive", [](RunEnd& t) { t.Media("help.zip", std::string(5000, 'G')); }, " /Q /I:C:\\", 2,
                "help.zip", true},
        EndCase{"unmapped drive", nullptr, " /Q /I:Q:\\x", 2, "Q:\\", false},
        EndCase{"path too long", nullptr, " /Q /I:" + kLongPath, 2, "xxxx", false},
        EndCase{"rights refused",
                [](RunEnd& t) {
                  t.Platform("[System]\nAdministrator=0\nPowerUser=0\n");
                  std::string script = ReadFile(t.Native("drive_c/media/setup.ini"));
                  script.replace(script.find("[System Info]\n"), 14, "[System Info]\nIUserRights=Administrator\n");
                  t.Media("setup.ini", script);
                },
                " /Q /I:C:\\", 2, "Administrator rights are required", false},
        EndCase{"no room on the target drive",
                [](RunEnd& t) {
                  if (!t.SmallVolume()) GTEST_SKIP() << "no file system can be mounted here";
                  testsupport::MakeArchive(t.Native("drive_c/media/program.zip"),
                                           {{"zeros.bin", std::string(64 << 20, '\0')}});
                },
                " /Q /I:Q:\\", 2, "There are only", false},
        EndCase{"driver disk missing", [](RunEnd& t) { t.RemoveFromMedia("DRIVER"); }, " /Q /I:C:\\", 2,
                "Norvane Demo Driver: The program C:\\DRIVER\\DRVSETUP was not found.", true},
        EndCase{"network copy without the driver disk", [](RunEnd& t) { t.RemoveFromMedia("DRIVER"); },
                " /Q /N /I:C:\\", 2,
                "Norvane Demo Driver: The file DISK1.ID of the disk Norvane Demo Driver disk 1 was not found in C:\\media\\DRIVER.",
                true},
        EndCase{"update: installation not found", nullptr, " /Q /U:C:\\Nowhere", 2, "C:\\Nowhere", false},
        EndCase{"update: version test fails",
                [](RunEnd& t) {
                  t.InstallFirst();
                  t.Write("drive_c/NorvaneDemo/DEMO.INI", "[Settings]\r\nVersion=0.9\r\nEdition=Standard\r\n");
                },
                " /Q /U:C:\\NorvaneDemo", 2, "older than 1.0", true},
        EndCase{"clean-up without a record", nullptr, " /CleanUp /Q", 2, "CLEANUP.INI", false},
        // A desk set up from the media folder as its server folder.
        EndCase{"workstation file missing", nullptr, " /G /Q", 2, "C:\\media\\WSTATION.INI", false},
        EndCase{"workstation file is garbage", [](RunEnd& t) { t.Media("WSTATION.INI", std::string(3000, '\x01')); },
                " /G /Q", 2, "is not a workstation file", false},
        EndCase{"workstation file cannot be copied",
                [](RunEnd& t) { t.Media("WSTATION.INI", WorkStationFile("[Files]\n0=C:\\media\\missing.txt\n")); },
                " /G /Q", 2, "C:\\MEDIA\\MISSING.TXT", true},
        EndCase{"workstation share not reachable",
                [](RunEnd& t) { t.Media("WSTATION.INI", WorkStationFile("[Files]\n0=\\\\srv\\share\\demo\n")); },
                " /G /Q", 2, "\\\\SRV\\SHARE\\DEMO", true},
        EndCase{"workstation entry leads outside its folder",
                [](RunEnd& t) {
                  t.Media("WSTATION.INI", WorkStationFile("[Files]\n0=C:\\media\\..\n[CleanUpFiles]\n0=C:\\..\n"));
                },
                " /G /Q", 2, "C:\\MEDIA\\.. of section [Files] is refused: it leads outside the workstation folder "
                "C:\\NorvaneDemo\\. (and 1 more", true},
        EndCase{"workstation command changes the server folder",
                [](RunEnd& t) {
                  t.Media("WSTATION.INI",
                          WorkStationFile("[IniFiles]\nC:\\media\\setup.ini,System Info,Name=Changed\n"));
                },
                " /G /Q", 2, "C:\\MEDIA\\SETUP.INI", true},
        EndCase{"workstation rights refused",
                [](RunEnd& t) {
                  t.Platform("[System]\nAdministrator=0\nPowerUser=0\n");
                  t.Media("WSTATION.INI", WorkStationFile("IUserRights=Administrator\n[CleanUpFiles]\n0=demo.ini\n"));
                },
                " /G /Q", 2, "Administrator rights are required", false},
        EndCase{"workstation update: folder missing",
                [](RunEnd& t) { t.Media("WSUPDATE.INI", WorkStationFile("[CleanUpFiles]\n0=demo.ini\n")); },
                " /Q /GU:C:\\Nowhere", 2, "C:\\NOWHERE", false},
        EndCase{"workstation clean-up without a record", nullptr, " /CLEANUPWORKSTATION C:\\Nowhere /Q", 2,
                "C:\\Nowhere\\CLEANUP.INI", false},
        // Messages meant for a window reach the log and standard error when nobody can see one.
        EndCase{"language module missing",
                [](RunEnd& t) {
                  for (const char* code : {"uk", "dk"})
                    t.RemoveFromMedia("setup_" + std::string(code) + std::string(platform::kLibrarySuffix));
                },
                " /Q /I:C:\\", 1, "Can't find", false},
        EndCase{"Windows 2000", [](RunEnd& t) { t.Platform("[System]\nWindowsVersion=5.0\n"); }, " /Q /I:C:\\", 1,
                "Windows 2000 is not supported", false}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
      std::string name;
      for (const char* c = info.param.name; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// A file the script gives attributes that cannot be set: a silent run opens no window
// (a display is there), logs the file, goes on, and ends with the failure's exit code.
TEST_F(DemoInstall, AttributesThatCannotBeSetFailWithoutAWindow) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  const testsupport::Immutable pinned(Installed("config.ini"));
  if (!pinned.Pinned()) GTEST_SKIP() << "chattr +i is not available";
  state_.SetVariable("DISPLAY", ":97");  // no server answers there: a window would fail the run

  EXPECT_EQ(Run(" /Q /U:C:\\NorvaneDemo"), 2);

  const std::vector<std::string> log = LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("config.ini"), std::string::npos) << log.back();
  EXPECT_NE(std::find(log.begin(), log.end(), "Terminate"), log.end()) << "the run went on to its end";
}

// The uninstall command the demo registers, started without /Q: this build cannot ask,
// so it ends early, and the program and its record stay to be run again.
TEST_F(DemoInstall, AnUninstallThatEndsEarlyDeletesNothing) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  const std::string program = "SETUP" + std::string(platform::kExecutableSuffix);

  EXPECT_EQ(testsupport::RunProgram("C:\\NorvaneDemo\\" + program + " /UNINSTALL", "C:\\"), 1);

  for (const std::string& name : {program, std::string("CLEANUP.INI"), "setup_uk" + std::string(platform::kLibrarySuffix)})
    EXPECT_TRUE(fs::exists(Installed(name))) << name;
  EXPECT_EQ(Run(" /Q /I:C:\\"), 0) << "and it can be installed over";
}

// A quote that the shell hands over unclosed would swallow the hand-over's own switches
// into the installation path: the run refuses it and makes no folder.
TEST_F(DemoInstall, UnclosedQuoteIsRefused) {
  const std::string media = state_.Native("drive_c/media");
  const int status = std::system(("cd '" + media + "' && ./setup /Q '/I:\"C:\\my dir' 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  for (const auto& entry : fs::directory_iterator(state_.Native("drive_c")))
    EXPECT_TRUE(entry.path().filename() == "media" || entry.path().filename() == "temp") << entry.path();
}

}  // namespace
}  // namespace demotest
