#include "core/NaturalOrder.h"

#include <gtest/gtest.h>

namespace {

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

TEST(NaturalOrder, ComparesDigitRunsByValueAndLettersWithoutCase) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"X9", "X10", -1},   {"X10", "X9", 1},     {"abc", "ABC", 0},       {"a2b", "a10b", -1},
      {"007", "7", 0},     {"", "a", -1},        {"Æble", "æble", 0},
      {"1a", "a", -1},     {"a1", "a", 1},       {"99999999999999999999", "100000000000000000000", -1},
      {"K-1", "K-10", -1}, {"abc", "abd", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(core::NaturalCompare(c.a, c.b)), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(core::NaturalCompare(c.b, c.a)), -c.order) << c.b << " / " << c.a;
  }
}

}  // namespace
