#include "core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NoCasePair {
  const char* a;
  const char* b;
  bool equal;
};

class CaseFolding : public ::testing::TestWithParam<NoCasePair> {};

TEST_P(CaseFolding, ComparesWithoutRegardToCase) {
  const NoCasePair& p = GetParam();
  EXPECT_EQ(core::EqualsNoCase(p.a, p.b), p.equal) << p.a << " / " << p.b;
  EXPECT_EQ(core::CompareNoCase(p.a, p.b) == 0, p.equal);
  EXPECT_EQ(core::FoldCase(p.a) == core::FoldCase(p.b), p.equal);
  if (p.equal) {
    EXPECT_EQ(core::HashNoCase(p.a), core::HashNoCase(p.b));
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
  EXPECT_LT(core::CompareNoCase("apple", "BANANA"), 0);
  EXPECT_GT(core::CompareNoCase("Zebra", "apple"), 0);
  EXPECT_LT(core::CompareNoCase("abc", "ABCD"), 0);
  EXPECT_LT(core::CompareNoCase("z", "æ"), 0);
  // An invalid byte sorts after every code point.
  EXPECT_GT(core::CompareNoCase("\xFF", "\xF4\x8F\xBF\xBF"), 0);
}

TEST(CaseFolding, KeepsInvalidBytes) {
  EXPECT_EQ(core::FoldCase("AB\xFF\xC3"), "ab\xFF\xC3");
}

TEST(AsciiCase, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(core::AsciiUpper("/cleanup æø"), "/CLEANUP æø");
  EXPECT_EQ(core::AsciiLower("DK ÆØ"), "dk ÆØ");
}

TEST(Trim, RemovesBlanksAndControlCharacters) {
  EXPECT_EQ(core::Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(core::TrimLeft("  x "), "x ");
  EXPECT_EQ(core::TrimRight("  x \x01"), "  x");
  EXPECT_EQ(core::Trim(" \t "), "");
  EXPECT_EQ(core::Trim("\xC2\xA0x"), "\xC2\xA0x");  // no-break space is not a blank
}

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ(core::SanitizeUtf8("a\xFF" "b"), "a" + r + "b");
  EXPECT_EQ(core::SanitizeUtf8("\xC3"), r);                      // cut short
  EXPECT_EQ(core::SanitizeUtf8("\xC0\x80"), r + r);              // overlong
  EXPECT_EQ(core::SanitizeUtf8("\xED\xA0\x80"), r + r + r);      // surrogate
  EXPECT_EQ(core::SanitizeUtf8("æ€\xF0\x9F\x98\x80"), "æ€\xF0\x9F\x98\x80");
  EXPECT_EQ(core::CodePointCount("æø\xFF"), 3u);
}

}  // namespace
