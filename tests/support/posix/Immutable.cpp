/*
 * Sets the immutable flag through chattr +i while the object lives, and clears it on destruction
 * only if setting it succeeded.
 */
#include "tests/support/Immutable.h"

#include <cstdlib>
#include <utility>

namespace testsupport {
namespace {

int Chattr(const char* flag, const std::string& path) {
  return std::system(("chattr " + std::string(flag) + " '" + path + "' >/dev/null 2>&1").c_str());
}

}  // namespace

Immutable::Immutable(std::string nativePath) : path_(std::move(nativePath)), pinned_(Chattr("+i", path_) == 0) {}

Immutable::~Immutable() {
  if (pinned_) Chattr("-i", path_);
}

}  // namespace testsupport
