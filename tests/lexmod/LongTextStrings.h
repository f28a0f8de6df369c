#pragma once
// Numbers of the test module lexmodtest_long, built from LongText.rc by the same
// generator as the delivered modules.
#include <cstdint>

enum LongTextId : std::uint16_t {
  IDS_LONG_TEXT = 1,
  IDS_LAST_NUMBER = 65535,
};
