#pragma once
// The version block as GetFileVersionInfo returns it, read field by field: every system
// reads it the same way, whether the block comes from the system or from our own
// reading of a module image.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/VersionResource.h"

namespace platform {

// Little-endian fields; the caller has checked that the bytes are there.
inline std::uint16_t Le16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    static_cast<unsigned char>(bytes[offset + 1]) << 8);
}
inline std::uint32_t Le32(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(Le16(bytes, offset)) | static_cast<std::uint32_t>(Le16(bytes, offset + 2)) << 16;
}

// A version block as GetFileVersionInfo returns it: VS_VERSIONINFO with UTF-16 keys
// and texts. Empty when the block is not one.
std::optional<VersionResource> ParseVersionBlock(std::string_view block);

}  // namespace platform
