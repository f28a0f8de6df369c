#pragma once
// A small file system of its own mounted over a folder for the object's lifetime, so
// that a test can fill a disk. Mounted() is false where the user may not mount one; the
// test then skips what needs it.
#include <cstddef>
#include <string>

namespace testsupport {

class SmallVolume {
 public:
  SmallVolume(std::string nativeFolder, std::size_t bytes);
  ~SmallVolume();
  SmallVolume(const SmallVolume&) = delete;
  SmallVolume& operator=(const SmallVolume&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace testsupport
