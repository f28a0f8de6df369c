/*
 * Opens a file named by a drive-form path after resolving it to a native path, keeps the
 * descriptor and the size seen at open time, and reads at absolute offsets. Open first closes any
 * file already held, and Close puts handle_ back to -1 and size_ to 0, so a reader can be reused.
 * ReadAt needs a successful Open.
 */
#include "platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform {

FileReader::~FileReader() { Close(); }

ErrorCode FileReader::Open(const std::string& path) {
  Close();
  const posix::NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return native.error;
  // Opened without blocking, so that a pipe or device named as a file cannot stall the
  // caller; only a regular file is read.
  const int fd = ::open(native.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // ENOENT is told apart: MissingFileError checks the parent to choose between kPathNotFound and
  // kFileNotFound.
  if (fd < 0) return errno == ENOENT ? posix::MissingFileError(native.path) : posix::ErrorFromErrno(errno);
  struct stat st {};
  // A failed fstat and a folder, pipe or device all give kAccessDenied, and the descriptor is
  // closed first.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return error::kAccessDenied;
  }
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  return error::kSuccess;
}

void FileReader::Close() {
  if (!IsOpen()) return;
  ::close(static_cast<int>(handle_));
  handle_ = -1;
  size_ = 0;
}

ErrorCode FileReader::ReadAt(std::uint64_t offset, char* out, std::size_t size, std::size_t* read) const {
  *read = 0;
  if (!IsOpen()) return error::kInvalidParameter;
  for (;;) {
    // pread leaves the file offset alone; a short count, or 0 at the end, is still success, and
    // EINTR retries.
    const ssize_t length = ::pread(static_cast<int>(handle_), out, size, static_cast<off_t>(offset));
    if (length >= 0) {
      *read = static_cast<std::size_t>(length);
      return error::kSuccess;
    }
    if (errno != EINTR) return error::kReadFault;
  }
}

}  // namespace platform
