#pragma once
// The desktop's default application for a document.
#include <optional>
#include <string>

namespace platform {

// The program the desktop opens the file with by default. The file's type follows
// from its name, so the file need not exist. A program given with its folder is
// returned in drive form; a bare name is found on the system's search path when it
// is started. Empty when the desktop names no program for the type.
std::optional<std::string> FindAssociatedProgram(const std::string& file);

}  // namespace platform
