#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DateTimeText, ShortDateAndLongTimeOfTheLocale) {
  struct Case {
    int hour, minute, second;
    std::uint16_t locale;
    std::string dateTime;
    std::string shortDate;
  };
  const Case cases[] = {
      {14, 7, 9, 1030, "05-03-2024 14:07:09", "05-03-2024"},
      {14, 7, 9, 1033, "3/5/2024 2:07:09 PM", "3/5/2024"},
      {0, 7, 9, 1033, "3/5/2024 12:07:09 AM", "3/5/2024"},
      {12, 30, 0, 1033, "3/5/2024 12:30:00 PM", "3/5/2024"},
      {0, 0, 0, 1030, "05-03-2024 00:00:00", "05-03-2024"},
      {9, 5, 3, 2057, "05/03/2024 09:05:03", "05/03/2024"},
      {9, 5, 3, 1031, "05.03.2024 09:05:03", "05.03.2024"},
      {9, 5, 3, 1045, "05.03.2024 09:05:03", "05.03.2024"},
      {9, 5, 3, 1053, "2024-03-05 09:05:03", "2024-03-05"},
      {9, 5, 3, 2060, "05-03-24 09:05:03", "05-03-24"},
      {9, 5, 3, 1026, "5.3.2024 \xD0\xB3. 9:05:03 \xD1\x87.", "5.3.2024 \xD0\xB3."},  // quoted text
      {15, 5, 3, 1042, "2024-03-05 \xEC\x98\xA4\xED\x9B\x84 3:05:03", "2024-03-05"},  // mark first
      {9, 5, 3, 9999, "3/5/2024 9:05:03 AM", "3/5/2024"},  // a locale without formats of its own
  };
  for (const Case& c : cases) {
    std::tm time{};
    time.tm_year = 124, time.tm_mon = 2, time.tm_mday = 5;
    time.tm_hour = c.hour, time.tm_min = c.minute, time.tm_sec = c.second;
    EXPECT_EQ(platform::DateTimeText(time, c.locale), c.dateTime) << c.locale << " " << c.hour;
    EXPECT_EQ(platform::ShortDateText(time, c.locale), c.shortDate) << c.locale;
  }
}

}  // namespace
