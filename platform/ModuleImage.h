#pragma once
// Our own reader of a module image's version block (PE32 or PE32+). Every offset and
// length the file states is checked against the bytes there before use, so any file,
// however damaged, gives a block or none but never a read outside it. Where the system
// has no reader of its own it is the version reader; elsewhere tests hold it against the
// system's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Random access to a file's bytes: a file on disk, or memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Exactly length bytes from offset into out; false when the file does not hold them
  // all (nothing is allocated then).
  virtual bool Read(std::uint64_t offset, std::size_t length, std::string& out) const = 0;
};

// The version block of a module image (resource type 16, name 1, its first language);
// empty when the image has none or is damaged.
std::optional<std::string> FindModuleVersionBlock(const ByteSource& file);

}  // namespace platform
