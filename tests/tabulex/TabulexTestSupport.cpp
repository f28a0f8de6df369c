/*
 * Sets up and tears down one plug-in test: the constructor copies the English language module into
 * C:\prog\, resets the plug-in, installs the scripted interface and loads the language, and the
 * destructor undoes these steps in reverse. A function-local application pointer is shared by
 * RunningHost, which fills it, and the exported CoApplication_Create, which hands it out.
 * UseProject also wires the plug-in-wide state to that application and builds the component list.
 * ReadsBackAs writes the expected grid as JSON onto the drive and runs a Python reader on the file
 * and that JSON, passing only when the reader exits with 0.
 */
#include "platform/FileNames.h"
#include "tests/tabulex/TabulexTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/HostApplication.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tabulex/Environment.h"
#include "tabulex/ListBuilding.h"
#include "tabulex/PluginState.h"

namespace tabulextest {

namespace {

// A function-local static, so the application set by RunningHost lives until CoApplication_Create
// is called; the destructor resets it so one test's host never reaches the next test.
tabulex::ComPtr<tabulex::INorvaneApplication>& Running() {
  static tabulex::ComPtr<tabulex::INorvaneApplication> application;
  return application;
}

// A grid as JSON text: a list of rows of strings.
std::string GridJson(const tabulex::TGrid& grid) {
  static const char kHex[] = "0123456789abcdef";
  std::string json = "[";
  for (const tabulex::TRow& row : grid) {
    // Anything beyond the opening "[" means a row was already written and needs a comma; an empty
    // grid gives "[]".
    json += json.size() > 1 ? ",[" : "[";
    for (std::size_t c = 0; c < row.size(); ++c) {
      json += c > 0 ? ",\"" : "\"";
      for (const char ch : row[c]) {
        if (ch == '"' || ch == '\\') {
          json += '\\';
          json += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
          json += std::string("\\u00") + kHex[ch >> 4] + kHex[ch & 15];
        } else {
          json += ch;
        }
      }
      json += '"';
    }
    json += ']';
  }
  return json + "]";
}

}  // namespace

tabulexhost::Component MakeComponent(std::initializer_list<std::pair<std::int32_t, std::string>> fields) {
  tabulexhost::Component component;
  // Every field gets flags 0; if a code is given twice, the later value overwrites the earlier.
  for (const auto& [code, value] : fields) component.fields[{code, 0}] = value;
  return component;
}

std::string ReadNativeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves the stream failed, so the iterator range is empty and so
  // is the result.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

tabulexhost::HostProject Project(std::vector<tabulexhost::Component> components,
                                 std::map<std::string, tabulexhost::Article> articles) {
  tabulexhost::HostProject project;
  project.fileName = "C:\\Projects\\Plant.Main.npr";
  project.infoText = "Plant north";
  project.articleFields = {"EAN", "Price"};
  project.components = std::move(components);
  project.articles = std::move(articles);
  return project;
}

PluginTest::PluginTest() {
  // The module must be on the drive before InitLanguage below loads it from the program folder.
  WriteFile("prog/Lexmod_uk" + std::string(platform::kLibrarySuffix), ReadNativeFile(TABULEX_LEXMOD_UK));
  tabulex::ResetPlugin();
  tabulex::SetUserInterface(&ui_);
  tabulex::SetHostProgramFolder(ProgramFolder());
  tabulex::SetOwnerWindow(0);
  localisation::InitLanguage(ProgramFolder());
  // Messages from the localisation layer land in ui_.messages as plain messages, so tests can
  // assert on them like any other.
  localisation::SetMessageHandler([this](const std::string& text) { ui_.ShowMessage(text, tabulex::MessageKind::kPlain); });
}

PluginTest::~PluginTest() {
  // Cleared first because the handler captures this.
  localisation::SetMessageHandler({});
  tabulex::ResetPlugin();
  Running().Reset();
  tabulex::SetHostProgramFolder("");
  tabulex::SetUserInterface(nullptr);
  // Lets go of the language module in the test's folder, so that the folder can be
  // removed: Windows keeps a loaded module's file.
  localisation::InitLanguage();
}

// Leaves the plug-in-wide state alone; the tool mode connects through CoApplication_Create
// instead.
tabulex::ComPtr<tabulex::INorvaneApplication> PluginTest::RunningHost(tabulexhost::HostProject project) {
  Running() = tabulexhost::CreateHostApplication(std::move(project));
  return Running();
}

tabulex::ComPtr<tabulex::INorvaneApplication> PluginTest::UseProject(tabulexhost::HostProject project) {
  tabulex::ComPtr<tabulex::INorvaneApplication> application = RunningHost(std::move(project));
  // Both the automation interface and the application are set before the component list is built
  // from them.
  tabulex::Plugin().automation = tabulex::RequireInterface<tabulex::INorvaneAutomation>(application.Get());
  tabulex::Plugin().application = application;
  tabulex::BuildComponentList();
  return application;
}

void PluginTest::WriteFile(const std::string& relative, const std::string& bytes) const {
  state_.WriteNative("drive_c/" + relative, bytes);
}

std::string PluginTest::ReadFile(const std::string& relative) const { return state_.ReadNative("drive_c/" + relative); }

::testing::AssertionResult PluginTest::ReadsBackAs(const std::string& reader, const std::string& relative,
                                                   const tabulex::TGrid& expected) const {
  // The reader script gets the expected grid as C:\expected.json.
  WriteFile("expected.json", GridJson(expected));
  std::string file = "C:\\" + relative;
  // A relative path such as "sub/a.xls" becomes "C:\sub\a.xls".
  std::replace(file.begin(), file.end(), '/', '\\');
  // The reader names what it read otherwise on the test's own output.
  const std::string command = "\"" + platform::FromNativePath("/usr/bin/python3") + "\" \"" +
                              platform::FromNativePath(TABULEX_READ_BACK) + "\" " + reader + " \"" +
                              state_.OnDrive(file) + "\" \"" + state_.OnDrive("C:\\expected.json") + '"';
  const platform::StartResult result =
      platform::StartProcess(command, "", true, {}, platform::ArgumentPaths::kSystemForm);
  // A process that could not start or did not finish is a failure of the run, not of the file, and
  // is reported with the command line.
  if (result.error != platform::error::kSuccess || !result.finished)
    return ::testing::AssertionFailure() << "Python did not run: " << command;
  if (result.exitCode != 0) return ::testing::AssertionFailure() << reader << " reads " << relative << " otherwise";
  return ::testing::AssertionSuccess();
}

bool PluginTest::FileExists(const std::string& relative) const {
  return std::filesystem::exists(state_.Native("drive_c/" + relative));
}

}  // namespace tabulextest

// The running host's application object, as the host program exports it.
extern "C" tabulex::INorvaneApplication* CoApplication_Create() {
  // Detach gives the caller the local copy's pointer while Running() keeps its own; with no
  // running host the result is null.
  tabulex::ComPtr<tabulex::INorvaneApplication> application = tabulextest::Running();
  return application.Detach();
}
