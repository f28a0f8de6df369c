/*
 * Sets or, for an empty optional, removes a variable of the process environment, overwriting any
 * current value.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {

void SetEnvironmentVariable(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

}  // namespace platform
