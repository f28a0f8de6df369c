// setup-check --plan on the demo media against what the real setup program then does
// with the same choices: the plan's files, INI and registry writes, shortcuts and
// uninstall entry are what the silent installation leaves, and nothing it leaves is
// missing from the plan.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Shortcut.h"
#include "setup/services/PathUtils.h"
#include "tests/setup/e2e/DemoFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One setup-check run: its exit code and its output split into lines.
struct Output {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// Sends the check program's output to check.out in the temporary state, then reads that file back.
// A failed start fails the test, but Wait and the read still run.
Output RunCheck(testsupport::TempState& state, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{NORVANE_SETUP_CHECK_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::string output = state.Native("check.out");
  testsupport::ChildProcess check(command, {.outputFile = output});
  EXPECT_TRUE(check.Started()) << check.StartError();
  Output result;
  result.exitCode = check.Wait();
  result.lines = testsupport::Lines(state.ReadNative("check.out"));
  return result;
}

// json::parse throws on a line that is not JSON, which fails the test. So with --json, every
// output line must be one JSON object.
std::vector<json> Parsed(const std::vector<std::string>& lines) {
  std::vector<json> items;
  for (const std::string& line : lines) items.push_back(json::parse(line));
  return items;
}

// Keeps the items whose kind equals kind, in output order.
std::vector<json> OfKind(const std::vector<json>& items, const std::string& kind) {
  std::vector<json> found;
  for (const json& item : items)
    if (item["kind"] == kind) found.push_back(item);
  return found;
}

// A path that cannot be converted fails the test and gives an empty string.
std::string Native(const std::string& drivePath) {
  const std::optional<std::string> native = platform::ToNativePath(drivePath);
  EXPECT_TRUE(native.has_value()) << drivePath;
  return native.value_or("");
}

std::string Upper(const std::string& text) { return core::AsciiUpper(text); }

// One installation scenario: the switches given to both the plan and the silent install, the
// target folder the plan must name, and folders it must list.
struct PlanCase {
  std::string name;
  std::vector<std::string> switches;  // given to both programs
  std::string systemFolder;           // where the installation goes
  std::vector<std::string> newFolders;
};

class DemoPlan : public ::testing::TestWithParam<PlanCase> {
 protected:
  // Each test starts from freshly prepared demo media in its own TempState.
  DemoPlan() { demotest::PrepareDemoMedia(state); }

  std::vector<json> Plan() {
    // The media folder comes first; the case's switches follow, in the same order the install's
    // command line gets them.
    std::vector<std::string> arguments{"--plan", "--json", "C:\\media"};
    arguments.insert(arguments.end(), GetParam().switches.begin(), GetParam().switches.end());
    const Output output = RunCheck(state, arguments);
    EXPECT_EQ(output.exitCode, 0) << ::testing::PrintToString(output.lines);
    return Parsed(output.lines);
  }

  int Install() const {
    // /Q makes the installation silent, so no dialog needs answering; the case's switches are
    // appended after it.
    std::string commandLine = "C:\\media\\setup" + std::string(platform::kExecutableSuffix) + " /Q";
    for (const std::string& value : GetParam().switches) commandLine += " " + value;
    return testsupport::RunProgram(commandLine, "C:\\media");
  }

  testsupport::TempState state;
};

// Every file the installation wrote below the installation folder, in drive form, with its size.
std::map<std::string, std::uintmax_t> InstalledFiles(const std::string& systemFolder) {
  // Keys are native paths turned back into drive form, so they compare with the plan's names; the
  // sizes feed the byte totals checked below.
  std::map<std::string, std::uintmax_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(Native(systemFolder)))
    if (entry.is_regular_file()) files[platform::FromNativePath(entry.path().string())] = entry.file_size();
  return files;
}

// First the plan must leave the state untouched apart from check.out. Then the real installation
// runs, and each kind of plan item is checked against what it left. Files accounted for by
// specific items are removed from installed, so every remaining file must lie under a planned
// "files" folder.
TEST_P(DemoPlan, SilentInstallationDoesWhatThePlanSays) {
  const PlanCase& c = GetParam();
  std::set<std::string> before = state.Entries();
  const std::vector<json> plan = Plan();
  // RunCheck itself writes check.out, so that is the only new entry allowed.
  before.insert("check.out");
  EXPECT_EQ(state.Entries(), before) << "the plan writes nothing";
  ASSERT_FALSE(plan.empty());
  // There must be exactly one target item, and it must name the case's installation folder.
  ASSERT_EQ(OfKind(plan, "target").size(), 1u);
  EXPECT_EQ(OfKind(plan, "target")[0]["folder"], c.systemFolder);
  std::vector<std::string> folders;
  for (const json& folder : OfKind(plan, "folder")) folders.push_back(folder["folder"]);
  // Each expected folder must appear exactly, case included, e.g. "C:\\NORVANEDEMO\\HELP" in the
  // default case.
  for (const std::string& folder : c.newFolders)
    EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end()) << folder;
  EXPECT_TRUE(OfKind(plan, "error").empty());

  ASSERT_EQ(Install(), 0);

  // After the install, every folder the plan listed must exist.
  for (const std::string& folder : folders) EXPECT_TRUE(platform::DirectoryExists(folder)) << folder;

  // The files of the plan's other items, then the unpacked files by the deepest folder
  // of a "files" item that holds them: count and bytes as planned.
  std::map<std::string, std::uintmax_t> installed = InstalledFiles(c.systemFolder);
  // Removes one file from installed, matching case-insensitively. A planned file that is absent
  // fails the check.
  const auto take = [&](const std::string& file) {
    const auto found = std::find_if(installed.begin(), installed.end(),
                                    [&](const auto& entry) { return Upper(entry.first) == Upper(file); });
    EXPECT_NE(found, installed.end()) << file;
    if (found != installed.end()) installed.erase(found);
  };
  // Files of record, copy and workstation-file items are taken out before the rest are assigned to
  // "files" folders.
  for (const char* kind : {"record", "copy", "workstation file"})
    for (const json& item : OfKind(plan, kind)) take(item["file"]);
  std::vector<std::string> iniFiles;
  for (const json& item : OfKind(plan, "ini")) iniFiles.push_back(item["target"]);
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> unpacked;  // folder: count, bytes
  // Keys are upper-cased so the folder matching below ignores case, and each starts at zero count
  // and bytes.
  for (const json& item : OfKind(plan, "files")) unpacked[Upper(item["folder"])] = {0, 0};
  for (const auto& [file, size] : installed) {
    // The workstation-update file is named after the minute it is made in.
    const auto isIni = [&](const std::string& ini) { return Upper(ini) == Upper(file); };
    // INI targets are checked by content below, so they are not counted here.
    if (Upper(file).ends_with(".WSUPDATE") || std::any_of(iniFiles.begin(), iniFiles.end(), isIni)) continue;
    std::string holder;
    // The longest matching folder wins, so a file under C:\\NORVANEDEMO\\HELP counts there and not
    // in C:\\NORVANEDEMO. The added backslash stops C:\\NORVANEDEMO from matching
    // C:\\NORVANEDEMO2.
    for (const auto& [folder, counted] : unpacked)
      if (Upper(file).starts_with(folder + "\\") && folder.size() > holder.size()) holder = folder;
    // The test stops at the first file that lies under no planned folder.
    ASSERT_FALSE(holder.empty()) << file << " is in no planned folder";
    ++unpacked[holder].first;
    unpacked[holder].second += static_cast<std::int64_t>(size);
  }
  for (const json& item : OfKind(plan, "files")) {
    SCOPED_TRACE(item.dump());
    // The lookup by operator[] always finds an entry, because every "files" folder was seeded with
    // zeros above.
    EXPECT_EQ(unpacked[Upper(item["folder"])].first, item["count"].get<std::int64_t>());
    EXPECT_EQ(unpacked[Upper(item["folder"])].second, item["bytes"].get<std::int64_t>());
  }

  for (const json& item : OfKind(plan, "ini")) {
    SCOPED_TRACE(item.dump());
    ASSERT_EQ(item["action"], "write");
    std::string file = item["target"];
    // If several .wsupdate files exist, the last one the directory iterator yields is read.
    if (Upper(file).ends_with(".WSUPDATE")) {
      // Named after the minute it is made in: the one the installation made.
      for (const auto& entry : fs::directory_iterator(Native(c.systemFolder)))
        if (entry.path().extension() == ".wsupdate") file = platform::FromNativePath(entry.path().string());
    }
    core::ProfileIniFile ini(file);
    ASSERT_TRUE(ini.Load().Ok());
    EXPECT_EQ(ini.ReadString(item["section"].get<std::string>(), item["key"].get<std::string>(), "<none>"),
              item["value"]);
  }

  // The registry writes, and every value the commands' key holds is one of them.
  std::vector<std::string> plannedValues;
  for (const json& item : OfKind(plan, "registry")) {
    SCOPED_TRACE(item.dump());
    // In the demo plan, every registry item must write to the current user's hive.
    ASSERT_EQ(item["target"], "HKEY_CURRENT_USER");
    const auto value = platform::RegistryReadValue(platform::RootKey::kCurrentUser, item["section"], item["key"]);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->text, item["value"]);
    plannedValues.push_back(item["key"]);
  }
  // After sorting, the planned keys must equal the values under Software\\Norvane\\Demo, so an
  // unplanned value also fails.
  EXPECT_EQ(demotest::Sorted(plannedValues),
            demotest::Sorted(platform::RegistryEnumValues(platform::RootKey::kCurrentUser, "Software\\Norvane\\Demo")));

  // Uninstall keys are planned as full paths; the hive prefix is stripped to get the subkey for
  // RegistryReadValue.
  const std::string uninstallPrefix = "HKEY_LOCAL_MACHINE\\";
  const std::vector<json> uninstall = OfKind(plan, "uninstall");
  // The demo plan must have exactly three uninstall values.
  EXPECT_EQ(uninstall.size(), 3u);
  for (const json& item : uninstall) {
    SCOPED_TRACE(item.dump());
    const std::string key = item["key"];
    ASSERT_TRUE(key.starts_with(uninstallPrefix));
    const auto value =
        platform::RegistryReadValue(platform::RootKey::kLocalMachine, key.substr(uninstallPrefix.size()), item["name"]);
    ASSERT_TRUE(value.has_value());
    // The installation spells the uninstall program as it lies on disk, which the plan cannot see yet.
    EXPECT_EQ(Upper(value->text), Upper(item["value"]));
  }

  // The shortcuts: made, pointing where planned, and noted in the clean-up record, which
  // notes no other.
  core::MemIniFile record(setup::JoinPath(c.systemFolder, "CLEANUP.INI"));
  // CLEANUP.INI in the installation folder records the shortcuts the installation made.
  ASSERT_TRUE(static_cast<bool>(record.Load()));
  std::vector<std::string> planned;
  for (const json& item : OfKind(plan, "shortcut")) {
    SCOPED_TRACE(item.dump());
    const std::string file = item["file"];
    // A shortcut that cannot be read gives an empty target, which fails the comparison.
    EXPECT_EQ(Upper(platform::ShortcutTarget(file).value_or("")), Upper(item["target"]));
    planned.push_back(Upper(file));
  }
  std::vector<std::string> noted;
  // The Quil CleanUp Groups section lists folders as its key names. Each folder is itself a
  // section whose key names are the shortcut files.
  for (const std::string& folder : record.KeyNames("Quil CleanUp Groups"))
    for (const std::string& name : record.KeyNames(folder)) noted.push_back(Upper(setup::JoinPath(folder, name)));
  // Sorting ignores order, and equality means the record notes no unplanned shortcut and misses no
  // planned one.
  EXPECT_EQ(demotest::Sorted(planned), demotest::Sorted(noted));
  EXPECT_EQ(planned.size(), 2u) << "the program's shortcut and the clean-up's";

  // Each common-files item's folder joined with its files entry must exist after the install.
  for (const json& item : OfKind(plan, "common files"))
    EXPECT_TRUE(platform::FileExists(setup::JoinPath(item["folder"], item["files"]))) << item.dump();
  const std::vector<json> programs = OfKind(plan, "program");
  ASSERT_EQ(programs.size(), 1u);
  // The plan's single program item must be in a state starting with "runs ".
  EXPECT_TRUE(programs[0]["state"].get<std::string>().starts_with("runs ")) << programs[0].dump();
  EXPECT_TRUE(platform::FileExists("C:\\windows\\NVDRIVER.INI")) << "the driver installer ran";
}

// The case names become the test names. The second case shows /I: placing the target below the
// given folder: /I:C:\\Apps\\Tools gives C:\\Apps\\Tools\\NorvaneDemo.
INSTANTIATE_TEST_SUITE_P(
    Folders, DemoPlan,
    ::testing::Values(PlanCase{"default_folder", {}, "C:\\NorvaneDemo", {"C:\\NorvaneDemo", "C:\\NORVANEDEMO\\HELP"}},
                      PlanCase{"folder_given",
                               {"/I:C:\\Apps\\Tools"},
                               "C:\\Apps\\Tools\\NorvaneDemo",
                               {"C:\\Apps", "C:\\Apps\\Tools", "C:\\Apps\\Tools\\NorvaneDemo"}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// The text and JSON forms of the plan must have the same number of lines, in the same order, and
// each text line must start with its item's kind and ": ".
TEST(DemoPlanOutput, JsonLinesCarryTheItemsOfTheText) {
  testsupport::TempState state;
  demotest::PrepareDemoMedia(state);
  const Output text = RunCheck(state, {"--plan", "C:\\media"});
  const Output lines = RunCheck(state, {"--plan", "--json", "C:\\media"});
  ASSERT_EQ(text.exitCode, 0);
  ASSERT_EQ(lines.exitCode, 0);

  const std::vector<json> items = Parsed(lines.lines);
  // Equal line counts are what let index i pair a JSON item with its text line.
  ASSERT_EQ(items.size(), text.lines.size()) << ::testing::PrintToString(text.lines);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(text.lines[i]);
    const std::string kind = items[i]["kind"];
    EXPECT_TRUE(text.lines[i].starts_with(kind + ": "));
    // Every value the item carries is in its line, but a write's action, which the line's
    // form shows, and what may change between the two runs: the free space, and the
    // workstation-update file, named after the minute the plan is made in.
    for (const auto& [name, value] : items[i].items()) {
      if (name == "kind" || name == "action" || name == "free") continue;
      // Strings are searched for as they are; other values by their JSON form, e.g. a count of 12
      // as "12".
      const std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
      if (Upper(shown).ends_with(".WSUPDATE")) continue;
      EXPECT_NE(text.lines[i].find(shown), std::string::npos) << name << "=" << shown;
    }
  }
}

struct RefusalCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string removed;  // a media file taken away first
  int exitCode;
};

// Each refusal must end with an "error: " line and the case's exit code, and must leave no
// installation folder behind.
class DemoPlanRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DemoPlanRefusal, EndsWithTheReason) {
  const RefusalCase& c = GetParam();
  testsupport::TempState state;
  demotest::PrepareDemoMedia(state);
  // Media paths here are native, under drive_c in the temporary state.
  if (!c.removed.empty()) fs::remove(state.Native("drive_c/media/" + c.removed));
  std::vector<std::string> arguments{"--plan", "C:\\media"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());

  const Output output = RunCheck(state, arguments);

  EXPECT_EQ(output.exitCode, c.exitCode) << ::testing::PrintToString(output.lines);
  ASSERT_FALSE(output.lines.empty());
  EXPECT_TRUE(output.lines.back().starts_with("error: ")) << output.lines.back();
  // drive_c/NorvaneDemo is the native form of C:\\NorvaneDemo, the default target in the first
  // plan case.
  EXPECT_FALSE(fs::exists(state.Native("drive_c/NorvaneDemo"))) << "a plan makes nothing";
}

// Exit code 2 covers a missing archive and an unreachable share; 3 covers an unknown switch and
// /U.
INSTANTIATE_TEST_SUITE_P(
    Refusals, DemoPlanRefusal,
    ::testing::Values(RefusalCase{"missing_archive", {}, "help.zip", 2},
                      RefusalCase{"unreachable_share", {"/I:\\\\nowhere\\share"}, "", 2},
                      RefusalCase{"unknown_switch", {"/Z"}, "", 3},
                      RefusalCase{"update", {"/U"}, "", 3}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
