#pragma once
// The folder browser: a modal choice among the file-system folders (drives at the top)
// in drive form, as the wizard and the shortcut dialog ask for one.
#include <optional>
#include <string>

#include "setup/install/ShortCutDlg.h"

namespace setup {

// The chosen folder; none when cancelled.
std::optional<std::string> BrowseForFolder(const TFolderBrowseRequest& request);

}  // namespace setup
