// tabulex-host --project P.json --plugin PATH [--param TEXT]
//
// A stand-in CAD host: loads the plug-in library, hands it an application object over
// the project file and runs it. Exit codes: 0 the export ran, 1 it did not (the
// plug-in's last error is printed), 2 wrong arguments, an unreadable project or a
// plug-in that cannot be loaded.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "host/HostApplication.h"
#include "host/HostProject.h"
#include "platform/DynamicLibrary.h"
#include "platform/System.h"
#include "tabulex/PluginModule.h"

namespace {

using namespace tabulex;

constexpr int kExportFailed = 1;
constexpr int kCannotRun = 2;

// The running host's application object, for the plug-in's CoApplication.Create.
ComPtr<INorvaneApplication>& RunningApplication() {
  static ComPtr<INorvaneApplication> application;
  return application;
}

struct Arguments {
  std::string project;
  std::string plugin;
  std::string param;
};

std::optional<Arguments> ParseArguments(const std::vector<std::string>& arguments) {
  Arguments parsed;
  for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
    const std::string& name = arguments[i];
    const std::string& value = arguments[i + 1];
    if (name == "--project") parsed.project = value;
    else if (name == "--plugin") parsed.plugin = value;
    else if (name == "--param") parsed.param = value;
    else return std::nullopt;
  }
  if (arguments.size() % 2 != 0 || parsed.project.empty() || parsed.plugin.empty()) return std::nullopt;
  return parsed;
}

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "tabulex-host: %s\n", message.c_str());
  return code;
}

// Runs the plug-in object once; the exit code.
int RunPlugin(IPlugIn& plugin, const Arguments& arguments, WindowHandle mainWindow) {
  plugin.Set_NorvaneApplication(RunningApplication().Get());
  plugin.Set_MainWindowHandle(mainWindow);
  plugin.Set_ParamString(arguments.param);
  plugin.Set_UIInteractive(true);
  try {
    if (plugin.Execute()) return 0;
  } catch (const std::exception&) {
    // The plug-in has recorded the error.
  }
  const std::string error = plugin.GetLastError();
  return Fail(kExportFailed, error.empty() ? "the export did not run" : error);
}

int Run(const Arguments& arguments) {
  std::string error;
  std::optional<tabulexhost::HostProject> project = tabulexhost::LoadHostProject(arguments.project, &error);
  if (!project) return Fail(kCannotRun, error);
  const WindowHandle mainWindow = project->mainWindow;
  RunningApplication() = tabulexhost::CreateHostApplication(std::move(*project));

  // The plug-in stays loaded until the program ends, as hosts keep their plug-ins.
  static platform::DynamicLibrary* const library = platform::DynamicLibrary::Load(arguments.plugin, &error).release();
  if (!library) return Fail(kCannotRun, arguments.plugin + ": " + error);
  const auto load = reinterpret_cast<LoadNorvanePlugin2Function*>(library->Symbol(kLoadNorvanePlugin2Symbol));
  if (!load) return Fail(kCannotRun, arguments.plugin + " does not export " + kLoadNorvanePlugin2Symbol);
  IPlugIn* object = nullptr;
  load(&object);
  if (!object) return Fail(kCannotRun, arguments.plugin + " gave no plug-in object");
  const ComPtr<IPlugIn> plugin = ComPtr<IPlugIn>::Attach(object);
  return RunPlugin(*plugin.Get(), arguments, mainWindow);
}

}  // namespace

extern "C" HOST_EXPORT INorvaneApplication* CoApplication_Create() {
  ComPtr<INorvaneApplication> application = RunningApplication();
  return application.Detach();
}

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  const std::optional<Arguments> parsed = ParseArguments(arguments);
  if (!parsed) {
    return Fail(kCannotRun, "usage: tabulex-host --project P.json --plugin PATH [--param TEXT]");
  }
  const int exitCode = Run(*parsed);
  RunningApplication().Reset();
  return exitCode;
}
