/*
 * Mounts a tmpfs limited to the given bytes over the folder while the object lives; destruction
 * detaches it only after a successful mount.
 */
#include "tests/support/SmallVolume.h"

#include <sys/mount.h>

#include <utility>

namespace testsupport {

SmallVolume::SmallVolume(std::string nativeFolder, std::size_t bytes) : folder_(std::move(nativeFolder)) {
  const std::string options = "size=" + std::to_string(bytes);
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallVolume::~SmallVolume() {
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace testsupport
