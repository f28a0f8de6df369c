#pragma once
// The uninstall entry of an installation: what the system's list of installed programs
// shows and runs to remove it.
#include <string>

namespace setup {

struct TUnInstallInfo {
  std::string Key;  // name of the registry key under the Uninstall key; empty: no entry
  std::string DisplayName;
  std::string UninstallString;
  std::string Publisher;
};

}  // namespace setup
