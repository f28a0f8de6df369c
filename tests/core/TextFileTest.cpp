#include "core/TextFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace core {
namespace {

// Each line as "content|break", the breaks spelled as CR and LF.
std::vector<std::string> Split(std::string_view bytes, TextEncoding encoding) {
  std::vector<std::string> lines;
  ForEachLine(bytes, encoding, [&](const RawLine& line) {
    std::string shown(line.content);
    shown += '|';
    for (char c : line.lineBreak) shown += c == '\r' ? "CR" : c == '\n' ? "LF" : "?";
    lines.push_back(shown);
  });
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// The bytes name the case beside its name (the test's name carries them, so they must not
// change between runs).
void PrintTo(const LineCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.bytes); }

class LineSplitting : public testing::TestWithParam<LineCase> {};

TEST_P(LineSplitting, SplitsAtEveryKindOfBreak) { EXPECT_EQ(Split(GetParam().bytes, TextEncoding::kUtf8), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Breaks, LineSplitting,
    testing::Values(LineCase{"empty", "", {}}, LineCase{"no_break", "a", {"a|"}},
                    LineCase{"lf", "a\nb\n", {"a|LF", "b|LF"}}, LineCase{"crlf", "a\r\nb", {"a|CRLF", "b|"}},
                    LineCase{"cr_only", "a\rb\r", {"a|CR", "b|CR"}},
                    LineCase{"cr_cr_lf", "a\r\r\nb", {"a|CR", "|CRLF", "b|"}},
                    LineCase{"lf_cr", "a\n\rb", {"a|LF", "|CR", "b|"}},
                    LineCase{"blank_lines", "\n\r\n\r", {"|LF", "|CRLF", "|CR"}},
                    LineCase{"cr_lines_then_lf", "a\rb\rc\nd", {"a|CR", "b|CR", "c|LF", "d|"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LineSplitting, SplitsUtf16ByCodeUnits) {
  // U+0A0D holds the byte 0x0D and U+0A0A the byte 0x0A: neither is a break.
  const std::string le("a\0\r\0\n\0\x0d\x0a\x0a\x0a", 10);
  EXPECT_EQ(Split(le, TextEncoding::kUtf16LE), (std::vector<std::string>{std::string("a\0|CR?LF?", 9), "\x0d\x0a\x0a\x0a|"}));
}

TEST(LineSplitting, ManyCarriageReturnLinesStayLinear) {
  // A file with CR breaks only and no LF at all: a search for LF per line would be
  // quadratic on this size.
  const std::string bytes(2'000'000, '\r');
  EXPECT_EQ(Split(bytes, TextEncoding::kAnsi).size(), bytes.size());
}

TEST(FileResults, CarryThePlatformsCodeAndNameTheFile) {
  EXPECT_TRUE(FileResult(platform::error::kSuccess, "Cannot write", "C:\\A.INI").Ok());
  const IoResult denied = FileResult(platform::error::kAccessDenied, "Cannot write", "C:\\A.INI");
  EXPECT_EQ(denied.code, platform::error::kAccessDenied);
  EXPECT_EQ(denied.message, "Cannot write \"C:\\A.INI\": " + platform::ErrorMessage(platform::error::kAccessDenied));
}

TEST(FileResults, FirstFailureKeepsTheEarliestAndCarriesOutEveryOperation) {
  int carriedOut = 0;
  const auto step = [&](platform::ErrorCode code) {
    ++carriedOut;
    return FileResult(code, "Cannot write", "C:\\" + std::to_string(carriedOut));
  };
  EXPECT_TRUE(FirstFailure({step(platform::error::kSuccess), step(platform::error::kSuccess)}).Ok());
  const IoResult first = FirstFailure({step(platform::error::kSuccess), step(platform::error::kDiskFull),
                                       step(platform::error::kAccessDenied)});
  EXPECT_EQ(first.code, platform::error::kDiskFull);
  EXPECT_NE(first.message.find("\"C:\\4\""), std::string::npos) << first.message;
  EXPECT_EQ(carriedOut, 5);
}

}  // namespace
}  // namespace core
