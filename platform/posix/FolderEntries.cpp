// A folder opened once and worked on through its descriptor.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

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

// Unlinks an entry of the folder; the system's error, 0 when it went.
int Unlink(int folder, const std::string& name) { return ::unlinkat(folder, name.c_str(), 0) == 0 ? 0 : errno; }

// A name of an entry in the folder itself; a NUL would cut it short.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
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

bool FolderEntries::List() {
  if (listed_ || !IsOpen()) return listed_;
  // The listing reads through a second descriptor, since closedir closes its own.
  const int fd = static_cast<int>(handle_);
  const int listing = ::dup(fd);
  DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
  if (!dir) {
    if (listing >= 0) ::close(listing);
    return false;
  }
  const auto nameAt = [this](std::size_t i) -> std::string_view { return entries_[i].name; };
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries_.push_back({std::string(name), IsListedFolder(fd, *entry)});
    const std::size_t added = entries_.size() - 1;
    std::size_t first = 0;
    if (!byName_.Add(name, added, false, nameAt, &first)) {
      entries_[added].nextVariant = entries_[first].nextVariant;
      entries_[first].nextVariant = added;
    }
  }
  ::closedir(dir);
  listed_ = true;
  return true;
}

std::optional<FolderEntries::Entry> FolderEntries::Find(const std::string& name) {
  if (!List()) return std::nullopt;
  const auto nameAt = [this](std::size_t i) -> std::string_view { return entries_[i].name; };
  const Listed* chosen = nullptr;
  for (std::optional<std::size_t> i = byName_.Find(name, nameAt); i && *i != kNoVariant; i = entries_[*i].nextVariant) {
    const Listed& variant = entries_[*i];
    if (variant.removed) continue;
    if (variant.name == name) return Entry{variant.name, variant.folder};
    // As the path view chooses among names that differ only in case.
    if (!chosen || variant.name < chosen->name) chosen = &variant;
  }
  if (!chosen) return std::nullopt;
  return Entry{chosen->name, chosen->folder};
}

ErrorCode FolderEntries::DeleteFile(const std::string& name) {
  if (!IsOpen()) return error::kPathNotFound;
  if (!IsPlainName(name)) return error::kFileNotFound;
  // The file's mode does not matter to unlink: a read-only file goes as well.
  return FinishDelete(name, Unlink(static_cast<int>(handle_), name));
}

int FolderEntries::TryDelete(const std::string& name) const {
  if (!IsOpen() || !IsPlainName(name)) return kNotTried;
  return Unlink(static_cast<int>(handle_), name);
}

ErrorCode FolderEntries::FinishDelete(const std::string& name, int systemError) {
  std::string stored = name;
  if (systemError != 0) {
    if (systemError == EISDIR) return error::kFileNotFound;
    if (systemError != ENOENT) return posix::ErrorFromErrno(systemError);
    const std::optional<Entry> variant = Find(name);
    if (!variant || variant->folder || variant->name == name) return error::kFileNotFound;
    stored = variant->name;
    if (const int again = Unlink(static_cast<int>(handle_), stored); again != 0)
      return again == ENOENT || again == EISDIR ? error::kFileNotFound : posix::ErrorFromErrno(again);
  }
  Forget(stored);
  posix::NoteEntryRemoved(native_, stored);
  return error::kSuccess;
}

void FolderEntries::Forget(const std::string& storedName) {
  if (!listed_) return;
  const auto nameAt = [this](std::size_t i) -> std::string_view { return entries_[i].name; };
  for (std::optional<std::size_t> i = byName_.Find(storedName, nameAt); i && *i != kNoVariant;
       i = entries_[*i].nextVariant) {
    if (entries_[*i].name == storedName) entries_[*i].removed = true;
  }
}

}  // namespace platform
