// UTF-8, UTF-16 and Windows code pages.
#include <gtest/gtest.h>

#include "platform/Encoding.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;

TEST(Encoding, RoundTripsThroughCodePagesThatHoldTheText) {
  const struct {
    std::uint32_t codePage;
    const char* text;
    const char* bytes;
  } cases[] = {
      {1252, "æøå ÆØÅ €", "\xE6\xF8\xE5 \xC6\xD8\xC5 \x80"},
      {1250, "Zażółć gęślą jaźń", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1"},
      {1251, "Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"},
      {936, "中文", "\xD6\xD0\xCE\xC4"},
      {65001, "æ€", "æ€"},
      {1252, "", ""},
  };
  for (const auto& c : cases) {
    bool lossless = false;
    EXPECT_EQ(Utf8ToCodePage(c.text, c.codePage, &lossless), c.bytes) << c.codePage << " " << c.text;
    EXPECT_TRUE(lossless) << c.codePage << " " << c.text;
    EXPECT_EQ(CodePageToUtf8(c.bytes, c.codePage), c.text) << c.codePage;
  }
}

TEST(Encoding, MarksCharactersACodePageCannotHold) {
  const struct {
    std::uint32_t codePage;
    const char* text;
    const char* bytes;
  } cases[] = {
      {1252, "Łódź",
       "?\xF3"
       "d?"},
      {1250, "æøå", "???"},
      {1252, "Привет", "??????"},
      {1252,
       "a\xFF"
       "b",
       "a?b"},                   // not UTF-8
      {1252, "\xE2\x82", "??"},  // cut off
  };
  for (const auto& c : cases) {
    bool lossless = true;
    EXPECT_EQ(Utf8ToCodePage(c.text, c.codePage, &lossless), c.bytes) << c.codePage << " " << c.text;
    EXPECT_FALSE(lossless) << c.codePage << " " << c.text;
  }
}

// Windows leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D of 1252 undefined and maps them to the
// control characters of the same number: every byte survives a round trip.
TEST(Encoding, EveryByteOfTheAnsiCodePageRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string bytes(1, static_cast<char>(byte));
    const std::string text = CodePageToUtf8(bytes, 1252);
    bool lossless = false;
    EXPECT_EQ(Utf8ToCodePage(text, 1252, &lossless), bytes) << byte;
    EXPECT_TRUE(lossless) << byte;
  }
  EXPECT_EQ(CodePageToUtf8("\x81\x8D\x8F\x90\x9D", 1252), "\u0081\u008D\u008F\u0090\u009D");
  // A control character 1252 holds elsewhere has no byte of its own.
  bool lossless = true;
  EXPECT_EQ(Utf8ToCodePage("\u0080", 1252, &lossless), "?");
  EXPECT_FALSE(lossless);
}

TEST(Encoding, ConvertsBetweenUtf8AndUtf16) {
  EXPECT_EQ(Utf8ToUtf16("aæ€😀"), u"a\u00e6\u20ac\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(u"a\u00e6\u20ac\U0001F600"), "aæ€😀");
  EXPECT_EQ(Utf8ToUtf16("a\xFF\xC3"), u"a\uFFFD\uFFFD");
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong
  const char16_t unpaired[] = {u'a', 0xD800, u'b', 0xDC00, 0};
  EXPECT_EQ(Utf16ToUtf8(unpaired),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(Encoding, KnowsWhichCodePagesExist) {
  EXPECT_TRUE(IsCodePageInstalled(1252));
  EXPECT_TRUE(IsCodePageInstalled(1250));
  EXPECT_TRUE(IsCodePageInstalled(28591));
  EXPECT_FALSE(IsCodePageInstalled(54321));
  bool lossless = true;
  EXPECT_EQ(Utf8ToCodePage("ok æ", 54321, &lossless), "ok ?");
  EXPECT_FALSE(lossless);
}

TEST(Encoding, TakesTheAnsiCodePageFromTheSettings) {
  testsupport::TempState state;
  EXPECT_EQ(AnsiCodePage(), 1252u);
  EXPECT_EQ(Utf8ToAnsi("æ"), "\xE6");
  state.SetPlatformIni("[System]\nAnsiCodePage=1250\n");
  EXPECT_EQ(AnsiCodePage(), 1250u);
  EXPECT_EQ(Utf8ToAnsi("ł"), "\xB3");
  EXPECT_EQ(AnsiToUtf8("\xB3"), "ł");
}

}  // namespace
