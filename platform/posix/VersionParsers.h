#pragma once
// The parsers behind ReadVersionResource. Every offset and length a file states is
// checked against the bytes there before use, so any file, however damaged, gives a
// result or none but never a read outside it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ModuleImage.h"
#include "platform/VersionBlock.h"
#include "platform/VersionResource.h"

namespace platform::posix {

// The fixed version of an ELF file's version note (VersionNote); empty without one.
std::optional<FixedFileInfo> FindElfVersionNote(const ByteSource& file);

// A module image's version block or an ELF file's note, by the file's signature.
std::optional<VersionResource> ReadVersionResourceFrom(const ByteSource& file);

}  // namespace platform::posix
