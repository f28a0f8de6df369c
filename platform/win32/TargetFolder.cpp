// Writing many files below one folder: each new file is written under a temporary name
// beside its target and moved into place when committed.
#include "platform/TargetFolder.h"

#include <utility>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/RelativePath.h"
#include "platform/win32/AtomicSave.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

using win32::Narrow;
using win32::Wide;

// Whether a final path lies in the folder (or is the folder itself).
bool IsWithin(const std::string& finalPath, const std::string& folder) {
  // A case-insensitive prefix test followed by a boundary test: for folder "C:\Data",
  // "C:\Database" fails at the 'a' after the prefix, "C:\Data\x" passes, and for "C:\" any path on
  // that drive passes.
  if (finalPath.size() < folder.size() || !EqualsNoCase(std::string_view(finalPath).substr(0, folder.size()), folder))
    return false;
  return finalPath.size() == folder.size() || finalPath[folder.size()] == '\\' || folder.back() == '\\';
}

}  // namespace

struct TargetFolder::State {
  ErrorCode error = error::kSuccess;
  std::wstring root;       // full path, without a closing backslash
  std::string finalRoot;   // the folder with its links resolved, drive form

  // The full path of an entry below the folder (the folder itself only where allowed).
  // Every component that exists and is a link must lead to a place inside the folder.
  ErrorCode Resolve(const std::string& relative, std::wstring* full, bool folderItself = false) const {
    // A constructor failure is stored and returned by every later call.
    if (error != error::kSuccess) return error;
    std::vector<std::string> parts;
    if (const ErrorCode e = SplitRelativePath(relative, &parts); e != error::kSuccess) return e;
    // An empty relative path names the folder itself, which only CreateFolder accepts.
    if (parts.empty() && !folderItself) return error::kInvalidName;
    *full = root;
    for (const std::string& part : parts) {
      *full += L"\\" + Wide(part);
      const DWORD attributes = ::GetFileAttributesW(win32::ApiPath(*full).c_str());
      // A missing component holds no link to check; the components below it are missing as well.
      if (attributes == INVALID_FILE_ATTRIBUTES) continue;
      // A link is resolved and compared with the root's final path, which was resolved the same
      // way, so a link leading outside the folder is refused.
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !IsWithin(GetFinalPathName(Narrow(*full)), finalRoot))
        return error::kCantAccessFile;
    }
    return error::kSuccess;
  }
};

TargetFolder::TargetFolder(const std::string& folder) : state_(std::make_unique<State>()) {
  std::wstring root = win32::FullPath(folder);
  while (root.size() > 3 && root.back() == L'\\') root.pop_back();
  if (!DirectoryExists(Narrow(root))) {
    state_->error = error::kPathNotFound;
    return;
  }
  // Resolved while a drive root still reads "C:\", before the backslash is dropped below.
  state_->finalRoot = GetFinalPathName(Narrow(root));
  if (root.back() == L'\\') root.pop_back();  // a drive's root: components add their own
  state_->root = std::move(root);
}

TargetFolder::~TargetFolder() = default;

TargetStatus TargetFolder::Status(const std::string& relative) {
  TargetStatus status;
  std::wstring full;
  // For a missing entry the error stays success and the attributes and time keep their defaults.
  status.error = state_->Resolve(relative, &full);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (status.error == error::kSuccess &&
      ::GetFileAttributesExW(win32::ApiPath(full).c_str(), GetFileExInfoStandard, &data)) {
    status.attributes = win32::PublicAttributes(data.dwFileAttributes);
    status.lastWrite = win32::FromFileTime(data.ftLastWriteTime);
  }
  return status;
}

ErrorCode TargetFolder::SetAttributes(const std::string& relative, std::uint32_t attributes) {
  std::wstring full;
  if (const ErrorCode e = state_->Resolve(relative, &full); e != error::kSuccess) return e;
  // Only existing entries can have their attributes set.
  if (::GetFileAttributesW(win32::ApiPath(full).c_str()) == INVALID_FILE_ATTRIBUTES) return error::kFileNotFound;
  return SetFileAttributes(Narrow(full), attributes);
}

ErrorCode TargetFolder::CreateFolder(const std::string& relative) {
  std::wstring full;
  if (const ErrorCode e = state_->Resolve(relative, &full, true); e != error::kSuccess) return e;
  return ForceDirectories(Narrow(full));
}

ErrorCode TargetFolder::CreateFile(const std::string& relative, TargetFile& file) {
  // The file is emptied first, so any failure below leaves it closed with no names.
  file.Discard();
  file.target_.clear();
  file.temporary_.clear();
  std::wstring full;
  if (const ErrorCode e = state_->Resolve(relative, &full); e != error::kSuccess) return e;
  const std::wstring target = win32::ApiPath(full);
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  // An existing directory or read-only file is never replaced.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return error::kAccessDenied;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A new target gets its parent folders: root "C:\Data" and "a\b.txt" give "C:\Data\a\b.txt",
    // and "C:\Data\a" is made.
    const ErrorCode made = ForceDirectories(Narrow(full.substr(0, full.find_last_of(L'\\'))));
    if (made != error::kSuccess) return made;
  }
  win32::Handle handle;
  std::wstring temporary;
  // The temporary file lies beside the target so that committing can move it into place.
  if (const ErrorCode e = win32::CreateTemporaryBeside(target, &handle, &temporary); e != error::kSuccess) return e;
  // Ownership of the handle passes to the TargetFile; Commit and Discard take it back and set -1.
  file.handle_ = reinterpret_cast<std::intptr_t>(handle.Release());
  // Records whether an existing target will be replaced.
  file.replaces_ = attributes != INVALID_FILE_ATTRIBUTES;
  file.target_ = Narrow(target);
  file.temporary_ = Narrow(temporary);
  return error::kSuccess;
}

// A file never committed is discarded with its temporary file.
TargetFile::~TargetFile() { Discard(); }

ErrorCode TargetFile::Write(std::string_view bytes) {
  if (!IsOpen()) return error::kInvalidParameter;
  return win32::WriteAll(reinterpret_cast<HANDLE>(handle_), bytes);
}

ErrorCode TargetFile::ReadBack(const std::function<void(std::string_view piece)>& take) const {
  if (!IsOpen()) return error::kInvalidParameter;
  // Reads 64 KiB at a time from explicit offsets starting at 0, whatever position Write left.
  std::vector<char> buffer(1 << 16);
  for (std::uint64_t offset = 0;;) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    // The 64-bit offset is split in two: 0x100000000 gives Offset 0 and OffsetHigh 1.
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD length = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer.data(), static_cast<DWORD>(buffer.size()), &length,
                    &at))
      return ::GetLastError() == ERROR_HANDLE_EOF ? error::kSuccess : error::kReadFault;
    if (length == 0) return error::kSuccess;
    take(std::string_view(buffer.data(), length));
    offset += length;
  }
}

// Whether a file runs depends on its name here.
ErrorCode TargetFile::MarkExecutable() { return IsOpen() ? error::kSuccess : error::kInvalidParameter; }

ErrorCode TargetFile::Commit(FileTime lastWrite) {
  if (!IsOpen()) return error::kInvalidParameter;
  // The handle is taken out first, so the file counts as closed whatever follows.
  win32::Handle handle(reinterpret_cast<HANDLE>(std::exchange(handle_, -1)));
  const FILETIME time = win32::ToFileTime(lastWrite);
  // Only the last-write time is set; the null arguments leave creation and access times.
  if (!::SetFileTime(handle.Get(), nullptr, nullptr, &time)) {
    const ErrorCode e = win32::LastError();
    win32::DiscardTemporary(handle, Wide(temporary_));
    return e;
  }
  // The temporary name is cleared as the file moves onto its target.
  return win32::CommitTemporary(handle, Wide(std::exchange(temporary_, {})), Wide(target_), false);
}

void TargetFile::Discard() {
  if (!IsOpen()) return;
  win32::Handle handle(reinterpret_cast<HANDLE>(std::exchange(handle_, -1)));
  win32::DiscardTemporary(handle, Wide(std::exchange(temporary_, {})));
}

}  // namespace platform
