#pragma once
// The workstation side: a desk is set up (or updated) from the server folder's
// WSTATION.INI (or WSUPDATE.INI), which is the run's script. The listed files are copied
// into the workstation folder, the INI commands and common files carried out, and all of
// it recorded in the workstation folder's own CLEANUP.INI.
//
// A workstation file is read from a share that others can write to: a file or clean-up
// name that would lead outside the workstation folder, a shortcut whose group or name
// would leave the shortcut folders, and an INI command or common folder that would change
// the server folder are refused with a log line naming them, and count against the run.
#include <string>

#include "setup/script/options.h"

namespace setup {

class TSetupEngine;

// The settings step of run modes 2 and 3: the workstation lists of the script. False
// (reported) when the script is missing or names nothing to set up.
bool ReadWorkStationSettings(TSetupEngine& engine);

// The work of stInstallFiles in run modes 2 and 3, with the clean-up record open: the
// product entries, the files, the clean-up names, the INI commands and the common
// files. False only when the run cannot go on; files that could not be copied and
// refused entries are reported and counted, and the run goes on.
bool InstallWorkStation(TSetupEngine& engine);

// The product entries of the workstation's clean-up record (when SaveCleanUpProgInfo).
void WriteWorkStationProgInfo(TSetupEngine& engine);

// Copies source to target as option says (always, only over an existing target, only
// when it is missing), with the archive attribute only, and records a copied file in
// the section of its folder. Whether the file was copied; a failure is reported.
bool CopyWorkStationFile(TSetupEngine& engine, const std::string& source, const std::string& target,
                         TWorkStationFileCmdOption option);

}  // namespace setup
