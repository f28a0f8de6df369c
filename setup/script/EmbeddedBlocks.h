#pragma once
// The two text blocks a setup script may carry after its INI sections: the licence
// agreement and the welcome picture (a zlib stream of the picture file, Base64-encoded,
// with an MD5 check value).
#include <memory>
#include <string>
#include <vector>

#include "setup/engine/setupengine.h"

namespace setup {

// Reads the script again as plain text lines, in the script's encoding, and fills the
// engine's licence agreement and welcome picture.
void ReadEmbeddedBlocks(const std::string& scriptFile, TSetupEngine& engine);

// The picture of a block: its first line (check value in characters 1-32, kind in
// character 33) and its data lines (checked as text in the ANSI code page). Empty when
// the check fails, the kind is not one that can be shown, or the data is not a picture
// of that kind.
std::unique_ptr<TWelcomePicture> DecodeWelcomePicture(const std::string& firstLine,
                                                      const std::vector<std::string>& dataLines);

}  // namespace setup
