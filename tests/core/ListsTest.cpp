/*
 * Checks core::SplitList and core::SplitPlainList against tables of input texts and the lists they
 * must give, and checks core::JoinList as the reverse of the plain split. Each table feeds a
 * parameterized suite through Values, and PrintTo prints each case by its input. The delimited
 * rows cover trimming, quotes, doubled quotes, empty items, control characters and an embedded
 * NUL. The plain rows show splitting at every separator with no trimming or quoting.
 */
#include "core/Lists.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

// One row of the delimited table: the input, the separator it is split at, and the items it must
// give.
struct SplitCase {
  std::string text;
  char separator;
  Items expected;
};

// The input names the case (the test's name carries it, so it must not change between runs).
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.text) << " at '" << c.separator << "'";
}

// Empty fixture; every case comes from the Cases instantiation below.
class DelimitedList : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DelimitedList, Splits) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(core::SplitList(c.text, c.separator), c.expected) << c.text;
}

// In these rows "a;" gives {"a", ""}, but "a; " gives only {"a"}. The five-byte "a\0b;c" gives
// only {"a"}, so nothing after the NUL is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedList,
    ::testing::Values(SplitCase{"a;b", ';', {"a", "b"}}, SplitCase{"  a ; b ", ';', {"a", "b"}},
                      SplitCase{"one.zip;\"two files.zip\"", ';', {"one.zip", "two files.zip"}},
                      SplitCase{"one.zip;two files.zip", ';', {"one.zip", "two", "files.zip"}},
                      SplitCase{"a; ;b", ';', {"a", "", "b"}}, SplitCase{"a;;b", ';', {"a", "", "b"}},
                      SplitCase{"a;", ';', {"a", ""}}, SplitCase{"a; ", ';', {"a"}},
                      SplitCase{";a", ';', {"", "a"}}, SplitCase{"", ';', {}}, SplitCase{" \t\r\n", ';', {}},
                      SplitCase{"\"x\"\"y;z\" w", ';', {"x\"y;z", "w"}}, SplitCase{"\"open ended", ';', {"open ended"}},
                      SplitCase{"\"ab\"cd", ';', {"ab", "cd"}}, SplitCase{"\"\";x", ';', {"", "x"}},
                      SplitCase{"a\tb\x01" "c", ';', {"a", "b", "c"}},
                      SplitCase{"1,RHS, \"*.dll;*.exe\"", ',', {"1", "RHS", "*.dll;*.exe"}},
                      SplitCase{"a;b,c", ',', {"a;b", "c"}}, SplitCase{"A|B", '|', {"A", "B"}},
                      SplitCase{std::string("a\0b;c", 5), ';', {"a"}}));

// Plain-split row: the input and its expected items, split at the default separator.
struct PlainCase {
  std::string text;
  Items expected;
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class PlainList : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainList, SplitsAtEverySeparatorOnly) {
  EXPECT_EQ(core::SplitPlainList(GetParam().text), GetParam().expected) << GetParam().text;
}

// A trailing separator adds no item ("a;b;" gives two), but a lone ";" gives one empty item.
// Blanks and quotes stay as text.
INSTANTIATE_TEST_SUITE_P(Cases, PlainList,
                         ::testing::Values(PlainCase{"a;b;", {"a", "b"}}, PlainCase{"a;;b", {"a", "", "b"}},
                                           PlainCase{"", {}}, PlainCase{";", {""}}, PlainCase{"a", {"a"}},
                                           PlainCase{" a ; \"b;c\"", {" a ", " \"b", "c\""}}));

TEST(PlainList, OtherSeparator) { EXPECT_EQ(core::SplitPlainList("x|y", '|'), (Items{"x", "y"})); }

// JoinList puts the separator only between items, so an empty item becomes ";;" and an empty list
// gives "". Splitting the joined text returns the same items.
TEST(JoinList, IsTheReverseOfThePlainList) {
  const Items items{"*.dll", "", "sub\\*.exe"};
  EXPECT_EQ(core::JoinList(items), "*.dll;;sub\\*.exe");
  EXPECT_EQ(core::SplitPlainList(core::JoinList(items)), items);
  EXPECT_EQ(core::JoinList({}), "");
  EXPECT_EQ(core::JoinList({"a", "b"}, ','), "a,b");
}

}  // namespace
