// The choice of parser by the file's signature, and the version resource of a file on
// disk, read by these parsers on every system: a system's own reader maps a damaged or
// truncated image and may hand back bytes from beyond the file's end, or fault on them.
#include "platform/VersionParsers.h"

#include "platform/FileReader.h"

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

std::optional<VersionResource> ReadVersionResourceFrom(const ByteSource& file) {
  std::string signature;
  if (!file.Read(0, 4, signature)) return std::nullopt;
  if (signature.compare(0, 4, "\x7F" "ELF") == 0) {
    const auto fixed = FindElfVersionNote(file);
    if (!fixed) return std::nullopt;
    return VersionResource{fixed, {}, {}};
  }
  const auto block = FindModuleVersionBlock(file);
  if (!block) return std::nullopt;
  return ParseVersionBlock(*block);
}

std::optional<VersionResource> ReadVersionResource(const std::string& path) {
  return ReadVersionResourceFrom(OpenFile(path));
}

}  // namespace platform
