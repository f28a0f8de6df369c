#pragma once
// The names a loadable module exports, read from its file as the system's loader reads
// them: the export directory of a PE32+ image, the defined symbols of the dynamic symbol
// table of a 64-bit little-endian ELF image. The test sees the module's whole export
// table on every system without a tool of that system.
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace lexmodtest {

// Nothing when the bytes are neither image, or their tables point outside them.
std::optional<std::set<std::string>> ExportedNames(std::string_view image);

}  // namespace lexmodtest
