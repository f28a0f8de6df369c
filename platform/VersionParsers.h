#pragma once
// The parsers behind ReadVersionResource. Every offset and length a file states is
// checked against the bytes there before use, so any file, however damaged, gives a
// result or none but never a read outside it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/VersionBlock.h"
#include "platform/VersionResource.h"

namespace platform {

// Random access to a file's bytes: a file on disk, or memory in a fuzz target.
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

// The fixed version of an ELF file's version note (VersionNote); empty without one.
std::optional<FixedFileInfo> FindElfVersionNote(const ByteSource& file);

// A module image's version block or an ELF file's note, by the file's signature.
std::optional<VersionResource> ReadVersionResourceFrom(const ByteSource& file);

}  // namespace platform
