// The setup-check program on small media made by the test: each kind of fault in a
// script or its archives gives its finding at its line, and the demo media none.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Programs.h"
#include "tests/support/TempState.h"
#include "tests/support/ZipArchives.h"

namespace {

using testsupport::Item;

struct Outcome {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// The checker runs as a separate process with the given arguments. Its output goes to check.out in
// the temporary state, which every call overwrites. A failed start is a non-fatal expectation, so
// Wait and the read still happen and the case fails on its own checks.
Outcome RunCheck(testsupport::TempState& state, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{NORVANE_SETUP_CHECK_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::string output = state.Native("check.out");
  testsupport::ChildProcess check(command, {.outputFile = output});
  EXPECT_TRUE(check.Started()) << check.StartError();
  Outcome outcome;
  outcome.exitCode = check.Wait();
  outcome.lines = testsupport::Lines(state.ReadNative("check.out"));
  return outcome;
}

// A sound product: one option unpacking two files.
const std::vector<Item> kFiles = {{"a.txt", "alpha"}, {"doc/readme.txt", "read me"}};

// One fault kind: the script, the archives to build beside it, and the finding and exit code
// expected. In the cases below, exit code 1 goes with warnings and 2 with errors.
struct FaultCase {
  std::string name;
  // Each line ends in "\n", the last one too, so an empty list gives an empty script.
  std::string script;  // lines joined with "\n"; line 1 is the first
  std::vector<std::pair<std::string, std::vector<Item>>> archives;
  std::string finding;  // what follows "setup.ini:" in the output
  int exitCode;
  std::vector<std::string> otherFiles = {};  // empty files on the media
};

std::string Script(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::vector<std::string> kSound = {"[IMainOption1]", "Caption=Main", "[ISubOption1.1]", "Caption=Files",
                                         "PackFile=files.zip"};

std::vector<std::string> SoundWith(std::vector<std::string> more) {
  std::vector<std::string> lines = kSound;
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Finds the first "alpha-alpha" in the raw archive bytes and upper-cases its first letter. The
// entry's content is left different from what its stored checksum describes. This needs the
// content to appear verbatim in the archive, as kStoredAlpha's entry is built to.
std::string DamagedCopy(const std::string& bytes) {
  std::string damaged = bytes;
  const std::size_t at = damaged.find("alpha-alpha");
  damaged[at] = 'A';
  return damaged;
}

// Each parameterised case gets its own temporary state, so the media of one case never reach
// another.
class SetupCheckFaults : public ::testing::TestWithParam<FaultCase> {
 protected:
  testsupport::TempState state;
};

// The media are built in order: script, archives, empty extra files, and only then the damage.
// DamagedCopy therefore works on the finished archive.
TEST_P(SetupCheckFaults, ReportsTheFaultAtItsLine) {
  const FaultCase& fault = GetParam();
  state.WriteNative("media/setup.ini", fault.script);
  for (const auto& [name, items] : fault.archives) testsupport::MakeArchive(state.Native("media/" + name), items);
  for (const std::string& name : fault.otherFiles) state.WriteNative("media/" + name, "");
  // Only the case named damaged_entry is altered after its archive is made; its name is the
  // switch.
  if (fault.name == "damaged_entry")
    state.WriteNative("media/files.zip", DamagedCopy(state.ReadNative("media/files.zip")));

  // The checker is given the media folder, not the script, so it finds setup.ini and the archives
  // itself.
  const Outcome outcome = RunCheck(state, {state.Native("media")});

  // The finding is matched as a substring of any output line, because each line carries more text
  // before "setup.ini:".
  const std::string wanted = "setup.ini:" + fault.finding;
  EXPECT_TRUE(std::any_of(outcome.lines.begin(), outcome.lines.end(),
                          [&](const std::string& line) { return line.find(wanted) != std::string::npos; }))
      << "wanted: " << wanted << "\ngot:\n"
      << ::testing::PrintToString(outcome.lines);
  EXPECT_EQ(outcome.exitCode, fault.exitCode);
}

// The repeated "alpha" text is what DamagedCopy searches for in the archive bytes.
const std::vector<Item> kStoredAlpha = {{"a.txt", "alpha-alpha-alpha", std::nullopt, true}};

INSTANTIATE_TEST_SUITE_P(
    Kinds, SetupCheckFaults,
    ::testing::Values(
        FaultCase{"misspelt_key", Script(SoundWith({"PakFile=more.zip"})), {{"files.zip", kFiles}},
                  "6: warning: unknown key PakFile in [ISubOption1.1]; did you mean PackFile?", 1},
        FaultCase{"misspelt_section", Script(SoundWith({"[IMainOptoin2]", "Caption=Two"})), {{"files.zip", kFiles}},
                  "6: warning: unknown section [IMainOptoin2]; did you mean [IMainOption2]?", 1},
        FaultCase{"language_key_without_base", Script(SoundWith({"dk_Describe=Filer"})), {{"files.zip", kFiles}},
                  "6: warning: key dk_Describe has no base key Describe in [ISubOption1.1]; other languages read "
                  "the default",
                  1},
        FaultCase{"key_twice", Script(SoundWith({"Caption=Other"})), {{"files.zip", kFiles}},
                  "4: warning: key Caption occurs again at line 6, which wins", 1},
        FaultCase{"section_twice", Script({"[System Info]", "Name=A", "[IMainOption1]", "Caption=Main",
                                           "[ISubOption1.1]", "Caption=Files", "PackFile=files.zip", "[System Info]",
                                           "Title=B"}),
                  {{"files.zip", kFiles}},
                  "8: warning: section [System Info] occurs again; the lines under line 1 are not read", 1},
        FaultCase{"missing_archive", Script(kSound), {},
                  "5: error: archive files.zip cannot be read: The system cannot find the file specified.", 2},
        FaultCase{"damaged_entry", Script(kSound), {{"files.zip", kStoredAlpha}},
                  "5: error: archive files.zip: entry a.txt is damaged: CRC error", 2},
        FaultCase{"climbing_entry", Script(kSound), {{"files.zip", {{"../evil.txt", "x"}, {"a.txt", "a"}}}},
                  "5: error: archive files.zip: entry ..\\evil.txt is refused by the installer: it climbs out of the "
                  "target folder",
                  2},
        FaultCase{"link_entry", Script(kSound),
                  {{"files.zip", {{"a.txt", "a"}, {"link", "/etc/passwd", std::nullopt, false, 0120777}}}},
                  "5: error: archive files.zip: entry link is refused by the installer: it is a symbolic link", 2},
        FaultCase{"case_twins", Script(kSound), {{"files.zip", {{"Read.me", "1"}, {"READ.ME", "2"}}}},
                  "5: warning: archive files.zip: entries Read.me and READ.ME differ only in letter case; one "
                  "overwrites the other",
                  1},
        FaultCase{"mask_without_match", Script(SoundWith({"Files=*.txt;*.doc"})), {{"files.zip", kFiles}},
                  "6: warning: mask *.doc in [ISubOption1.1] matches no entry of its archives", 1},
        FaultCase{"attributes_of_a_file_never_installed", Script(SoundWith({"FileAttr1=0,+1,config.ini"})),
                  {{"files.zip", kFiles}},
                  "6: warning: FileAttr1 in [ISubOption1.1] names config.ini, which no option installs", 1},
        FaultCase{"gap_in_the_options", Script(SoundWith({"[IMainOption3]", "Caption=Three"})), {{"files.zip", kFiles}},
                  "6: warning: section [IMainOption3] is never read: the list ends at [IMainOption2], which has no "
                  "Caption",
                  1},
        FaultCase{"gap_in_the_externals", Script(SoundWith({"[IExternal2]", "Describe=Viewer"})),
                  {{"files.zip", kFiles}},
                  "6: warning: section [IExternal2] is never read: the list ends at [IExternal1], which has no "
                  "Describe",
                  1},
        FaultCase{"archive_of_a_language_only_its_module_names",
                  Script(SoundWith({"de_PackFile=missing.zip"})), {{"files.zip", kFiles}},
                  "6: error: archive missing.zip cannot be read: The system cannot find the file specified.", 2,
                  {"setup_de" + std::string(platform::kLibrarySuffix)}},
        FaultCase{"external_program_not_on_the_media",
                  Script(SoundWith({"[IExternal1]", "Describe=Viewer", "LibName=viewer", "ProgName=install.exe",
                                    "FileId=disk1.id"})),
                  {{"files.zip", kFiles}},
                  "9: warning: ProgName of [IExternal1]: install.exe is not on the media (looked for in ", 1,
                  {"viewer/disk1.id"}},
        FaultCase{"commands_without_update_first", Script(SoundWith({"[IIniFiles1.1]", "C:\\A.INI,S,K=1"})),
                  {{"files.zip", kFiles}}, "6: warning: [IIniFiles1.1] has no UpdateFirst; its commands are ignored",
                  1},
        FaultCase{"unknown_macro", Script(SoundWith({"CommonFolder=%COMONFILES%\\Norvane"})), {{"files.zip", kFiles}},
                  "6: warning: unknown macro %COMONFILES% in [ISubOption1.1]", 1},
        FaultCase{"variable_used_before_its_definition",
                  Script(SoundWith({"[IIniFiles1.1]", "UpdateFirst=0", "%SYSDIR%\\A.INI,S,Path=%TOOLS%",
                                    "<DEFVAR TOOLS>C:\\B.INI,Paths,Tools=C:\\TOOLS"})),
                  {{"files.zip", kFiles}}, "8: warning: user variable TOOLS is used before any command defines it", 1},
        FaultCase{"condition_on_a_variable_never_defined",
                  Script(SoundWith({"[IIniFiles1.1]", "UpdateFirst=0", "<IF EDITION=Pro>%SYSDIR%\\A.INI,S,K=1"})),
                  {{"files.zip", kFiles}}, "8: warning: the condition tests EDITION, which no command defines", 1},
        FaultCase{"unknown_registry_root",
                  Script(SoundWith({"[IIniFiles1.1]", "UpdateFirst=0", "HKEY_LOCAL_MASHINE,Software\\X,V=1"})),
                  {{"files.zip", kFiles}}, "8: error: unknown registry root HKEY_LOCAL_MASHINE", 2},
        FaultCase{"command_without_target", Script(SoundWith({"[IIniFiles1.1]", "UpdateFirst=0", "Paths=C:\\X"})),
                  {{"files.zip", kFiles}}, "8: warning: the command names no file or registry root; it is dropped", 1}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Exit code 0 means no finding at all. The output is printed only when that fails.
TEST(SetupCheck, DemoMediaHaveNoFaults) {
  testsupport::TempState state;
  const Outcome outcome = RunCheck(state, {NORVANE_DEMO_MEDIA});
  EXPECT_EQ(outcome.exitCode, 0) << ::testing::PrintToString(outcome.lines);
}

// What stays after a silent installation and its clean-up, by group.
std::vector<std::string> Group(const std::vector<std::string>& lines, const std::string& heading) {
  std::vector<std::string> group;
  // The heading must be a line by itself ending in ":". The group is the run of lines right after
  // it that start with two spaces, and it ends at the first line that does not. A missing heading
  // gives an empty group. For example, "files:", "  stays: x", "shortcuts:" gives {"  stays: x"}.
  auto line = std::find(lines.begin(), lines.end(), heading + ":");
  if (line == lines.end()) return group;
  for (++line; line != lines.end() && line->starts_with("  "); ++line) group.push_back(*line);
  return group;
}

TEST(SetupCheckRoundTrip, DemoLeavesOnlyWhatStaysByDesign) {
  testsupport::TempState state;
  const Outcome outcome = RunCheck(state, {"--round-trip", NORVANE_DEMO_MEDIA});

  // The driver installer the demo runs is another vendor's program: what it writes is not
  // the product's clean-up's to remove, but a round trip cannot tell it from the product's.
  EXPECT_EQ(outcome.exitCode, 2) << ::testing::PrintToString(outcome.lines);
  // Exactly one file is expected to stay: the one the demo's driver installer writes.
  EXPECT_EQ(Group(outcome.lines, "files"), std::vector<std::string>{"  stays: drive_c\\windows\\NVDRIVER.INI"});
  EXPECT_EQ(Group(outcome.lines, "shortcuts"), std::vector<std::string>{});
  // Shared common files and the values the script's commands write are not the clean-up's.
  EXPECT_EQ(Group(outcome.lines, "common files"),
            std::vector<std::string>{"  stays: drive_c\\Program Files\\Common Files\\Norvane\\shared.dll"});
}

// A product whose command writes a file its clean-up does not know of.
void MakeLeakyMedia(const testsupport::TempState& state) {
  // The last line is a command under [IIniFiles1.1] that writes C:\EXTRA.INI. It runs because
  // UpdateFirst is set, and the record the clean-up works from does not name that file.
  state.WriteNative("media/setup.ini", Script({"[System Info]", "Name=Leaky", "InstallRoot=Leaky", "[IMainOption1]",
                                               "Caption=Main", "[ISubOption1.1]", "Caption=Files", "Selected=1",
                                               "PackFile=files.zip", "[IIniFiles1.1]", "UpdateFirst=0",
                                               "C:\\EXTRA.INI,Section,Key=1"}));
  testsupport::MakeArchive(state.Native("media/files.zip"), kFiles);
}

TEST(SetupCheckRoundTrip, AFileTheCleanUpLeavesIsNamed) {
  testsupport::TempState state;
  MakeLeakyMedia(state);

  const Outcome outcome = RunCheck(state, {"--round-trip", state.Native("media")});

  EXPECT_EQ(outcome.exitCode, 2) << ::testing::PrintToString(outcome.lines);
  // The leaked file is named relative to the state folder, through its drive_c folder.
  EXPECT_EQ(Group(outcome.lines, "files"), std::vector<std::string>{"  stays: drive_c\\EXTRA.INI"});
}

// Every output line must parse as JSON; parse throws on any other line, which fails the test. Only
// objects whose group is "files" are compared, so the other groups may report anything.
TEST(SetupCheckRoundTrip, JsonGivesOneObjectPerDifference) {
  testsupport::TempState state;
  MakeLeakyMedia(state);

  const Outcome outcome = RunCheck(state, {"--round-trip", "--json", state.Native("media")});

  EXPECT_EQ(outcome.exitCode, 2);
  std::vector<nlohmann::json> files;
  for (const std::string& line : outcome.lines) {
    const nlohmann::json difference = nlohmann::json::parse(line);
    EXPECT_TRUE(difference.contains("change") && difference.contains("name")) << line;
    if (difference["group"] == "files") files.push_back(difference);
  }
  // The object's keys are the group, the change and the name. A comparison against a one-element
  // list demands that exactly one file difference is reported.
  const nlohmann::json extra = {{"group", "files"}, {"change", "stays"}, {"name", "drive_c\\EXTRA.INI"}};
  EXPECT_EQ(files, std::vector<nlohmann::json>{extra});
}

TEST(SetupCheck, JsonGivesOneObjectPerFinding) {
  testsupport::TempState state;
  state.WriteNative("media/setup.ini", Script(SoundWith({"PakFile=\"more.zip\""})));
  testsupport::MakeArchive(state.Native("media/files.zip"), kFiles);

  // The checker is given the script file itself rather than the media folder.
  const Outcome outcome = RunCheck(state, {"--json", state.Native("media/setup.ini")});

  // One finding gives one line; any other output, such as a second finding, fails the test at
  // once.
  ASSERT_EQ(outcome.lines.size(), 1u) << ::testing::PrintToString(outcome.lines);
  const std::string& line = outcome.lines.front();
  // The path is a JSON string, so each backslash is written twice, and the C++ literal doubles
  // each again: "\\\\" here matches one separator in the path.
  EXPECT_TRUE(line.starts_with("{\"file\":\"Z:\\\\")) << line;
  EXPECT_TRUE(line.ends_with("\\\\media\\\\setup.ini\",\"line\":6,\"level\":\"warning\",\"text\":\"unknown key PakFile "
                             "in [ISubOption1.1]; did you mean PackFile?\"}"))
      << line;
  EXPECT_EQ(outcome.exitCode, 1);
}

}  // namespace
