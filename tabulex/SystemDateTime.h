#pragma once
// Date and time as the system shows them: the short date format and the long time format
// of the thread locale.
#include <cstdint>
#include <ctime>
#include <string>

namespace tabulex {

// Short date, a blank, long time. Danish (1030): "05-03-2024 14:07:09"; every other
// locale as English (United States): "3/5/2024 2:07:09 PM".
std::string DateTimeText(const std::tm& time, std::uint16_t localeId);

// The current local date and time in the thread locale.
std::string CurrentDateTimeText();

}  // namespace tabulex
