/*
 * A single trivial gmock matcher test, built against gtest and gmock.
 */
#include <gmock/gmock.h>

TEST(Check, Links) {
  EXPECT_THAT(1, testing::Eq(1));
}
