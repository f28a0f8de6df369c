// Restart and log-off through the system, with the privilege a restart needs.
#include "platform/Session.h"

#include "platform/win32/Native.h"

namespace platform {

namespace {

// A restart needs the shutdown privilege enabled in the process's token.
bool EnableShutdownPrivilege() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  const win32::Handle owned(token);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return false;
  return ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) && ::GetLastError() == ERROR_SUCCESS;
}

class WindowsSession : public SessionControl {
 public:
  bool Reboot(std::uint32_t reason) override {
    return EnableShutdownPrivilege() && ::ExitWindowsEx(EWX_REBOOT, reason);
  }
  bool LogOff(std::uint32_t reason) override { return ::ExitWindowsEx(EWX_LOGOFF, reason); }
};

}  // namespace

SessionControl& SystemSessionControl() {
  static WindowsSession session;
  return session;
}

bool LogOnRunsRunOnce() { return true; }

}  // namespace platform
