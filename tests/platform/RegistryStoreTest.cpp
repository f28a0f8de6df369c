// The registry store of the POSIX layer: its file format, its rules and its behaviour
// under concurrency and crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/Process.h"
#include "platform/Registry.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/ChildProcess.h"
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

// The expected file shows how the store saves. It begins with the header line and a blank line.
// Every ancestor key gets its own section, even when only created by a deeper path (Software).
// Sections are sorted without regard to case, so alpha comes before Firm and Another before App.
// Leading and trailing backslashes are dropped from a key path, and a key keeps the spelling it
// was first created with, so FIRM stays Firm. Values keep their write order, the empty name is
// saved as @, backslashes and quotes are escaped, and a dword is eight lowercase hex digits, so 10
// becomes 0000000a.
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
  // Each root is saved to its own file named after the root, and non-ASCII names and texts are
  // written as their UTF-8 bytes, without escapes.
  EXPECT_EQ(state.ReadNative("registry/HKEY_CURRENT_USER.reg"),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Environment]\n\"æøå\"=\"ÆØÅ\"\n\n");
}

TEST(Registry, ComparesNamesWithoutRegardToCase) {
  TempState state;
  ASSERT_EQ(RegistryWriteString(kMachine, "Software\\Firm", "Name", "first"), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(kMachine, "Software\\Firm", "Other", "x"), error::kSuccess);
  // Key path and value name differ only in case from the first write, so this overwrites Name
  // instead of adding a third value.
  ASSERT_EQ(RegistryWriteString(kMachine, "SOFTWARE\\firm", "NAME", "second"), error::kSuccess);
  EXPECT_EQ(Text(kMachine, "software\\FIRM", "name"), "second");
  // An overwritten value keeps its place and the name it was created with.
  EXPECT_EQ(RegistryEnumValues(kMachine, "Software\\Firm"), (std::vector<std::string>{"Name", "Other"}));
  EXPECT_EQ(RegistryEnumKeys(kMachine, "software"), std::vector<std::string>{"Firm"});
  EXPECT_TRUE(RegistryKeyExists(kMachine, "SOFTWARE\\FIRM"));
  // The empty path names the root itself, which counts as existing even in a fresh store.
  EXPECT_TRUE(RegistryKeyExists(kMachine, ""));
  EXPECT_FALSE(RegistryKeyExists(kMachine, "Software\\Firm\\Missing"));
  // Keys written under one root are not visible under another.
  EXPECT_FALSE(RegistryKeyExists(RootKey::kCurrentUser, "Software\\Firm"));
}

TEST(Registry, DeletesValuesAndKeysWithEverythingBelow) {
  TempState state;
  ASSERT_EQ(RegistryWriteString(kMachine, "A\\B\\C", "v", "1"), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(kMachine, "A", "keep", "2"), error::kSuccess);
  // Deleting a value matches its name without regard to case. A second delete of the same value,
  // or a delete in a missing key, gives kFileNotFound.
  EXPECT_EQ(RegistryDeleteValue(kMachine, "A", "KEEP"), error::kSuccess);
  EXPECT_EQ(RegistryDeleteValue(kMachine, "A", "keep"), error::kFileNotFound);
  EXPECT_EQ(RegistryDeleteValue(kMachine, "Missing", "keep"), error::kFileNotFound);
  // Deleting a key removes every key below it but leaves its parent. Here A remains even though it
  // no longer holds any value.
  EXPECT_EQ(RegistryDeleteKey(kMachine, "a\\b"), error::kSuccess);
  EXPECT_FALSE(RegistryKeyExists(kMachine, "A\\B\\C"));
  EXPECT_FALSE(RegistryKeyExists(kMachine, "A\\B"));
  EXPECT_TRUE(RegistryKeyExists(kMachine, "A"));
  EXPECT_EQ(RegistryDeleteKey(kMachine, "A\\B"), error::kFileNotFound);
  // The root itself cannot be deleted.
  EXPECT_EQ(RegistryDeleteKey(kMachine, ""), error::kAccessDenied);
  // A key name containing a line break is refused with kInvalidName, and nothing is added, as the
  // file check below confirms.
  EXPECT_EQ(RegistryCreateKey(kMachine, "A\\Bad\nName"), error::kInvalidName);
  // Only section A is left, and with no values it is just its header line and a blank line.
  EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"),
            "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n\n");
}

// The header and blank line that open every saved file, 38 bytes, the same prefix length the crash
// test compares.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n\n";

// Every value line of the export format reads back as its value and is saved again as
// it was, after a change elsewhere in the key.
TEST(Registry, ReadsAndWritesEveryValueType) {
  // A long value line continued with a trailing backslash, the next part indented by two spaces.
  // It reads as one 50-byte value. Because the exact re-save below must match, the store wraps
  // long hex lines in this same layout, whereas the short continued line of the UTF-16 test is
  // joined.
  const std::string wrapped =
      "\"Path\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,\\\n"
      "  00,25,00,5c,00,73,00,79,00,73,00,74,00,65,00,6d,00,33,00,32,00,3b,00,25,00,\\\n"
      "  53,00,00,00";
  // One value line and what it must read as. Type and data are compared only for kData.
  struct Case {
    std::string line;
    RegistryValue::Kind kind;
    std::uint32_t type;  // kData
    std::string data;    // text, the dword in decimal, or the bytes
  };
  // hex without a number gives type 3, and hex(n) gives type n with n in hex, so hex(a) is 10 and
  // hex(100000) is 0x100000. The bytes are kept exactly, with no conversion for any type, and
  // dword:ffffffff reads as 4294967295.
  const std::vector<Case> cases = {
      {"\"s\"=\"C:\\\\Program Files\\\\App \\\"x\\\"\"", RegistryValue::Kind::kString, 0, "C:\\Program Files\\App \"x\""},
      {"@=\"default\"", RegistryValue::Kind::kString, 0, "default"},
      {"\"d\"=dword:ffffffff", RegistryValue::Kind::kDword, 0, "4294967295"},
      {"\"b\"=hex:00,01,fe,ff", RegistryValue::Kind::kData, 3, std::string("\0\1\xFE\xFF", 4)},
      {"\"empty\"=hex:", RegistryValue::Kind::kData, 3, ""},
      {"\"none\"=hex(0):", RegistryValue::Kind::kData, 0, ""},
      {"\"sz\"=hex(1):41,00,00,00", RegistryValue::Kind::kData, 1, std::string("A\0\0\0", 4)},
      {"\"expand\"=hex(2):25,00,00,00", RegistryValue::Kind::kData, 2, std::string("%\0\0\0", 4)},
      {"\"le\"=hex(4):0a,00,00,00", RegistryValue::Kind::kData, 4, std::string("\n\0\0\0", 4)},
      {"\"be\"=hex(5):00,00,00,0a", RegistryValue::Kind::kData, 5, std::string("\0\0\0\n", 4)},
      {"\"link\"=hex(6):5c,00", RegistryValue::Kind::kData, 6, std::string("\\\0", 2)},
      {"\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00", RegistryValue::Kind::kData, 7,
       std::string("a\0\0\0b\0\0\0\0\0", 10)},
      {"\"res\"=hex(8):01", RegistryValue::Kind::kData, 8, "\1"},
      {"\"full\"=hex(9):02", RegistryValue::Kind::kData, 9, "\2"},
      {"\"req\"=hex(a):03", RegistryValue::Kind::kData, 10, "\3"},
      {"\"qword\"=hex(b):01,00,00,00,00,00,00,00", RegistryValue::Kind::kData, 11, std::string("\1\0\0\0\0\0\0\0", 8)},
      {"\"odd\"=hex(100000):ab", RegistryValue::Kind::kData, 0x100000, "\xAB"},
      {wrapped, RegistryValue::Kind::kData, 2,
       std::string("%\0S\0y\0s\0t\0e\0m\0R\0o\0o\0t\0%\0\\\0s\0y\0s\0t\0e\0m\0" "3\0" "2\0;\0%\0S\0\0\0", 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TempState state;
    // Each case starts from a fresh store whose file holds only key T with the one line, followed
    // by the blank line that ends a section.
    const std::string file = std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\T]\n" + c.line + "\n";
    state.WriteNative("registry/HKEY_LOCAL_MACHINE.reg", file + "\n");
    // The value name is the text between the first two quotes, or empty for an @ line. For the
    // first case this gives s. No case has a quote inside its name.
    const std::string name = c.line[0] == '@' ? "" : c.line.substr(1, c.line.find('"', 1) - 1);
    const auto value = RegistryReadValue(kMachine, "T", name);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, c.kind);
    switch (c.kind) {
      case RegistryValue::Kind::kString:
        EXPECT_EQ(value->text, c.data);
        break;
      case RegistryValue::Kind::kDword:
        EXPECT_EQ(std::to_string(value->dword), c.data);
        break;
      case RegistryValue::Kind::kData:
        EXPECT_EQ(value->type, c.type);
        EXPECT_EQ(value->data, c.data);
        break;
    }
    // Adding a value rewrites the file. The expected text shows the original line kept byte for
    // byte, with the new value appended after it.
    ASSERT_EQ(RegistryWriteString(kMachine, "T", "added", "x"), error::kSuccess);
    EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"), file + "\"added\"=\"x\"\n\n");
    // Written anew, the value is saved the same way.
    ASSERT_EQ(RegistryDeleteKey(kMachine, "T"), error::kSuccess);
    // Writing the value that was read re-creates T with that one value, and the file must then
    // equal the original.
    ASSERT_EQ(RegistryWriteValue(kMachine, "T", name, *value), error::kSuccess);
    EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"), file + "\n");
  }
}

// The usual encoding of an export: UTF-16 little-endian with its byte-order mark. The
// store saves it as UTF-8.
TEST(Registry, ReadsAUtf16File) {
  TempState state;
  const std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Æble]\r\n"
      u"\"Navn\"=\"Ødegård\"\r\n\"Liste\"=hex(7):61,00,\\\r\n  00,00,00,00\r\n";
  // The file bytes are the byte-order mark FF FE, then each UTF-16 unit with its low byte first.
  // Every character here fits in one unit.
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  state.WriteNative("registry/HKEY_CURRENT_USER.reg", bytes);
  // Names are matched without regard to case for non-ASCII letters too, so æble finds Æble and
  // navn finds Navn.
  EXPECT_EQ(Text(RootKey::kCurrentUser, "Software\\æble", "navn"), "Ødegård");
  ASSERT_EQ(RegistryWriteDword(RootKey::kCurrentUser, "Software\\Æble", "n", 1), error::kSuccess);
  // The save drops the carriage returns, joins the continued hex(7) line, adds the implied
  // Software section, and keeps the key name as the file spelled it.
  EXPECT_EQ(state.ReadNative("registry/HKEY_CURRENT_USER.reg"),
            std::string(kHeader) +
                "[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\Æble]\n\"Navn\"=\"Ødegård\"\n"
                "\"Liste\"=hex(7):61,00,00,00,00,00\n\"n\"=dword:00000001\n\n");
}

// What the store cannot read stays: lines before the first key and the sections of
// other roots before the keys, a damaged line of a key in its place in that key.
TEST(Registry, KeepsWhatItCannotRead) {
  TempState state;
  // Bytes that form no readable line, left as the last line of the file with no line end.
  const std::string tail("\0\xFF\x01[\"\\\0", 7);
  state.WriteNative("registry/HKEY_LOCAL_MACHINE.reg",
                    "garbage first line\r\n"
                    "\"before\"=\"any section\"\r\n"
                    "[HKEY_LOCAL_MACHINE\\Good]\r\n"
                    "\"a\"=\"1\"\r\n"
                    "\"broken=\"x\r\n"
                    "\"b\"=hex:01,zz,\\\r\n"
                    "  02\r\n"
                    "\"c\"=dword:123456789\r\n"
                    "\"e\"=\"unterminated\r\n"
                    "\"f\"=\"trailing\" junk\r\n"
                    "\"g\"=\"unknown \\t escape\"\r\n"
                    "; a comment\r\n"
                    "[HKEY_CURRENT_USER\\Elsewhere]\r\n"
                    "\"h\"=\"other root\"\r\n"
                    "[HKEY_LOCAL_MACHINE\\Good\\Unclosed\r\n"
                    "\"i\"=\"after a broken header\"\r\n"
                    "  [HKEY_LOCAL_MACHINE\\Good]  \r\n"
                    "\"j\"=dword:10\r\n" +
                        tail);
  // Only a and j parse. Every other line under Good is damaged or a comment. The header without a
  // closing bracket opens no key, so Good has no subkey. The indented header further down reopens
  // Good itself.
  EXPECT_EQ(RegistryEnumValues(kMachine, "Good"), (std::vector<std::string>{"a", "j"}));
  EXPECT_TRUE(RegistryEnumKeys(kMachine, "Good").empty());
  ASSERT_EQ(RegistryWriteString(kMachine, "Good", "k", "new"), error::kSuccess);
  // In the expected save, the lines before this root's first key, the other root's section, and
  // the broken header with its value all move ahead of the keys, in their original order. Inside
  // Good the unreadable lines stay in place between a and j. j is rewritten as 00000010, the
  // continuation of b loses its indent, and the new value comes last.
  const std::string saved = std::string(kHeader) +
                            "garbage first line\n\"before\"=\"any section\"\n[HKEY_CURRENT_USER\\Elsewhere]\n"
                            "\"h\"=\"other root\"\n[HKEY_LOCAL_MACHINE\\Good\\Unclosed\n\"i\"=\"after a broken header\"\n\n"
                            "[HKEY_LOCAL_MACHINE\\Good]\n\"a\"=\"1\"\n\"broken=\"x\n\"b\"=hex:01,zz,\\\n02\n"
                            "\"c\"=dword:123456789\n\"e\"=\"unterminated\n\"f\"=\"trailing\" junk\n"
                            "\"g\"=\"unknown \\t escape\"\n; a comment\n\"j\"=dword:00000010\n" +
                            tail + "\n\"k\"=\"new\"\n\n";
  EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"), saved);
  // Saved once more, nothing moves.
  ASSERT_EQ(RegistryDeleteValue(kMachine, "Good", "k"), error::kSuccess);
  ASSERT_EQ(RegistryWriteString(kMachine, "Good", "k", "new"), error::kSuccess);
  EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"), saved);

  // A root file with no header and nothing the store can parse. Reading finds nothing, and a write
  // keeps the whole content ahead of the new key, with the header added in front.
  state.WriteNative("registry/HKEY_USERS.reg", std::string("\0\0\xFE\xFF\n[[[]]]\n\"\"\"=@=\n@=\n", 22));
  EXPECT_FALSE(RegistryReadValue(RootKey::kUsers, "", ""));
  EXPECT_EQ(RegistryWriteDword(RootKey::kUsers, "x", "y", 1), error::kSuccess);
  EXPECT_EQ(state.ReadNative("registry/HKEY_USERS.reg"),
            std::string(kHeader) + std::string("\0\0\xFE\xFF\n[[[]]]\n\"\"\"=@=\n@=\n\n", 23) +
                "[HKEY_USERS\\x]\n\"y\"=dword:00000001\n\n");
}

// Deletions of an export apply as they are read: "name"=- removes the value read so
// far, [-key] the key with everything below it (that line stays, before the keys).
TEST(Registry, AppliesTheDeletionsOfTheFile) {
  TempState state;
  // The lines apply in file order. gone is written and then removed by "gone"=-. A\Old\Deep is
  // created, and then the [-...\a\old] line removes Old and Deep, matching the path without regard
  // to case.
  state.WriteNative("registry/HKEY_LOCAL_MACHINE.reg", std::string(kHeader) +
                                                           "[HKEY_LOCAL_MACHINE\\A]\n\"gone\"=\"1\"\n\"kept\"=\"2\"\n"
                                                           "\"gone\"=-\n[HKEY_LOCAL_MACHINE\\A\\Old\\Deep]\n"
                                                           "[-HKEY_LOCAL_MACHINE\\a\\old]\n");
  EXPECT_EQ(RegistryEnumValues(kMachine, "A"), std::vector<std::string>{"kept"});
  EXPECT_FALSE(RegistryKeyExists(kMachine, "A\\Old"));
  ASSERT_EQ(RegistryWriteString(kMachine, "A", "more", "3"), error::kSuccess);
  // The deletion line is kept ahead of the keys, and neither gone nor Old comes back when the file
  // is saved again.
  EXPECT_EQ(state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg"),
            std::string(kHeader) + "[-HKEY_LOCAL_MACHINE\\a\\old]\n\n[HKEY_LOCAL_MACHINE\\A]\n\"kept\"=\"2\"\n\"more\"=\"3\"\n\n");
}

// A command line for the helper program beside the test binary, with its path quoted in case it
// contains spaces.
std::string WriterCommand(const std::string& arguments) {
  return "\"" + platformtest::NativeProgramFolder() + "/platform_registry_writer\" " + arguments;
}

// Two processes each add 1000 values to one key at the same time. All 2000 names must be present
// afterwards, so no save may overwrite the other process's saves. The order between the two
// writers is not fixed, which is why both lists are sorted.
TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
  TempState state;
  const std::string writer = platformtest::NativeProgramFolder() + "/platform_registry_writer";
  testsupport::ChildProcess a({writer, "write", "A", "1000"}, {.errorFile = state.Native("a.err")});
  testsupport::ChildProcess b({writer, "write", "B", "1000"}, {.errorFile = state.Native("b.err")});
  ASSERT_TRUE(a.Started() && b.Started()) << a.StartError() << b.StartError();
  ASSERT_EQ(a.Wait(), 0) << state.ReadNative("a.err");
  ASSERT_EQ(b.Wait(), 0) << state.ReadNative("b.err");
  auto names = RegistryEnumValues(kMachine, "Software\\Concurrent");
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const char* prefix : {"A", "B"})
    for (int i = 0; i < 1000; ++i) expected.push_back(prefix + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(names, expected);
  // Each sampled value must start with its own name and a colon, which shows that no texts were
  // swapped between names.
  for (const char* name : {"A0", "A999", "B0", "B500", "B999"})
    EXPECT_EQ(Text(kMachine, "Software\\Concurrent", name).rfind(std::string(name) + ":", 0), 0u) << name;
}

// Six rounds each start a writer that keeps saving values and kills itself after a random delay of
// up to 40 ms, possibly in the middle of a save. All rounds share one store, so a per-round prefix
// separates each round's values from those of earlier rounds.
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
    // The file stays empty only if no save has completed in any round so far, so there is nothing
    // to check yet.
    if (file.empty()) continue;  // killed before its first save
    // A whole file starts with the header and ends with a section's blank line, and a partly
    // written file would fail at least one of these checks.
    ASSERT_EQ(file.substr(0, 38), "Windows Registry Editor Version 5.00\n\n");
    ASSERT_EQ(file.substr(file.size() - 2), "\n\n");
    std::size_t count = 0;
    // This round's values must run prefix0, prefix1 and so on without a gap. Values are listed in
    // write order, and each completed save contains all the earlier ones.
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
