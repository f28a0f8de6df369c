// tabulex-host with the real Tabulex library on the suite's X server: the demo project's
// saved exports in tool mode, and the export dialog, driven as a user would: the pointer
// over a window, clicks, keys, a file name typed into the save dialog, Return pressed.
// The host program, the plug-in, the language module and the settings are copied into
// a folder of their own, as an installation would hold them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempState.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string Library(const std::string& name) { return name + std::string(platform::kLibrarySuffix); }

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
    for (const std::string& file : {std::string("tabulex-host"), Library("Tabulex"), Library("Lexmod_uk"),
                                    std::string("Language.ini")}) {
      fs::copy_file(fs::path(TABULEX_BIN_DIR) / file, bin_ / file);
    }
    // The saved exports of the demo, starting in the exports folder.
    const std::string folder = platform::FromNativePath(exports_.string()) + "\\";
    std::ofstream(bin_ / "Tabulex.ini", std::ios::binary)
        << Read(fs::path(TABULEX_EXAMPLES_DIR) / "Tabulex.ini") << "LastSavePath1=" << folder << "\r\n"
        << "LastSavePath2=" << folder << "\r\n";
    // The font library behind the windows keeps its caches until the process ends; they
    // are no leak of ours.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    state_.SetVariable("LSAN_OPTIONS", std::string("suppressions=") + TABULEX_LEAK_SUPPRESSIONS +
                                           ":print_suppressions=0" + (leakOptions ? std::string(":") + leakOptions : ""));
  }

  // Runs the host with the plug-in's parameter and types the file name into the save
  // dialog; the host must end well. Call through ASSERT_NO_FATAL_FAILURE.
  void RunHost(const std::string& param, const std::string& typedName) {
    ASSERT_TRUE(testsupport::UseSharedDisplay(state_));
    testsupport::ChildProcess host({(bin_ / "tabulex-host").string(), "--project",
                                    (fs::path(TABULEX_EXAMPLES_DIR) / "DemoProject.json").string(), "--plugin",
                                    (bin_ / Library("Tabulex")).string(), "--param", param},
                                   testsupport::ChildStreams{.errorFile = state_.Native("host.err")});
    ASSERT_TRUE(host.Started()) << host.StartError();
    testsupport::ChildProcess user({"/bin/sh", "-ec",
                                    "window=$(timeout 120 xdotool search --sync --onlyvisible --name 'Save As' | head -n 1)\n"
                                    "test -n \"$window\"\n"
                                    "xdotool mousemove --window \"$window\" 20 20\n"
                                    "xdotool type --delay 20 \"$1\"\n"
                                    "xdotool key Return\n",
                                    "answer", typedName});
    ASSERT_EQ(user.Wait(), 0) << "no save dialog appeared for " << param;
    ASSERT_EQ(host.Wait(), 0) << state_.ReadNative("host.err");
  }

  // Runs the host in the exports folder with the project and without a parameter (the
  // export dialog), and the
  // user's shell script, which gets the dialog's window id as $1 and the name to type
  // into the save dialog as $2; both must end well. Returns the script's output. Call
  // through ASSERT_NO_FATAL_FAILURE.
  void RunDialog(const fs::path& project, const std::string& script, const std::string& typedName,
                 std::string* output) {
    ASSERT_TRUE(testsupport::UseSharedDisplay(state_));
    testsupport::ChildProcess host({"/bin/sh", "-c", "cd \"$1\" && exec \"$2\" --project \"$3\" --plugin \"$4\"", "host",
                                    exports_.string(), (bin_ / "tabulex-host").string(), project.string(),
                                    (bin_ / Library("Tabulex")).string()},
                                   testsupport::ChildStreams{.errorFile = state_.Native("host.err")});
    ASSERT_TRUE(host.Started()) << host.StartError();
    testsupport::ChildProcess user({"/bin/sh", "-ec",
                                    "window=$(timeout 120 xdotool search --sync --onlyvisible --name 'Advanced list export' | head -n 1)\n"
                                    "test -n \"$window\"\n"
                                    "set -- \"$window\" \"$1\"\n" +
                                        script +
                                        "xdotool mousemove --window \"$1\" 298 389 click 1\n"
                                        "save=$(timeout 120 xdotool search --sync --onlyvisible --name 'Save file' | head -n 1)\n"
                                        "test -n \"$save\"\n"
                                        "xdotool mousemove --window \"$save\" 20 20\n"
                                        "xdotool type --delay 20 \"$2\"\n"
                                        "xdotool key Return\n",
                                    "user", typedName},
                                   testsupport::ChildStreams{.pipeOutput = true});
    for (std::string line; user.ReadLine(&line);) *output += line + "\n";
    ASSERT_EQ(user.Wait(), 0) << *output;
    ASSERT_EQ(host.Wait(), 0) << state_.ReadNative("host.err");
  }

  // Whether the workbook in the exports folder reads back with openpyxl as the expected
  // grid.
  ::testing::AssertionResult ReadsBackAsExpected(const std::string& file) const {
    testsupport::ChildProcess reader({"/usr/bin/python3", TABULEX_READ_BACK, "openpyxl", (exports_ / file).string(),
                                      (fs::path(TABULEX_EXPECTED_DIR) / "DialogExport.json").string()},
                                     testsupport::ChildStreams{.pipeOutput = true});
    std::string output;
    for (std::string line; reader.ReadLine(&line);) output += line + "\n";
    if (reader.Wait() != 0) return ::testing::AssertionFailure() << file << ":\n" << output;
    return ::testing::AssertionSuccess();
  }

  testsupport::TempState state_;
  fs::path bin_;
  fs::path exports_;
};

TEST_F(HostProgram, RunsSavedExportsOfTheDemoProject) {
  ASSERT_NO_FATAL_FAILURE(RunHost("LIST=PartsCsv", "parts-export.csv"));
  EXPECT_EQ(Read(exports_ / "parts-export.csv"), Read(fs::path(TABULEX_EXPECTED_DIR) / "PartsCsv.csv"));

  ASSERT_NO_FATAL_FAILURE(RunHost("list=partsxml", "parts-export.xml"));
  const std::string xml = Read(exports_ / "parts-export.xml");
  EXPECT_TRUE(std::regex_search(xml, std::regex("Time=\"[0-9/-]+ [0-9:]+( [AP]M)?\""))) << xml;
  EXPECT_EQ(WithoutTime(xml), WithoutTime(Read(fs::path(TABULEX_EXPECTED_DIR) / "PartsXml.xml")));

  // Each export remembers its folder in its own block, in drive form.
  const std::string settings = Read(bin_ / "Tabulex.ini");
  const std::string folder = platform::FromNativePath(exports_.string()) + "\\";
  EXPECT_NE(settings.find("LastSavePath1=" + folder + "\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("LastSavePath2=" + folder + "\r\n"), std::string::npos) << settings;
}

// The dialog opens centred on the 1024x768 screen at its size; Escape leaves it open. The
// user picks Part number, Type and Quantity (from boxes without a selection: one Down key
// more than the item's place; the toolkit takes the keys in order, into the list it
// opened), the second Sort by button and headers, and exports a workbook. The choices are
// saved on closing, and a second run, whose host names its main window, shows them
// centred over that window: Export alone writes the same grid.
TEST_F(HostProgram, ExportDialogExportsAndRemembersTheChoices) {
  const std::string geometry = "xdotool getwindowgeometry --shell \"$1\" | grep -v '^\\(WINDOW\\|SCREEN\\)='\n";
  const std::string pick =
      "pick() { xdotool mousemove --window \"$1\" 170 \"$2\" click 1\n"
      "  for _ in $(seq \"$3\"); do xdotool key Down; done; xdotool key Return; }\n";
  const fs::path demo = fs::path(TABULEX_EXAMPLES_DIR) / "DemoProject.json";
  std::string output;
  ASSERT_NO_FATAL_FAILURE(RunDialog(demo,
                                    geometry + pick +
                                        "pick \"$1\" 159 2\npick \"$1\" 189 3\npick \"$1\" 219 5\n"
                                        "xdotool mousemove --window \"$1\" 304 188 click 1\n"
                                        "xdotool mousemove --window \"$1\" 16 343 click 1\n"
                                        "xdotool key Escape\n",
                                    "first.xlsx", &output));
  EXPECT_EQ(output, "X=340\nY=179\nWIDTH=344\nHEIGHT=410\n");
  EXPECT_TRUE(ReadsBackAsExpected("first.xlsx"));
  const std::string settings = Read(bin_ / "Tabulex.ini");
  EXPECT_NE(settings.find("[FormSetup]\r\nListType=0\r\nField1=Part number\r\nField2=Type\r\nField3=Quantity\r\n"
                          "Field4=\r\nField5=\r\nField6=\r\nOpenFile=0\r\nExtraLineBreak=0\r\nInsertHeaders=1\r\n"
                          "SaveFormat=1\r\nSortBy=2\r\nGroupBy=0\r\nKey=0\r\n"),
            std::string::npos)
      << settings;

  // The host's main window: 1000 x 700 at (10, 10), so the dialog goes to 10 + 500 - 172
  // and 10 + 350 - 205.
  std::string error;
  const auto hostWindow = testsupport::TestWindow::Show({"--title", "Host main", "--size", "1000x700"}, &error);
  ASSERT_TRUE(hostWindow) << error;
  testsupport::ChildProcess search({"xdotool", "search", "--name", "^Host main$"},
                                   testsupport::ChildStreams{.pipeOutput = true});
  std::string id;
  ASSERT_TRUE(search.ReadLine(&id));
  ASSERT_EQ(search.Wait(), 0);
  std::string project = Read(demo);
  project.replace(project.find("\"mainWindow\": 0"), std::string("\"mainWindow\": 0").size(), "\"mainWindow\": " + id);
  std::ofstream(bin_ / "windowed.json", std::ios::binary) << project;

  output.clear();
  ASSERT_NO_FATAL_FAILURE(RunDialog(bin_ / "windowed.json", geometry, "second.xlsx", &output));
  EXPECT_EQ(output, "X=338\nY=155\nWIDTH=344\nHEIGHT=410\n");
  EXPECT_TRUE(ReadsBackAsExpected("second.xlsx"));
}

TEST_F(HostProgram, RefusesWhatItCannotRun) {
  const std::string host = Quoted(bin_ / "tabulex-host");
  const std::string project = Quoted(fs::path(TABULEX_EXAMPLES_DIR) / "DemoProject.json");
  EXPECT_EQ(ExitCodeOf(host), 2);
  EXPECT_EQ(ExitCodeOf(host + " --project " + project), 2);
  const std::string plugin = Quoted(bin_ / Library("Tabulex"));
  EXPECT_EQ(ExitCodeOf(host + " --project " + project + " --plugin " + Quoted(bin_ / Library("NoSuch"))), 2);
  EXPECT_EQ(ExitCodeOf(host + " --project " + Quoted(bin_ / "missing.json") + " --plugin " + plugin), 2);
  EXPECT_EQ(ExitCodeOf(host + " --project " + project + " --plugin " + plugin + " --colour red"), 2);
}

TEST_F(HostProgram, HostCallFailingMidExportEndsTheRun) {
  std::string project = Read(fs::path(TABULEX_EXAMPLES_DIR) / "DemoProject.json");
  project.insert(project.find('{') + 1, R"("failures": {"GetCompListField": {"after": 40, "message": "Field access lost"}},)");
  std::ofstream(bin_ / "failing.json", std::ios::binary) << project;
  EXPECT_EQ(ExitCodeOf(Quoted(bin_ / "tabulex-host") + " --project " + Quoted(bin_ / "failing.json") + " --plugin " +
                       Quoted(bin_ / Library("Tabulex")) + " --param LIST=PartsCsv"),
            1);
  EXPECT_TRUE(fs::is_empty(exports_));
}

}  // namespace
