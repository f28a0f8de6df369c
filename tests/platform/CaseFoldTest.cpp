#include "platform/CaseFold.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

struct NoCasePair {
  const char* a;
  const char* b;
  bool equal;
};

// The texts name the case: the test's name carries them, so they must not change between
// runs and must stay one line of plain text (bytes outside ASCII as \xNN).
void PrintTo(const NoCasePair& p, std::ostream* os) {
  const auto print = [os](std::string_view text) {
    for (const unsigned char c : text) {
      if (c >= 0x20 && c < 0x7F) {
        *os << c;
      } else {
        *os << "\\x" << "0123456789ABCDEF"[c >> 4] << "0123456789ABCDEF"[c & 0xF];
      }
    }
  };
  print(p.a);
  *os << " and ";
  print(p.b);
}

class CaseFolding : public ::testing::TestWithParam<NoCasePair> {};

TEST_P(CaseFolding, ComparesWithoutRegardToCase) {
  const NoCasePair& p = GetParam();
  EXPECT_EQ(platform::EqualsNoCase(p.a, p.b), p.equal) << p.a << " / " << p.b;
  EXPECT_EQ(platform::CompareNoCase(p.a, p.b) == 0, p.equal);
  EXPECT_EQ(platform::FoldCase(p.a) == platform::FoldCase(p.b), p.equal);
  if (p.equal) {
    EXPECT_EQ(platform::HashNoCase(p.a), platform::HashNoCase(p.b));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CaseFolding,
    ::testing::Values(NoCasePair{"KEY", "key", true}, NoCasePair{"Æble", "æBLE", true},
                      NoCasePair{"ØRESUND", "øresund", true}, NoCasePair{"ÅRHUS", "århus", true},
                      NoCasePair{"ÀÉÎÕÜÞ", "àéîõüþ", true}, NoCasePair{"Ÿ", "ÿ", true},
                      NoCasePair{"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zażółć gęślą jaźń", true},
                      NoCasePair{"ŐŰ Ž Ŋ", "őű ž ŋ", true}, NoCasePair{"ſ", "S", true},
                      NoCasePair{"µ", "Μ", true}, NoCasePair{"ПРИВЕТ МИР Ё", "привет мир ё", true},
                      NoCasePair{"ΣΟΦΊΑ", "σοφία", true}, NoCasePair{"×", "÷", false},
                      NoCasePair{"İ", "i", false}, NoCasePair{"ß", "SS", false},
                      NoCasePair{"a", "ab", false}, NoCasePair{"\xFF", "\xFF", true},
                      NoCasePair{"\xFF", "\xFE", false}, NoCasePair{"A\xC3", "a\xC3", true}));

TEST(CaseFolding, OrdersByFoldedCodePoints) {
  EXPECT_LT(platform::CompareNoCase("apple", "BANANA"), 0);
  EXPECT_GT(platform::CompareNoCase("Zebra", "apple"), 0);
  EXPECT_LT(platform::CompareNoCase("abc", "ABCD"), 0);
  EXPECT_LT(platform::CompareNoCase("z", "æ"), 0);
  // An invalid byte sorts after every code point.
  EXPECT_GT(platform::CompareNoCase("\xFF", "\xF4\x8F\xBF\xBF"), 0);
}

TEST(CaseFolding, KeepsInvalidBytes) {
  EXPECT_EQ(platform::FoldCase("AB\xFF\xC3"), "ab\xFF\xC3");
}

}  // namespace
