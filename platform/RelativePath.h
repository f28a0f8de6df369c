#pragma once
// Paths below a folder, as an unpacker names its files: the same rules on every system.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"

namespace platform {

// The components of a path below the folder: "" and "." components are dropped and ".."
// takes the previous one back. A path that is absolute, starts with a drive, holds a NUL
// or climbs above the folder gives kInvalidName.
ErrorCode SplitRelativePath(std::string_view relative, std::vector<std::string>* parts);

}  // namespace platform
