/*
 * Reads a file at given offsets through one handle opened for random access, remembering its size
 * at opening. Open closes any earlier file first and takes the handle from its wrapper only once
 * the size is known, so a failed Open leaves the reader closed.
 */
#include "platform/FileReader.h"

#include <algorithm>

#include "platform/win32/Native.h"

namespace platform {

FileReader::~FileReader() { Close(); }

ErrorCode FileReader::Open(const std::string& path) {
  Close();
  win32::Handle file(win32::OpenExisting(win32::ApiPath(path), GENERIC_READ, FILE_FLAG_RANDOM_ACCESS));
  if (!file.IsValid()) return win32::LastError();
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return win32::LastError();
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  handle_ = reinterpret_cast<std::intptr_t>(file.Release());
  return error::kSuccess;
}

void FileReader::Close() {
  if (!IsOpen()) return;
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  size_ = 0;
}

ErrorCode FileReader::ReadAt(std::uint64_t offset, char* out, std::size_t size, std::size_t* read) const {
  *read = 0;
  if (!IsOpen()) return error::kInvalidParameter;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD done = 0;
  // One call reads at most 2^30 bytes, which fits in a DWORD; *read reports how many actually
  // came.
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), out, chunk, &done, &at)) {
    // A read starting at or past the end fails with ERROR_HANDLE_EOF, which is reported as success
    // with *read left at 0.
    if (::GetLastError() == ERROR_HANDLE_EOF) return error::kSuccess;
    return win32::LastError();
  }
  *read = done;
  return error::kSuccess;
}

}  // namespace platform
