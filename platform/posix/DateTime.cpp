// The local time through the C library.
#include <stdlib.h>

#include <ctime>

#include "platform/DateTime.h"

namespace platform {

void KeepLocalTimeZone() {
  // The leading colon names the zone file itself, which is what an unset TZ means; set,
  // the library sees the same value each time and keeps the zone it has read.
  setenv("TZ", ":/etc/localtime", 0);
}

std::tm CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace platform
