// Version resources as the system reads them (GetFileVersionInfoW); the block it gives
// is read field by field by the same reader every system uses.
#include "platform/VersionResource.h"

#include "platform/VersionBlock.h"
#include "platform/win32/Native.h"

namespace platform {

std::optional<VersionResource> ReadVersionResource(const std::string& path) {
  const std::wstring file = win32::ApiPath(path);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::string block(size, '\0');
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return std::nullopt;
  return ParseVersionBlock(block);
}

}  // namespace platform
