/*
 * Routes restart and log-off requests to a session control. That is the one given to
 * SetSessionControl or, while none is given, the system's own.
 */
#include "setup/services/restart.h"

#include "platform/System.h"

namespace setup {

namespace {

platform::SessionControl* sessionControl = nullptr;

platform::SessionControl& Session() {
  return sessionControl ? *sessionControl : platform::SystemSessionControl();
}

}  // namespace

bool RebootSystem(std::uint32_t reason) { return Session().Reboot(reason); }

bool LogOffUser(std::uint32_t reason) {
  // Outside the NT family a log-off request becomes a restart.
  if (!platform::GetWindowsVersion().ntFamily) return Session().Reboot(reason);
  return Session().LogOff(reason);
}

void SetSessionControl(platform::SessionControl* control) { sessionControl = control; }

}  // namespace setup
