/*
 * Checks uninstall-entry records kept in one section as an unnumbered entry plus entries numbered
 * 1 to 10, each stored as Key, DisplayString, Publisher and UnInstallString keys. The tests cover
 * loading one record or the whole list through the fixture's Expanded macro function, saving, and
 * adding at the first free place. They also cover updating in place when the key matches, merging
 * a list into the section, and turning a stored command into one that can be run. The fixture sets
 * the language to "uk", so uk_ keys are read where localisation applies.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "setup/services/uninst.h"
#include "tests/setup/records/RecordFixture.h"

namespace {

using setup::TUnInstallInfo;

class UninstallInfoTest : public recordtest::RecordFixture {
 protected:
  // Expanded is passed as the macro expander, so %SYSDIR% in read values becomes C:\NORVANE.
  static std::vector<TUnInstallInfo> LoadList(const core::MemIniFile& ini, const std::string& section) {
    return setup::LoadUninstallInfoList(&ini, section, &Expanded);
  }

  // The keys of the entry with that suffix, "Key=value" each, in file order.
  static std::vector<std::string> Entry(const core::MemIniFile& ini, const std::string& section,
                                        const std::string& suffix) {
    // The digit check stops a longer number from matching a shorter suffix. For suffix "1", Key11
    // ends with "1", but the character before that suffix is the digit '1', so it is skipped; Key1
    // and uk_Key1 are kept. With an empty suffix, only keys ending in a non-digit are kept, which
    // selects the unnumbered entry.
    std::vector<std::string> lines;
    for (const std::string& line : ini.SectionValues(section)) {
      // For a line without '=', find gives npos and substr takes the whole line as the key.
      const std::string key = line.substr(0, line.find('='));
      if (key.size() > suffix.size() && key.ends_with(suffix) &&
          !std::isdigit(static_cast<unsigned char>(key[key.size() - suffix.size() - 1])))
        lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(UninstallInfoTest, ListTakesTheUnnumberedEntryAndEveryNumberWithAKey) {
  // The name comes from DisplayString, not DisplayName. Entry 1 has an empty Key and is skipped.
  // Key10 is read but Key11 is not, so numbering stops at 10. Only DisplayString uses the uk_
  // variant; uk_UninstallString2 is ignored.
  const core::MemIniFile ini =
      Ini("[UninstallExternals]\n"
          "Key=A\nDisplayString=Program A\nDisplayName=not this key\n"
          "Key1=\nDisplayString1=without key\n"
          "Key2=B\nDisplayString2=Program B\nuk_DisplayString2=Programme B\nPublisher2=%SYSDIR%\\pub\n"
          "UninstallString2=%SYSDIR%\\setup.exe /CleanUp\nuk_UninstallString2=not read\n"
          "Key10=J\n"
          "Key11=K\n");
  // The section is asked for in lower case, so lookup ignores case.
  const std::vector<TUnInstallInfo> list = LoadList(ini, "uninstallexternals");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Key, "A");
  EXPECT_EQ(list[0].DisplayName, "Program A");
  EXPECT_EQ(list[1].Key, "B");
  EXPECT_EQ(list[1].DisplayName, "Programme B");
  EXPECT_EQ(list[1].Publisher, "C:\\NORVANE\\pub");
  EXPECT_EQ(list[1].UninstallString, "C:\\NORVANE\\setup.exe /CleanUp");
  EXPECT_EQ(list[2].Key, "J");
  // A missing section gives an empty list.
  EXPECT_TRUE(LoadList(ini, "Missing").empty());
}

TEST_F(UninstallInfoTest, LoadWithoutKeyFailsAndKeepsTheRecord) {
  const core::MemIniFile ini = Ini("[S]\nKey3=\nDisplayString3=x\nuk_Key4=Localised\n");
  // The braces fill Key, DisplayName, UninstallString and Publisher in that order.
  TUnInstallInfo info{"Old", "Shown", "Remove", "Firm"};
  // An empty Key3 makes the load fail, and number -1 selects the unnumbered keys of a null file.
  // Both failures leave the record's fields unchanged.
  EXPECT_FALSE(info.LoadFromIniFile(&ini, "S", 3, &Expanded));
  EXPECT_FALSE(info.LoadFromIniFile(nullptr, "S", -1, &Expanded));
  EXPECT_EQ(info.Key, "Old");
  EXPECT_EQ(info.DisplayName, "Shown");
  // uk_Key4 counts as the key. The successful load resets DisplayName to empty because no
  // DisplayString4 exists.
  ASSERT_TRUE(info.LoadFromIniFile(&ini, "S", 4, &Expanded));
  EXPECT_EQ(info.Key, "Localised");
  EXPECT_EQ(info.DisplayName, "");
}

TEST_F(UninstallInfoTest, SaveWritesTheFourKeysWithTheirSpelling) {
  core::MemIniFile ini;
  const TUnInstallInfo info{"K", "Shown", "C:\\x\\setup.exe /CleanUp", "Firm"};
  // Number -1 writes the unnumbered keys, and number 3 appends the suffix "3" to each key.
  // Publisher is written before UnInstallString, which is spelt with a capital I.
  ASSERT_TRUE(info.SaveToIniFile(&ini, "Uninstall", -1));
  ASSERT_TRUE(info.SaveToIniFile(&ini, "Uninstall", 3));
  EXPECT_EQ(ini.SectionValues("Uninstall"),
            (std::vector<std::string>{"Key=K", "DisplayString=Shown", "Publisher=Firm",
                                      "UnInstallString=C:\\x\\setup.exe /CleanUp", "Key3=K", "DisplayString3=Shown",
                                      "Publisher3=Firm", "UnInstallString3=C:\\x\\setup.exe /CleanUp"}));
  EXPECT_FALSE(info.SaveToIniFile(nullptr, "Uninstall", 1));
  TUnInstallInfo back;
  // The UnInstallString spelling reads back into UninstallString.
  ASSERT_TRUE(back.LoadFromIniFile(&ini, "Uninstall", 3, &Expanded));
  EXPECT_EQ(back.UninstallString, info.UninstallString);
  EXPECT_EQ(back.Publisher, "Firm");
}

TEST_F(UninstallInfoTest, AddTakesTheFirstFreePlace) {
  // Fills the unnumbered place and places 1 to 10, which are all eleven places a section has.
  std::string allTaken = "[S]\nKey=A\n";
  for (int i = 1; i <= 10; ++i) allTaken += "Key" + std::to_string(i) + "=K" + std::to_string(i) + "\n";
  struct Case {
    const char* name;
    std::string section;
    std::string key;
    std::optional<std::string> suffix;  // none: not added
  };
  // The expected suffix names the place chosen: "" is the unnumbered place, then 1 upward. An
  // empty Key1 value counts as free, while uk_Key1 counts as taken. The same key is added again
  // rather than merged, and a full section or an empty key makes Add return false.
  const std::vector<Case> cases = {
      {"empty section", "[S]\n", "C", ""},
      {"gap at 1", "[S]\nKey=A\nKey2=B\n", "C", "1"},
      {"empty value is free", "[S]\nKey=A\nKey1=\n", "C", "1"},
      {"localised key takes its place", "[S]\nKey=A\nuk_Key1=B\n", "C", "2"},
      {"same key is added again", "[S]\nKey=C\n", "C", "1"},
      {"all eleven taken", allTaken, "C", std::nullopt},
      {"empty key", "[S]\n", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::MemIniFile ini = Ini(c.section);
    const std::string before = ini.ToBytes();
    const TUnInstallInfo info{c.key, "Shown", "Remove", "Firm"};
    EXPECT_EQ(info.AddToIniFile(&ini, "S"), c.suffix.has_value());
    if (!c.suffix) {
      // A refused add must leave the file byte-for-byte as it was.
      EXPECT_EQ(ini.ToBytes(), before);
      continue;
    }
    EXPECT_EQ(Entry(ini, "S", *c.suffix),
              (std::vector<std::string>{"Key" + *c.suffix + "=C", "DisplayString" + *c.suffix + "=Shown",
                                        "Publisher" + *c.suffix + "=Firm", "UnInstallString" + *c.suffix + "=Remove"}));
  }
  // Adding to a null file fails.
  EXPECT_FALSE((TUnInstallInfo{"C", "", "", ""}.AddToIniFile(nullptr, "S")));
}

TEST_F(UninstallInfoTest, UpdateOnlyWhereTheKeyMatches) {
  core::MemIniFile ini = Ini("[S]\nKey2=B\nDisplayString2=Old\nuk_Key3=c\n");
  // The stored Key2=B matches "b" without regard to case, and the stored key then takes the new
  // spelling.
  EXPECT_TRUE((TUnInstallInfo{"b", "New", "Remove", "Firm"}.UpdateIniFile(&ini, "S", 2)));
  EXPECT_EQ(ini.ReadString("S", "Key2", ""), "b");
  EXPECT_EQ(ini.ReadString("S", "DisplayString2", ""), "New");
  // The localised uk_Key3=c counts as the key at place 3 when matching "C".
  EXPECT_TRUE((TUnInstallInfo{"C", "Third", "", ""}.UpdateIniFile(&ini, "S", 3)));
  EXPECT_EQ(ini.ReadString("S", "DisplayString3", ""), "Third");
  // The three failing updates that follow (a different key, an empty key, a null file) must not
  // change the file.
  const std::string before = ini.ToBytes();
  EXPECT_FALSE((TUnInstallInfo{"X", "New", "", ""}.UpdateIniFile(&ini, "S", 2)));
  EXPECT_FALSE((TUnInstallInfo{"", "New", "", ""}.UpdateIniFile(&ini, "S", 1)));
  EXPECT_FALSE((TUnInstallInfo{"B", "New", "", ""}.UpdateIniFile(nullptr, "S", 2)));
  EXPECT_EQ(ini.ToBytes(), before);
}

TEST_F(UninstallInfoTest, MergeReplacesKnownKeysAndAddsNewOnes) {
  core::MemIniFile ini = Ini("[UninstallExternals]\nKey=A\nDisplayString=A old\nKey2=B\nDisplayString2=B old\n");
  // Merging updates entries whose key already exists: A in the unnumbered place and b at place 2.
  // C goes to the first free place, 1, and the entry with an empty key is skipped.
  setup::MergeUninstallExternals(
      &ini,
      {{"b", "B new", "rb", "pb"}, {"C", "C new", "rc", "pc"}, {"A", "A new", "ra", "pa"}, {"", "nobody", "", ""}});
  // The list comes back in place order: unnumbered, then 1, then 2.
  const std::vector<TUnInstallInfo> list = LoadList(ini, "UninstallExternals");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Key, "A");
  EXPECT_EQ(list[0].DisplayName, "A new");
  EXPECT_EQ(list[1].Key, "C");  // the free place 1
  EXPECT_EQ(list[1].UninstallString, "rc");
  EXPECT_EQ(list[2].Key, "b");  // updated in place 2
  EXPECT_EQ(list[2].DisplayName, "B new");
  EXPECT_EQ(list[2].Publisher, "pb");
}

TEST_F(UninstallInfoTest, MergeIntoAFullSectionDropsANewKey) {
  core::MemIniFile ini;
  std::vector<TUnInstallInfo> eleven;
  // K0 to K10 fill all eleven places, with K0 in the unnumbered place.
  for (int i = 0; i <= 10; ++i) eleven.push_back({"K" + std::to_string(i), "", "", ""});
  setup::MergeUninstallExternals(&ini, eleven);
  EXPECT_EQ(LoadList(ini, "UninstallExternals").size(), 11u);
  // K10 is updated in place, while New finds no free place and is dropped without error.
  setup::MergeUninstallExternals(&ini, {{"K10", "last", "", ""}, {"New", "", "", ""}});
  const std::vector<TUnInstallInfo> list = LoadList(ini, "UninstallExternals");
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list[10].DisplayName, "last");
  for (const TUnInstallInfo& info : list) EXPECT_NE(info.Key, "New");
}

}  // namespace

namespace {

// The registered command starts as written: its program spelt as on disk, and quoted
// when its folder has a blank.
TEST_F(UninstallInfoTest, RunnableCommandSpellsAndQuotesTheProgram) {
  // Only these two folders hold the program; the "none" folder has no file.
  state.WriteNative("drive_c/My Prog/SETUP", "");
  state.WriteNative("drive_c/Prog/SETUP", "");
  // Worked: C:\My Prog\setup /UNINSTALL finds SETUP and its folder has a blank, so it becomes
  // "C:\My Prog\SETUP" /UNINSTALL, while the same under C:\Prog stays unquoted. A missing program,
  // or a quote left open, keeps the command exactly as written.
  const struct {
    const char* command;
    const char* runnable;
  } cases[] = {
      {"C:\\My Prog\\setup /UNINSTALL", "\"C:\\My Prog\\SETUP\" /UNINSTALL"},
      {"C:\\Prog\\setup /UNINSTALL", "C:\\Prog\\SETUP /UNINSTALL"},
      {"\"C:\\My Prog\\setup\" /U", "\"C:\\My Prog\\SETUP\" /U"},
      {"C:\\Prog\\setup", "C:\\Prog\\SETUP"},
      {"C:\\none\\setup /UNINSTALL", "C:\\none\\setup /UNINSTALL"},
      {"\"C:\\My Prog\\setup /U", "\"C:\\My Prog\\setup /U"},
  };
  // Both the command and the expected text go through state.OnDrive, so they share the same drive
  // mapping.
  for (const auto& c : cases)
    EXPECT_EQ(setup::RunnableCommand(state.OnDrive(c.command)), state.OnDrive(c.runnable)) << c.command;
}

}  // namespace
