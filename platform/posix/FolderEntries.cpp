// A folder listed once and worked on through its descriptor.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/posix/CaseFold.h"
#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform {

namespace {

// Whether a listed entry is a folder; file systems that do not tell the type in the
// listing are asked.
bool IsListedFolder(int folder, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat st {};
  return ::fstatat(folder, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FolderEntries::FolderEntries(const std::string& folder) {
  const posix::NativePath native = posix::ResolveNative(folder);
  if (native.error != error::kSuccess) return;
  const int fd = ::open(native.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  // The listing reads through a second descriptor, since closedir closes its own.
  const int listed = ::dup(fd);
  DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
  if (!dir) {
    if (listed >= 0) ::close(listed);
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries_[posix::FoldCase(name)].push_back({std::string(name), IsListedFolder(fd, *entry)});
  }
  ::closedir(dir);
  handle_ = fd;
  native_ = native.path;
}

FolderEntries::~FolderEntries() {
  if (IsOpen()) ::close(static_cast<int>(handle_));
}

std::optional<FolderEntries::Entry> FolderEntries::Find(const std::string& name) const {
  const auto found = entries_.find(posix::FoldCase(name));
  if (found == entries_.end() || found->second.empty()) return std::nullopt;
  const std::vector<Entry>& variants = found->second;
  for (const Entry& entry : variants)
    if (entry.name == name) return entry;
  // As the path view chooses among names that differ only in case.
  return *std::min_element(variants.begin(), variants.end(),
                           [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

ErrorCode FolderEntries::DeleteFile(const std::string& storedName) {
  if (!IsOpen()) return error::kPathNotFound;
  // The file's mode does not matter to unlink: a read-only file goes as well.
  if (::unlinkat(static_cast<int>(handle_), storedName.c_str(), 0) != 0)
    return errno == EISDIR ? error::kAccessDenied : posix::ErrorFromErrno(errno);
  const auto variants = entries_.find(posix::FoldCase(storedName));
  if (variants != entries_.end())
    std::erase_if(variants->second, [&](const Entry& entry) { return entry.name == storedName; });
  posix::NoteEntryRemoved(posix::JoinNative(native_, storedName));
  return error::kSuccess;
}

}  // namespace platform
