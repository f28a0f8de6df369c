/*
 * Gets and sets the process's current folder and expands relative paths against it; native and
 * layer paths share one form here, so both conversions only expand.
 */
#include "platform/FileSystem.h"
#include "platform/win32/Native.h"

namespace platform {

std::string GetCurrentFolder() {
  // With no buffer, the call returns the size needed including the terminating null; the second
  // call returns the length without it, which trims the string.
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(size, L'\0');
  folder.resize(::GetCurrentDirectoryW(size, folder.data()));
  return win32::Narrow(folder);
}

ErrorCode SetCurrentFolder(const std::string& path) {
  if (!::SetCurrentDirectoryW(win32::FullPath(path).c_str())) return win32::LastError();
  return error::kSuccess;
}

std::string ExpandFileName(const std::string& path) { return win32::Narrow(win32::FullPath(path)); }

// Windows paths are native here.
std::optional<std::string> ToNativePath(const std::string& path) { return ExpandFileName(path); }
std::string FromNativePath(const std::string& nativePath) { return ExpandFileName(nativePath); }

}  // namespace platform
