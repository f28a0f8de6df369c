#include "tests/support/SmallVolume.h"

#include <utility>

namespace testsupport {

// A volume of its own over a folder would need a virtual disk attached by an
// administrator; the tests that fill a disk skip.
SmallVolume::SmallVolume(std::string nativeFolder, std::size_t) : folder_(std::move(nativeFolder)) {}

SmallVolume::~SmallVolume() = default;

}  // namespace testsupport
