#pragma once
// The workstation-update file that "%WSUPDATE%" names: an INI file in SystemPath whose
// section "Inifiles" collects the command lines tagged "<WSU>", which a workstation
// update replays later.
#include <ctime>
#include <string>

#include "core/TextFile.h"

namespace setup {

// The run context's WSUpdateFile (empty until "%WSUPDATE%" is first expanded in the run)
// becomes the first free name for the current local time, then the file is
// created with section "WorkStation Update", key "created" = the time stamp. A failed
// write is the result (the name stays set).
core::IoResult CreateWSUpdateFile();

// Day, month, four-digit year, hour (24-hour clock) and minute: 12 digits.
std::string WSUpdateStamp(const std::tm& time);
// "ws" + stamp + ".wsupdate" in the folder, or with "-1", "-2", ... before ".wsupdate"
// while that name is taken.
std::string FreeWSUpdateFileName(const std::string& folder, const std::string& stamp);

}  // namespace setup
