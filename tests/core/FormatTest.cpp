/*
 * Runs core::Format over tables of pattern, arguments and expected text, checking both the result
 * and the report of whether every placeholder was filled. The matching table covers %s, %d, %u and
 * %x in either letter case, width, precision, left alignment, indexed arguments and "%%". The
 * mismatched table shows that a placeholder that cannot be filled stays in the text exactly as
 * written while the rest still fills, and the report becomes false. Causes include too few
 * arguments, a wrong type, a bad index, an unknown or incomplete specifier and an oversized width.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace {

// filled is the expected report: true only when every placeholder took an argument.
struct FormatCase {
  const char* pattern;
  std::vector<core::FormatArg> args;
  const char* expected;
  bool filled;
};

// The pattern names the case (the test's name carries it, so it must not change between runs).
void PrintTo(const FormatCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.pattern); }

class Formatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, FillsPlaceholders) {
  const FormatCase& c = GetParam();
  // The flag starts as the opposite of the expected report, so the second check fails if Format
  // never writes it.
  bool filled = !c.filled;
  EXPECT_EQ(core::Format(c.pattern, c.args, &filled), c.expected) << c.pattern;
  EXPECT_EQ(filled, c.filled) << c.pattern;
}

// Precision pads digits with zeros after the sign ("%.3d" of -7 gives "-007"). It counts
// characters rather than UTF-8 bytes for %s. An index also sets where later unindexed placeholders
// continue, so "%1:s %s %0:s" gives "b c a".
INSTANTIATE_TEST_SUITE_P(
    Matching, Formatting,
    ::testing::Values(
        FormatCase{"File %s not found", {"C:\\x.ini"}, "File C:\\x.ini not found", true},
        FormatCase{"%d files, %u bytes", {3, 4096u}, "3 files, 4096 bytes", true},
        FormatCase{"%d|%u|%x", {-1, -1, -1}, "-1|4294967295|FFFFFFFF", true},
        FormatCase{"%x %X", {255, 3054}, "FF BEE", true},
        FormatCase{"[%5d][%-5d][%5s][%-5s]", {42, 42, "ab", "ab"}, "[   42][42   ][   ab][ab   ]", true},
        FormatCase{"[%.3d][%.3d][%6.3d][%.4x]", {7, -7, 7, 255}, "[007][-007][   007][00FF]", true},
        FormatCase{"[%.2s][%4s][%-4s]", {"æøå", "æø", "å"}, "[æø][  æø][å   ]", true},
        FormatCase{"%1:s %0:s", {"a", "b"}, "b a", true},
        FormatCase{"%1:s %s %0:s", {"a", "b", "c"}, "b c a", true},
        FormatCase{"%S %D %U", {"a", 1, 2}, "a 1 2", true},
        FormatCase{"100%% %s", {"sure"}, "100% sure", true},
        FormatCase{"%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808", true},
        FormatCase{"no placeholders", {"unused"}, "no placeholders", true}));

// A translator's text may hold anything: what cannot be filled stays as written.
INSTANTIATE_TEST_SUITE_P(
    Mismatched, Formatting,
    ::testing::Values(FormatCase{"%s and %s", {"a"}, "a and %s", false},
                      FormatCase{"%d", {"text"}, "%d", false},
                      FormatCase{"%s|%s", {5, "b"}, "%s|b", false},
                      FormatCase{"%5:s", {"a"}, "%5:s", false},
                      FormatCase{"%1:-8.2d", {}, "%1:-8.2d", false},
                      FormatCase{"100% sure", {}, "100% sure", false},
                      FormatCase{"ends with %", {}, "ends with %", false},
                      FormatCase{"%z%s", {"x"}, "%zx", false},
                      FormatCase{"%f", {1}, "%f", false},
                      FormatCase{"%.s", {"x"}, "%.s", false},
                      FormatCase{":%:s", {"x"}, ":%:s", false},
                      FormatCase{"%99999d", {1}, "%99999d", false},
                      FormatCase{"%99999999999999999999999:s", {"x"}, "%99999999999999999999999:s", false},
                      FormatCase{"%*d", {3, 4}, "%*d", false}));

// Without the report pointer the text is still filled as far as the arguments allow.
TEST(Formatting, ReportIsOptional) { EXPECT_EQ(core::Format("%s %s", {"a"}), "a %s"); }

}  // namespace
