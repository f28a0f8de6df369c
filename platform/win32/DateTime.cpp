// The local time from the system.
#include "platform/DateTime.h"

#include "platform/win32/Native.h"

namespace platform {

// The system reads its time zone once and keeps it.
void KeepLocalTimeZone() {}

std::tm CurrentLocalTime() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  std::tm local{};
  local.tm_year = now.wYear - 1900;
  local.tm_mon = now.wMonth - 1;
  local.tm_mday = now.wDay;
  local.tm_wday = now.wDayOfWeek;
  local.tm_hour = now.wHour;
  local.tm_min = now.wMinute;
  local.tm_sec = now.wSecond;
  local.tm_isdst = -1;
  return local;
}

}  // namespace platform
