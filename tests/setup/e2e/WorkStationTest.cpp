// The demo product installed with /N into a shared folder, then set up on desks from
// there: each desk is a machine of its own (a state folder with its own drive C:, home
// and registry) that reaches the share as \\srv\share or as drive S:. A desk is updated
// from the server's WSUPDATE.INI and removed again; afterwards it is as before, but for
// what is meant to stay. The server's own clean-up then leaves nothing on the share.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <set>

#include "core/Text.h"
#include "platform/Registry.h"
#include "tests/setup/e2e/DemoFixture.h"

namespace demotest {
namespace {

const std::string kProgram = "SETUP" + std::string(platform::kExecutableSuffix);

// How the server and the desks name the share.
struct ShareName {
  const char* name;
  const char* mapping;  // platform.ini text; the share's native folder follows
  const char* installTo;
};

void PrintTo(const ShareName& share, std::ostream* os) { *os << share.name; }

const ShareName kUnc{"unc", "[UNC]\n\\\\srv\\share=", "\\\\srv\\share"};
const ShareName kDrive{"drive", "[Drives]\nS=", "S:\\"};

// The share's root with its backslash.
std::string ShareRoot(const ShareName& share) {
  const std::string root = share.installTo;
  return root.ends_with('\\') ? root : root + "\\";
}

// The workstation files of the demo: the name on the server, the name on a desk.
const std::pair<const char*, const char*> kCopied[] = {
    {"DEMO.INI", "DEMO.INI"}, {"symbols.lib", "SYMBOLS.LIB"}, {"demo", "DEMO"}};

// Every file and folder below a native folder, relative to it, "/" after folders.
std::set<std::string> EntriesBelow(const fs::path& root) {
  std::set<std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const bool folder = it->is_directory() && !it->is_symlink();
    entries.insert(it->path().lexically_relative(root).string() + (folder ? "/" : ""));
  }
  return entries;
}

// One workstation: a state folder of its own that maps the share.
class Desk {
 public:
  Desk(const fs::path& root, const ShareName& share, const fs::path& shareFolder) : root_(root) {
    fs::create_directories(root_ / "drive_c/temp");
    fs::create_directories(root_ / "home");
    std::ofstream(root_ / "platform.ini") << share.mapping << shareFolder.string() << "\n";
    before_ = EntriesBelow(root_);
  }

  fs::path Native(const std::string& relative) const { return root_ / relative; }
  fs::path Installed(const std::string& name) const { return root_ / "drive_c/Norvane Demo" / name; }

  // The shell command that runs the server's setup copy on this desk.
  std::string Command(const fs::path& serverFolder, const std::string& arguments) const {
    const std::string home = (root_ / "home").string();
    return "cd '" + serverFolder.string() + "' && env NORVANE_ROOT='" + root_.string() + "' TMPDIR='" +
           (root_ / "drive_c/temp").string() + "' HOME='" + home + "' ./" + kProgram + " " + arguments +
           " >/dev/null 2>&1";
  }

  core::MemIniFile Record() const {
    core::MemIniFile record(platform::FromNativePath(Installed("CLEANUP.INI").string()));
    EXPECT_TRUE(static_cast<bool>(record.Load()));
    return record;
  }

  // What is there now and was not before, but for what a removal leaves on purpose: the
  // registry store's files, the shared common files, the programs folder and the logs.
  std::vector<std::string> LeftOver() const {
    std::vector<std::string> left;
    for (const std::string& entry : EntriesBelow(root_))
      if (!before_.count(entry) && !kDemoStays.count(entry) && fs::path(entry).extension() != ".log") left.push_back(entry);
    return left;
  }

  // The complete record of a desk set up from the demo's workstation file.
  void ExpectCompleteRecord() const {
    const core::MemIniFile record = Record();
    const std::string folder = "C:\\Norvane Demo\\";
    EXPECT_EQ(record.ReadString("Quil CleanUp", "System", ""), "Norvane Demo");
    EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", folder, 0), 1);
    EXPECT_EQ(record.ReadString("Language", "LangCode", ""), "uk");
    std::vector<std::string> names;
    for (const std::string& name : record.KeyNames(folder)) names.push_back(core::AsciiUpper(name));
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"CLEANUP.INI", "DEMO", "DEMO.INI", "SYMBOLS.LIB"}));
    EXPECT_EQ(record.ReadString("Uninstall", "Key", ""), "NorvaneDemoWorkstation");
    EXPECT_TRUE(record.SectionExists("Quil CleanUp Groups"));
  }

 private:
  fs::path root_;
  std::set<std::string> before_;
};

class WorkStation : public DemoInstall {
 protected:
  void InstallServer(const ShareName& share) {
    fs::create_directories(Share());
    state_.SetPlatformIni(std::string(share.mapping) + Share().string() + "\n");
    serverBefore_ = ServerEntries();
    ASSERT_EQ(Run(std::string(" /Q /N /I:") + share.installTo), 0);
    ASSERT_TRUE(fs::is_regular_file(Server() / "WSTATION.INI"));
  }

  fs::path Share() const { return state_.Native("share"); }
  fs::path Server() const { return Share() / "NorvaneDemo"; }

  std::unique_ptr<Desk> MakeDesk(int n, const ShareName& share) const {
    return std::make_unique<Desk>(state_.Native("desks/desk" + std::to_string(n)), share, Share());
  }

  // The server machine's entries, without the desks.
  std::set<std::string> ServerEntries() const {
    std::set<std::string> entries;
    for (const std::string& entry : state_.Entries())
      if (!entry.starts_with("desks/") && fs::path(entry).extension() != ".log") entries.insert(entry);
    return entries;
  }

  // The administrator's workstation update: the workstation file with the INI commands
  // the server's update left in its ".wsupdate" file.
  void MakeWorkStationUpdate() const {
    std::string update = ReadFile(Server() / "WSTATION.INI");
    for (const auto& entry : fs::directory_iterator(Server()))
      if (entry.path().extension() == ".wsupdate") update += "\r\n" + ReadFile(entry.path());
    std::ofstream(Server() / "WSUPDATE.INI", std::ios::binary) << update;
  }

  // Runs a command line in drive form as the desk would, with its state folder.
  int RunOnDesk(const Desk& desk, const std::string& commandLine) {
    const auto point = [&](const fs::path& root) {
      state_.SetVariable("NORVANE_ROOT", root.string());
      state_.SetVariable("TMPDIR", (root / "drive_c/temp").string());
      state_.SetVariable("HOME", (root / "home").string());
    };
    point(desk.Native(""));
    const int code = testsupport::RunProgram(commandLine, "C:\\");
    point(state_.Root());
    return code;
  }

  std::set<std::string> serverBefore_;
};

class WorkStationShare : public WorkStation, public ::testing::WithParamInterface<ShareName> {};

TEST_P(WorkStationShare, ServerTwoDesksUpdateAndCleanUps) {
  const ShareName& share = GetParam();
  InstallServer(share);
  // A network installation leaves shortcuts and registration to the desks.
  EXPECT_FALSE(fs::exists(state_.Native("home/.local/share/applications/Norvane Demo")));
  EXPECT_FALSE(platform::RegistryKeyExists(platform::RootKey::kLocalMachine,
                                           "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneDemo"));
  const core::MemIniFile workstationFile = LoadIni(ShareRoot(share) + "NorvaneDemo\\WSTATION.INI");
  EXPECT_EQ(core::AsciiUpper(workstationFile.ReadString("Files", "0", "")),
            core::AsciiUpper(ShareRoot(share) + "NORVANEDEMO\\DEMO.INI"));

  std::vector<std::unique_ptr<Desk>> desks;
  for (int n = 1; n <= 2; ++n) desks.push_back(MakeDesk(n, share));
  for (const auto& desk : desks) EXPECT_EQ(std::system(desk->Command(Server(), "/G /Q").c_str()) >> 8, 0);

  for (const auto& desk : desks) {
    for (const auto& [onServer, onDesk] : kCopied)
      EXPECT_EQ(ReadFile(desk->Installed(onDesk)), ReadFile(Server() / onServer)) << onDesk;
    desk->ExpectCompleteRecord();
    EXPECT_TRUE(fs::is_regular_file(desk->Native("drive_c/Program Files/Common Files/Norvane/shared.dll")));
    EXPECT_TRUE(fs::is_regular_file(
        desk->Native("home/.local/share/applications/Norvane Demo/Norvane Demo (workstation).desktop")));
    EXPECT_NE(ReadFile(desk->Native("registry/HKEY_LOCAL_MACHINE.reg")).find("Uninstall\\NorvaneDemoWorkstation]"),
              std::string::npos);
    // Each desk runs the driver installer from the server's copy of its disk.
    EXPECT_TRUE(fs::is_regular_file(desk->Native("drive_c/windows/NVDRIVER.INI")));
  }

  // The update copies the files again and replays the server's workstation commands.
  std::ofstream(Server() / "symbols.lib", std::ios::trunc) << "symbols of the update";
  MakeWorkStationUpdate();
  EXPECT_EQ(std::system(desks[0]->Command(Server(), "'/GU:C:\\Norvane Demo' /Q").c_str()) >> 8, 0);
  EXPECT_EQ(ReadFile(desks[0]->Installed("SYMBOLS.LIB")), "symbols of the update");
  EXPECT_EQ(ReadFile(desks[1]->Installed("SYMBOLS.LIB")), ReadFile(kPayload / "program/symbols.lib"));
  for (int n = 0; n < 2; ++n)
    EXPECT_EQ(ReadFile(desks[n]->Native("registry/HKEY_CURRENT_USER.reg")).find("\"Symbols\"=") != std::string::npos,
              n == 0);
  desks[0]->ExpectCompleteRecord();

  // One desk is removed the way a user would start it, the other through the command its
  // uninstall registration carries.
  EXPECT_EQ(std::system(desks[0]->Command(Server(), "/CLEANUPWORKSTATION 'C:\\Norvane Demo' /Q").c_str()) >> 8, 0);
  const std::string registered = desks[1]->Record().ReadString("Uninstall", "UnInstallString", "");
  EXPECT_EQ(RunOnDesk(*desks[1], registered + " /Q"), 0) << registered;
  for (const auto& desk : desks) {
    EXPECT_FALSE(fs::exists(desk->Installed("")));
    EXPECT_EQ(desk->LeftOver(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(desk->Native("registry/HKEY_LOCAL_MACHINE.reg")).find("NorvaneDemoWorkstation"),
              std::string::npos);
  }

  EXPECT_EQ(testsupport::RunProgram(ShareRoot(share) + "NorvaneDemo\\" + kProgram + " /CleanUp /Q", "C:\\"), 0);
  EXPECT_FALSE(fs::exists(Server()));
  std::vector<std::string> left;
  for (const std::string& entry : ServerEntries())
    if (!serverBefore_.count(entry) && !entry.starts_with("registry/") && entry != "desks/") left.push_back(entry);
  EXPECT_EQ(left, std::vector<std::string>{});
}

// Twenty desks set up from one server folder at once: every one ends well with a record
// of its own. The time against one desk alone is printed, never asserted.
TEST_F(WorkStation, TwentyDesksAtOnceFromOneServerFolder) {
  constexpr int kDesks = 20;
  InstallServer(kUnc);
  using Clock = std::chrono::steady_clock;

  const auto alone = MakeDesk(0, kUnc);
  const Clock::time_point aloneStart = Clock::now();
  ASSERT_EQ(std::system(alone->Command(Server(), "/G /Q").c_str()) >> 8, 0);
  const std::chrono::duration<double> aloneTime = Clock::now() - aloneStart;

  std::vector<std::unique_ptr<Desk>> desks;
  std::vector<std::string> commands;
  for (int n = 1; n <= kDesks; ++n) {
    desks.push_back(MakeDesk(n, kUnc));
    commands.push_back(desks.back()->Command(Server(), "/G /Q"));
  }
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(AtOnce(commands), std::vector<int>(kDesks, 0));
  const std::chrono::duration<double> allTime = Clock::now() - start;

  for (int n = 0; n < kDesks; ++n) {
    SCOPED_TRACE("desk " + std::to_string(n + 1));
    desks[n]->ExpectCompleteRecord();
    for (const auto& [onServer, onDesk] : kCopied)
      EXPECT_EQ(ReadFile(desks[n]->Installed(onDesk)), ReadFile(Server() / onServer)) << onDesk;
  }
  std::cout << "one desk alone: " << aloneTime.count() << " s; " << kDesks << " desks at once: " << allTime.count()
            << " s (" << allTime.count() / aloneTime.count() << " times one desk)\n";
}

INSTANTIATE_TEST_SUITE_P(Shares, WorkStationShare, ::testing::Values(kUnc, kDrive),
                         [](const ::testing::TestParamInfo<ShareName>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace demotest
