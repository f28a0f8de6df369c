// The real setup program with its wizard on a virtual display: a user clicks through
// installations, an update and clean-ups of the demo product.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/setup/e2e/WizardFixture.h"

namespace demotest {
namespace {

const std::string kChosenFolder = "C:\\My Prog\\NorvaneDemo";

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// What a machine holds after an installation: every file and folder outside the media
// and the temporary folder, with its bytes and whether it is read-only. What two runs of
// the same choices cannot share is written alike in names and texts: the state folder's
// own path, the folder of the temporary copy and the minute stamps.
std::map<std::string, std::string> Machine(const testsupport::TempState& state) {
  const std::string driveRoot = "Z:" + ReplaceAll(state.Root(), "/", "\\");
  const auto alike = [&](const std::string& text) {
    std::string result = ReplaceAll(ReplaceAll(text, state.Root(), "<state>"), driveRoot, "<state>");
    result = std::regex_replace(result, std::regex("NorvaneSetup\\.[A-Za-z0-9]+"), "NorvaneSetup.<copy>");
    return std::regex_replace(result, std::regex("[0-9]{12}"), "<minute>");
  };
  std::map<std::string, std::string> machine;
  for (const std::string& entry : state.Entries()) {
    // The test's own files lie at the top of the state folder.
    if (entry.find('/') == std::string::npos || entry.starts_with("drive_c/media/") ||
        entry.starts_with("drive_c/temp/") || entry == "registry/.lock")
      continue;
    // The window toolkit keeps its options in the home; a run without windows has none.
    if (entry.starts_with("home/.fltk/")) continue;
    const fs::path path = state.Native(entry);
    std::string content = entry.ends_with('/') ? "(folder)" : ReadFile(path);
    if ((fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none) content += " (read-only)";
    // Programs and modules stand for themselves by their size and hash.
    machine[alike(entry)] = content.find('\0') == std::string::npos
                                ? alike(content)
                                : std::to_string(content.size()) + " bytes, hash " +
                                      std::to_string(std::hash<std::string>{}(content));
  }
  return machine;
}

// What differs between two machines, one line for each file or folder.
std::vector<std::string> Differences(const std::map<std::string, std::string>& seen,
                                     const std::map<std::string, std::string>& expected) {
  std::vector<std::string> differences;
  for (const auto& [name, content] : seen) {
    const auto other = expected.find(name);
    if (other == expected.end())
      differences.push_back(name + " is new");
    else if (other->second != content)
      differences.push_back(name + " holds\n" + content + "\ninstead of\n" + other->second);
  }
  for (const auto& [name, content] : expected)
    if (!seen.count(name)) differences.push_back(name + " is missing");
  return differences;
}

// The demo's script with its shortcut left to the user (the installation asks before it
// makes it) and its help part chosen or not.
std::string DemoScript(bool helpSelected) {
  std::string script = ReadFile(kMedia / "setup.ini");
  script = ReplaceAll(script, "ForceCreate1=1\n", "ForceCreate1=1\nUserDefine1=1\n");
  if (!helpSelected) script = ReplaceAll(script, "Selected=1\nLibName=Help", "Selected=0\nLibName=Help");
  return script;
}


TEST_F(WizardInstall, ClickingThroughWithDefaultsInstallsTheProduct) {
  const std::string program = state_.Native("drive_c/media/setup" + std::string(platform::kExecutableSuffix));
  testsupport::ProcessGroup setup({program, "/LOG"}, state_.Native("drive_c/media"));

  InstallWithDefaults();
  ASSERT_TRUE(WaitForStep("Final info"));
  const std::string geometry = OnWizard("getwindowgeometry $w");
  EXPECT_NE(geometry.find("Geometry: 640x440"), std::string::npos) << geometry;
  Click(kNext);
  ClickAt("Finish", kExit);  // OK

  EXPECT_EQ(setup.Wait(), 0);
  EXPECT_EQ(ReadFile(Installed("readme.txt")), ReadFile(kPayload / "program/readme.txt"));
  EXPECT_TRUE(fs::exists(Installed("HELP/manual.txt")));
  EXPECT_TRUE(fs::exists(Installed("CLEANUP.INI")));
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Terminate"), lines.end());
}

TEST_F(WizardInstall, UninstallCommandRunsTheCleanUpPages) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  const std::string program = Installed("SETUP" + std::string(platform::kExecutableSuffix));
  testsupport::ProcessGroup setup({program, "/UNINSTALL", "/LOG"}, Installed(""));

  ClickAt("Start clean up", kNext);     // Yes
  ClickAt("Clean up dir info", kNext);  // OK
  ClickAt("Finish CleanUp", kExit);     // OK

  EXPECT_EQ(setup.Wait(), 0);
  EXPECT_FALSE(fs::exists(Installed("")));
}

// On each page of a new installation Escape presses nothing and closes nothing, and
// Enter presses the default button of the page's layout: Next, and on the licence page
// No, which ends the run.
TEST_F(WizardInstall, EnterPressesTheDefaultButtonAndEscapeNothing) {
  const std::string program = state_.Native("drive_c/media/setup" + std::string(platform::kExecutableSuffix));
  testsupport::ProcessGroup setup({program, "/LOG"}, state_.Native("drive_c/media"));
  for (const char* step : {"Show Welcome Picture", "Install or Update", "Start Info", "User Accept Licenses"}) {
    if (!WaitForStep(step)) break;
    if (step == std::string("Install or Update")) Click(kInstallRadio);
    PressKeys("Escape Return");
  }
  EXPECT_EQ(setup.Wait(), 3);  // stopped by the user
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Where To Install"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Terminate"), lines.end());
  EXPECT_FALSE(fs::exists(Installed("")));
}

// A user chooses: a new installation into a folder with a blank, without the help (taken
// off in the parts dialog), with the shortcut (asked, and confirmed in its dialog). The
// machine then holds what a silent installation of the same choices leaves on a machine
// of its own. An update and a clean-up through the wizard follow; the clean-up cannot
// remove a folder in which the user keeps a file, says so on its errors page and leaves
// the machine as it was but for that folder and the file.
TEST_F(WizardInstall, ChosenInstallationEqualsTheSilentOneAndUpdateAndCleanUpLeaveNothing) {
  std::map<std::string, std::string> silent;
  {
    testsupport::TempState machine;
    PrepareDemoMedia(machine);
    machine.WriteNative("drive_c/media/setup.ini", DemoScript(false));
    ASSERT_EQ(Run(" /Q \"/I:C:\\My Prog\""), 0);
    silent = Machine(machine);
  }
  state_.WriteNative("drive_c/media/setup.ini", DemoScript(true));
  const std::set<std::string> before = state_.Entries();
  const std::string media = state_.Native("drive_c/media");
  const std::string program = media + "/setup" + std::string(platform::kExecutableSuffix);

  {
    testsupport::ProcessGroup setup({program, "/LOG"}, media);
    ClickAt("Show Welcome Picture", kNext);
    ClickAt("Install or Update", kInstallRadio);
    Click(kNext);
    ClickAt("Start Info", kNext);
    ClickAt("User Accept Licenses", kNext);  // Yes
    ClickAt("Where To Install", kInstallPathEdit);
    PressKeys("ctrl+a type '" + kChosenFolder + "'");
    Click(kNext);
    ClickAt("Default or Custom", kCustomOptions);
    ClickAt("Options", kSelectParts);
    ClickIn("Select parts", kSecondPartCheck);
    ClickIn("Select parts", kPartsOk);
    Click(kNext);
    ClickAt("Confirm", kNext);
    ClickAt("Update shortcuts", kNext);  // Yes
    ClickIn("Shortcut", kShortcutYes);
    ClickAt("Final info", kNext);
    ClickAt("Finish", kExit);  // OK
    ASSERT_EQ(setup.Wait(), 0);
  }
  EXPECT_EQ(Differences(Machine(state_), silent), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(state_.Native("drive_c/My Prog/NorvaneDemo/HELP")));

  ForgetLogs();
  {
    testsupport::ProcessGroup update({program, "/LOG"}, media);
    ClickAt("Show Welcome Picture", kNext);
    ClickAt("Install or Update", kNext);  // an update is the first choice; it has no start information
    ClickAt("User Accept Licenses", kNext);
    ClickAt("Where To Install", kNext);
    if (WaitForStep("Check Installpath")) ClickIn("Norvane Demo found", kFirstQuestionButton);  // Yes, that one
    ClickAt("Default or Custom", kCustomOptions);
    ClickAt("Options", kNext);
    ClickAt("Confirm", kNext);
    ClickAt("Final info", kNext);
    ClickAt("Finish", kExit);
    ASSERT_EQ(update.Wait(), 0);
  }
  EXPECT_TRUE(UninstallEntryExists());

  ForgetLogs();
  state_.WriteNative("drive_c/My Prog/NorvaneDemo/tools/my notes.txt", "kept");
  {
    const std::string installed = state_.Native("drive_c/My Prog/NorvaneDemo");
    testsupport::ProcessGroup cleanUp({installed + "/SETUP" + std::string(platform::kExecutableSuffix), "/UNINSTALL", "/LOG"},
                                      installed);
    ClickAt("Start clean up", kNext);        // Yes
    ClickAt("Clean up dir info", kNext);     // OK
    ClickAt("Clean up show errors", kExit);  // OK
    ClickAt("Finish CleanUp", kExit);        // OK
    EXPECT_EQ(cleanUp.Wait(), 2);  // work left undone
  }
  const std::vector<std::string> log = LogLines();
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const std::string& line) { return line.find("NorvaneDemo\\tools") != std::string::npos; }),
            log.end());
  EXPECT_FALSE(UninstallEntryExists());
  std::vector<std::string> left = LeftOver(before);
  std::erase_if(left, [](const std::string& entry) { return entry.starts_with("home/.fltk/"); });
  // The run did not finish its work, so the program keeps itself, its module and the
  // record for another try.
  EXPECT_EQ(left, (std::vector<std::string>{
                      "drive_c/My Prog/", "drive_c/My Prog/NorvaneDemo/", "drive_c/My Prog/NorvaneDemo/CLEANUP.INI",
                      "drive_c/My Prog/NorvaneDemo/SETUP" + std::string(platform::kExecutableSuffix),
                      "drive_c/My Prog/NorvaneDemo/setup_uk" + std::string(platform::kLibrarySuffix),
                      "drive_c/My Prog/NorvaneDemo/tools/", "drive_c/My Prog/NorvaneDemo/tools/my notes.txt"}));
}

// Without a display nobody can answer the wizard: the run says so and how to run
// silently, and leaves the media and the temporary folder as they were.
TEST_F(DemoInstall, WithoutDisplayAnInteractiveRunTellsHowToRunSilently) {
  const std::vector<std::string> mediaBefore = Sorted(Names(state_.Native("drive_c/media")));
  const std::string program = state_.Native("drive_c/media/setup" + std::string(platform::kExecutableSuffix));
  testsupport::ChildProcess setup({program}, testsupport::ChildStreams{.errorFile = state_.Native("stderr.txt")});
  EXPECT_EQ(setup.Wait(), 1);
  const std::string said = ReadFile(state_.Native("stderr.txt"));
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_NE(said.find("/Q"), std::string::npos) << said;
  EXPECT_EQ(Sorted(Names(state_.Native("drive_c/media"))), mediaBefore);
  EXPECT_FALSE(fs::exists(state_.Native("drive_c/NorvaneDemo")));
}

// A desk is set up from a network installation through the wizard, and removed again
// through its clean-up pages; the desk's folder is then gone.
TEST_F(WizardInstall, WorkstationIsSetUpAndRemovedThroughTheWizard) {
  fs::create_directories(state_.Native("share"));
  state_.SetPlatformIni("[Drives]\nS=" + state_.Native("share") + "\n");
  ASSERT_EQ(Run(" /Q /N /I:S:\\"), 0);
  ForgetLogs();
  const std::string server = state_.Native("share/NorvaneDemo");
  const std::string program = server + "/SETUP" + std::string(platform::kExecutableSuffix);
  const fs::path desk = state_.Native("drive_c/Norvane Demo");
  {
    testsupport::ProcessGroup setup({program, "/G", "/LOG"}, server);
    ClickAt("Install or Update", kNext);
    ClickAt("Where To Install", kNext);
    ClickAt("Update shortcuts", kNext);  // Yes
    ClickIn("Shortcut", kShortcutYes);
    ClickAt("Finish", kExit);  // OK
    ASSERT_EQ(setup.Wait(), 0);
  }
  EXPECT_EQ(ReadFile(desk / "DEMO.INI"), ReadFile(fs::path(server) / "DEMO.INI"));
  EXPECT_TRUE(fs::exists(desk / "CLEANUP.INI"));
  EXPECT_TRUE(fs::exists(state_.Native("drive_c/windows/NVDRIVER.INI"))) << "the driver ran on the desk";

  ForgetLogs();
  {
    testsupport::ProcessGroup cleanUp({program, "/CLEANUPWORKSTATION", "C:\\Norvane Demo", "/LOG"}, server);
    ClickAt("Start clean up", kNext);     // Yes
    ClickAt("Clean up dir info", kNext);  // OK
    ClickAt("Finish CleanUp", kExit);
    ASSERT_EQ(cleanUp.Wait(), 0);
  }
  EXPECT_FALSE(fs::exists(desk));
}

}  // namespace
}  // namespace demotest
