// The writer's ownership, the same on every system: only opening, writing, committing
// and discarding differ.
#include <utility>

#include "platform/FileSystem.h"

namespace platform {

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    Discard();
    handle_ = std::exchange(other.handle_, -1);
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
  }
  return *this;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

}  // namespace platform
