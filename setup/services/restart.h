#pragma once
// Restarting the system and logging the user off at the end of an installation.
#include <cstdint>

#include "platform/Session.h"

namespace setup {

// The shutdown reason the engine gives: planned, application, installation.
inline constexpr std::uint32_t kInstallationShutdownReason = 0x80040002;

// Each reports whether the system accepted the request. On the Windows 9x family a
// log-off restarts the system instead.
bool RebootSystem(std::uint32_t reason);
bool LogOffUser(std::uint32_t reason);

// The session control the two use; nullptr restores the system's own. Tests put a
// recorder here so that nothing is restarted.
void SetSessionControl(platform::SessionControl* control);

}  // namespace setup
