// Version resources read by our own parsers, not by GetFileVersionInfoW: the system maps
// a damaged or truncated image and hands back bytes from beyond the file's end, or
// faults on them.
#include "platform/VersionResource.h"

#include "platform/FileReader.h"
#include "platform/VersionParsers.h"

namespace platform {

namespace {

class OpenFile : public ByteSource {
 public:
  explicit OpenFile(const std::string& path) { opened_ = reader_.Open(path) == error::kSuccess; }

  bool Read(std::uint64_t offset, std::size_t length, std::string& out) const override {
    const std::uint64_t size = reader_.Size();
    if (!opened_ || offset > size || length > size - offset) return false;
    out.resize(length);
    std::size_t done = 0;
    while (done < length) {
      std::size_t read = 0;
      if (reader_.ReadAt(offset + done, out.data() + done, length - done, &read) != error::kSuccess || read == 0)
        return false;
      done += read;
    }
    return true;
  }

 private:
  FileReader reader_;
  bool opened_ = false;
};

}  // namespace

std::optional<VersionResource> ReadVersionResource(const std::string& path) {
  return ReadVersionResourceFrom(OpenFile(path));
}

}  // namespace platform
