// A folder opened once: its listing read once, its files deleted by their names in it.
#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

// A name of an entry in the folder itself; a NUL would cut it short.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

// Deletes a file whatever its attributes; the system's error, 0 when it went.
int DeleteListed(const std::wstring& path) {
  if (::DeleteFileW(path.c_str())) return 0;
  if (::GetLastError() != ERROR_ACCESS_DENIED) return static_cast<int>(::GetLastError());
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_ACCESS_DENIED;
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (::DeleteFileW(path.c_str())) return 0;
  const int failure = static_cast<int>(::GetLastError());
  ::SetFileAttributesW(path.c_str(), attributes);
  return failure;
}

}  // namespace

FolderEntries::FolderEntries(const std::string& folder) {
  const std::wstring path = win32::ApiPath(folder);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return;
  // Held open, the folder cannot be removed or renamed while its files are worked on.
  win32::Handle handle(win32::OpenExisting(path, FILE_LIST_DIRECTORY,
                                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
  if (!handle.IsValid()) return;
  handle_ = reinterpret_cast<std::intptr_t>(handle.Release());
  native_ = win32::Narrow(path);
}

FolderEntries::~FolderEntries() {
  if (IsOpen()) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FolderEntries::List() {
  if (listed_ || !IsOpen()) return listed_;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileExW(win32::Wide(native_ + "\\*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  const auto nameAt = [this](std::size_t i) -> std::string_view { return entries_[i].name; };
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                        !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    entries_.push_back({win32::Narrow(name), folder});
    byName_.Add(entries_.back().name, entries_.size() - 1, false, nameAt);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  listed_ = true;
  return true;
}

std::optional<FolderEntries::Entry> FolderEntries::Find(const std::string& name) {
  if (!List()) return std::nullopt;
  const auto nameAt = [this](std::size_t i) -> std::string_view { return entries_[i].name; };
  const std::optional<std::size_t> found = byName_.Find(name, nameAt);
  if (!found || entries_[*found].removed) return std::nullopt;
  return Entry{entries_[*found].name, entries_[*found].folder};
}

ErrorCode FolderEntries::DeleteFile(const std::string& name) {
  if (!IsOpen()) return error::kPathNotFound;
  if (!IsPlainName(name)) return error::kFileNotFound;
  return FinishDelete(name, TryDelete(name));
}

int FolderEntries::TryDelete(const std::string& name) const {
  if (!IsOpen() || !IsPlainName(name)) return kNotTried;
  return DeleteListed(win32::Wide(native_ + "\\" + name));
}

ErrorCode FolderEntries::FinishDelete(const std::string& name, int systemError) {
  // The file system finds names without regard to case itself.
  if (systemError == ERROR_FILE_NOT_FOUND || systemError == ERROR_ACCESS_DENIED) {
    const std::optional<Entry> entry = Find(name);
    if (!entry || entry->folder) return error::kFileNotFound;
  }
  if (systemError != 0) return static_cast<ErrorCode>(systemError);
  Forget(name);
  return error::kSuccess;
}

// The listing's index finds the entry whatever the case of the name.
void FolderEntries::Forget(const std::string& storedName) {
  if (!listed_) return;
  const auto nameAt = [this](std::size_t i) -> std::string_view { return entries_[i].name; };
  if (const std::optional<std::size_t> found = byName_.Find(storedName, nameAt)) entries_[*found].removed = true;
}

}  // namespace platform
