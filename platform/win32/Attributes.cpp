/*
 * Reads and sets file attributes by path, mapping the system's attribute bits to the layer's attr
 * values and answering existence and link questions from them.
 */
#include "platform/FileSystem.h"
#include "platform/win32/Native.h"

namespace platform {

std::uint32_t GetFileAttributes(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(win32::ApiPath(path).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? attr::kInvalid : win32::PublicAttributes(attributes);
}

ErrorCode SetFileAttributes(const std::string& path, std::uint32_t attributes) {
  // Only the read-only, hidden, system and archive bits are passed on; when none of them is set,
  // FILE_ATTRIBUTE_NORMAL clears them all.
  const DWORD settable = attributes & (attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive);
  if (!::SetFileAttributesW(win32::ApiPath(path).c_str(), settable == 0 ? FILE_ATTRIBUTE_NORMAL : settable))
    return win32::LastError();
  return error::kSuccess;
}

bool FileExists(const std::string& path) {
  const std::uint32_t attributes = GetFileAttributes(path);
  return attributes != attr::kInvalid && (attributes & attr::kDirectory) == 0;
}

bool DirectoryExists(const std::string& path) {
  const std::uint32_t attributes = GetFileAttributes(path);
  return attributes != attr::kInvalid && (attributes & attr::kDirectory) != 0;
}

// Reads the raw system bits, so any reparse point counts here, not only a symbolic link.
bool IsSymbolicLink(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(win32::ApiPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace platform
