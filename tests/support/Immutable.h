#pragma once
// A file or folder made immutable (chattr +i) for the object's lifetime: nobody, root
// included, may change, remove or add to it. Pinned() is false where the file system or
// the user cannot do that; the test then skips what needs it.
#include <string>

namespace testsupport {

class Immutable {
 public:
  explicit Immutable(std::string nativePath);
  ~Immutable();
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;

  bool Pinned() const { return pinned_; }

 private:
  std::string path_;
  bool pinned_ = false;
};

}  // namespace testsupport
