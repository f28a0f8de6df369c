#pragma once
// Native (POSIX) paths and error numbers, shared by the posix sources.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Errors.h"

namespace platform::posix {

// The Windows error code that matches an errno value.
ErrorCode ErrorFromErrno(int err);
// kPathNotFound when the folder of nativePath is missing, else kFileNotFound.
ErrorCode MissingFileError(const std::string& nativePath);

std::string JoinNative(const std::string& folder, std::string_view name);
std::string NativeParent(const std::string& nativePath);  // "/" for top-level entries
std::string NativeName(const std::string& nativePath);

// Absolute, with "." and ".." removed lexically; relative paths start at the native
// working directory.
std::string NormalizeNative(const std::string& nativePath);
// The path with every symbolic link resolved; none when it does not exist.
std::optional<std::string> RealNativePath(const std::string& nativePath);
// Whether a normalised path is the folder or lies below it; *rest, when given, receives
// what follows the folder.
bool IsNativeBelow(const std::string& path, const std::string& folder, std::string* rest = nullptr);

// mkdir -p.
ErrorCode MakeNativeFolders(const std::string& nativePath);

// Value of an environment variable; empty when unset.
std::string Environment(const char* name);
std::string HomeFolder();

}  // namespace platform::posix
