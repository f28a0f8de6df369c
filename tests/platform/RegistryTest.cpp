// The registry store: its file format, its rules and its behaviour under concurrency
// and crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/Process.h"
#include "platform/Registry.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using testsupport::TempState;

constexpr RootKey kMachine = RootKey::kLocalMachine;

std::string Text(RootKey root, const std::string& key, const std::string& name) {
  const auto value = RegistryReadValue(root, key, name);
  if (!value) return "<missing>";
  return value->kind == RegistryValue::Kind::kString ? value->text : "dword " + std::to_string(value->dword);
}

TEST(Registry, WritesTheExportFormat) {
  TempState state;
  ASSERT_EQ(RegistryWriteString(kMachine, "Software\\Firm\\App", "Path", "C:\\Program Files\\App"), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(kMachine, "Software\\Firm\\App", "Quote", "say \"hi\""), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(kMachine, "Software\\Firm\\App", "", "default"), error::kSuccess);
  ASSERT_EQ(RegistryWriteDword(kMachine, "Software\\Firm\\App", "Count", 10), error::kSuccess);
  ASSERT_EQ(RegistryCreateKey(kMachine, "\\software\\FIRM\\Another\\"), error::kSuccess);
  ASSERT_EQ(RegistryCreateKey(kMachine, "Software\\alpha"), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(RootKey::kCurrentUser, "Environment", "æøå", "ÆØÅ"), error::kSuccess);
  EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software\\alpha]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Firm]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Firm\\Another]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Firm\\App]\n"
            "\"Path\"=\"C:\\\\Program Files\\\\App\"\n"
            "\"Quote\"=\"say \\\"hi\\\"\"\n"
            "@=\"default\"\n"
            "\"Count\"=dword:0000000a\n"
            "\n");
  EXPECT_EQ(state.ReadNative("registry/HKEY_CURRENT_USER.reg"),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Environment]\n\"æøå\"=\"ÆØÅ\"\n\n");
}

TEST(Registry, ComparesNamesWithoutRegardToCase) {
  TempState state;
  ASSERT_EQ(RegistryWriteString(kMachine, "Software\\Firm", "Name", "first"), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(kMachine, "Software\\Firm", "Other", "x"), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(kMachine, "SOFTWARE\\firm", "NAME", "second"), error::kSuccess);
  EXPECT_EQ(Text(kMachine, "software\\FIRM", "name"), "second");
  // An overwritten value keeps its place and the name it was created with.
  EXPECT_EQ(RegistryEnumValues(kMachine, "Software\\Firm"), (std::vector<std::string>{"Name", "Other"}));
  EXPECT_EQ(RegistryEnumKeys(kMachine, "software"), std::vector<std::string>{"Firm"});
  EXPECT_TRUE(RegistryKeyExists(kMachine, "SOFTWARE\\FIRM"));
  EXPECT_TRUE(RegistryKeyExists(kMachine, ""));
  EXPECT_FALSE(RegistryKeyExists(kMachine, "Software\\Firm\\Missing"));
  EXPECT_FALSE(RegistryKeyExists(RootKey::kCurrentUser, "Software\\Firm"));
}

TEST(Registry, SortsKeysWithoutRegardToCase) {
  TempState state;
  for (const char* key : {"GAMMA", "beta", "Alpha", "alpha\\Child", "Æble", "delta"})
    ASSERT_EQ(RegistryCreateKey(RootKey::kClassesRoot, std::string("Root\\") + key), error::kSuccess);
  EXPECT_EQ(RegistryEnumKeys(RootKey::kClassesRoot, "Root"),
            (std::vector<std::string>{"Alpha", "beta", "delta", "GAMMA", "Æble"}));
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
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(RegistryWriteString(kMachine, "Escapes", texts[i], texts[i]), error::kSuccess);
    ASSERT_EQ(RegistryWriteDword(kMachine, "Escapes", "n" + std::to_string(i), 0xFFFFFFF0u + i), error::kSuccess);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(Text(kMachine, "Escapes", texts[i]), texts[i]) << i;
    EXPECT_EQ(RegistryReadValue(kMachine, "Escapes", "n" + std::to_string(i))->dword, 0xFFFFFFF0u + i);
  }
  EXPECT_EQ(RegistryEnumValues(kMachine, "Escapes").size(), 2 * texts.size());
}

TEST(Registry, DeletesValuesAndKeysWithEverythingBelow) {
  TempState state;
  ASSERT_EQ(RegistryWriteString(kMachine, "A\\B\\C", "v", "1"), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(kMachine, "A", "keep", "2"), error::kSuccess);
  EXPECT_EQ(RegistryDeleteValue(kMachine, "A", "KEEP"), error::kSuccess);
  EXPECT_EQ(RegistryDeleteValue(kMachine, "A", "keep"), error::kFileNotFound);
  EXPECT_EQ(RegistryDeleteValue(kMachine, "Missing", "keep"), error::kFileNotFound);
  EXPECT_EQ(RegistryDeleteKey(kMachine, "a\\b"), error::kSuccess);
  EXPECT_FALSE(RegistryKeyExists(kMachine, "A\\B\\C"));
  EXPECT_FALSE(RegistryKeyExists(kMachine, "A\\B"));
  EXPECT_TRUE(RegistryKeyExists(kMachine, "A"));
  EXPECT_EQ(RegistryDeleteKey(kMachine, "A\\B"), error::kFileNotFound);
  EXPECT_EQ(RegistryDeleteKey(kMachine, ""), error::kAccessDenied);
  EXPECT_EQ(RegistryCreateKey(kMachine, "A\\Bad\nName"), error::kInvalidName);
  EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"),
            "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n\n");
}

TEST(Registry, ReadsWhatItCanOfADamagedFile) {
  TempState state;
  state.WriteNative("registry/HKEY_LOCAL_MACHINE.reg",
                    "garbage first line\r\n"
                    "\"before\"=\"any section\"\r\n"
                    "[HKEY_LOCAL_MACHINE\\Good]\r\n"
                    "\"a\"=\"1\"\r\n"
                    "\"broken=\"x\r\n"
                    "\"b\"=hex:01,02\r\n"
                    "\"c\"=dword:zz\r\n"
                    "\"d\"=dword:123456789\r\n"
                    "\"e\"=\"unterminated\r\n"
                    "\"f\"=\"trailing\" junk\r\n"
                    "no quote line\r\n"
                    "[HKEY_CURRENT_USER\\Elsewhere]\r\n"
                    "\"g\"=\"other root\"\r\n"
                    "[HKEY_LOCAL_MACHINE\\Good\\Unclosed\r\n"
                    "\"h\"=\"after a broken header\"\r\n"
                    "  [HKEY_LOCAL_MACHINE\\Good]  \r\n"
                    "\"i\"=dword:10\r\n" +
                        std::string("\0\xFF\x01[\"\\", 7));
  EXPECT_EQ(RegistryEnumValues(kMachine, "Good"), (std::vector<std::string>{"a", "i"}));
  EXPECT_EQ(Text(kMachine, "Good", "i"), "dword 16");
  EXPECT_TRUE(RegistryEnumKeys(kMachine, "Good").empty());
  EXPECT_EQ(RegistryEnumKeys(kMachine, ""), std::vector<std::string>{"Good"});
  // The next change writes a clean file with what could be read.
  ASSERT_EQ(RegistryWriteString(kMachine, "Good", "j", "new"), error::kSuccess);
  EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"),
            "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Good]\n\"a\"=\"1\"\n\"i\"=dword:00000010\n"
            "\"j\"=\"new\"\n\n");

  state.WriteNative("registry/HKEY_USERS.reg", std::string("\0\0\xFE\xFF\n[[[]]]\n\"\"\"=@=\n@=\n", 22));
  EXPECT_FALSE(RegistryReadValue(RootKey::kUsers, "", ""));
  EXPECT_EQ(RegistryWriteDword(RootKey::kUsers, "x", "y", 1), error::kSuccess);
}

std::string WriterCommand(const std::string& arguments) {
  return "\"" + platformtest::NativeProgramFolder() + "/platform_registry_writer\" " + arguments;
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
  TempState state;
  const std::string writer = platformtest::NativeProgramFolder() + "/platform_registry_writer";
  const std::string script = "'" + writer + "' write A 1000 & a=$!; '" + writer +
                             "' write B 1000 & b=$!; wait $a || exit 1; wait $b || exit 1";
  const StartResult result = StartProcess("sh -c \"" + script + "\"", "", true);
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exitCode, 0u);
  auto names = RegistryEnumValues(kMachine, "Software\\Concurrent");
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const char* prefix : {"A", "B"})
    for (int i = 0; i < 1000; ++i) expected.push_back(prefix + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(names, expected);
  for (const char* name : {"A0", "A999", "B0", "B500", "B999"})
    EXPECT_EQ(Text(kMachine, "Software\\Concurrent", name).rfind(std::string(name) + ":", 0), 0u) << name;
}

TEST(Registry, AWriterKilledAtAnyMomentLeavesAWholeFile) {
  TempState state;
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> delay(0, 40000);
  for (int round = 0; round < 6; ++round) {
    const std::string prefix = "r" + std::to_string(round) + "_";
    const StartResult result =
        StartProcess(WriterCommand("crash " + prefix + " " + std::to_string(delay(random))), "", true);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 128u + 9u);  // SIGKILL
    // The file holds exactly the values of the saves that completed, in order.
    const std::string file = state.ReadNative("registry/HKEY_CURRENT_USER.reg");
    if (file.empty()) continue;  // killed before its first save
    ASSERT_EQ(file.substr(0, 38), "Windows Registry Editor Version 5.00\n\n");
    ASSERT_EQ(file.substr(file.size() - 2), "\n\n");
    std::size_t count = 0;
    for (const auto& name : RegistryEnumValues(RootKey::kCurrentUser, "Software\\Crash")) {
      if (name.rfind(prefix, 0) != 0) continue;
      EXPECT_EQ(name, prefix + std::to_string(count));
      ++count;
    }
  }
  // The next writer clears what the killed ones left behind.
  ASSERT_EQ(RegistryWriteDword(RootKey::kCurrentUser, "Software\\Crash", "after", 1), error::kSuccess);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(state.Native("registry")))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".lock", "HKEY_CURRENT_USER.reg"}));
}

}  // namespace
