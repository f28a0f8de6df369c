// Version resources of files through the path view.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/VersionParsers.h"
#include "platform/VersionResource.h"
#include "platform/posix/PathView.h"

namespace platform {

namespace {

// An open regular file, read with pread. (Opened without blocking, so that a pipe
// named as a program file cannot stall the caller.)
class NativeFile : public ByteSource {
 public:
  explicit NativeFile(const std::string& nativePath) : fd_(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<std::uint64_t>(st.st_size);
  }
  ~NativeFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  NativeFile(const NativeFile&) = delete;
  NativeFile& operator=(const NativeFile&) = delete;

  bool Read(std::uint64_t offset, std::size_t length, std::string& out) const override {
    if (offset > size_ || length > size_ - offset) return false;
    out.resize(length);
    std::size_t done = 0;
    while (done < length) {
      const ssize_t n = ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;  // 0 for anything but a readable regular file
};

}  // namespace

std::optional<VersionResource> ReadVersionResource(const std::string& path) {
  const posix::NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return std::nullopt;
  return ReadVersionResourceFrom(NativeFile(native.path));
}

}  // namespace platform
