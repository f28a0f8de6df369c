#pragma once
// A file or folder made immutable for the object's lifetime: nobody, root included, may
// change, remove or add to it. POSIX sets the immutable flag (chattr +i), which also
// holds the attributes; Windows holds the file open, sharing it only for reading, which
// pins its content and name but not its attributes, and cannot pin a folder that way.
// Pinned() is false where the file system or the user cannot do that; the test then
// skips what needs it.
#include <memory>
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
  // The open file that pins it, where the pin is one.
  std::shared_ptr<void> hold_;
};

}  // namespace testsupport
