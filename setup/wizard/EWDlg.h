#pragma once
// The log dialog: a list of text lines (the error log at the end of a run) that the
// user reads and can save to a file.
#include <string>
#include <vector>

#include "setup/wizard/InstallerUi.h"

namespace setup {

// Shows the lines under the caption in the log dialog, modally, through the installed
// interface.
void ShowLog(const std::vector<std::string>& aLog, const std::string& aCaption);

// The dialog's Save button: asks for a file with the log-file filter (first filter
// selected) and writes the lines to it in the system's ANSI code page, each ended by
// CR LF. A failed write is shown in a plain message box. True when the file was written.
bool SaveLog(InstallerUi& ui, const std::vector<std::string>& lines);

}  // namespace setup
