// The registry's rules, on the system's registry or the POSIX layer's store alike.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using testsupport::TempState;

constexpr RootKey kMachine = RootKey::kLocalMachine;

// Reduces a read to one comparable string: the text of a string value, "dword " plus the number
// otherwise, or "<missing>" when nothing is read.
std::string Text(RootKey root, const std::string& key, const std::string& name) {
  const auto value = RegistryReadValue(root, key, name);
  if (!value) return "<missing>";
  return value->kind == RegistryValue::Kind::kString ? value->text : "dword " + std::to_string(value->dword);
}

// Keys are listed in case-insensitive order, whatever order they were created in. Alpha and
// alpha\Child share one key, listed once under its first spelling, and Æble sorts after the ASCII
// names.
TEST(Registry, SortsKeysWithoutRegardToCase) {
  TempState state;
  for (const char* key : {"GAMMA", "beta", "Alpha", "alpha\\Child", "Æble", "delta"})
    ASSERT_EQ(RegistryCreateKey(RootKey::kClassesRoot, std::string("Root\\") + key), error::kSuccess);
  EXPECT_EQ(RegistryEnumKeys(RootKey::kClassesRoot, "Root"),
            (std::vector<std::string>{"Alpha", "beta", "delta", "GAMMA", "Æble"}));
  // A missing key gives empty lists instead of an error.
  EXPECT_TRUE(RegistryEnumKeys(RootKey::kClassesRoot, "Missing").empty());
  EXPECT_TRUE(RegistryEnumValues(RootKey::kClassesRoot, "Missing").empty());
}

TEST(Registry, RoundTripsTextsThatNeedEscaping) {
  TempState state;
  const std::vector<std::string> texts = {
      "",
      "back\\slash",
      "\"quoted\"",
      "trailing\\",
      "\\\\server\\share\\",
      "line\nbreak\r\nand \\n",
      "æøå € Привет",
      "=;[]@ \t",
      "\"=\"",
      "@",
  };
  // Each text serves both as a value name and as its own value, next to a dword near the top of
  // the 32-bit range. The largest, 0xFFFFFFF0 + 9, is still below the maximum.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(RegistryWriteString(kMachine, "Escapes", texts[i], texts[i]), error::kSuccess);
    ASSERT_EQ(RegistryWriteDword(kMachine, "Escapes", "n" + std::to_string(i), 0xFFFFFFF0u + i), error::kSuccess);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(Text(kMachine, "Escapes", texts[i]), texts[i]) << i;
    EXPECT_EQ(RegistryReadValue(kMachine, "Escapes", "n" + std::to_string(i))->dword, 0xFFFFFFF0u + i);
  }
  // The count shows that no two names were merged into one, the empty name included.
  EXPECT_EQ(RegistryEnumValues(kMachine, "Escapes").size(), 2 * texts.size());
}

}  // namespace
