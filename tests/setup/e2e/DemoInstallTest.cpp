// The demo product installed by the real setup program from its media, silently, into
// a private drive C:, and then updated in place.
#include "tests/setup/e2e/DemoFixture.h"

namespace demotest {
namespace {

TEST_F(DemoInstall, SilentInstallationLeavesFilesRecordAndWorkstationFile) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);

  // Every payload file the masks select, with its content; the folders the options
  // create are made in upper case, the installation folder as the script spells it.
  const struct {
    const char* installed;
    const char* payload;
    bool readOnly;
  } files[] = {
      {"config.ini", "program/config.ini", true},  // made read-only after unpacking
      {"demo", "program/demo", false},
      {"readme.txt", "program/readme.txt", false},
      {"shared.dll", "program/shared.dll", false},
      {"symbols.lib", "program/symbols.lib", false},
      {"tools/runtime-remove.sh", "program/tools/runtime-remove.sh", false},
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
  for (const char* program : {"demo", "tools/runtime-remove.sh"})
    EXPECT_NE(fs::status(Installed(program)).permissions() & fs::perms::owner_exec, fs::perms::none) << program;
  EXPECT_FALSE(fs::exists(Installed("HELP/NOTES"))) << "\"*.txt;*.htm\" does not select it";
  EXPECT_FALSE(fs::exists(Installed("HELP/images"))) << "masks apply to the stored folder and name";
  EXPECT_FALSE(fs::exists(state_.Native("drive_c/NorvaneDemo/Symbols"))) << "an option not selected";
  EXPECT_TRUE(fs::is_regular_file(state_.Native("drive_c/Program Files/Common Files/Norvane/shared.dll")));

  const core::MemIniFile demoIni = LoadIni("C:\\NorvaneDemo\\DEMO.INI");
  EXPECT_EQ(demoIni.ReadString("Settings", "Version", ""), "1.0");
  EXPECT_EQ(demoIni.ReadString("Paths", "Program", ""), "C:\\NorvaneDemo\\");

  // The clean-up record, section by section.
  const core::MemIniFile record = LoadIni("C:\\NorvaneDemo\\CLEANUP.INI");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "System", ""), "Norvane Demo");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "Version", ""), "1.0");
  EXPECT_EQ(record.ReadString("Quil CleanUp", "flash", ""), "Norvane Demo 1.0");
  EXPECT_EQ(record.ReadString("Language", "LangCode", ""), "uk");
  EXPECT_EQ(record.ReadString("AppTest", "App", ""), "Norvane Demo 1.0");
  EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", "C:\\NorvaneDemo", 0), 1);
  EXPECT_EQ(record.ReadInteger("Quil CleanUp Directories", "C:\\NORVANEDEMO\\HELP", 0), 1);
  const std::string program = "SETUP" + std::string(platform::kExecutableSuffix);
  for (const std::string& key : {program, "setup_uk" + std::string(platform::kLibrarySuffix), std::string("WSTATION.INI"),
                                 std::string("DEMO.INI"), std::string("*.wsupdate")})
    EXPECT_TRUE(record.ValueExists("C:\\NorvaneDemo", key)) << key;
  EXPECT_EQ(Sorted(record.KeyNames("C:\\NORVANEDEMO\\HELP")), (std::vector<std::string>{"index.htm", "manual.txt"}));
  for (const char* key : {"config.ini", "demo", "readme.txt", "shared.dll", "symbols.lib", "tools\\runtime-remove.sh"})
    EXPECT_TRUE(record.ValueExists("C:\\NORVANEDEMO", key)) << key;
  EXPECT_TRUE(record.SectionExists("UninstallExternals"));

  // The workstation file.
  const core::MemIniFile workstation = LoadIni("C:\\NorvaneDemo\\WSTATION.INI");
  EXPECT_EQ(workstation.ReadString("System Info", "Name", ""), "Norvane Demo");
  EXPECT_EQ(workstation.ReadString("System Info", "dk_Flash", ""), "Norvane Demo 1.0 (dansk)");
  EXPECT_EQ(workstation.ReadString("Language", "LangCode", ""), "uk");
  EXPECT_EQ(workstation.ReadString("UnInstall", "Key", ""), "NorvaneDemoWorkstation");
  EXPECT_EQ(workstation.ReadString("AppTest", "App", ""), "Norvane Demo 1.0");
  EXPECT_EQ(workstation.ReadString("Files", "0", ""), "C:\\NORVANEDEMO\\demo.ini");
  EXPECT_EQ(workstation.ReadString("Files", "1", ""), "C:\\NORVANEDEMO\\symbols.lib");
  EXPECT_EQ(workstation.ReadString("Files", "2", ""), "C:\\NORVANEDEMO\\demo");
  EXPECT_EQ(workstation.ReadString("CleanUpFiles", "0", ""), "demo.ini");
  EXPECT_EQ(workstation.ReadString("CommonFiles", "Files1", ""), "shared.dll");
  EXPECT_EQ(workstation.ReadString("Groups", "IconTitle1", ""), "Norvane Demo (workstation)");

  // The workstation-update file of the "<WSU>" line.
  std::vector<std::string> updates;
  for (const auto& entry : fs::directory_iterator(Installed("")))
    if (entry.path().extension() == ".wsupdate") updates.push_back(entry.path().string());
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_NE(ReadFile(updates[0]).find("Symbols="), std::string::npos);

  const std::vector<std::string> log = LogLines();
  const auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(has("Extracting files from: C:\\media\\program.zip"));
  EXPECT_TRUE(has("Extracting files from: C:\\media\\help.zip"));
  for (const char* step : {"Check Installpath", "Install files", "Finish", "Terminate"}) EXPECT_TRUE(has(step)) << step;
  for (const char* file : {"C:\\NORVANEDEMO\\config.ini", "C:\\NORVANEDEMO\\demo",
                           "C:\\NORVANEDEMO\\HELP\\index.htm", "C:\\NORVANEDEMO\\HELP\\manual.txt"})
    EXPECT_TRUE(has(file)) << file;
}

TEST_F(DemoInstall, UpdateFindsTheInstallationAndHonoursNewerOnly) {
  ASSERT_EQ(Run(" /Q /I:C:\\"), 0);
  // One installed file is older than the archive's entry, one newer and changed.
  const fs::path older = Installed("readme.txt");
  const fs::path newer = Installed("symbols.lib");
  std::ofstream(older, std::ios::trunc) << "old text";
  std::ofstream(newer, std::ios::trunc) << "edited by the user";
  fs::last_write_time(older, fs::last_write_time(older) - std::chrono::hours(24 * 365));
  fs::last_write_time(newer, fs::last_write_time(newer) + std::chrono::hours(24 * 365));

  ASSERT_EQ(Run(" /Q /U:C:\\NorvaneDemo"), 0);
  EXPECT_EQ(ReadFile(older), ReadFile(kPayload / "program/readme.txt"));
  EXPECT_EQ(ReadFile(newer), "edited by the user");
  std::vector<std::string> log = LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "   Update"), log.end());

  // The version test of the update set refuses an installation older than 1.0.
  std::ofstream(Installed("DEMO.INI"), std::ios::trunc) << "[Settings]\r\nVersion=0.9\r\n";
  std::ofstream(older, std::ios::trunc) << "old text";
  fs::last_write_time(older, fs::last_write_time(older) - std::chrono::hours(24 * 365));
  EXPECT_EQ(Run(" /Q /U:C:\\NorvaneDemo"), 2);
  log = LogLines();
  const auto refused = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.find("The installed demo is older than 1.0.") != std::string::npos;
  });
  EXPECT_NE(refused, log.end());
  EXPECT_EQ(ReadFile(older), "old text") << "nothing is installed over a refused version";
}

TEST_F(DemoInstall, MissingArchiveEndsTheSilentRunInOrder) {
  fs::remove(state_.Native("drive_c/media/help.zip"));
  EXPECT_EQ(Run(" /Q /I:C:\\"), 2);
  const std::vector<std::string> log = LogLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Terminate"), 1);
  EXPECT_EQ(std::find(log.begin(), log.end(), "Finish"), log.end());
  EXPECT_TRUE(fs::exists(Installed("CLEANUP.INI"))) << "the record of what was installed is kept";
}

}  // namespace
}  // namespace demotest
