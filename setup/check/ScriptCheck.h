#pragma once
// The setup script checker: reads installation media as the installer would (the script
// with both its sets and every language it names, the archives it unpacks) and reports
// what would go wrong or be silently ignored, writing nothing.
#include <string>
#include <vector>

#include "setup/check/Findings.h"

namespace setup::check {

// media: a folder holding the script "setup.ini", or a script file; in drive form.
// Findings in the order of their lines.
std::vector<TFinding> CheckMedia(const std::string& media);

}  // namespace setup::check
