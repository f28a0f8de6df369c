#pragma once
// The registry roots a setup script may name, by their long or short names
// ("HKEY_LOCAL_MACHINE" or "HKEY_LM"), compared as written.
#include <optional>
#include <string_view>

#include "platform/Registry.h"

namespace setup {

struct TRegistryRootName {
  bool known = false;                     // one of the names
  std::optional<platform::RootKey> root;  // none for the roots the store does not hold
};

// Performance and dynamic data are known names whose root the registry store does not
// hold.
TRegistryRootName FindRegistryRoot(std::string_view name);

}  // namespace setup
