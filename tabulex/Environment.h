#pragma once
// What the plug-in takes from the process it runs in: its user interface, the host
// program's folder (where Tabulex.ini, Language.ini and the language modules are), the
// window that owns its dialogs, and its texts.
#include <cstdint>
#include <string>

#include "tabulex/Quilcad_TLB.h"
#include "tabulex/UserInterface.h"

namespace tabulex {

// The user interface in use; raises an error when none has been set.
UserInterface& UI();
// The library sets its toolkit's interface when it is loaded, tests a scripted one.
// Not owned; nullptr removes it.
void SetUserInterface(UserInterface* ui);

// The folder of the host program with a trailing backslash: the folder of the process's
// main program unless one has been set.
std::string HostProgramFolder();
// An empty folder returns to the main program's folder.
void SetHostProgramFolder(const std::string& folder);

// The window that owns the plug-in's dialogs and message boxes (0: none).
WindowHandle OwnerWindow();
void SetOwnerWindow(WindowHandle window);

// A text of the language module by number.
std::string Text(std::uint16_t id);

}  // namespace tabulex
