/*
 * Keeps the plug-in's process-wide settings in one function-local static, created on first use,
 * which the setters fill and the getters read.
 */
#include "tabulex/Environment.h"

#include "localisation/Language.h"
#include "platform/System.h"
#include "tabulex/Exceptions.h"

namespace tabulex {

namespace {

struct EnvironmentState {
  UserInterface* ui = nullptr;
  std::string hostFolder;
  WindowHandle ownerWindow = 0;
};

EnvironmentState& State() {
  static EnvironmentState state;
  return state;
}

std::string WithTrailingDelimiter(std::string folder) {
  // An empty folder stays empty, so HostProgramFolder falls back to the program's folder.
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace

UserInterface& UI() {
  if (!State().ui) throw Exception("The plug-in has no user interface.");
  return *State().ui;
}

void SetUserInterface(UserInterface* ui) { State().ui = ui; }

std::string HostProgramFolder() {
  if (!State().hostFolder.empty()) return State().hostFolder;
  const std::string program = platform::GetModuleFileName();
  // Cuts after the last backslash: C:\Host\host.exe gives C:\Host\. Without a backslash, npos + 1
  // wraps to 0 and the result is empty.
  return program.substr(0, program.find_last_of('\\') + 1);
}

void SetHostProgramFolder(const std::string& folder) { State().hostFolder = WithTrailingDelimiter(folder); }

WindowHandle OwnerWindow() { return State().ownerWindow; }

void SetOwnerWindow(WindowHandle window) { State().ownerWindow = window; }

std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }

}  // namespace tabulex
