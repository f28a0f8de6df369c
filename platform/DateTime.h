#pragma once
// Date and time as the system shows them: the short date format and the long time format
// of a locale, and the local time now.
#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

// The local date and time now.
std::tm CurrentLocalTime();

// Reads the system's time zone once for the rest of the process (and the programs it
// starts) instead of at every conversion of a local time: the C library otherwise checks
// the zone file on disk each time, twice per entry when an archive of 20 000 entries is
// opened. A time zone the user has set stays as set.
void KeepLocalTimeZone();

// The short date of a locale, in the locale's default format: Danish (1030)
// "05-03-2024", German (1031) "05.03.2024", English (United States, 1033, and every
// locale without formats of its own) "3/5/2024".
std::string ShortDateText(const std::tm& time, std::uint16_t localeId);

// The short date, a blank and the long time: Danish "05-03-2024 14:07:09", English
// (United States) "3/5/2024 2:07:09 PM".
std::string DateTimeText(const std::tm& time, std::uint16_t localeId);

}  // namespace platform
