/*
 * Formats a broken-down time in one of two fixed layouts, chosen by locale identifier. The
 * current-time wrapper feeds it the local time and the thread locale.
 */
#include "tabulex/SystemDateTime.h"

#include <cstdio>

#include "platform/System.h"

namespace tabulex {

namespace {

constexpr std::uint16_t kDanish = 1030;

}  // namespace

std::string DateTimeText(const std::tm& time, std::uint16_t localeId) {
  char text[64];
  const int year = time.tm_year + 1900;
  const int month = time.tm_mon + 1;
  if (localeId == kDanish) {
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", time.tm_mday, month, year, time.tm_hour,
                  time.tm_min, time.tm_sec);
  } else {
    // Maps 24-hour time onto a 12-hour clock: hour 0 shows as 12 AM, hour 12 as 12 PM, and hour 13
    // as 1 PM.
    const int hour = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", month, time.tm_mday, year, hour, time.tm_min,
                  time.tm_sec, time.tm_hour < 12 ? "AM" : "PM");
  }
  return text;
}

std::string CurrentDateTimeText() {
  const std::time_t now = std::time(nullptr);
  return DateTimeText(*std::localtime(&now), platform::GetThreadLocale());
}

}  // namespace tabulex
