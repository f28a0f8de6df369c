#pragma once
// The user's rights: group membership tests and the rights a setup script asks for.
#include <cstdint>
#include <string_view>

namespace setup {

// Bits of a user-rights set.
inline constexpr std::uint32_t kPowerUserRights = 1;
inline constexpr std::uint32_t kAdministratorRights = 2;

// Member of the administrators group (on the Windows 9x family: always).
bool IsAdministrator();
// Member of the power users group (on the Windows 9x family: always).
bool IsPowerUser();
bool IsAdministratorOrPowerUser();

// The rights a script value asks for: it is searched, without regard to case, for the
// words "POWERUSER" and "ADMINISTRATOR". Since Windows Vista (NT family 6.0) there are
// no power users, so "POWERUSER" asks for administrator rights there.
std::uint32_t ParseUserRights(std::string_view value);

// Whether the user has the rights of the set: administrator rights are tested with
// IsAdministrator, power-user rights with IsAdministratorOrPowerUser; an empty set
// needs nothing.
bool HasUserRights(std::uint32_t rights);

}  // namespace setup
