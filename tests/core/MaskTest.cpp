#include "core/Mask.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace core {
namespace {

TEST(MatchesMask, StarsQuestionMarksSetsAndCase) {
  const struct {
    const char* name;
    const char* mask;
    std::optional<bool> expected;
  } cases[] = {
      {"readme.txt", "*.*", true},
      {"README", "*.*", false},  // "*.*" needs a dot
      {"Setup.EXE", "*.exe", true},
      {"a.exe.bak", "*.exe", false},
      {"file1.dat", "file?.dat", true},
      {"file12.dat", "file?.dat", false},
      {"b.txt", "[a-c].txt", true},
      {"B.TXT", "[a-c].txt", true},
      {"d.txt", "[a-c].txt", false},
      {"d.txt", "[!a-c].txt", true},
      {"a.txt", "[!a-c].txt", false},
      {"x-y", "x[-]y", true},
      {"\xC3\x86" "ble.txt", "\xC3\xA6*", true},  // Æ and æ
      // A star gives back whole characters, "?" takes one, also of two bytes or a stray byte.
      {"\xC3\xA6\xC3\xA6" "x\xC3\xA6.txt", "*x?.txt", true},
      {"\xC3\xA6\xC3\xA6" "x\xC3\xA6.txt", "*x??.txt", false},
      {"\xFF" "a.txt", "?a.txt", true},
      {"", "", true},
      {"a", "", false},
      {"anything", "*", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
      {"x.txt", "[a-z.txt", std::nullopt},  // an unclosed set cannot be parsed
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.expected) << c.name << " ~ " << c.mask;
}

}  // namespace
}  // namespace core
