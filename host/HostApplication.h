#pragma once
// The stand-in host's application object: every host operation the plug-in uses,
// served from a project. One object carries all the interfaces (application,
// automation, commands, project set, project, project info, error text).
#include "host/HostProject.h"
#include "tabulex/Quilcad_TLB.h"

namespace tabulexhost {

// A new application object over the project, with one reference for the caller.
tabulex::ComPtr<tabulex::INorvaneApplication> CreateHostApplication(HostProject project);

}  // namespace tabulexhost
