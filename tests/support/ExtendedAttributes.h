#pragma once
// A file's extended attribute as the file system holds it, read past the code under test.
#include <optional>
#include <string>

namespace testsupport {

// The stored bytes of the attribute; nothing when the file has no attribute of that name.
std::optional<std::string> ExtendedAttribute(const std::string& nativePath, const std::string& name);

}  // namespace testsupport
