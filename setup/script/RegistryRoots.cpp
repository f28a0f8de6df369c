/*
 * Looks a script's registry root name up in one fixed table, matching the long or the short
 * spelling exactly, so "hkey_lm" is not found; a match reports its root, which stays empty for
 * performance and dynamic data.
 */
#include "setup/script/RegistryRoots.h"

#include <array>

namespace setup {
namespace {

struct RootName {
  std::string_view longName;
  std::string_view shortName;
  std::optional<platform::RootKey> root;
};

constexpr std::array kRoots = {
    RootName{"HKEY_LOCAL_MACHINE", "HKEY_LM", platform::RootKey::kLocalMachine},
    RootName{"HKEY_CURRENT_USER", "HKEY_CU", platform::RootKey::kCurrentUser},
    RootName{"HKEY_CLASSES_ROOT", "HKEY_CR", platform::RootKey::kClassesRoot},
    RootName{"HKEY_USERS", "HKEY_US", platform::RootKey::kUsers},
    RootName{"HKEY_PERFORMANCE_DATA", "HKEY_PD", std::nullopt},
    RootName{"HKEY_CURRENT_CONFIG", "HKEY_CC", platform::RootKey::kCurrentConfig},
    RootName{"HKEY_DYN_DATA", "HKEY_DD", std::nullopt},
};

}  // namespace

TRegistryRootName FindRegistryRoot(std::string_view name) {
  for (const RootName& root : kRoots)
    if (name == root.longName || name == root.shortName) return {true, root.root};
  // An unmatched name gives known false and no root.
  return {};
}

}  // namespace setup
