// The choice of parser by the file's signature.
#include "platform/VersionParsers.h"

namespace platform {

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

}  // namespace platform
