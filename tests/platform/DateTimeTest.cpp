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
      {9, 5, 3, 2057, "3/5/2024 9:05:03 AM", "3/5/2024"},  // any other locale shows the English forms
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
