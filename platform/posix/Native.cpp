/*
 * Helpers for native POSIX paths shared by the posix sources: errno values mapped to the
 * platform's error codes, joining and splitting of paths as text, lexical normalisation, link
 * resolution, a test for one path lying below another, creation of a folder chain, and the
 * environment and home folder. Apart from reading the working directory, environment and user
 * database, only MissingFileError, RealNativePath and MakeNativeFolders ask the file system.
 */
#include "platform/posix/Native.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform::posix {

// EISDIR counts as access denied and ELOOP, like ENOTDIR, as a missing path; EIO and unlisted
// values become kGenFailure.
ErrorCode ErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return error::kSuccess;
    case ENOENT:
      return error::kFileNotFound;
    case ENOTDIR:
      return error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return error::kAccessDenied;
    case EEXIST:
      return error::kAlreadyExists;
    case ENOTEMPTY:
      return error::kDirNotEmpty;
    case ENOSPC:
    case EDQUOT:
      return error::kDiskFull;
    case ENAMETOOLONG:
      return error::kFilenameTooLong;
    case ENOMEM:
      return error::kNotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
      return error::kSharingViolation;
    case EXDEV:
      return error::kNotSameDevice;
    case ENOEXEC:
      return error::kBadExeFormat;
    case EINVAL:
      return error::kInvalidParameter;
    case ENOTSUP:
      return error::kNotSupported;
    case ELOOP:
      return error::kPathNotFound;
    case EIO:
      return error::kGenFailure;
    default:
      return error::kGenFailure;
  }
}

ErrorCode MissingFileError(const std::string& nativePath) {
  struct stat st {};
  // A parent that is missing or is not a folder both give kPathNotFound; for "/a/b/c" the parent
  // checked is "/a/b".
  if (::stat(NativeParent(nativePath).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return error::kPathNotFound;
  return error::kFileNotFound;
}

std::string JoinNative(const std::string& folder, std::string_view name) {
  std::string joined = folder;
  // One slash is added unless the folder already ends with one, so "/" and "x" give "/x"; an empty
  // folder gives "/x".
  if (joined.empty() || joined.back() != '/') joined.push_back('/');
  joined.append(name);
  return joined;
}

std::string NativeParent(const std::string& nativePath) {
  const auto slash = nativePath.find_last_of('/');
  // Example: "/a/b" gives "/a", "/a" gives "/", and "a" gives ".".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return nativePath.substr(0, slash);
}

std::string NativeName(const std::string& nativePath) {
  const auto slash = nativePath.find_last_of('/');
  return slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
}

std::string NormalizeNative(const std::string& nativePath) {
  std::string path = nativePath;
  if (path.empty() || path.front() != '/') {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr && errno == ERANGE) buffer.resize(buffer.size() * 2);
    path = JoinNative(buffer.data(), path);
  }
  std::vector<std::string_view> parts;
  std::string_view rest(path);
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    // Example: "/a/./b/../../../c" keeps a, b, drops b, then a, ignores the last "..", and gives
    // "/c".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string normal;
  for (const auto part : parts) normal.append("/").append(part);
  return normal.empty() ? "/" : normal;
}

std::optional<std::string> RealNativePath(const std::string& nativePath) {
  // With a null buffer realpath allocates the result, which is copied and then freed.
  char* real = ::realpath(nativePath.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string text(real);
  std::free(real);
  return text;
}

bool IsNativeBelow(const std::string& path, const std::string& folder, std::string* rest) {
  std::size_t start = 0;  // where the part below the folder begins
  // The folder must be followed by '/', so "/a/bc" is not below "/a/b", while "/a/b/c" is, with
  // rest "c".
  if (folder == "/")
    start = 1;
  else if (path == folder)
    start = path.size();
  else if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
    start = folder.size() + 1;
  else
    return false;
  if (rest) *rest = path.substr(start);
  return true;
}

ErrorCode MakeNativeFolders(const std::string& nativePath) {
  // The search starts at 1 so the root slash is skipped; for "/a/b" it makes "/a", then "/a/b".
  // mkdir errors are ignored and the final stat decides.
  for (std::size_t slash = nativePath.find('/', 1);; slash = nativePath.find('/', slash + 1)) {
    ::mkdir(nativePath.substr(0, slash).c_str(), 0777);
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(nativePath.c_str(), &st) != 0) return ErrorFromErrno(errno);
  return S_ISDIR(st.st_mode) ? error::kSuccess : error::kAlreadyExists;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // A non-empty HOME wins; otherwise the user database entry is used, and "/" is the last resort.
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

}  // namespace platform::posix
