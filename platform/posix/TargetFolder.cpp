// Writing many files below one folder: folders resolved and created once, new files
// without a name until they are committed.
#include "platform/TargetFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/RelativePath.h"
#include "platform/posix/AtomicSave.h"
#include "platform/posix/Attributes.h"
#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform {

namespace {

// An empty folder holds, from now on, only what is put there.
bool IsEmptyFolder(const std::string& nativePath) {
  DIR* dir = ::opendir(nativePath.c_str());
  if (!dir) return false;
  bool empty = true;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  return empty;
}

}  // namespace

struct TargetFolder::State {
  struct Folder {
    std::string native;
    bool ours = false;                                   // created here: holds only what was put there
    std::unordered_map<std::string, std::string> names;  // ours: folded name -> name as created
  };
  // An entry found in a folder; links are followed (and must stay inside).
  struct Entry {
    std::string native;
    bool exists = false;
    struct stat status {};
  };

  ErrorCode error = error::kSuccess;
  std::string real;                                 // the folder with its links resolved
  std::unordered_map<std::string, Folder> folders;  // by folded relative path; "" is the folder
  std::unordered_set<std::string> absent;           // folded relative paths found missing, until made
  // The folder new files were last made in, open: files are made and named relative
  // to it, without the path being looked up again for each.
  const Folder* openFolder = nullptr;
  std::shared_ptr<const int> openHandle;
  // The folder the last path named, by the text before its name (folders stay where the
  // map put them: none is ever removed).
  Folder* lastFolder = nullptr;
  std::string lastFolderText;

  std::shared_ptr<const int> HandleOf(const Folder& folder) {
    if (openFolder == &folder) return openHandle;
    openFolder = nullptr;
    openHandle.reset();
    const int fd = ::open(folder.native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    openFolder = &folder;
    openHandle = std::shared_ptr<const int>(new int(fd), [](const int* handle) {
      ::close(*handle);
      delete handle;
    });
    return openHandle;
  }

  ErrorCode LookUp(Folder& folder, const std::string& name, Entry* entry) const {
    if (folder.ours) {
      const auto known = folder.names.find(FoldCase(name));
      entry->native = posix::JoinNative(folder.native, known == folder.names.end() ? name : known->second);
      entry->exists = known != folder.names.end() && ::lstat(entry->native.c_str(), &entry->status) == 0;
    } else {
      posix::NativeChild child = posix::LookUpChild(folder.native, name);
      entry->native = std::move(child.path);
      entry->exists = child.exists;
      entry->status = child.status;
    }
    if (!entry->exists || !S_ISLNK(entry->status.st_mode)) return error::kSuccess;
    // A link is followed only when it stays inside; a dangling one leads nowhere known.
    std::optional<std::string> target = posix::RealNativePath(entry->native);
    if (!target || !posix::IsNativeBelow(*target, real) || ::stat(target->c_str(), &entry->status) != 0)
      return error::kCantAccessFile;
    entry->native = std::move(*target);
    return error::kSuccess;
  }

  // The folder of parts[0..count); *found is null when it does not exist and create is
  // false.
  ErrorCode FindFolder(const std::vector<std::string>& parts, std::size_t count, bool create, Folder** found) {
    if (error != error::kSuccess) return error;
    Folder* folder = &folders.at("");
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string folded = FoldCase(parts[i]);
      key += '\\';
      key += folded;
      if (const auto known = folders.find(key); known != folders.end()) {
        folder = &known->second;
        continue;
      }
      // Asking again about a folder found missing costs nothing: only this object makes
      // folders here (files planned ahead of their folders ask often).
      if (!create && absent.contains(key)) {
        *found = nullptr;
        return error::kSuccess;
      }
      Entry entry;
      if (const ErrorCode e = LookUp(*folder, parts[i], &entry); e != error::kSuccess) return e;
      Folder next;
      next.native = entry.native;
      if (entry.exists) {
        if (!S_ISDIR(entry.status.st_mode)) {
          *found = nullptr;
          return create ? error::kAlreadyExists : error::kSuccess;
        }
        next.ours = IsEmptyFolder(next.native);
      } else {
        if (!create) {
          absent.insert(key);
          *found = nullptr;
          return error::kSuccess;
        }
        if (::mkdir(entry.native.c_str(), 0777) != 0) return posix::ErrorFromErrno(errno);
        absent.erase(key);
        posix::NoteEntryAdded(entry.native);
        if (folder->ours) folder->names.emplace(folded, parts[i]);
        next.ours = true;
      }
      folder = &folders.emplace(key, std::move(next)).first->second;
    }
    *found = folder;
    return error::kSuccess;
  }

  // The folder that holds the last component of a relative path (null when it is
  // missing and create is false), and that component.
  ErrorCode Locate(const std::string& relative, bool create, Folder** found, std::string* name) {
    // Files come folder by folder: a path whose text before a plain last name is that
    // of the path before names the same folder, without splitting and looking it up.
    const std::size_t separator = relative.find_last_of("\\/");
    const std::string_view last =
        separator == std::string::npos ? std::string_view() : std::string_view(relative).substr(separator + 1);
    const bool plainLast = !last.empty() && last != "." && last != ".." && last.find('\0') == std::string_view::npos;
    const std::string_view folderText = std::string_view(relative).substr(0, plainLast ? separator : 0);
    if (plainLast && lastFolder && folderText == lastFolderText) {
      *found = lastFolder;
      *name = last;
      return error::kSuccess;
    }
    std::vector<std::string> parts;
    if (const ErrorCode e = SplitRelativePath(relative, &parts); e != error::kSuccess) return e;
    if (parts.empty()) return error::kInvalidName;
    if (const ErrorCode e = FindFolder(parts, parts.size() - 1, create, found); e != error::kSuccess) return e;
    *name = std::move(parts.back());
    if (plainLast && *found) {
      lastFolder = *found;
      lastFolderText = folderText;
    }
    return error::kSuccess;
  }

  // The entry a relative path names; entry->exists is false when its folder is missing.
  ErrorCode Find(const std::string& relative, Entry* entry) {
    Folder* folder = nullptr;
    std::string name;
    if (const ErrorCode e = Locate(relative, false, &folder, &name); e != error::kSuccess) return e;
    if (!folder) return error::kSuccess;
    return LookUp(*folder, name, entry);
  }
};

TargetFolder::TargetFolder(const std::string& folder) : state_(std::make_unique<State>()) {
  const posix::NativePath native = posix::ResolveNative(folder);
  if (native.error != error::kSuccess) {
    state_->error = native.error;
    return;
  }
  std::optional<std::string> real = posix::RealNativePath(native.path);
  struct stat st {};
  if (!real || ::stat(real->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    state_->error = error::kPathNotFound;
    return;
  }
  state_->real = std::move(*real);
  State::Folder& root = state_->folders[""];
  root.native = native.path;
  root.ours = IsEmptyFolder(root.native);
}

TargetFolder::~TargetFolder() = default;

TargetStatus TargetFolder::Status(const std::string& relative) {
  State::Entry entry;
  TargetStatus status;
  status.error = state_->Find(relative, &entry);
  if (status.error == error::kSuccess && entry.exists) {
    status.attributes = posix::AttributesOf(entry.native, entry.status);
    status.lastWrite = static_cast<FileTime>(entry.status.st_mtim.tv_sec);
  }
  return status;
}

ErrorCode TargetFolder::SetAttributes(const std::string& relative, std::uint32_t attributes) {
  State::Entry entry;
  if (const ErrorCode e = state_->Find(relative, &entry); e != error::kSuccess) return e;
  if (!entry.exists) return error::kFileNotFound;
  return posix::SetNativeAttributes(entry.native, attributes);
}

ErrorCode TargetFolder::CreateFolder(const std::string& relative) {
  std::vector<std::string> parts;
  if (const ErrorCode e = SplitRelativePath(relative, &parts); e != error::kSuccess) return e;
  State::Folder* folder = nullptr;
  return state_->FindFolder(parts, parts.size(), true, &folder);
}

ErrorCode TargetFolder::CreateFile(const std::string& relative, TargetFile& file) {
  file.Discard();
  file.target_.clear();
  file.temporary_.clear();
  State::Folder* folder = nullptr;
  std::string name;
  if (const ErrorCode e = state_->Locate(relative, true, &folder, &name); e != error::kSuccess) return e;
  State::Entry entry;
  if (const ErrorCode e = state_->LookUp(*folder, name, &entry); e != error::kSuccess) return e;

  int fd = -1;
  if (entry.exists) {
    // Replacing a file: a temporary file beside it takes over its identity.
    posix::SaveTarget target;
    if (const ErrorCode e = posix::PrepareSaveTarget(entry.native, &target); e != error::kSuccess) return e;
    if (const ErrorCode e = posix::CreateTemporaryBeside(target.native, &fd, &file.temporary_); e != error::kSuccess)
      return e;
    posix::KeepFileIdentity(fd, target);
    file.handle_ = fd;
    file.replaces_ = true;
    file.target_ = std::move(target.native);
    return error::kSuccess;
  }
  if (std::shared_ptr<const int> handle = state_->HandleOf(*folder)) {
    const ErrorCode e = posix::CreateUnnamedIn(*handle, &fd);
    if (e != error::kSuccess && e != error::kNotSupported) return e;
    if (e == error::kSuccess) file.folder_ = std::move(handle);
  }
  // The file system cannot hold unnamed files.
  if (fd < 0) {
    if (const ErrorCode e = posix::CreateTemporaryBeside(entry.native, &fd, &file.temporary_); e != error::kSuccess)
      return e;
  }
  if (folder->ours) folder->names.emplace(FoldCase(name), name);
  file.handle_ = fd;
  file.replaces_ = false;
  file.target_ = std::move(entry.native);
  return error::kSuccess;
}

TargetFile::~TargetFile() { Discard(); }

ErrorCode TargetFile::Write(std::string_view bytes) {
  if (!IsOpen()) return error::kInvalidParameter;
  return posix::WriteAll(static_cast<int>(handle_), bytes);
}

ErrorCode TargetFile::ReadBack(const std::function<void(std::string_view piece)>& take) const {
  if (!IsOpen()) return error::kInvalidParameter;
  std::vector<char> buffer(1 << 16);
  for (off_t offset = 0;;) {
    const ssize_t length = ::pread(static_cast<int>(handle_), buffer.data(), buffer.size(), offset);
    if (length == 0) return error::kSuccess;
    if (length < 0) {
      if (errno == EINTR) continue;
      return error::kReadFault;
    }
    take(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
    offset += length;
  }
}

ErrorCode TargetFile::MarkExecutable() {
  if (!IsOpen()) return error::kInvalidParameter;
  const int fd = static_cast<int>(handle_);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return posix::ErrorFromErrno(errno);
  const mode_t mode = status.st_mode & 07777;
  if (::fchmod(fd, mode | ((mode & 0444) >> 2)) != 0) return posix::ErrorFromErrno(errno);
  return error::kSuccess;
}

ErrorCode TargetFile::Commit(FileTime lastWrite) {
  if (!IsOpen()) return error::kInvalidParameter;
  const int fd = static_cast<int>(handle_);
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(lastWrite), 0}};
  if (::futimens(fd, times) != 0) {
    const ErrorCode e = posix::ErrorFromErrno(errno);
    Discard();
    return e;
  }
  handle_ = -1;
  if (replaces_ || !temporary_.empty()) return posix::CommitTemporary(fd, temporary_, target_, false);
  const ErrorCode linked = posix::LinkUnnamedAt(fd, *std::exchange(folder_, nullptr), posix::NativeName(target_));
  if (linked == error::kSuccess) posix::NoteEntryAdded(target_);
  return linked;
}

void TargetFile::Discard() {
  folder_.reset();
  if (!IsOpen()) return;
  posix::DiscardTemporary(static_cast<int>(std::exchange(handle_, -1)), temporary_);
}

}  // namespace platform
