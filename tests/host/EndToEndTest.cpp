// tabulex-host with the real Tabulex library: the demo project's saved exports run in
// tool mode under a private X server, the save dialog answered by typing a file name.
// The host program, the plug-in, the language module and the settings are copied into
// a folder of their own, as an installation would hold them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/TempState.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string WithoutTime(const std::string& xml) {
  return std::regex_replace(xml, std::regex("Time=\"[^\"]*\""), "Time=\"\"");
}

// The exit code of a command line, or -1 when it could not run.
int ExitCodeOf(const std::string& commandLine) {
  const platform::StartResult result = platform::StartProcess(commandLine, "", true);
  return result.error == platform::error::kSuccess && result.finished ? static_cast<int>(result.exitCode) : -1;
}

class HostProgram : public ::testing::Test {
 protected:
  HostProgram() : bin_(fs::path(state_.Root()) / "bin"), exports_(fs::path(state_.Root()) / "exports") {
    fs::create_directories(bin_);
    fs::create_directories(exports_);
    for (const char* file : {"tabulex-host", "Tabulex.so", "Lexmod_uk.so", "Language.ini"}) {
      fs::copy_file(fs::path(TABULEX_BIN_DIR) / file, bin_ / file);
    }
    // The saved exports of the demo, starting in the exports folder.
    const std::string folder = platform::FromNativePath(exports_.string()) + "\\";
    std::ofstream(bin_ / "Tabulex.ini", std::ios::binary)
        << Read(fs::path(TABULEX_EXAMPLES_DIR) / "Tabulex.ini") << "LastSavePath1=" << folder << "\r\n"
        << "LastSavePath2=" << folder << "\r\n";
  }

  int RunHost(const std::string& param, const std::string& typedName) {
    return ExitCodeOf(std::string("sh ") + Quoted(TABULEX_XVFB_SCRIPT) + " " + Quoted(bin_ / "tabulex-host") + " " +
               Quoted(fs::path(TABULEX_EXAMPLES_DIR) / "DemoProject.json") + " " + Quoted(bin_ / "Tabulex.so") + " " +
               param + " " + typedName);
  }

  testsupport::TempState state_;
  fs::path bin_;
  fs::path exports_;
};

TEST_F(HostProgram, RunsSavedExportsOfTheDemoProject) {
  ASSERT_EQ(RunHost("LIST=PartsCsv", "parts-export.csv"), 0);
  EXPECT_EQ(Read(exports_ / "parts-export.csv"), Read(fs::path(TABULEX_EXPECTED_DIR) / "PartsCsv.csv"));

  ASSERT_EQ(RunHost("list=partsxml", "parts-export.xml"), 0);
  const std::string xml = Read(exports_ / "parts-export.xml");
  EXPECT_TRUE(std::regex_search(xml, std::regex("Time=\"[0-9/-]+ [0-9:]+( [AP]M)?\""))) << xml;
  EXPECT_EQ(WithoutTime(xml), WithoutTime(Read(fs::path(TABULEX_EXPECTED_DIR) / "PartsXml.xml")));

  // Each export remembers its folder in its own block, in drive form.
  const std::string settings = Read(bin_ / "Tabulex.ini");
  const std::string folder = platform::FromNativePath(exports_.string()) + "\\";
  EXPECT_NE(settings.find("LastSavePath1=" + folder + "\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("LastSavePath2=" + folder + "\r\n"), std::string::npos) << settings;
}

TEST_F(HostProgram, RefusesWhatItCannotRun) {
  const std::string host = Quoted(bin_ / "tabulex-host");
  const std::string project = Quoted(fs::path(TABULEX_EXAMPLES_DIR) / "DemoProject.json");
  EXPECT_EQ(ExitCodeOf(host), 2);
  EXPECT_EQ(ExitCodeOf(host + " --project " + project), 2);
  EXPECT_EQ(ExitCodeOf(host + " --project " + project + " --plugin " + Quoted(bin_ / "NoSuch.so")), 2);
  EXPECT_EQ(ExitCodeOf(host + " --project " + Quoted(bin_ / "missing.json") + " --plugin " + Quoted(bin_ / "Tabulex.so")), 2);
  EXPECT_EQ(ExitCodeOf(host + " --project " + project + " --plugin " + Quoted(bin_ / "Tabulex.so") + " --colour red"), 2);
}

TEST_F(HostProgram, HostCallFailingMidExportEndsTheRun) {
  std::string project = Read(fs::path(TABULEX_EXAMPLES_DIR) / "DemoProject.json");
  project.insert(project.find('{') + 1, R"("failures": {"GetCompListField": {"after": 40, "message": "Field access lost"}},)");
  std::ofstream(bin_ / "failing.json", std::ios::binary) << project;
  EXPECT_EQ(ExitCodeOf(Quoted(bin_ / "tabulex-host") + " --project " + Quoted(bin_ / "failing.json") + " --plugin " +
                       Quoted(bin_ / "Tabulex.so") + " --param LIST=PartsCsv"),
            1);
  EXPECT_TRUE(fs::is_empty(exports_));
}

}  // namespace
