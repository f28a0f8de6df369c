// A folder opened once and worked on through its descriptor.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/CaseFold.h"
#include "platform/FileSystem.h"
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

// A name of an entry in the folder itself; a NUL would cut it short.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

FolderEntries::FolderEntries(const std::string& folder) {
  const posix::NativePath native = posix::ResolveNative(folder);
  if (native.error != error::kSuccess) return;
  const int fd = ::open(native.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  handle_ = fd;
  native_ = native.path;
}

FolderEntries::~FolderEntries() {
  if (IsOpen()) ::close(static_cast<int>(handle_));
}

bool FolderEntries::Listed() {
  if (listed_ || !IsOpen()) return listed_;
  // The listing reads through a second descriptor, since closedir closes its own.
  const int fd = static_cast<int>(handle_);
  const int listing = ::dup(fd);
  DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
  if (!dir) {
    if (listing >= 0) ::close(listing);
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries_[FoldCase(name)].push_back({std::string(name), IsListedFolder(fd, *entry)});
  }
  ::closedir(dir);
  listed_ = true;
  return true;
}

std::optional<FolderEntries::Entry> FolderEntries::Find(const std::string& name) {
  if (!Listed()) return std::nullopt;
  const auto found = entries_.find(FoldCase(name));
  if (found == entries_.end() || found->second.empty()) return std::nullopt;
  const std::vector<Entry>& variants = found->second;
  for (const Entry& entry : variants)
    if (entry.name == name) return entry;
  // As the path view chooses among names that differ only in case.
  return *std::min_element(variants.begin(), variants.end(),
                           [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

ErrorCode FolderEntries::DeleteFile(const std::string& name) {
  if (!IsOpen()) return error::kPathNotFound;
  if (!IsPlainName(name)) return error::kFileNotFound;
  const int fd = static_cast<int>(handle_);
  std::string stored = name;
  // The file's mode does not matter to unlink: a read-only file goes as well.
  if (::unlinkat(fd, stored.c_str(), 0) != 0) {
    if (errno == EISDIR) return error::kFileNotFound;
    if (errno != ENOENT) return posix::ErrorFromErrno(errno);
    const std::optional<Entry> variant = Find(name);
    if (!variant || variant->folder || variant->name == name) return error::kFileNotFound;
    stored = variant->name;
    if (::unlinkat(fd, stored.c_str(), 0) != 0)
      return errno == ENOENT || errno == EISDIR ? error::kFileNotFound : posix::ErrorFromErrno(errno);
  }
  Forget(stored);
  posix::NoteEntryRemoved(posix::JoinNative(native_, stored));
  return error::kSuccess;
}

void FolderEntries::Forget(const std::string& storedName) {
  if (!listed_) return;
  const auto variants = entries_.find(FoldCase(storedName));
  if (variants != entries_.end())
    std::erase_if(variants->second, [&](const Entry& entry) { return entry.name == storedName; });
}

}  // namespace platform
