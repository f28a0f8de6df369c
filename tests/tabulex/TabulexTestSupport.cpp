#include "platform/FileNames.h"
#include "tests/tabulex/TabulexTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/HostApplication.h"
#include "localisation/Language.h"
#include "tabulex/Environment.h"
#include "tabulex/ListBuilding.h"
#include "tabulex/PluginState.h"

namespace tabulextest {

namespace {

tabulex::ComPtr<tabulex::INorvaneApplication>& Running() {
  static tabulex::ComPtr<tabulex::INorvaneApplication> application;
  return application;
}

std::string ReadNativeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

tabulexhost::Component MakeComponent(std::initializer_list<std::pair<std::int32_t, std::string>> fields) {
  tabulexhost::Component component;
  for (const auto& [code, value] : fields) component.fields[{code, 0}] = value;
  return component;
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
  WriteFile("prog/Lexmod_uk" + std::string(platform::kLibrarySuffix), ReadNativeFile(TABULEX_LEXMOD_UK));
  tabulex::ResetPlugin();
  tabulex::SetUserInterface(&ui_);
  tabulex::SetHostProgramFolder(kProgramFolder);
  tabulex::SetOwnerWindow(0);
  localisation::InitLanguage(kProgramFolder);
  localisation::SetMessageHandler([this](const std::string& text) { ui_.ShowMessage(text, tabulex::MessageKind::kPlain); });
}

PluginTest::~PluginTest() {
  localisation::SetMessageHandler({});
  tabulex::ResetPlugin();
  Running().Reset();
  tabulex::SetHostProgramFolder("");
  tabulex::SetUserInterface(nullptr);
}

tabulex::ComPtr<tabulex::INorvaneApplication> PluginTest::RunningHost(tabulexhost::HostProject project) {
  Running() = tabulexhost::CreateHostApplication(std::move(project));
  return Running();
}

tabulex::ComPtr<tabulex::INorvaneApplication> PluginTest::UseProject(tabulexhost::HostProject project) {
  tabulex::ComPtr<tabulex::INorvaneApplication> application = RunningHost(std::move(project));
  tabulex::Plugin().automation = tabulex::RequireInterface<tabulex::INorvaneAutomation>(application.Get());
  tabulex::Plugin().application = application;
  tabulex::BuildComponentList();
  return application;
}

void PluginTest::WriteFile(const std::string& relative, const std::string& bytes) const {
  state_.WriteNative("drive_c/" + relative, bytes);
}

std::string PluginTest::ReadFile(const std::string& relative) const { return state_.ReadNative("drive_c/" + relative); }

bool PluginTest::FileExists(const std::string& relative) const {
  return std::filesystem::exists(state_.Native("drive_c/" + relative));
}

}  // namespace tabulextest

// The running host's application object, as the host program exports it.
extern "C" tabulex::INorvaneApplication* CoApplication_Create() {
  tabulex::ComPtr<tabulex::INorvaneApplication> application = tabulextest::Running();
  return application.Detach();
}
