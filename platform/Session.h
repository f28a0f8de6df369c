#pragma once
// Ending the user's session: restart of the system and log-off. The installer reaches
// them through this interface so that tests can put a recorder in their place.
#include <cstdint>

namespace platform {

class SessionControl {
 public:
  virtual ~SessionControl() = default;
  // Each asks the system and reports whether the request was accepted. The reason is
  // the shutdown reason code, for systems that record one.
  virtual bool Reboot(std::uint32_t reason) = 0;
  virtual bool LogOff(std::uint32_t reason) = 0;
};

// The system's own; it really restarts the machine or ends the session.
SessionControl& SystemSessionControl();

// Whether the next log-on runs the commands left under the user's RunOnce key.
bool LogOnRunsRunOnce();

}  // namespace platform
