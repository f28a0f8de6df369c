#include "platform/posix/Attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform::posix {

namespace {

constexpr const char* kDosAttributeName = "user.DOSATTRIB";
constexpr std::uint32_t kStoredBits = attr::kHidden | attr::kSystem | attr::kArchive;

// The stored bits; 0 when there are none or the file system keeps no extended attributes.
std::uint32_t ReadStoredBits(const std::string& nativePath) {
  char buffer[32] = {};
  const ssize_t length = ::getxattr(nativePath.c_str(), kDosAttributeName, buffer, sizeof buffer - 1);
  if (length <= 0) return 0;
  return static_cast<std::uint32_t>(std::strtoul(buffer, nullptr, 16)) & kStoredBits;
}

ErrorCode WriteStoredBits(const std::string& nativePath, std::uint32_t bits) {
  int result = 0;
  if (bits == 0) {
    result = ::removexattr(nativePath.c_str(), kDosAttributeName);
    if (result != 0 && errno == ENODATA) result = 0;
  } else {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "0x%X", bits);
    result = ::setxattr(nativePath.c_str(), kDosAttributeName, text, static_cast<std::size_t>(length), 0);
  }
  if (result == 0 || errno == ENOTSUP) return error::kSuccess;  // only read-only is real there
  return ErrorFromErrno(errno);
}

ErrorCode WriteMode(const std::string& nativePath, mode_t mode) {
  return ::chmod(nativePath.c_str(), mode) == 0 ? error::kSuccess : ErrorFromErrno(errno);
}

}  // namespace

std::uint32_t AttributesOf(const std::string& nativePath, const struct stat& st) {
  std::uint32_t attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= attr::kDirectory;
  if (!S_ISLNK(st.st_mode)) {
    if (IsReadOnlyMode(st)) attributes |= attr::kReadOnly;
    attributes |= ReadStoredBits(nativePath);
  }
  return attributes == 0 ? attr::kNormal : attributes;
}

void CopyExtendedAttributes(const std::string& fromNativePath, int toFd) {
  const ssize_t size = ::listxattr(fromNativePath.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<std::size_t>(size));
  const ssize_t listed = ::listxattr(fromNativePath.c_str(), names.data(), names.size());
  if (listed <= 0) return;
  std::vector<char> value;
  for (std::size_t pos = 0; pos < static_cast<std::size_t>(listed);) {
    const char* name = names.data() + pos;
    pos += std::char_traits<char>::length(name) + 1;
    const ssize_t length = ::getxattr(fromNativePath.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<std::size_t>(length));
    const ssize_t read = ::getxattr(fromNativePath.c_str(), name, value.data(), value.size());
    if (read >= 0) ::fsetxattr(toFd, name, value.data(), static_cast<std::size_t>(read), 0);
  }
}

ErrorCode SetNativeAttributes(const std::string& nativePath, std::uint32_t attributes) {
  struct stat st {};
  if (::stat(nativePath.c_str(), &st) != 0) return MissingFileError(nativePath);
  const std::uint32_t bits = attributes & kStoredBits;
  const bool storedChange = bits != ReadStoredBits(nativePath);
  if (attributes & attr::kReadOnly) {
    // Extended attributes need write permission, so they go first.
    if (storedChange)
      if (const ErrorCode e = WriteStoredBits(nativePath, bits); e != error::kSuccess) return e;
    if (!IsReadOnlyMode(st)) return WriteMode(nativePath, st.st_mode & 07777 & ~mode_t{0222});
    return error::kSuccess;
  }
  if (IsReadOnlyMode(st))
    if (const ErrorCode e = WriteMode(nativePath, (st.st_mode & 07777) | S_IWUSR); e != error::kSuccess) return e;
  return storedChange ? WriteStoredBits(nativePath, bits) : error::kSuccess;
}

}  // namespace platform::posix

namespace platform {

std::uint32_t GetFileAttributes(const std::string& path) {
  const posix::NativePath native = posix::ResolveNative(path);
  struct stat st {};
  if (native.error != error::kSuccess || ::stat(native.path.c_str(), &st) != 0) return attr::kInvalid;
  return posix::AttributesOf(native.path, st);
}

ErrorCode SetFileAttributes(const std::string& path, std::uint32_t attributes) {
  const posix::NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return native.error;
  return posix::SetNativeAttributes(native.path, attributes);
}

}  // namespace platform
