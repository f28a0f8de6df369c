/*
 * Reads one extended attribute into a 256-byte buffer; a missing attribute, a failure or a longer
 * value gives nullopt.
 */
#include "tests/support/ExtendedAttributes.h"

#include <sys/xattr.h>

namespace testsupport {

std::optional<std::string> ExtendedAttribute(const std::string& nativePath, const std::string& name) {
  char value[256];
  const ssize_t size = ::getxattr(nativePath.c_str(), name.c_str(), value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

}  // namespace testsupport
