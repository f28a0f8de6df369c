/*
 * Checks ExpandMacros, which rewrites a string in place. It replaces %NAME% macros with values
 * drawn from the run state, the loader's folder lists, option, sub-option and external-program
 * descriptors, Windows folders and user variables, and it turns $NAME$ escapes into %NAME% text.
 * Each test fills the run context held by the fixture, then passes text through Expand, which sets
 * the run mode from a Context. The expected strings fix the order of the replacement steps, which
 * text is left alone, and how self-references and long chains of variables stay bounded.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "setup/script/Macros.h"
#include "tests/setup/macros/MacroFixture.h"

namespace {

using namespace setup;

// Per-case inputs to ExpandMacros. A null descriptor leaves the option, sub-option or
// external-program macros with nothing to draw on, and rmInstall is the default, so a case that
// omits the mode runs as an installation.
struct Context {
  std::uint8_t runMode = rmInstall;
  const TMacroOption* option = nullptr;
  const TMacroSubOption* subOption = nullptr;
  const TMacroExternalProg* externalProg = nullptr;
  bool upperCase = false;
};

// The default context is install mode with no descriptors and no upper-casing.
struct Case {
  std::string text;
  std::string expected;
  Context context = {};
};

class ExpandMacrosTest : public macrotest::MacroFixture {
 protected:
  // The expectations are built from these paths: SystemPath lies below InstallPath, and SourcePath
  // ends in a backslash, so the cases also show how joins treat a trailing separator that is
  // already there.
  ExpandMacrosTest() {
    TRunState& run = run_.Context().Run;
    run.InstallPath = "C:\\Inst";
    run.SystemPath = "C:\\Inst\\Norvane";
    run.SourcePath = "Z:\\src\\";
  }

  // Takes the text by value, so the in-place rewrite lands in the copy that is returned. The run
  // mode goes into the shared run context before the call because ExpandMacros takes no mode
  // argument.
  std::string Expand(std::string text, const Context& context = {}) {
    run_.Context().Run.RunMode = context.runMode;
    const core::IoResult result =
        ExpandMacros(context.option, context.subOption, context.externalProg, context.upperCase, text);
    EXPECT_TRUE(result.Ok()) << result.message;
    return text;
  }

  // Streams the text with each failure, so a mismatch in a long table names its case.
  void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text, c.context), c.expected) << "text: " << c.text;
  }
};

// With empty loader lists and no option, %INSTALLPATH% gives SystemPath and %SYSTEMPATH% gives
// InstallPath. A folder macro is joined with what follows using one backslash, whether or not the
// text has one, so %INSTALLFROM%lib and %INSTALLFROM%\lib both give Z:\src\lib. %SYSDIR% on its
// own ends in a backslash.
TEST_F(ExpandMacrosTest, BuiltInMacrosWithoutContext) {
  ExpectAll({
      {"%INSTALLFROM%\\lib", "Z:\\src\\lib"},
      {"%installfrom%\\lib", "Z:\\src\\lib"},
      {"%InstallFrom%lib", "Z:\\src\\lib"},
      {"%INSTALLFROM%", "Z:\\src\\"},
      {"%INSTALLFROM%\\a;%INSTALLFROM%\\b", "Z:\\src\\a;Z:\\src\\b"},
      {"%INSTALLPATH%\\x", "C:\\Inst\\Norvane\\x"},
      {"%SYSTEMPATH%", "C:\\Inst"},
      {"%WINDIR%\\a;%WINSYSTEMDIR%", "C:\\windows\\a;C:\\windows\\system32"},
      {"%WINCMDDIR%\\cmd.exe", "C:\\windows\\system32\\cmd.exe"},
      {"%PROGRAMFILES%\\Norvane", "C:\\Program Files\\Norvane"},
      {"%CommonFiles%\\Shared", "C:\\Program Files\\Common Files\\Shared"},
      {"%SYSDIR%", "C:\\Inst\\Norvane\\"},
      {"%SYSDIR%\\bin", "C:\\Inst\\Norvane\\bin"},
      {"%sysdir%bin", "C:\\Inst\\Norvane\\bin"},
      // Without an external program its macros are removed.
      {"%REGINIPATH%\\x", "x"},
      {"[%INIFILEENTRY%]", "[]"},
      // Option macros need an option and a sub-option.
      {"%OPTIONPATH%\\%LIBNAME%", "%OPTIONPATH%\\%LIBNAME%"},
  });
}

// A lone or doubled percent sign, an unterminated name, a name with a space, an unknown name and
// an unknown escape are all copied through unchanged. An unknown macro is not removed, unlike the
// external-program macros when there is no program.
TEST_F(ExpandMacrosTest, TextThatIsNoMacroStaysAsItIs) {
  ExpectAll({
      {"", ""},
      {"%", "%"},
      {"%%", "%%"},
      {"50% of %INSTALLFROM", "50% of %INSTALLFROM"},
      {"%UNKNOWN%\\x", "%UNKNOWN%\\x"},
      {"%INSTALL FROM%", "%INSTALL FROM%"},
      {"INSTALLFROM%\\x", "INSTALLFROM%\\x"},
      {"$UNKNOWN$", "$UNKNOWN$"},
  });
}

// Built-in escapes match without regard to case and give the macro name in capitals. The
// %INSTALLFROM% made from an escape is not expanded again within the same call.
TEST_F(ExpandMacrosTest, EscapesBecomeMacrosForALaterRun) {
  ExpectAll({
      {"$INSTALLPATH$\\setup.exe", "%INSTALLPATH%\\setup.exe"},
      {"$installpath$", "%INSTALLPATH%"},
      {"$SYSDIR$\\a", "%SYSDIR%\\a"},
      {"$SysDir$", "%SYSDIR%"},
      {"$SYSTEMPATH$ $OPTIONPATH$ $LIBNAME$ $WINCMDDIR$ $WINDIR$ $WINSYSTEMDIR$",
       "%SYSTEMPATH% %OPTIONPATH% %LIBNAME% %WINCMDDIR% %WINDIR% %WINSYSTEMDIR%"},
      {"$INIFILEENTRY$ $REGINIPATH$ $INSTALLFROM$ $NOW$ $COMMONFILES$ $PROGRAMFILES$",
       "%INIFILEENTRY% %REGINIPATH% %INSTALLFROM% %NOW% %COMMONFILES% %PROGRAMFILES%"},
      // An escape next to its macro: only the macro is expanded.
      {"%INSTALLFROM%$INSTALLFROM$", "Z:\\src\\%INSTALLFROM%"},
  });
  // An escaped "%WSUPDATE%" names no file yet.
  EXPECT_EQ(Expand("$WSUPDATE$"), "%WSUPDATE%");
  // Only a real %WSUPDATE% expansion creates the workstation-update file and records its name; the
  // escape leaves WSUpdateFile empty.
  EXPECT_EQ(run_.Context().WSUpdateFile, "");
}

// Only ASCII letters are raised, so the variable's æ stays as it is. An escape gives the same
// capital macro name with or without the flag.
TEST_F(ExpandMacrosTest, UpperCaseFlagRaisesAsciiLettersOfTheWholeResult) {
  SetValueVariable("Name", "Tegning æ");
  Context upper;
  upper.upperCase = true;
  ExpectAll({
      {"%installfrom%\\lib\\%name%", "Z:\\SRC\\LIB\\TEGNING æ", upper},
      {"$installpath$", "%INSTALLPATH%", upper},
  });
}

// With both an option and a sub-option, %INSTALLPATH% is the option path joined with the
// sub-option's name. A non-empty second sub-option field replaces that whole path. With the option
// alone, %INSTALLPATH% is the option path and %OPTIONPATH% stays as written.
TEST_F(ExpandMacrosTest, OptionAndSubOptionMacros) {
  const TMacroOption option{"C:\\Inst\\Opt"};
  const TMacroSubOption subOption{"Lib", ""};
  const TMacroSubOption aliased{"Lib", "D:\\Old\\Lib"};
  // Aggregate initialisation fills the fields in order, so omitted descriptors stay null and
  // upperCase stays false.
  Context both{rmInstall, &option, &subOption};
  Context withAlias{rmInstall, &option, &aliased};
  Context optionOnly{rmInstall, &option};
  Context cleanUp{rmCleanUp, &option, &subOption};
  ExpectAll({
      {"%OPTIONPATH%|%LIBNAME%|%INSTALLPATH%", "C:\\Inst\\Opt|Lib|C:\\Inst\\Opt\\Lib", both},
      {"%INSTALLPATH%\\x.ini", "D:\\Old\\Lib\\x.ini", withAlias},
      {"%OPTIONPATH%|%INSTALLPATH%", "%OPTIONPATH%|C:\\Inst\\Opt", optionOnly},
      // Outside run mode 0 the installation path is InstallPath itself.
      {"%INSTALLPATH%", "C:\\Inst", cleanUp},
  });
}

// %INIFILEENTRY% gives the program's first field as it is. %REGINIPATH% joins the second field
// with the rest, so a trailing backslash in the value plus one in the text give a single
// backslash.
TEST_F(ExpandMacrosTest, ExternalProgramMacros) {
  const TMacroExternalProg program{"C:\\Cad\\cad.ini", "C:\\Cad\\"};
  const TMacroExternalProg noPath{"x", ""};
  Context withProgram{rmInstall, nullptr, nullptr, &program};
  Context withoutPath{rmInstall, nullptr, nullptr, &noPath};
  ExpectAll({
      {"%INIFILEENTRY%", "C:\\Cad\\cad.ini", withProgram},
      {"%REGINIPATH%\\bin\\cad.exe", "C:\\Cad\\bin\\cad.exe", withProgram},
      {"%reginipath%bin", "C:\\Cad\\bin", withProgram},
      // An empty value: the join gives the rest alone.
      {"%REGINIPATH%\\bin", "bin", withoutPath},
  });
}

// In install and clean-up modes, %SYSTEMPATH% joins InstallPath, the chosen root and the chosen
// system folder: index 1 picks Other and index 0 picks Sys, giving C:\Inst\Other\Sys. Workstation
// setup joins the workstation folder instead, and workstation update gives InstallPath alone.
TEST_F(ExpandMacrosTest, SystemPathByRunMode) {
  TLoaderContext& loader = run_.Context().Loader;
  loader.InstallRootList = {"Norvane", "Other"};
  loader.InstallRootIndex = 1;
  loader.SystemDirList = {"Sys"};
  loader.SystemDirIndex = 0;
  loader.WorkStationFolder = "WS";
  ExpectAll({
      {"%SYSTEMPATH%", "C:\\Inst\\Other\\Sys", {rmInstall}},
      {"%SYSTEMPATH%", "C:\\Inst\\Other\\Sys", {rmCleanUp}},
      {"%SYSTEMPATH%", "C:\\Inst\\WS", {rmWorkStationSetup}},
      {"%SYSTEMPATH%", "C:\\Inst", {rmWorkStationUpdate}},
  });
  // A negative root index skips the root, but the system folder is still added.
  loader.InstallRootIndex = -1;
  EXPECT_EQ(Expand("%SYSTEMPATH%"), "C:\\Inst\\Sys");
  // An index outside its list chooses nothing.
  loader.SystemDirIndex = 5;
  // The root is still skipped from the step before, so only InstallPath remains.
  EXPECT_EQ(Expand("%SYSTEMPATH%"), "C:\\Inst");
}

// In these modes, %SYSDIR% takes SourcePath instead of SystemPath, and the source's own trailing
// backslash is kept when nothing follows.
TEST_F(ExpandMacrosTest, SysDirStandsForTheSourceOutsideRunModeZero) {
  ExpectAll({
      {"%SYSDIR%\\a", "Z:\\src\\a", {rmCleanUp}},
      {"%SYSDIR%", "Z:\\src\\", {rmWorkStationSetup}},
  });
}

// Names match without regard to case. A path variable is joined with what follows, like the
// built-in folders, while a value variable is pasted in as it is. An escape gives the variable's
// spelling as defined, not capitals.
TEST_F(ExpandMacrosTest, UserVariables) {
  SetPathVariable("Target", "C:\\T\\");
  SetValueVariable("Ver", "1.2");
  ExpectAll({
      {"%TARGET%\\bin", "C:\\T\\bin"},
      {"%target%bin", "C:\\T\\bin"},
      {"a%VER%b", "a1.2b"},
      {"v%ver%\\%ver%", "v1.2\\1.2"},
      {"$Target$\\x;$VER$", "%Target%\\x;%Ver%"},
      {"%Undefined%\\x", "%Undefined%\\x"},
  });
}

// X and x are one name, so the second set replaces the value. Deleting by either spelling removes
// the name from both lists, which leaves the macro unexpanded.
TEST_F(ExpandMacrosTest, VariablesChangedOrDeletedExpandTheirCurrentValue) {
  SetValueVariable("X", "1");
  SetValueVariable("x", "2");
  EXPECT_EQ(Expand("%X%"), "2");
  SetPathVariable("X", "P");
  EXPECT_EQ(Expand("%X%\\a"), "P\\a");  // the path list comes first
  DeleteVariable("x");
  EXPECT_EQ(Expand("%X%"), "%X%");
}

TEST_F(ExpandMacrosTest, InsertedTextIsSeenByLaterStepsOnly) {
  // Value variables in order of definition: B is replaced before A inserts "%B%".
  SetValueVariable("B", "bee");
  // A's step runs before B's only if B was defined after A. Here B comes first, so the %B% that A
  // inserts stays, while C's later step still replaces %C%, and %SYSDIR% is expanded by a step
  // after the value variables.
  SetValueVariable("A", "%B%-%C%-%SYSDIR%");
  SetValueVariable("C", "sea");
  // A path variable comes after the built-in macros.
  SetPathVariable("P", "%INSTALLFROM%x");
  ExpectAll({
      {"%A%", "%B%-sea-C:\\Inst\\Norvane\\"},
      {"%P%", "%INSTALLFROM%x"},
  });
}

// Case-insensitive matching covers non-ASCII letters, including Cyrillic, and non-ASCII text
// around a macro passes through untouched.
TEST_F(ExpandMacrosTest, NamesAndValuesBeyondAscii) {
  run_.Context().Run.SourcePath = "Z:\\Søren";
  SetPathVariable("Målmappe", "C:\\Kunder\\Ærø");
  SetValueVariable("папка", "Чертежи");
  ExpectAll({
      {"%MÅLMAPPE%\\Tegninger", "C:\\Kunder\\Ærø\\Tegninger"},
      {"%målmappe%Tegninger", "C:\\Kunder\\Ærø\\Tegninger"},
      {"%ПАПКА%", "Чертежи"},
      {"ø%INSTALLFROM%\\æ", "øZ:\\Søren\\æ"},
      {"$MÅLMAPPE$", "%Målmappe%"},
  });
}

// Each macro's step runs once, and text it inserts is not rescanned for that same macro, so a
// self-referring value appears once. For the pair, A's step inserts %B%, then B's later step turns
// it back into %A%, which is not revisited.
TEST_F(ExpandMacrosTest, SelfReferencesEnd) {
  SetPathVariable("Loop", "%LOOP%\\x");
  SetValueVariable("Twice", "%TWICE%%TWICE%");
  SetValueVariable("A", "%B%");
  SetValueVariable("B", "%A%");
  run_.Context().Run.SourcePath = "Z:\\%INSTALLFROM%";
  run_.Context().Run.SystemPath = "C:\\%SYSDIR%";
  ExpectAll({
      {"%LOOP%\\y", "%LOOP%\\x\\y"},
      {"%Twice%", "%TWICE%%TWICE%"},
      {"%A%", "%A%"},
      {"%INSTALLFROM%a", "Z:\\%INSTALLFROM%\\a"},
      {"%SYSDIR%x", "C:\\%SYSDIR%\\x"},
  });
}

// The field to expand may itself be a run-state field. The value a macro inserts is read before
// the field is overwritten: %SYSTEMPATH% inserts the old text %SYSTEMPATH%\x and joins the rest,
// giving %SYSTEMPATH%\x\x.
TEST_F(ExpandMacrosTest, ExpandsRunStateValuesInPlace) {
  TRunState& run = run_.Context().Run;
  run.InstallPath = "%INSTALLFROM%Inst";
  ASSERT_TRUE(ExpandMacros(nullptr, nullptr, nullptr, false, run.InstallPath).Ok());
  EXPECT_EQ(run.InstallPath, "Z:\\src\\Inst");
  // The value of %SYSTEMPATH% is the text itself: it is inserted once.
  run.InstallPath = "%SYSTEMPATH%\\x";
  ASSERT_TRUE(ExpandMacros(nullptr, nullptr, nullptr, false, run.InstallPath).Ok());
  EXPECT_EQ(run.InstallPath, "%SYSTEMPATH%\\x\\x");
  run.SystemPath = "C:\\Inst\\%SYSDIR%";
  ASSERT_TRUE(ExpandMacros(nullptr, nullptr, nullptr, false, run.SystemPath).Ok());
  EXPECT_EQ(run.SystemPath, "C:\\Inst\\C:\\Inst\\%SYSDIR%\\");
}

// Sets LANG in the test state. The regex accepts dd-mm-yyyy with an optional hh:mm:ss, so a run at
// exactly midnight, which drops the time, still matches.
TEST_F(ExpandMacrosTest, NowIsTheLocalDateAndTime) {
  state.SetVariable("LANG", "da_DK.UTF-8");
  const std::string text = Expand("[%NOW%|%now%]");
  const std::regex danish(R"(\[(\d\d-\d\d-\d{4}( \d\d:\d\d:\d\d)?)\|(\d\d-\d\d-\d{4}( \d\d:\d\d:\d\d)?)\])");
  EXPECT_TRUE(std::regex_match(text, danish)) << text;
}

// The locales' formats themselves are tested with the platform's DateTimeText;
// here the time is left out at exactly midnight.
TEST(NowTextTest, ShortDateAndLongTimeOfTheLocale) {
  struct NowCase {
    int hour, minute, second;
    std::uint16_t locale;
    std::string expected;
  };
  // tm_year counts from 1900 and tm_mon from 0, so every case is 5 March 2024. Locale 1030 gives
  // day-month-year with a 24-hour time, and 1033 gives month/day/year with a 12-hour clock, where
  // hour 0 reads 12 AM. The time is left out only when hour, minute and second are all zero.
  const std::vector<NowCase> cases = {
      {14, 7, 9, 1030, "05-03-2024 14:07:09"},
      {0, 0, 1, 1033, "3/5/2024 12:00:01 AM"},
      {0, 0, 0, 1030, "05-03-2024"},
      {0, 0, 0, 1033, "3/5/2024"},
  };
  for (const NowCase& c : cases) {
    std::tm time{};
    // Value-initialisation leaves every other tm field at zero.
    time.tm_year = 124, time.tm_mon = 2, time.tm_mday = 5;
    time.tm_hour = c.hour, time.tm_min = c.minute, time.tm_sec = c.second;
    EXPECT_EQ(NowText(time, c.locale), c.expected);
  }
}

// Expands against an older Windows described through the platform ini, with registry values
// written per test.
class OlderWindowsTest : public ExpandMacrosTest {
 protected:
  static constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion";
  // Writes under the local machine's CurrentVersion key, where the tests below place
  // CommonFilesDir; a result of zero is success.
  static void SetWindowsValue(const char* name, const std::string& value) {
    ASSERT_EQ(platform::RegistryWriteString(platform::RootKey::kLocalMachine, kKey, name, value), 0u);
  }
};

// With NTFamily 0, %WINCMDDIR% is the Windows folder itself rather than system32, and
// %COMMONFILES% comes from the registry value.
TEST_F(OlderWindowsTest, CommandFolderAndCommonFilesOutsideTheNtFamily) {
  state.SetPlatformIni("[System]\nWindowsVersion=4.0\nNTFamily=0\n");
  EXPECT_EQ(Expand("%WINCMDDIR%\\command.com"), "C:\\windows\\command.com");
  // The registry value is missing: the join gives the rest alone.
  EXPECT_EQ(Expand("%COMMONFILES%\\Norvane"), "Norvane");
  SetWindowsValue("CommonFilesDir", "C:\\Programmer\\Fælles filer");
  EXPECT_EQ(Expand("%COMMONFILES%\\Norvane"), "C:\\Programmer\\Fælles filer\\Norvane");
  // A value read from the registry is not expanded again.
  SetWindowsValue("CommonFilesDir", "C:\\%SYSTEMPATH%");
  EXPECT_EQ(Expand("%COMMONFILES%"), "C:\\%SYSTEMPATH%");
}

// NT 4 keeps system32 for commands but, unlike the default setup, reads the common files folder
// from the registry.
TEST_F(OlderWindowsTest, NtFourReadsCommonFilesFromTheRegistry) {
  state.SetPlatformIni("[System]\nWindowsVersion=4.0\nNTFamily=1\n");
  SetWindowsValue("CommonFilesDir", "C:\\Common");
  EXPECT_EQ(Expand("%WINCMDDIR%|%COMMONFILES%"), "C:\\windows\\system32|C:\\Common");
}

}  // namespace

namespace {

// Variables that name each other multiply their lengths; the expansion stays bounded
// and what would overflow the bound stays as written.
TEST_F(ExpandMacrosTest, ChainsOfVariablesCannotExplode) {
  // Full expansion would be 100 copies of Mid, each 100 copies of Leaf's 4096 characters, about 41
  // million characters. The result must stay under 3 MiB (3,145,728), so what would pass the bound
  // is left as %Leaf% text.
  const auto repeated = [](const std::string& piece) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += piece;
    return text;
  };
  setup::SetValueVariable("Leaf", std::string(4096, 'x'));
  setup::SetValueVariable("Mid", repeated("%Leaf%"));
  const std::string text = repeated("%Mid%");
  const std::string result = Expand(text);
  EXPECT_LT(result.size(), 3u << 20);
  EXPECT_NE(result.find("%Leaf%"), std::string::npos);  // the rest stays unexpanded
  // After the bounded call, a single reference still expands in full, so Leaf's value and later
  // expansions are unaffected.
  EXPECT_EQ(Expand("%Leaf%"), std::string(4096, 'x'));
}

}  // namespace
