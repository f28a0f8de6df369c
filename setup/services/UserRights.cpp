/*
 * Tests the user's group membership and turns a script's rights words into bits and back into a
 * yes or no. On the Windows 9x family every membership test is true, so any rights set is granted
 * there.
 */
#include "setup/services/UserRights.h"

#include <string>

#include "core/Text.h"
#include "platform/System.h"
#include "setup/services/OSVerTest.h"

namespace setup {

namespace {

// The Windows 9x family has no groups: everybody may do everything.
bool IsWindows9x() { return !platform::GetWindowsVersion().ntFamily; }

}  // namespace

bool IsAdministrator() { return IsWindows9x() || platform::IsAdministrator(); }

bool IsPowerUser() { return IsWindows9x() || platform::IsPowerUser(); }

bool IsAdministratorOrPowerUser() { return IsAdministrator() || IsPowerUser(); }

std::uint32_t ParseUserRights(std::string_view value) {
  const std::string upper = core::AsciiUpper(value);
  std::uint32_t rights = 0;
  if (upper.find("POWERUSER") != std::string::npos)
    rights |= IsWindowsVistaOrLater() ? kAdministratorRights : kPowerUserRights;
  if (upper.find("ADMINISTRATOR") != std::string::npos) rights |= kAdministratorRights;
  return rights;
}

bool HasUserRights(std::uint32_t rights) {
  // When both bits are set, the administrator test alone decides.
  if (rights & kAdministratorRights) return IsAdministrator();
  if (rights & kPowerUserRights) return IsAdministratorOrPowerUser();
  // An empty set, 0, always passes.
  return true;
}

}  // namespace setup
