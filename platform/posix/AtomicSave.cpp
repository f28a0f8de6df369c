#include "platform/posix/AtomicSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <random>
#include <vector>

#include "platform/posix/Attributes.h"
#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform::posix {

namespace {

constexpr int kMaxLinkHops = 40;

std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) return path;
    const std::string link(buffer.data(), static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : JoinNative(NativeParent(path), link);
  }
  return path;
}

std::string UniqueSuffix() {
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  std::lock_guard lock(mutex);
  const auto value = generator();
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += kDigits[(value >> (6 * i)) % 36];
  return suffix;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ErrorCode PrepareSaveTarget(const std::string& nativePath, SaveTarget* target) {
  target->native = FollowLinks(nativePath);
  if (::stat(target->native.c_str(), &target->status) == 0) {
    target->exists = true;
    if (S_ISDIR(target->status.st_mode) || IsReadOnlyMode(target->status)) return error::kAccessDenied;
    return error::kSuccess;
  }
  target->exists = false;
  if (errno != ENOENT) return ErrorFromErrno(errno);
  struct stat parent {};
  if (::stat(NativeParent(target->native).c_str(), &parent) != 0 || !S_ISDIR(parent.st_mode))
    return error::kPathNotFound;
  return error::kSuccess;
}

// Temporary files are named ".<target name>.<random>.tmp".
std::string TemporaryPrefix(const std::string& target) {
  std::string prefix(1, '.');
  prefix += NativeName(target);
  prefix += '.';
  return prefix;
}
constexpr std::string_view kTemporarySuffix = ".tmp";

namespace {

// Whether a file made without a name can be given one later (through /proc).
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

std::string SelfLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

ErrorCode CreateNamedTemporary(const std::string& target, int* fd, std::string* temporary) {
  const std::string stem = JoinNative(NativeParent(target), TemporaryPrefix(target));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + UniqueSuffix() + std::string(kTemporarySuffix);
    const int created = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created >= 0) {
      *fd = created;
      *temporary = std::move(name);
      NoteEntryAdded(*temporary);
      return error::kSuccess;
    }
    if (errno != EEXIST) return ErrorFromErrno(errno);
  }
  return error::kAlreadyExists;
}

// Gives an unnamed temporary file a temporary name beside target, for the rename.
ErrorCode NameTemporary(int fd, const std::string& target, std::string* temporary) {
  const std::string stem = JoinNative(NativeParent(target), TemporaryPrefix(target));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + UniqueSuffix() + std::string(kTemporarySuffix);
    if (::linkat(AT_FDCWD, SelfLink(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      *temporary = std::move(name);
      return error::kSuccess;
    }
    if (errno != EEXIST) return ErrorFromErrno(errno);
  }
  return error::kAlreadyExists;
}

}  // namespace

ErrorCode CreateTemporaryBeside(const std::string& target, int* fd, std::string* temporary) {
  temporary->clear();
  if (CanNameUnnamedFiles()) {
    const int created = ::open(NativeParent(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (created >= 0) {
      *fd = created;
      return error::kSuccess;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return ErrorFromErrno(errno);
  }
  // The file system cannot hold unnamed files.
  return CreateNamedTemporary(target, fd, temporary);
}

ErrorCode CreateUnnamedIn(int folder, int* fd) {
  if (!CanNameUnnamedFiles()) return error::kNotSupported;
  const int created = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (created >= 0) {
    *fd = created;
    return error::kSuccess;
  }
  return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? error::kNotSupported : ErrorFromErrno(errno);
}

ErrorCode LinkUnnamedAt(int fd, int folder, const std::string& name) {
  // The handle itself names the file where the process may do so (it needs the right to
  // search any folder); else its link in /proc does. The answer stays the same.
  static bool byHandle = true;
  int linked = -1;
  if (byHandle) {
    linked = ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH);
    if (linked != 0 && (errno == ENOENT || errno == EPERM)) byHandle = false;
  }
  if (!byHandle) linked = ::linkat(AT_FDCWD, SelfLink(fd).c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
  const ErrorCode result = linked == 0 ? error::kSuccess : ErrorFromErrno(errno);
  ::close(fd);
  return result;
}

void KeepFileIdentity(int fd, const SaveTarget& target) {
  if (!target.exists) return;
  // Extended attributes first: afterwards the mode may forbid writing them.
  CopyExtendedAttributes(target.native, fd);
  if (::fchown(fd, target.status.st_uid, target.status.st_gid) != 0) {
    // Only a privileged user can give a file away; the file then stays ours.
  }
  ::fchmod(fd, target.status.st_mode & 07777);
}

ErrorCode WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return (errno == ENOSPC || errno == EDQUOT) ? error::kDiskFull : error::kWriteFault;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return error::kSuccess;
}

ErrorCode CommitTemporary(int fd, const std::string& temporary, const std::string& target, bool durable) {
  ErrorCode result = error::kSuccess;
  if (durable && ::fsync(fd) != 0)
    result = (errno == ENOSPC || errno == EDQUOT) ? error::kDiskFull : error::kWriteFault;
  // An unnamed file gets its temporary name only now, for the instant before the rename.
  std::string named = temporary;
  if (result == error::kSuccess && named.empty()) result = NameTemporary(fd, target, &named);
  if (::close(fd) != 0 && result == error::kSuccess) result = error::kWriteFault;
  if (result == error::kSuccess && ::rename(named.c_str(), target.c_str()) != 0) result = ErrorFromErrno(errno);
  if (!temporary.empty()) NoteEntryRemoved(temporary);
  if (result != error::kSuccess) {
    if (!named.empty()) ::unlink(named.c_str());
    return result;
  }
  NoteEntryAdded(target);
  if (durable) SyncFolder(NativeParent(target));
  return error::kSuccess;
}

void DiscardTemporary(int fd, const std::string& temporary) {
  ::close(fd);
  if (temporary.empty()) return;
  ::unlink(temporary.c_str());
  NoteEntryRemoved(temporary);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = NativeParent(target);
  const std::string prefix = TemporaryPrefix(target);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() > prefix.size() + kTemporarySuffix.size() && name.substr(0, prefix.size()) == prefix &&
        name.substr(name.size() - kTemporarySuffix.size()) == kTemporarySuffix)
      ::unlink(JoinNative(folder, name).c_str());
  }
  ::closedir(dir);
}

ErrorCode SaveNativeFile(const std::string& nativePath, std::string_view bytes) {
  SaveTarget target;
  if (const ErrorCode e = PrepareSaveTarget(nativePath, &target); e != error::kSuccess) return e;
  int fd = -1;
  std::string temporary;
  if (const ErrorCode e = CreateTemporaryBeside(target.native, &fd, &temporary); e != error::kSuccess) return e;
  KeepFileIdentity(fd, target);
  if (const ErrorCode e = WriteAll(fd, bytes); e != error::kSuccess) {
    DiscardTemporary(fd, temporary);
    return e;
  }
  return CommitTemporary(fd, temporary, target.native, true);
}

}  // namespace platform::posix
