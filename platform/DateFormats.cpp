// The short date and long time formats of the locales, as Windows sets them by default,
// written out: the C library's locales need not be installed, and neither they nor every
// system's own tables agree with Windows' defaults. The same on every system.
#include "platform/DateTime.h"

#include <cstdio>
#include <string_view>

namespace platform {

namespace {

// A locale's formats as format pictures (d, dd, M, MM, yy, yyyy, h, hh, H, HH, m, mm, s,
// ss, tt; text in single quotes is literal) and its morning and afternoon marks.
struct LocaleFormats {
  std::uint16_t id;
  std::string_view shortDate;
  std::string_view longTime;
  std::string_view am = "AM";
  std::string_view pm = "PM";
};

constexpr LocaleFormats kEnglishUs = {1033, "M/d/yyyy", "h:mm:ss tt"};

constexpr LocaleFormats kFormats[] = {
    kEnglishUs,
    {1030, "dd-MM-yyyy", "HH:mm:ss"},                          // Danish
    {2057, "dd/MM/yyyy", "HH:mm:ss"},                          // English (United Kingdom)
    {3081, "d/MM/yyyy", "h:mm:ss tt"},                         // English (Australia)
    {4105, "yyyy-MM-dd", "h:mm:ss tt"},                        // English (Canada)
    {6153, "dd/MM/yyyy", "HH:mm:ss"},                          // English (Ireland)
    {1031, "dd.MM.yyyy", "HH:mm:ss"},                          // German
    {3079, "dd.MM.yyyy", "HH:mm:ss"},                          // German (Austria)
    {2055, "dd.MM.yyyy", "HH:mm:ss"},                          // German (Switzerland)
    {1053, "yyyy-MM-dd", "HH:mm:ss"},                          // Swedish
    {2077, "d.M.yyyy", "HH:mm:ss"},                            // Swedish (Finland)
    {1044, "dd.MM.yyyy", "HH:mm:ss"},                          // Norwegian (Bokmål)
    {2068, "dd.MM.yyyy", "HH:mm:ss"},                          // Norwegian (Nynorsk)
    {1035, "d.M.yyyy", "H:mm:ss"},                             // Finnish
    {1039, "d.M.yyyy", "HH:mm:ss"},                            // Icelandic
    {1080, "dd.MM.yyyy", "HH:mm:ss"},                          // Faroese
    {1043, "d-M-yyyy", "HH:mm:ss"},                            // Dutch
    {2067, "d/MM/yyyy", "HH:mm:ss"},                           // Dutch (Belgium)
    {1036, "dd/MM/yyyy", "HH:mm:ss"},                          // French
    {2060, "dd-MM-yy", "HH:mm:ss"},                            // French (Belgium)
    {3084, "yyyy-MM-dd", "HH:mm:ss"},                          // French (Canada)
    {4108, "dd.MM.yyyy", "HH:mm:ss"},                          // French (Switzerland)
    {1040, "dd/MM/yyyy", "HH:mm:ss"},                          // Italian
    {2064, "dd.MM.yyyy", "HH:mm:ss"},                          // Italian (Switzerland)
    {3082, "dd/MM/yyyy", "H:mm:ss"},                           // Spanish
    {1046, "dd/MM/yyyy", "HH:mm:ss"},                          // Portuguese (Brazil)
    {2070, "dd/MM/yyyy", "HH:mm:ss"},                          // Portuguese
    {1045, "dd.MM.yyyy", "HH:mm:ss"},                          // Polish
    {1029, "dd.MM.yyyy", "H:mm:ss"},                           // Czech
    {1051, "d. M. yyyy", "H:mm:ss"},                           // Slovak
    {1060, "d. MM. yyyy", "H:mm:ss"},                          // Slovenian
    {1050, "d.M.yyyy.", "H:mm:ss"},                            // Croatian
    {1038, "yyyy. MM. dd.", "H:mm:ss"},                        // Hungarian
    {1048, "dd.MM.yyyy", "HH:mm:ss"},                          // Romanian
    {1026, "d.M.yyyy 'г.'", "H:mm:ss 'ч.'"},                   // Bulgarian
    {1049, "dd.MM.yyyy", "H:mm:ss"},                           // Russian
    {1058, "dd.MM.yyyy", "H:mm:ss"},                           // Ukrainian
    {1061, "d.MM.yyyy", "H:mm:ss"},                            // Estonian
    {1062, "dd.MM.yyyy.", "HH:mm:ss"},                         // Latvian
    {1063, "yyyy-MM-dd", "HH:mm:ss"},                          // Lithuanian
    {1032, "d/M/yyyy", "h:mm:ss tt", "πμ", "μμ"},              // Greek
    {1055, "d.MM.yyyy", "HH:mm:ss"},                           // Turkish
    {1041, "yyyy/MM/dd", "H:mm:ss"},                           // Japanese
    {1042, "yyyy-MM-dd", "tt h:mm:ss", "오전", "오후"},         // Korean
    {2052, "yyyy/M/d", "H:mm:ss"},                             // Chinese (Simplified)
    {1028, "yyyy/M/d", "tt hh:mm:ss", "上午", "下午"},          // Chinese (Traditional)
};

const LocaleFormats& FormatsOf(std::uint16_t localeId) {
  for (const LocaleFormats& formats : kFormats)
    if (formats.id == localeId) return formats;
  return kEnglishUs;
}

void AppendNumber(std::string& text, int value, std::size_t digits) {
  char number[16];
  std::snprintf(number, sizeof number, "%0*d", static_cast<int>(digits), value);
  text += number;
}

// The picture filled in with the time's values.
std::string Formatted(std::string_view picture, const std::tm& time, const LocaleFormats& formats) {
  std::string text;
  for (std::size_t pos = 0; pos < picture.size();) {
    const char c = picture[pos];
    if (c == '\'') {
      const std::size_t end = picture.find('\'', pos + 1);
      text += picture.substr(pos + 1, end - pos - 1);
      pos = end == std::string_view::npos ? picture.size() : end + 1;
      continue;
    }
    std::size_t run = 1;
    while (pos + run < picture.size() && picture[pos + run] == c) ++run;
    pos += run;
    const int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    const std::string_view mark = time.tm_hour < 12 ? formats.am : formats.pm;
    switch (c) {
      case 'd': AppendNumber(text, time.tm_mday, run); break;
      case 'M': AppendNumber(text, time.tm_mon + 1, run); break;
      case 'y': AppendNumber(text, run <= 2 ? time.tm_year % 100 : time.tm_year + 1900, run <= 2 ? 2 : run); break;
      case 'h': AppendNumber(text, hour12, run); break;
      case 'H': AppendNumber(text, time.tm_hour, run); break;
      case 'm': AppendNumber(text, time.tm_min, run); break;
      case 's': AppendNumber(text, time.tm_sec, run); break;
      case 't': text += mark; break;
      default: text.append(run, c); break;
    }
  }
  return text;
}

}  // namespace

std::string ShortDateText(const std::tm& time, std::uint16_t localeId) {
  const LocaleFormats& formats = FormatsOf(localeId);
  return Formatted(formats.shortDate, time, formats);
}

std::string DateTimeText(const std::tm& time, std::uint16_t localeId) {
  const LocaleFormats& formats = FormatsOf(localeId);
  return Formatted(formats.shortDate, time, formats) + " " + Formatted(formats.longTime, time, formats);
}

}  // namespace platform
