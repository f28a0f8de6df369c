/*
 * Carries out a whole-file save in steps taken in order: SaveTargetOf resolves the path to the
 * file to replace, following reparse points, and CreateTemporaryBeside makes a fresh temporary in
 * the target's own folder. CommitTemporary then moves that temporary over the target, or
 * DiscardTemporary closes and removes it.
 */
#include "platform/win32/AtomicSave.h"

#include <atomic>

namespace platform::win32 {

namespace {

// Names differ across processes by the process id and within one process by the counter, e.g.
// ".1234-0.tmp" and then ".1234-1.tmp"; the atomic counter keeps concurrent callers from drawing
// the same number.
std::wstring UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  return L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L".tmp";
}

}  // namespace

ErrorCode SaveTargetOf(const std::string& path, std::wstring* target) {
  *target = ApiPath(path);
  const DWORD attributes = ::GetFileAttributesW(target->c_str());
  // A target that does not exist yet may be saved to; any other failure, such as a missing folder,
  // is returned as it is.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const ErrorCode code = LastError();
    return code == error::kFileNotFound ? error::kSuccess : code;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return error::kAccessDenied;
  // Recurses on the resolved path, so a chain of links is followed to its end; when the link
  // cannot be opened or its final path is not found, the last error is returned.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // The save writes through the link, which stays.
    const Handle linked(OpenExisting(*target, 0));
    const std::wstring final = linked.IsValid() ? FinalPath(linked.Get()) : std::wstring();
    if (final.empty()) return LastError();
    return SaveTargetOf(DriveFormOf(final), target);
  }
  return error::kSuccess;
}

ErrorCode CreateTemporaryBeside(const std::wstring& target, Handle* file, std::wstring* temporary) {
  // Up to 100 names are tried, and only ERROR_FILE_EXISTS moves on to the next one, so kFileExists
  // means every name tried was taken.
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = target + UniqueSuffix();
    file->Reset(::CreateFileW(temporary->c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file->IsValid()) return error::kSuccess;
    // A new file that is "not found" lacks its folder.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return error::kPathNotFound;
    if (::GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  return error::kFileExists;
}

ErrorCode CommitTemporary(Handle& file, const std::wstring& temporary, const std::wstring& target, bool synced) {
  // On a failed flush the temporary is closed and deleted before the flush's error is returned,
  // leaving the target untouched.
  if (synced && !::FlushFileBuffers(file.Get())) {
    const ErrorCode code = LastError();
    DiscardTemporary(file, temporary);
    return code;
  }
  // The handle is closed before the move, and the target's attributes are read first so they can
  // be put back on the file that replaces it.
  file.Close();
  const DWORD kept = ::GetFileAttributesW(target.c_str());
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (synced ? MOVEFILE_WRITE_THROUGH : 0);
  if (!::MoveFileExW(temporary.c_str(), target.c_str(), flags)) {
    const ErrorCode code = LastError();
    ::DeleteFileW(temporary.c_str());
    return code;
  }
  // Attributes are restored only when the target existed before; a failure to restore them does
  // not fail the save.
  if (kept != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(target.c_str(), kept);
  return error::kSuccess;
}

// An empty temporary name skips the delete, leaving only the close.
void DiscardTemporary(Handle& file, const std::wstring& temporary) {
  file.Close();
  if (!temporary.empty()) ::DeleteFileW(temporary.c_str());
}

}  // namespace platform::win32
