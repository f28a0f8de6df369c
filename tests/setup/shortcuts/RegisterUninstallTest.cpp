// The uninstall registration: the registry form under HKEY_LOCAL_MACHINE and the
// clean-up record's "Uninstall" section, also when the registry refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "setup/script/Macros.h"
#include "setup/services/uninst.h"
#include "tests/setup/shortcuts/ShortcutFixture.h"

namespace {

using platform::RootKey;
using setup::TUnInstallInfo;

// Each test starts from a new, empty clean-up record that the constructor opens, so the
// "Uninstall" section holds only what the test itself registered. The base fixture's destructor
// deletes the uninstall key afterwards, whether the test passed or not.
class RegisterUninstallTest : public shortcuttest::ShortcutFixture {
 protected:
  RegisterUninstallTest() { OpenNewRecord(); }

  // UninstallString carries the %SYSDIR% macro so the tests can see whether and when it was
  // expanded. The fixture sets the run's SystemPath to C:\NORVANE, so the expanded text equals
  // Uninstall().
  static TUnInstallInfo Entry() {
    TUnInstallInfo entry;
    entry.Key = kUninstallKey;
    entry.DisplayName = "Norvane 2.0";
    entry.Publisher = "Firm";
    entry.UninstallString = "%SYSDIR%\\setup /CleanUp";
    return entry;
  }
  // Expansion goes through the installer's own ExpandedMacros. A null record is passed on as it
  // stands.
  static platform::ErrorCode Register(TUnInstallInfo& entry, core::MemIniFile* record) {
    return entry.RegisterUninstall(record, [](const std::string& text) { return setup::ExpandedMacros(text); });
  }
  // Reads the value from the entry's key under HKEY_LOCAL_MACHINE and gives nullopt when the key
  // or the value is absent.
  static std::optional<std::string> Value(const std::string& name) {
    const auto value =
        platform::RegistryReadValue(RootKey::kLocalMachine, setup::UninstallKeyPath(kUninstallKey), name);
    return value ? std::optional<std::string>(value->text) : std::nullopt;
  }
  std::vector<std::string> RecordSection() { return run_.Context().CleanUpRecord.get()->SectionValues("Uninstall"); }

  // The uninstall command as registered.
  std::string Uninstall() const { return state.OnDrive("C:\\NORVANE\\setup /CleanUp"); }
  // The record's section for the entry with this uninstall command.
  static std::vector<std::string> Recorded(const std::string& uninstall) {
    // The record spells two names differently from the registry: DisplayString for DisplayName and
    // UnInstallString for Uninstallstring.
    return {"Key=" + std::string(kUninstallKey), "DisplayString=Norvane 2.0", "Publisher=Firm",
            "UnInstallString=" + uninstall};
  }
};

// A single call expands UninstallString inside the entry itself, writes three registry values and
// adds four lines to the record.
TEST_F(RegisterUninstallTest, WritesTheRegistryFormAndTheRecordSection) {
  TUnInstallInfo entry = Entry();
  EXPECT_EQ(Register(entry, run_.Context().CleanUpRecord.get()), platform::error::kSuccess);
  EXPECT_EQ(entry.UninstallString, Uninstall());
  EXPECT_EQ(Value("DisplayName"), "Norvane 2.0");
  EXPECT_EQ(Value("Publisher"), "Firm");
  EXPECT_EQ(Value("Uninstallstring"), Uninstall());
  EXPECT_EQ(RecordSection(), Recorded(Uninstall()));

  // Registered again, the expanded text stays as it is.
  EXPECT_EQ(Register(entry, run_.Context().CleanUpRecord.get()), platform::error::kSuccess);
  // There is no macro left to expand, and the record still has four lines, not eight.
  EXPECT_EQ(Value("Uninstallstring"), Uninstall());
  EXPECT_EQ(RecordSection(), Recorded(Uninstall()));
}

// The registry is kept as a text store in the state folder, with one section per key and the
// backslashes in values doubled.
TEST_F(RegisterUninstallTest, TheRegistryStoreHoldsTheEntryAsText) {
  TUnInstallInfo entry = Entry();
  EXPECT_EQ(Register(entry, run_.Context().CleanUpRecord.get()), platform::error::kSuccess);
  const std::string store = state.ReadNative("registry/HKEY_LOCAL_MACHINE.reg");
  EXPECT_NE(store.find("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneTest]\n"
                       "\"DisplayName\"=\"Norvane 2.0\"\n\"Publisher\"=\"Firm\"\n"
                       "\"Uninstallstring\"=\"C:\\\\NORVANE\\\\setup /CleanUp\"\n"),
            std::string::npos)
      << store;
}

// With a null record, the registry is still written and the record gains no "Uninstall" section.
TEST_F(RegisterUninstallTest, WithoutARecordOnlyTheRegistry) {
  TUnInstallInfo entry = Entry();
  EXPECT_EQ(Register(entry, nullptr), platform::error::kSuccess);
  EXPECT_EQ(Value("DisplayName"), "Norvane 2.0");
  EXPECT_FALSE(run_.Context().CleanUpRecord.get()->SectionExists("Uninstall"));
}

// A key that cannot be made is a failure the caller hears of; the record keeps the entry.
TEST_F(RegisterUninstallTest, AKeyThatCannotBeMadeLeavesOnlyTheRecord) {
  // A plain file named "registry" takes the place of the store's folder, so the key cannot be
  // created.
  state.WriteNative("registry", "a file where the registry's folder belongs");
  TUnInstallInfo entry = Entry();
  EXPECT_NE(Register(entry, run_.Context().CleanUpRecord.get()), platform::error::kSuccess);
  EXPECT_FALSE(platform::RegistryKeyExists(RootKey::kLocalMachine, setup::UninstallKeyPath(kUninstallKey)));
  // The text is expanded only on its way into the registry.
  EXPECT_EQ(entry.UninstallString, "%SYSDIR%\\setup /CleanUp");
  // Because expansion never happened, the record holds the macro form.
  EXPECT_EQ(RecordSection(), Recorded("%SYSDIR%\\setup /CleanUp"));
}

TEST_F(RegisterUninstallTest, AValueTheRegistryRefusesIsReportedAndTheKeyStillRecorded) {
  // The key is made beforehand so that creating it succeeds. The read-only store then makes the
  // first value write fail with kAccessDenied.
  ASSERT_EQ(platform::RegistryCreateKey(RootKey::kLocalMachine, setup::UninstallKeyPath(kUninstallKey)),
            platform::error::kSuccess);
  ASSERT_EQ(platform::SetFileAttributes(Drive("registry/HKEY_LOCAL_MACHINE.reg"), platform::attr::kReadOnly),
            platform::error::kSuccess);
  TUnInstallInfo entry = Entry();
  EXPECT_EQ(Register(entry, run_.Context().CleanUpRecord.get()), platform::error::kAccessDenied);
  // No value reaches the store.
  EXPECT_EQ(Value("DisplayName"), std::nullopt);
  // Here the text had already been expanded before the refused write, so the record holds the
  // expanded command.
  EXPECT_EQ(RecordSection(), Recorded(Uninstall()));
}

}  // namespace
