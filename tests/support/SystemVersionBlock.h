#pragma once
// The version block of a program file as the system's own reader gives it (Windows:
// GetFileVersionInfoW), to hold our reader against. Only for well-formed files: the
// system's reader does not check damaged ones.
#include <optional>
#include <string>

namespace testsupport {

// Empty when the system finds no version information. path: drive form.
std::optional<std::string> SystemVersionBlock(const std::string& path);

}  // namespace testsupport
