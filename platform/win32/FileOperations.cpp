// Files and folders through the Win32 file calls, which already behave as the layer
// promises (read-only honoured, names without regard to case).
#include <atomic>
#include <utility>

#include "platform/CaseFold.h"
#include "platform/FileSystem.h"
#include "platform/win32/AtomicSave.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

using win32::ApiPath;
using win32::Handle;
using win32::LastError;

// One query gives attributes, size and times; empty when the path cannot be read.
std::optional<WIN32_FILE_ATTRIBUTE_DATA> AttributeData(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(ApiPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return data;
}

// The folder that holds a full path, or the path itself at a root.
std::wstring ParentOf(const std::wstring& full) {
  // "C:\a\b" gives "C:\a", and "C:\a" gives "C:\" with the backslash restored so it names the
  // root; "C:\" or a path without a backslash comes back unchanged.
  const std::size_t slash = full.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 == full.size()) return full;
  const std::wstring parent = full.substr(0, slash);
  return parent.size() == 2 && parent[1] == L':' ? parent + L"\\" : parent;
}

// Process id, the tick count's last five digits and a counter are joined without separators:
// prefix "x", id 12, ticks 345 and counter 0 give "x.123450". The counter keeps names apart within
// one process.
std::string UniqueName(const std::string& prefix) {
  static std::atomic<unsigned> counter{0};
  return prefix + "." + std::to_string(::GetCurrentProcessId()) + std::to_string(::GetTickCount64() % 100000) +
         std::to_string(counter++);
}

// Full access for the folder's owner and the system alone.
constexpr const wchar_t* kPrivateFolderSecurity = L"D:P(A;OICI;FA;;;OW)(A;OICI;FA;;;SY)";

}  // namespace

// A folder has no size here; the two 32-bit halves are joined into one 64-bit count.
std::optional<std::uint64_t> GetFileSize(const std::string& path) {
  const auto data = AttributeData(path);
  if (!data || (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  return static_cast<std::uint64_t>(data->nFileSizeHigh) << 32 | data->nFileSizeLow;
}

std::optional<FileTime> GetFileTime(const std::string& path) {
  const auto data = AttributeData(path);
  if (!data) return std::nullopt;
  return win32::FromFileTime(data->ftLastWriteTime);
}

// Opened with FILE_WRITE_ATTRIBUTES only, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened
// too; the null creation and access times are left as they are.
ErrorCode SetFileTime(const std::string& path, FileTime lastWrite) {
  const Handle file(win32::OpenExisting(ApiPath(path), FILE_WRITE_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS));
  if (!file.IsValid()) return LastError();
  const FILETIME time = win32::ToFileTime(lastWrite);
  if (!::SetFileTime(file.Get(), nullptr, nullptr, &time)) return LastError();
  return error::kSuccess;
}

// A folder as source is refused outright, and when the target may be replaced, a read-only target
// is refused before any copy is tried.
ErrorCode CopyFile(const std::string& source, const std::string& target, bool failIfExists) {
  if (DirectoryExists(source)) return error::kAccessDenied;
  const std::wstring to = ApiPath(target);
  if (!failIfExists && win32::IsReadOnlyFile(to)) return error::kAccessDenied;
  if (!::CopyFileW(ApiPath(source).c_str(), to.c_str(), failIfExists)) return LastError();
  return error::kSuccess;
}

// A read-only file is refused with kAccessDenied before deletion is tried.
ErrorCode DeleteFile(const std::string& path) {
  const std::wstring file = ApiPath(path);
  if (win32::IsReadOnlyFile(file)) return error::kAccessDenied;
  if (!::DeleteFileW(file.c_str())) return LastError();
  return error::kSuccess;
}

ErrorCode MoveFile(const std::string& source, const std::string& target, bool replaceExisting) {
  const std::wstring from = ApiPath(source);
  const std::wstring to = ApiPath(target);
  // Only paths that differ in case alone take the two-step rename, e.g. "C:\a.txt" to "C:\A.txt"
  // by way of "C:\a.txt.case.123450". If the second step fails, the entry is moved back to its old
  // name and that failure is returned.
  if (from != to && EqualsNoCase(win32::Narrow(from), win32::Narrow(to))) {
    // A change of case only: Wine takes the entry for its own target and keeps the old
    // spelling, so the entry goes through a name of its own on the way.
    const std::wstring between = from + win32::Wide(UniqueName(".case"));
    if (!::MoveFileExW(from.c_str(), between.c_str(), 0)) return LastError();
    if (::MoveFileExW(between.c_str(), to.c_str(), 0)) return error::kSuccess;
    const ErrorCode failed = LastError();
    ::MoveFileExW(between.c_str(), from.c_str(), 0);
    return failed;
  }
  // A read-only target is refused only when replacing. MOVEFILE_COPY_ALLOWED lets a move to
  // another volume go by copy and delete.
  if (replaceExisting && win32::IsReadOnlyFile(to)) return error::kAccessDenied;
  const DWORD flags = MOVEFILE_COPY_ALLOWED | (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!::MoveFileExW(from.c_str(), to.c_str(), flags)) return LastError();
  return error::kSuccess;
}

ErrorCode MoveFileAtNextStart(const std::string& source, const std::string& target) {
  // The system records the move without looking at the target, and at its next start
  // fails unseen where the target has no folder: that is refused now, where it can be
  // reported.
  const std::wstring to = ApiPath(target);
  // The folder part keeps its closing backslash, so "C:\d\f" is checked as "C:\d\"; a target with
  // no backslash gives an empty folder name.
  const DWORD folder = ::GetFileAttributesW(to.substr(0, to.find_last_of(L'\\') + 1).c_str());
  if (folder == INVALID_FILE_ATTRIBUTES || (folder & FILE_ATTRIBUTE_DIRECTORY) == 0) return error::kPathNotFound;
  // Recorded by the system for its next start; only an administrator may ask for it.
  if (!::MoveFileExW(ApiPath(source).c_str(), to.c_str(), MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING))
    return LastError();
  return error::kSuccess;
}

ErrorCode CreateDirectory(const std::string& path) {
  if (!::CreateDirectoryW(ApiPath(path).c_str(), nullptr)) return LastError();
  return error::kSuccess;
}

// Makes each missing folder from the outermost in by recursing on the parent first. An existing
// folder succeeds, and an existing file of that name gives kAlreadyExists.
ErrorCode ForceDirectories(const std::string& path) {
  const std::wstring full = win32::FullPath(path);
  const DWORD attributes = ::GetFileAttributesW(ApiPath(full).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? error::kSuccess : error::kAlreadyExists;
  const std::wstring parent = ParentOf(full);
  if (parent == full) return error::kPathNotFound;  // a root that is not there
  if (const ErrorCode made = ForceDirectories(win32::Narrow(parent)); made != error::kSuccess) return made;
  // ERROR_ALREADY_EXISTS counts as success, so a folder made by someone else meanwhile does not
  // fail the call.
  if (!::CreateDirectoryW(ApiPath(full).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
    return LastError();
  return error::kSuccess;
}

ErrorCode RemoveDirectory(const std::string& path) {
  if (!::RemoveDirectoryW(ApiPath(path).c_str())) return LastError();
  return error::kSuccess;
}

// The system allocates the descriptor from the SDDL string, and it is freed with LocalFree once
// the attempts end. Up to 100 names are tried; any failure other than a taken name stops at once
// with no result. A folder that is made comes back as a full path with a closing backslash.
std::optional<std::string> CreatePrivateFolder(const std::string& parent, const std::string& prefix) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, FALSE};
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kPrivateFolderSecurity, SDDL_REVISION_1,
                                                              &security.lpSecurityDescriptor, nullptr))
    return std::nullopt;
  std::optional<std::string> created;
  // An empty parent gives a bare folder name.
  const std::string base = parent.empty() || parent.back() == '\\' ? parent : parent + "\\";
  for (int attempt = 0; attempt < 100 && !created; ++attempt) {
    const std::string folder = base + UniqueName(prefix);
    if (::CreateDirectoryW(ApiPath(folder).c_str(), &security))
      created = ExpandFileName(folder) + "\\";
    else if (::GetLastError() != ERROR_ALREADY_EXISTS)
      break;
  }
  ::LocalFree(security.lpSecurityDescriptor);
  return created;
}

// Empty when the entry cannot be opened; otherwise the path the system reports for the open
// handle, with its links resolved, passed through DriveFormOf.
std::string GetFinalPathName(const std::string& path) {
  const Handle entry(win32::OpenExisting(ApiPath(path), 0, FILE_FLAG_BACKUP_SEMANTICS));
  if (!entry.IsValid()) return {};
  return win32::DriveFormOf(win32::FinalPath(entry.Get()));
}

// Reads at most maxBytes, and fewer if the file ends early; errorCode gets kSuccess or the error
// of the call that failed.
std::optional<std::string> ReadFileBytes(const std::string& path, ErrorCode* errorCode, std::size_t maxBytes) {
  const auto fail = [&](ErrorCode code) -> std::optional<std::string> {
    if (errorCode) *errorCode = code;
    return std::nullopt;
  };
  const Handle file(win32::OpenExisting(ApiPath(path), GENERIC_READ));
  if (!file.IsValid()) return fail(LastError());
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return fail(LastError());
  // Sized to the smaller of the file's size and maxBytes, then cut to what was actually read.
  std::string bytes(std::min<std::uint64_t>(static_cast<std::uint64_t>(size.QuadPart), maxBytes), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    // Each ReadFile takes at most 1 GiB, so the count fits a DWORD; a read of 0 bytes ends the
    // loop as end of file.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!::ReadFile(file.Get(), bytes.data() + done, chunk, &read, nullptr)) return fail(LastError());
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  if (errorCode) *errorCode = error::kSuccess;
  return bytes;
}

// Each step runs only when the one before it succeeded, and the first error is returned.
ErrorCode WriteFileAtomic(const std::string& path, std::string_view bytes, bool synced) {
  AtomicFileWriter writer;
  ErrorCode code = writer.Open(path);
  if (code == error::kSuccess) code = writer.Write(bytes);
  return code == error::kSuccess ? writer.Commit(synced) : code;
}

// A read-only file is refused. OPEN_ALWAYS creates a missing file, FILE_APPEND_DATA puts every
// write at its end, and others may go on reading and writing it meanwhile.
ErrorCode AppendToFile(const std::string& path, std::string_view bytes) {
  const std::wstring log = ApiPath(path);
  if (win32::IsReadOnlyFile(log)) return error::kAccessDenied;
  const Handle file(::CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return LastError();
  return win32::WriteAll(file.Get(), bytes);
}

// First drops any save already open. The temporary's handle is released from its Handle into
// handle_, where it stays open until Commit or Discard; on a failure nothing is stored.
ErrorCode AtomicFileWriter::Open(const std::string& target) {
  Discard();
  std::wstring saved;
  if (const ErrorCode code = win32::SaveTargetOf(target, &saved); code != error::kSuccess) return code;
  Handle file;
  std::wstring temporary;
  if (const ErrorCode code = win32::CreateTemporaryBeside(saved, &file, &temporary); code != error::kSuccess)
    return code;
  handle_ = reinterpret_cast<std::intptr_t>(file.Release());
  target_ = win32::Narrow(saved);
  temporary_ = win32::Narrow(temporary);
  return error::kSuccess;
}

// kInvalidParameter when no save is open.
ErrorCode AtomicFileWriter::Write(std::string_view bytes) {
  if (!IsOpen()) return error::kInvalidParameter;
  return win32::WriteAll(reinterpret_cast<HANDLE>(handle_), bytes);
}

ErrorCode AtomicFileWriter::Commit(bool synced) {
  if (!IsOpen()) return error::kInvalidParameter;
  // handle_ goes back to -1 and temporary_ is emptied before the commit, so the writer is closed
  // whatever the outcome, and the local Handle takes over the file handle.
  Handle file(reinterpret_cast<HANDLE>(std::exchange(handle_, -1)));
  return win32::CommitTemporary(file, win32::Wide(std::exchange(temporary_, {})), win32::Wide(target_), synced);
}

// Does nothing when no save is open; otherwise it closes and deletes the temporary and leaves the
// writer closed.
void AtomicFileWriter::Discard() {
  if (!IsOpen()) return;
  Handle file(reinterpret_cast<HANDLE>(std::exchange(handle_, -1)));
  win32::DiscardTemporary(file, win32::Wide(std::exchange(temporary_, {})));
}

}  // namespace platform
