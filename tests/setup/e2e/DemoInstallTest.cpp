// The demo product installed by the real setup program from its media, silently, into
// a private drive C:, and then updated in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/TempState.h"

namespace {

namespace fs = std::filesystem;

const fs::path kProgram = NORVANE_SETUP_PROGRAM;
const fs::path kMedia = NORVANE_DEMO_MEDIA;
const fs::path kPayload = NORVANE_DEMO_PAYLOAD;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class DemoInstall : public ::testing::Test {
 protected:
  DemoInstall() {
    state_.SetVariable("TMPDIR", state_.Native("drive_c/temp"));
    state_.SetVariable("DISPLAY", std::nullopt);
    state_.SetVariable("LANG", "en_GB.UTF-8");
    fs::create_directories(state_.Native("drive_c/temp"));
    const fs::path media = state_.Native("drive_c/media");
    fs::create_directories(media);
    fs::copy(kMedia, media);
    const std::string program = "setup" + std::string(platform::kExecutableSuffix);
    fs::copy_file(kProgram, media / program);
    for (const char* code : {"uk", "dk"}) {
      const std::string module = "setup_" + std::string(code) + std::string(platform::kLibrarySuffix);
      fs::copy_file(kProgram.parent_path() / module, media / module);
    }
  }

  static int Run(const std::string& arguments) {
    const std::string program = "C:\\media\\setup" + std::string(platform::kExecutableSuffix);
    const platform::StartResult result = platform::StartProcess(program + arguments, "C:\\media", true);
    EXPECT_EQ(result.error, platform::error::kSuccess);
    return static_cast<int>(result.exitCode);
  }

  // The lines of the logs in the temporary folder, oldest first, each log once.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp")))
      if (entry.path().extension() == ".log") names.push_back(entry.path().string());
    std::vector<std::string> lines;
    for (const std::string& name : Sorted(names))
      for (const std::string& line : Lines(ReadFile(name))) lines.push_back(line);
    return lines;
  }

  static core::MemIniFile LoadIni(const std::string& drivePath) {
    core::MemIniFile ini(drivePath);
    EXPECT_TRUE(static_cast<bool>(ini.Load())) << drivePath;
    return ini;
  }

  std::string Installed(const std::string& relative) const { return state_.Native("drive_c/NorvaneDemo/" + relative); }

  testsupport::TempState state_;
};

TEST_F(DemoInstall, SilentInstallationLeavesFilesRecordAndWorkstationFile) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);

  // Every payload file the masks select, with its content; the folders the options
  // create are made in upper case, the installation folder as the script spells it.
  const struct {
    const char* installed;
    const char* payload;
    bool readOnly;
  } files[] = {
      {"Program/config.ini", "program/config.ini", true},  // made read-only after unpacking
      {"Program/demo", "program/demo", false},
      {"Program/readme.txt", "program/readme.txt", false},
      {"Program/shared.dll", "program/shared.dll", false},
      {"Program/symbols.lib", "program/symbols.lib", false},
      {"Program/tools/runtime-remove.sh", "program/tools/runtime-remove.sh", false},
      {"HELP/index.htm", "help/index.htm", true},  // the sub-option's FileAttr 1
      {"HELP/manual.txt", "help/manual.txt", true},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.installed);
    ASSERT_TRUE(fs::is_regular_file(Installed(file.installed)));
    EXPECT_EQ(ReadFile(Installed(file.installed)), ReadFile(kPayload / file.payload));
    const std::uint32_t attributes = platform::GetFileAttributes(platform::FromNativePath(Installed(file.installed)));
    EXPECT_EQ((attributes & platform::attr::kReadOnly) != 0, file.readOnly);
  }
  EXPECT_FALSE(fs::exists(Installed("HELP/NOTES"))) << "\"*.txt;*.htm\" does not select it";
  EXPECT_FALSE(fs::exists(Installed("HELP/images"))) << "masks apply to the stored folder and name";
  EXPECT_FALSE(fs::exists(state_.Native("drive_c/NorvaneDemo/Symbols"))) << "an option not selected";
  EXPECT_TRUE(fs::is_regular_file(state_.Native("drive_c/Program Files/Common Files/Norvane/shared.dll")));

  const core::MemIniFile demoIni = LoadIni("C:\\NorvaneDemo\\Program\\DEMO.INI");
  EXPECT_EQ(demoIni.ReadString("Settings", "Version", ""), "1.0");
  EXPECT_EQ(demoIni.ReadString("Paths", "Program", ""), "C:\\NorvaneDemo\\Program\\");

  // The clean-up record, section by section.
  const core::MemIniFile record = LoadIni("C:\\NorvaneDemo\\Program\\CLEANUP.INI");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "System", ""), "Norvane Demo");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "Version", ""), "1.0");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "flash", ""), "Norvane Demo 1.0");
  EXPECT_EQ(record.ReadString("Language", "LangCode", ""), "uk");
  EXPECT_EQ(record.ReadString("AppTest", "App", ""), "Norvane Demo 1.0");
  EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", "C:\\NorvaneDemo\\Program", 0), 1);
  EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", "C:\\NORVANEDEMO\\PROGRAM", 0), 1);
  EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", "C:\\NORVANEDEMO\\HELP", 0), 1);
  const std::string program = "SETUP" + std::string(platform::kExecutableSuffix);
  for (const std::string& key : {program, "setup_uk" + std::string(platform::kLibrarySuffix), std::string("WSTATION.INI")})
    EXPECT_TRUE(record.ValueExists("C:\\NorvaneDemo\\Program", key)) << key;
  EXPECT_EQ(Sorted(record.KeyNames("C:\\NORVANEDEMO\\HELP")), (std::vector<std::string>{"index.htm", "manual.txt"}));
  for (const char* key : {"config.ini", "demo", "readme.txt", "shared.dll", "symbols.lib", "tools\\runtime-remove.sh"})
    EXPECT_TRUE(record.ValueExists("C:\\NORVANEDEMO\\PROGRAM", key)) << key;
  EXPECT_TRUE(record.SectionExists("UninstallExternals"));

  // The workstation file.
  const core::MemIniFile workstation = LoadIni("C:\\NorvaneDemo\\Program\\WSTATION.INI");
  EXPECT_EQ(workstation.ReadString("System Info", "Name", ""), "Norvane Demo");
  EXPECT_EQ(workstation.ReadString("System Info", "dk_Flash", ""), "Norvane Demo 1.0 (dansk)");
  EXPECT_EQ(workstation.ReadString("Language", "LangCode", ""), "uk");
  EXPECT_EQ(workstation.ReadString("UnInstall", "Key", ""), "NorvaneDemoWorkstation");
  EXPECT_EQ(workstation.ReadString("AppTest", "App", ""), "Norvane Demo 1.0");
  EXPECT_EQ(workstation.ReadString("Files", "0", ""), "C:\\NORVANEDEMO\\PROGRAM\\demo.ini");
  EXPECT_EQ(workstation.ReadString("Files", "1", ""), "C:\\NORVANEDEMO\\PROGRAM\\symbols.lib");
  EXPECT_EQ(workstation.ReadString("Files", "2", ""), "C:\\NORVANEDEMO\\PROGRAM\\demo");
  EXPECT_EQ(workstation.ReadString("CleanUpFiles", "0", ""), "demo.ini");
  EXPECT_EQ(workstation.ReadString("CommonFiles", "Files1", ""), "shared.dll");
  EXPECT_EQ(workstation.ReadString("Groups", "IconTitle1", ""), "Norvane Demo (workstation)");

  // The workstation-update file of the "<WSU>" line.
  std::vector<std::string> updates;
  for (const auto& entry : fs::directory_iterator(Installed("Program")))
    if (entry.path().extension() == ".wsupdate") updates.push_back(entry.path().string());
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_NE(ReadFile(updates[0]).find("Symbols="), std::string::npos);

  const std::vector<std::string> log = LogLines();
  const auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(has("Extracting files from: C:\\media\\program.zip"));
  EXPECT_TRUE(has("Extracting files from: C:\\media\\help.zip"));
  for (const char* step : {"Check Installpath", "Install files", "Finish", "Terminate"}) EXPECT_TRUE(has(step)) << step;
  for (const char* file : {"C:\\NORVANEDEMO\\PROGRAM\\config.ini", "C:\\NORVANEDEMO\\PROGRAM\\demo",
                           "C:\\NORVANEDEMO\\HELP\\index.htm", "C:\\NORVANEDEMO\\HELP\\manual.txt"})
    EXPECT_TRUE(has(file)) << file;
}

TEST_F(DemoInstall, UpdateFindsTheInstallationAndHonoursNewerOnly) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  // One installed file is older than the archive's entry, one newer and changed.
  const fs::path older = Installed("Program/readme.txt");
  const fs::path newer = Installed("Program/symbols.lib");
  std::ofstream(older, std::ios::trunc) << "old text";
  std::ofstream(newer, std::ios::trunc) << "edited by the user";
  fs::last_write_time(older, fs::last_write_time(older) - std::chrono::hours(24 * 365));
  fs::last_write_time(newer, fs::last_write_time(newer) + std::chrono::hours(24 * 365));

  ASSERT_EQ(Run(" /Q /U:C:\\NorvaneDemo"), 0);
  EXPECT_EQ(ReadFile(older), ReadFile(kPayload / "program/readme.txt"));
  EXPECT_EQ(ReadFile(newer), "edited by the user");
  const std::vector<std::string> log = LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "   Update"), log.end());
}

TEST_F(DemoInstall, MissingArchiveEndsTheSilentRunInOrder) {
  fs::remove(state_.Native("drive_c/media/help.zip"));
  Run(" /Q /I:C:\\");
  const std::vector<std::string> log = LogLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Terminate"), 1);
  EXPECT_EQ(std::find(log.begin(), log.end(), "Finish"), log.end());
  EXPECT_TRUE(fs::exists(Installed("Program/CLEANUP.INI"))) << "the record of what was installed is kept";
}

}  // namespace
