#pragma once
// A file opened for reading at any offset, as archive readers need it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Errors.h"

namespace platform {

class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // path: drive form. A folder, pipe or device gives kAccessDenied.
  ErrorCode Open(const std::string& path);
  void Close();
  bool IsOpen() const { return handle_ != -1; }
  std::uint64_t Size() const { return size_; }
  // Reads up to size bytes at offset into out; *read is 0 at the end of the file.
  ErrorCode ReadAt(std::uint64_t offset, char* out, std::size_t size, std::size_t* read) const;

 private:
  std::intptr_t handle_ = -1;  // file descriptor or HANDLE
  std::uint64_t size_ = 0;
};

}  // namespace platform
