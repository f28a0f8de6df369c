#pragma once
// Plug-in-wide state: one instance per loaded library, shared by every plug-in object
// and by the export dialog, list building, the writers and the tool mode.
#include <cstdint>
#include <string>
#include <vector>

#include "tabulex/ConstTypeVariables.h"
#include "tabulex/Quilcad_TLB.h"

namespace tabulex {

struct PluginState {
  ComPtr<INorvaneApplication> application;
  ComPtr<INorvaneAutomation> automation;
  std::int32_t componentCount = 0;  // of the last component list
  std::string settingsFile;         // Tabulex.ini
  std::string listIdentifier;       // the parameter value of the last Execute
  // Set by a saved export (tool mode), read by list building and the XML writer.
  std::vector<TListParams> columns;
  std::string xmlDataElement = "Data";
  std::string xmlRowElement = "Row";
  std::string lastSaveFolder;
  std::int32_t blockNumber = 1;
  std::string externalFile;
};

PluginState& Plugin();
// Back to the state of a freshly loaded library; releases the host references.
void ResetPlugin();

}  // namespace tabulex
