#include "platform/Environment.h"

#include <stdlib.h>

#include "platform/win32/Native.h"

namespace platform {

// The run time's own copy and the process's environment change together.
void SetEnvironmentVariable(const std::string& name, const std::optional<std::string>& value) {
  _wputenv_s(win32::Wide(name).c_str(), win32::Wide(value.value_or("")).c_str());
}

}  // namespace platform
