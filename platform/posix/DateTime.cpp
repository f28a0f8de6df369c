// The formats of the two locales the system ships (Danish and English), written out:
// the C library's locales need not be installed and differ from the system's own.
#include "platform/DateTime.h"

#include <cstdio>

namespace platform {

namespace {

constexpr std::uint16_t kDanish = 1030;

std::string LongTimeText(const std::tm& time, std::uint16_t localeId) {
  char text[48];
  if (localeId == kDanish) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
  } else {
    const int hour = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    std::snprintf(text, sizeof text, "%d:%02d:%02d %s", hour, time.tm_min, time.tm_sec,
                  time.tm_hour < 12 ? "AM" : "PM");
  }
  return text;
}

}  // namespace

std::tm CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string ShortDateText(const std::tm& time, std::uint16_t localeId) {
  const int year = time.tm_year + 1900;
  const int month = time.tm_mon + 1;
  char text[48];
  if (localeId == kDanish)
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.tm_mday, month, year);
  else
    std::snprintf(text, sizeof text, "%d/%d/%04d", month, time.tm_mday, year);
  return text;
}

std::string DateTimeText(const std::tm& time, std::uint16_t localeId) {
  return ShortDateText(time, localeId) + " " + LongTimeText(time, localeId);
}

}  // namespace platform
