#pragma once
// The server side of the workstation setup: while a server installation unpacks, what
// each sub-option gives the workstations is collected, and at the end of the file
// installation it is written into WSTATION.INI beside the setup copy.
#include <string>

namespace setup {

class TSetupEngine;
class TSubOption;

// The workstation common files, files, clean-up names and shortcut commands of a
// sub-option unpacked into folder.
void CollectWorkStationEntries(TSetupEngine& engine, const TSubOption& subOption, const std::string& folder);

// Writes SystemPath\WSTATION.INI from the script and the collection (a new
// installation starts from a deleted file; nothing is written when nothing was
// collected for the workstations) and notes it in the clean-up record.
void WriteWorkStationFile(TSetupEngine& engine);

}  // namespace setup
