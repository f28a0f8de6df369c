#include "core/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kEnglish = 1033;
constexpr std::uint16_t kDanish = 1030;
constexpr std::uint16_t kSwedish = 1053;
constexpr std::uint16_t kGerman = 1031;
constexpr std::uint16_t kFinlandSwedish = 2077;

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

TEST(NaturalOrder, AgreesWithTheShellOnPairsThatShowEachRule) {
  const struct {
    const char* a;
    const char* b;
    std::uint16_t locale;
    int order;
  } cases[] = {
      // Digit runs by value, leading zeros and letter case do not count.
      {"X9", "X10", kEnglish, -1},
      {"a2b", "a10b", kEnglish, -1},
      {"K-1", "K-10", kEnglish, -1},
      {"abc", "abd", kEnglish, -1},
      {"007", "7", kEnglish, 0},
      {"X000002147483647", "X2147483647", kEnglish, 0},
      {"abc", "ABC", kEnglish, 0},
      {"Æble", "æble", kDanish, 0},
      {"", "a", kEnglish, -1},
      // A digit sorts before every other character.
      {"PT2,5", "PT 2,5", kEnglish, -1},
      {"K1", "K-1", kEnglish, -1},
      {"A1", "A.", kEnglish, -1},
      {"1a", "a", kEnglish, -1},
      {"a1", "a", kEnglish, 1},
      // ASCII punctuation among itself: ' - blank ! + < = >.
      {"a'b", "a-b", kEnglish, -1},
      {"a-b", "a b", kEnglish, -1},
      {"a b", "a!b", kEnglish, -1},
      {"a!b", "a+b", kEnglish, -1},
      {"a+b", "a<b", kEnglish, -1},
      {"a<b", "a=b", kEnglish, -1},
      {"a=b", "a>b", kEnglish, -1},
      {"+S22-K49", "-K1", kEnglish, 1},
      {"+B2", "=A1", kEnglish, -1},
      // Symbols before letters.
      {"€ 10", "EUR 10", kEnglish, -1},
      {"°C", "C", kEnglish, -1},
      {"±5 %", "a", kEnglish, -1},
      {"10 µF", "10 aF", kEnglish, -1},
      // Accented letters beside their base letter, after it.
      {"Łódź", "Mysłowice", kEnglish, -1},
      {"Élan", "Em", kEnglish, 1},
      {"Ølfilter", "Pumpe", kEnglish, -1},
      {"Æble", "Bord", kEnglish, -1},
      {"Ærø", "aero", kEnglish, 1},
      // The locale's own letters.
      {"Ølfilter", "Zone", kDanish, 1},
      {"Æble", "Zone", kDanish, 1},
      {"Æble", "Bord", kSwedish, -1},
      {"Öl", "Ål", kDanish, -1},
      {"Öl", "Ål", kSwedish, 1},
      {"Åre", "Ärla", kEnglish, 1},
      {"Åre", "Ärla", kSwedish, -1},
      {"Åre", "Ärla", kFinlandSwedish, -1},
      {"Ølfilter", "Pumpe", kGerman, -1},
      // Digit runs beyond 32 bits still compare by value.
      {"X4294967296", "X0", kEnglish, 1},
      {"X2147483648", "X2147483647", kEnglish, 1},
      {"X99999999999999999999", "X100000000000000000000", kEnglish, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(core::NaturalCompare(c.a, c.b, c.locale)), c.order) << c.a << " / " << c.b << " in " << c.locale;
    EXPECT_EQ(Sign(core::NaturalCompare(c.b, c.a, c.locale)), -c.order) << c.b << " / " << c.a << " in " << c.locale;
  }
}

// A text in the shell's order, with its class of texts that the shell finds equal.
struct Ranked {
  std::string text;
  int rank = 0;
};

// The fixture lists texts in the order the shell's natural compare gave under the
// locale: each line is "<" (after the line before) or "=" (equal to it), a tab, the text.
std::vector<Ranked> ReadFixture(const std::string& locale) {
  std::ifstream in(std::string(NORVANE_NATURAL_ORDER_FIXTURES) + "/" + locale + ".txt", std::ios::binary);
  std::vector<Ranked> texts;
  int rank = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 2 || (line[0] != '<' && line[0] != '=') || line[1] != '\t') {
      ADD_FAILURE() << "fixture line " << texts.size() + 1 << " of " << locale << ": " << line;
      return {};
    }
    if (line[0] == '<') ++rank;
    texts.push_back({line.substr(2), rank});
  }
  return texts;
}

TEST(NaturalOrder, ReproducesTheShellsOrderOfRealisticTexts) {
  const struct {
    const char* name;
    std::uint16_t locale;
  } locales[] = {{"en-US", kEnglish}, {"da-DK", kDanish}, {"sv-SE", kSwedish}};
  for (const auto& l : locales) {
    SCOPED_TRACE(l.name);
    const std::vector<Ranked> fixture = ReadFixture(l.name);
    ASSERT_GT(fixture.size(), 1000u);

    for (std::size_t i = 1; i < fixture.size(); ++i) {
      const Ranked& a = fixture[i - 1];
      const Ranked& b = fixture[i];
      const int expected = a.rank == b.rank ? 0 : -1;
      ASSERT_EQ(Sign(core::NaturalCompare(a.text, b.text, l.locale)), expected)
          << "first disagreeing pair: \"" << a.text << "\" / \"" << b.text << "\" (line " << i << ")";
      ASSERT_EQ(Sign(core::NaturalCompare(b.text, a.text, l.locale)), -expected)
          << "\"" << b.text << "\" / \"" << a.text << "\" (line " << i + 1 << ")";
    }

    // Sorting the texts from another order gives the shell's order again.
    std::vector<Ranked> sorted = fixture;
    std::shuffle(sorted.begin(), sorted.end(), std::mt19937(5));
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Ranked& a, const Ranked& b) {
      return core::NaturalCompare(a.text, b.text, l.locale) < 0;
    });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      ASSERT_EQ(sorted[i].rank, fixture[i].rank)
          << "position " << i + 1 << ": \"" << sorted[i].text << "\" where the shell has \"" << fixture[i].text << "\"";
    }
  }
}

}  // namespace
