#pragma once
// Shared by the Windows implementation: UTF-8 above the seam, UTF-16 at every call of
// the system, and the system's own error numbers, which are ours.
#include <windows.h>
// Every system header the layer uses comes here, before the names below are freed.
#include <objbase.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

// The system's macros that pick its ANSI or wide calls share their names with the
// layer's own functions.
#undef CopyFile
#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef GetDriveType
#undef GetFileAttributes
#undef GetModuleFileName
#undef MoveFile
#undef RemoveDirectory
#undef SetEnvironmentVariable
#undef SetFileAttributes

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace platform::win32 {

std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

// The calling thread's last error.
ErrorCode LastError();

// The absolute form of a path as the system makes it (relative to the current folder,
// "." and ".." resolved, "/" read as "\"), in UTF-16.
std::wstring FullPath(const std::string& path);
// The form a file call takes: the full path, with the long-path prefix once it is too
// long for the classic calls (the prefix turns off every other interpretation).
std::wstring ApiPath(const std::string& path);
std::wstring ApiPath(const std::wstring& fullPath);

FileTime FromFileTime(const FILETIME& time);
FILETIME ToFileTime(FileTime time);

// The bits of the attributes the layer passes on; a file without any is "normal".
std::uint32_t PublicAttributes(DWORD attributes);

// A handle closed when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  HANDLE Release() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  void Close() { Reset(INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle) {
    if (IsValid()) ::CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

// Opens an existing file for the access given, sharing everything; a folder opens only
// with FILE_FLAG_BACKUP_SEMANTICS among the flags.
HANDLE OpenExisting(const std::wstring& apiPath, DWORD access, DWORD flags = 0);

// The final path of an open file or folder, links resolved, with its long-path prefix;
// empty on failure.
std::wstring FinalPath(HANDLE handle);
// The drive form of a path that may carry the long-path prefix.
std::string DriveFormOf(std::wstring_view path);

// Whether the path names a file marked read-only. The layer refuses to change such a
// file itself: Wine, running for the superuser, would let the superuser past the mark.
bool IsReadOnlyFile(const std::wstring& apiPath);

// Writes all bytes to a handle.
ErrorCode WriteAll(HANDLE handle, std::string_view bytes);

}  // namespace platform::win32
