#include "setup/wizard/OptionSelection.h"

namespace setup {

std::int32_t StateByMask(const std::string& files) { return files.find("*.*") != std::string::npos ? 1 : 2; }

// Rounded half away from zero in whole numbers, as the display format rounds; what
// rounds to nothing has no sign.
std::string KbText(std::int64_t bytes) {
  const bool negative = bytes < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
  const std::uint64_t tenths = magnitude / 1024 * 10 + (magnitude % 1024 * 10 + 512) / 1024;
  return (negative && tenths > 0 ? "-" : "") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace setup
