/*
 * Tests the core text helpers: case changes that touch only ASCII letters, trimming of blanks and
 * control characters, and UTF-8 checks in which bad bytes become U+FFFD replacement characters.
 * The last test also checks that FirstCodePoints counts each invalid byte as one character.
 */
#include "core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiCase, ChangesOnlyAsciiLetters) {
  // æ, ø, Æ and Ø pass through as their UTF-8 bytes, so only A to Z and a to z change.
  EXPECT_EQ(core::AsciiUpper("/cleanup æø"), "/CLEANUP æø");
  EXPECT_EQ(core::AsciiLower("DK ÆØ"), "dk ÆØ");
}

TEST(Trim, RemovesBlanksAndControlCharacters) {
  EXPECT_EQ(core::Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(core::TrimLeft("  x "), "x ");
  // The control byte 0x01 is trimmed like a blank, and the blank before it goes too.
  EXPECT_EQ(core::TrimRight("  x \x01"), "  x");
  EXPECT_EQ(core::Trim(" \t "), "");
  EXPECT_EQ(core::Trim("\xC2\xA0x"), "\xC2\xA0x");  // no-break space is not a blank
}

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  // 0xFF can never start a UTF-8 sequence, so only that byte is replaced and the letters beside it
  // stay.
  EXPECT_EQ(core::SanitizeUtf8("a\xFF" "b"), "a" + r + "b");
  EXPECT_EQ(core::SanitizeUtf8("\xC3"), r);                      // cut short
  EXPECT_EQ(core::SanitizeUtf8("\xC0\x80"), r + r);              // overlong
  EXPECT_EQ(core::SanitizeUtf8("\xED\xA0\x80"), r + r + r);      // surrogate
  // Valid two-, three- and four-byte sequences come back unchanged.
  EXPECT_EQ(core::SanitizeUtf8("æ€\xF0\x9F\x98\x80"), "æ€\xF0\x9F\x98\x80");
  // The bad 0xFF counts as one code point, so two letters and it give 3.
  EXPECT_EQ(core::CodePointCount("æø\xFF"), 3u);
}

TEST(Utf8, FirstCodePointsCountsAnInvalidByteAsOne) {
  const struct {
    const char* text;
    std::size_t count;
    const char* expected;
  } cases[] = {
      {"abc", 2, "ab"},          {"æøå", 2, "æø"},     {"ab", 5, "ab"},
      {"x", 0, ""},              {"\xFF\x80z", 2, "\xFF\x80"},
      {"\xC3\xA9\xA9z", 2, "\xC3\xA9\xA9"},  // a stray continuation byte is a character of its own
  };
  // A count above the length gives the whole text, and 0 gives an empty one. "\xFF\x80" are two
  // characters because each invalid byte counts alone.
  for (const auto& c : cases) EXPECT_EQ(core::FirstCodePoints(c.text, c.count), c.expected) << c.text;
}

}  // namespace
