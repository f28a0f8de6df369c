// INI and registry commands: the line syntax, every action in its INI and registry
// form with its log line, conditions, definitions and the error path.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "setup/engine/RunState.h"
#include "setup/script/UserVariables.h"
#include "setup/script/options.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/options/OptionsFixture.h"

namespace {

using namespace setup;
namespace flag = setup::inicmd;

// Helpers for parsing one command line, running lines against one shared log on drive C:,
// splitting that log into lines and reading a registry value as text.
class IniFileCmdTest : public optionstest::OptionsFixture {
 protected:
  // A path on drive C: as the log names it, in capitals.
  std::string Logged(const std::string& relative) const {
    // Upper-cases byte by byte, including the drive prefix that C() adds, so "app.ini" becomes the
    // whole path in capitals; the unsigned char cast keeps toupper defined for bytes above 127.
    std::string path = C(relative);
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return path;
  }
  // Both middle arguments are passed as null; encodeSysDir stands for the engine-wide setting that
  // the <SYSDIR> and <NOSYSDIR> tags override.
  std::unique_ptr<TIniFileCmd> Parse(const std::string& line, bool encodeSysDir = false) {
    return ParseIniFileCmd(encodeSysDir, nullptr, nullptr, line);
  }
  // Parses and runs each line, silently, with logging.
  void Run(const std::vector<std::string>& lines, bool silent = true) {
    // Each line is parsed and then executed before the next one is parsed, so later lines see what
    // earlier lines wrote, and all of them append to the same setup.log in run order.
    for (const auto& line : lines) Parse(line)->Execute(silent, true, C("setup.log"));
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream text(ReadC("setup.log"));
    for (std::string line; std::getline(text, line);) {
      // Drops a trailing CR so that CR LF log lines compare equal to plain strings.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // Gives nullopt when the value is absent and its text otherwise, so a test can check absence and
  // content in one comparison.
  std::optional<std::string> Reg(platform::RootKey root, const std::string& key, const std::string& name) const {
    const auto value = platform::RegistryReadValue(root, key, name);
    if (!value) return std::nullopt;
    return value->text;
  }
};

// One parser row: the input line and every field the parser should fill; option is the OR of the
// flag bits set by the accepted tags, and varname, varValue and varTest are the tag's variable
// name, value and operator.
struct ParseCase {
  std::string line;
  std::string target, section, key, value;
  std::uint32_t option;
  TIniFIleCmdType type;
  std::string varname, varValue, varTest;
};

TEST_F(IniFileCmdTest, ParsesTagsTargetSectionKeyAndValue) {
  // Tags are read from the front and case does not matter (<deletekey>). A tag that clashes with
  // one already taken is not consumed and stays in the target: <KEYNOTEXISTS> after <KEYEXISTS>,
  // <IF X> after <DEFVAL Y>. <DEFVAL Y> after <IFNOT X> replaces the variable name with Y. <WSU>
  // is consumed but sets no bit. The target is upper-cased, and HKEY roots in any case give
  // itRegistry. Only the first '=' splits key from value, and a line with no comma is all section.
  const ParseCase cases[] = {
      {"c:\\a.ini,Sec,Key=Val", "C:\\A.INI", "Sec", "Key", "Val", 0, itIniFile, "", "", ""},
      {"<keyexists><NET>c:\\a.ini,S,K=V", "C:\\A.INI", "S", "K", "V", flag::kKeyExists | flag::kNet, itIniFile, "", "", ""},
      {"<KEYEXISTS><KEYNOTEXISTS>c:\\a.ini,S,K", "<KEYNOTEXISTS>C:\\A.INI", "S", "K", "", flag::kKeyExists, itIniFile,
       "", "", ""},
      {"<IF Lang=uk>c:\\a.ini,S,K=V", "C:\\A.INI", "S", "K", "V", flag::kIf, itIniFile, "Lang", "uk", "="},
      {"<IFNOT X><DEFVAL Y>c:\\a.ini,S,K", "C:\\A.INI", "S", "K", "", flag::kIfNot | flag::kDefVal, itIniFile, "Y", "",
       ""},
      {"<DEFVAL Y><IF X>c:\\a.ini,S,K", "<IF X>C:\\A.INI", "S", "K", "", flag::kDefVal, itIniFile, "Y", "", ""},
      {"<RENAMEKEY><deletekey><DELETESECTION><TS><NONET>HKEY_CU,Software\\Firm,Old=New", "HKEY_CU", "Software\\Firm",
       "Old", "New", flag::kRenameKey | flag::kDeleteKey | flag::kDeleteSection | flag::kTs | flag::kNoNet, itRegistry,
       "", "", ""},
      {"<WSU>hkey_local_machine,Software,Name=a,b=c", "HKEY_LOCAL_MACHINE", "Software", "Name", "a,b=c", 0, itRegistry,
       "", "", ""},
      {"no comma at all", "", "no comma at all", "", "", 0, itIniFile, "", "", ""},
      {"c:\\a.ini,Only section", "C:\\A.INI", "Only section", "", "", 0, itIniFile, "", "", ""},
  };
  for (const auto& c : cases) {
    // Names the failing row, because every row shares the same assertions.
    SCOPED_TRACE(c.line);
    const auto cmd = Parse(c.line);
    EXPECT_EQ(cmd->IniFileName, c.target);
    EXPECT_EQ(cmd->Section, c.section);
    EXPECT_EQ(cmd->Key, c.key);
    EXPECT_EQ(cmd->Value, c.value);
    EXPECT_EQ(cmd->Option, c.option);
    EXPECT_EQ(cmd->CmdType, c.type);
    EXPECT_EQ(cmd->varname, c.varname);
    EXPECT_EQ(cmd->VarValue, c.varValue);
    EXPECT_EQ(cmd->VarTest, c.varTest);
  }
}

// The tag overrides the argument in both directions; without a tag, the argument passes through
// unchanged.
TEST_F(IniFileCmdTest, SysDirTagsOverrideTheEngineSetting) {
  EXPECT_TRUE(Parse("<SYSDIR>c:\\a.ini,S,K=V", false)->EncodeSysDir);
  EXPECT_FALSE(Parse("<NOSYSDIR>c:\\a.ini,S,K=V", true)->EncodeSysDir);
  EXPECT_TRUE(Parse("c:\\a.ini,S,K=V", true)->EncodeSysDir);
}

TEST_F(IniFileCmdTest, CopyKeepsTheWholeCommand) {
  const auto cmd = Parse("<IF V=1><DELETEKEY>HKEY_CU,Software,K");
  const auto copy = cmd->Copy();
  // Copy returns a base pointer, so the cast checks that the copy kept its kind before its
  // condition fields are compared.
  const auto* copied = dynamic_cast<TIniFileCmd*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Option, flag::kIf | flag::kDeleteKey);
  EXPECT_EQ(copied->CmdType, itRegistry);
  EXPECT_EQ(copied->varname, "V");
  EXPECT_EQ(copied->VarValue, "1");
}

TEST_F(IniFileCmdTest, WriteCreatesFileAndSectionAndLogs) {
  // Key and value split at the first '=', so the value keeps its comma and second '='. The file
  // and section are created with CR LF line ends, under the upper-cased name APP.INI that the
  // parser produced.
  Run({C("app.ini") + ",Paths,Data=C:\\data,x=y"});
  EXPECT_EQ(ReadC("APP.INI"), "[Paths]\r\nData=C:\\data,x=y\r\n");
  // An INI write logs as "INI: TARGET , [Section] Key = Value".
  EXPECT_EQ(LogLines(), std::vector<std::string>{"INI: " + Logged("app.ini") + " , [Paths] Data = C:\\data,x=y"});
}

TEST_F(IniFileCmdTest, ExistenceTagsDecideWhetherToWrite) {
  struct Case {
    std::string tags;
    bool fileExists;
    std::string keyLine;  // the key's line in the file, or empty
    bool writes;
  };
  // Without fileExists the file is deleted first. <KEYEXISTS> needs the key's line in [S], and a
  // key holding $$$$$$ counts as absent for both key tags.
  const Case cases[] = {
      {"<FILEEXISTS>", false, "", false},      {"<FILEEXISTS>", true, "", true},
      {"<FILENOTEXISTS>", true, "", false},    {"<FILENOTEXISTS>", false, "", true},
      {"<KEYEXISTS>", false, "", false},       {"<KEYEXISTS>", true, "", false},
      {"<KEYEXISTS>", true, "K=old", true},    {"<KEYEXISTS>", true, "K=$$$$$$", false},
      {"<KEYNOTEXISTS>", true, "K=old", false}, {"<KEYNOTEXISTS>", true, "K=$$$$$$", true},
      {"<KEYNOTEXISTS>", false, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags + " " + c.keyLine);
    platform::DeleteFile(C("t.ini"));
    // Every row starts from a fresh file, so an earlier write cannot change the outcome of the
    // next row.
    if (c.fileExists) WriteC("T.INI", "[S]\r\n" + (c.keyLine.empty() ? "" : c.keyLine + "\r\n"));
    Run({c.tags + C("t.ini") + ",S,K=new"});
    EXPECT_EQ(ReadC("T.INI").find("K=new") != std::string::npos, c.writes);
  }
}

TEST_F(IniFileCmdTest, HashKeyTakesTheFirstFreeNumber) {
  auto first = Parse(C("h.ini") + ",Empty,#=a");
  auto second = Parse(C("h.ini") + ",Empty,#=b");
  // Both commands are parsed before either one runs, so the number is resolved when the command
  // executes and written back into Key: the first takes 0, and the second then finds 0 taken and
  // takes 1.
  first->Execute(true, true, C("setup.log"));
  second->Execute(true, true, C("setup.log"));
  EXPECT_EQ(first->Key, "0");
  EXPECT_EQ(second->Key, "1");

  WriteC("g.ini", "[Gap]\r\n0=x\r\n2=z\r\n");
  Run({C("g.ini") + ",Gap,#=y"});
  // With 0 and 2 taken, the first free number is 1; it is appended at the end of the section, not
  // in numeric order.
  EXPECT_EQ(ReadC("g.ini"), "[Gap]\r\n0=x\r\n2=z\r\n1=y\r\n");
  // The log shows the resolved number, not '#'.
  EXPECT_EQ(LogLines().back(), "INI: " + Logged("g.ini") + " , [Gap] 1 = y");
}

// Only the key's own line changes (comments and the keys after it stay); a name the
// section already holds is refused, as in the registry form.
TEST_F(IniFileCmdTest, RenameChangesOnlyTheKeysLineAndRefusesATakenName) {
  const std::string file = "; head\r\n[S]\r\nA=1\r\nB=2\r\n; about C\r\nC=3\r\nb=dup\r\n[T]\r\nB=9\r\n";
  WriteC("r.ini", file);
  // The first rename matches B=2, the first line whose name equals "b" without regard to case, and
  // leaves the later b=dup alone. The second rename is refused because A already exists in [S]
  // under a different case.
  Run({"<RENAMEKEY>" + C("r.ini") + ",S,b=Bee", "<RENAMEKEY>" + C("r.ini") + ",S,C=a"});
  EXPECT_EQ(ReadC("r.ini"), "; head\r\n[S]\r\nA=1\r\nBee=2\r\n; about C\r\nC=3\r\nb=dup\r\n[T]\r\nB=9\r\n");
  // The refused rename writes no log line.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"INI: " + Logged("r.ini") + " , [S] b renamed to: Bee"});
}

TEST_F(IniFileCmdTest, RegistryRenameKeepsTheValuesType) {
  using platform::RootKey;
  platform::RegistryValue data;
  data.kind = platform::RegistryValue::Kind::kData;
  data.type = 2;
  data.data = std::string("%\0\0\0", 4);
  // The store reports success as 0.
  ASSERT_EQ(platform::RegistryWriteValue(RootKey::kCurrentUser, "Software\\Firm", "Path", data), 0u);
  Run({"<RENAMEKEY>HKEY_CU,Software\\Firm,Path=NewPath"});
  // Compares the whole value (kind, type and bytes), so a rename that rewrote the value as a
  // string would fail here.
  EXPECT_EQ(platform::RegistryReadValue(RootKey::kCurrentUser, "Software\\Firm", "NewPath"), data);
  EXPECT_FALSE(platform::RegistryReadValue(RootKey::kCurrentUser, "Software\\Firm", "Path"));
}

// A line of target and section only names no key: nothing is written, in either form.
TEST_F(IniFileCmdTest, ALineWithoutAKeyWritesNothing) {
  using platform::RootKey;
  WriteC("two.ini", "[OnlySection]\r\nk=1\r\n");
  // An empty name addresses the key's default value.
  ASSERT_EQ(platform::RegistryWriteString(RootKey::kCurrentUser, "Software\\K", "", "default"), 0u);
  Run({C("two.ini") + ",OnlySection", "HKEY_CURRENT_USER,Software\\K"});
  EXPECT_EQ(ReadC("two.ini"), "[OnlySection]\r\nk=1\r\n");
  EXPECT_EQ(Reg(RootKey::kCurrentUser, "Software\\K", ""), "default");
  // A command without a key also writes no log line.
  EXPECT_TRUE(LogLines().empty());
  // Named with an empty name, the default value is written.
  Run({"HKEY_CURRENT_USER,Software\\K,=new"});
  EXPECT_EQ(Reg(RootKey::kCurrentUser, "Software\\K", ""), "new");
}

TEST_F(IniFileCmdTest, DeleteKeyAndSectionLogAlways) {
  WriteC("d.ini", "[S]\r\nA=1\r\nB=2\r\n[T]\r\nX=1\r\n");
  const std::string file = C("d.ini");
  // Two of these targets do not exist: the key Missing and the section [None].
  Run({"<DELETEKEY>" + file + ",S,A", "<DELETEKEY>" + file + ",S,Missing", "<DELETESECTION>" + file + ",T",
       "<DELETESECTION>" + file + ",None"});
  // Deleting [T] removes its header and its keys; A goes from [S], and the missing targets change
  // nothing.
  EXPECT_EQ(ReadC("d.ini"), "[S]\r\nB=2\r\n");
  const std::string logged = "INI: " + Logged("d.ini");
  const std::vector<std::string> expected = {
      logged + " , [S] A has been deleted", logged + " , [S] Missing has been deleted",
      logged + " , [T] has been deleted", logged + " , [None] has been deleted"};
  // Every delete is logged as done, even the two that found nothing to delete.
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(IniFileCmdTest, ConditionsCompareWithoutRegardToCase) {
  struct Case {
    std::string tag;
    std::optional<std::string> variable;
    bool writes;
  };
  // <IF V> without a value only needs V to be defined, even as empty; <IFNOT V> needs V to be
  // undefined; <IFNOT V=abc> writes when V is undefined or has a different value; "abc" matches
  // "ABC" and "AbC".
  const Case cases[] = {
      {"<IF V=1>", "1", true},     {"<IF V=1>", std::nullopt, false}, {"<IF V=1>", "2", false},
      {"<IF V=abc>", "ABC", true}, {"<IF V>", "", true},              {"<IF V>", std::nullopt, false},
      {"<IFNOT V>", std::nullopt, true}, {"<IFNOT V>", "x", false},   {"<IFNOT V=abc>", "AbC", false},
      {"<IFNOT V=abc>", std::nullopt, true}, {"<IFNOT V=abc>", "x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag + " " + c.variable.value_or("(undefined)"));
    // Every row resets both the variable and the file, so no earlier row can satisfy a condition.
    DeleteVariable("V");
    platform::DeleteFile(C("c.ini"));
    if (c.variable) SetValueVariable("V", *c.variable);
    Run({c.tag + C("c.ini") + ",S,K=v"});
    EXPECT_EQ(ReadC("C.INI").find("K=v") != std::string::npos, c.writes);
  }
}

TEST_F(IniFileCmdTest, NetworkAndTerminalServerTags) {
  const std::string file = C("n.ini");
  const std::vector<std::string> lines = {"<NET>" + file + ",S,Net=1", "<NONET>" + file + ",S,NoNet=1",
                                          "<TS>" + file + ",S,Ts=1", "<NOTS>" + file + ",S,NoTs=1"};
  Run(lines);
  // Neither network nor terminal-server mode is set yet, so only the <NONET> and <NOTS> lines
  // write.
  EXPECT_EQ(ReadC("N.INI"), "[S]\r\nNoNet=1\r\nNoTs=1\r\n");
  // The commands read these flags from the run context at execution time, so the same parsed lines
  // behave differently on the second run.
  run_.Context().Run.NetworkInstall = true;
  run_.Context().Run.TerminalServer = true;
  platform::DeleteFile(file);
  Run(lines);
  EXPECT_EQ(ReadC("N.INI"), "[S]\r\nNet=1\r\nTs=1\r\n");
}

TEST_F(IniFileCmdTest, DefVarFromAnIniKey) {
  struct Case {
    std::optional<std::string> file;
    std::optional<std::string> defined;
    std::string logLine;
  };
  const Case cases[] = {
      {"[S]\r\nK=C:\\found\r\n", "C:\\found", "UserPathVar Added: P = C:\\found"},
      {std::nullopt, "C:\\default", "UserPathVar Added: P = C:\\default"},
      {"[S]\r\nK=\r\n", std::nullopt, "UserVar Deleted: P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logLine);
    // P is set to "old" before every row, so a deletion shows as P being undefined afterwards.
    SetPathVariable("P", "old");
    platform::DeleteFile(C("v.ini"));
    if (c.file) WriteC("v.ini", *c.file);
    // The value after '=' is the fallback: with no file, P takes C:\default. A key that exists but
    // is empty deletes P instead.
    Run({"<DEFVAR P>" + C("v.ini") + ",S,K=C:\\default"});
    EXPECT_EQ(VariableExists("P") ? std::optional<std::string>(GetVariable("P")) : std::nullopt, c.defined);
    EXPECT_EQ(LogLines().back(), c.logLine);
  }
}

TEST_F(IniFileCmdTest, DefinitionsLogTheirKind) {
  WriteC("v.ini", "[S]\r\nFull=x\r\nEmpty=\r\n");
  const std::string file = C("v.ini");
  Run({"<DEFPATH A>" + file + ",S,Empty", "<DEFVAL B>" + file + ",S,Full", "<DEFVAL C>" + file + ",S,Empty",
       "<DEFEXISTSVAL D>" + file + ",S,Empty", "<DEFEXISTSVAL E>" + file + ",S,Full",
       "<DEFPATH F>HKEY_CU,Software\\None,X", "<DEFEXISTSVAL G>HKEY_CU,Software\\None,X"});
  const std::vector<std::string> expected = {
      "UserPathVar Added: A = ", "UserVar Added: B = x", "UserVar Added: C = ", "UserVar Deleted: D",
      "UserVar Added: E = x",    "UserPathVar cleared: F", "Uservar Deleted: G"};
  EXPECT_EQ(LogLines(), expected);
  EXPECT_EQ(GetVariable("B"), "x");
  EXPECT_EQ(GetVariable("E"), "x");
  EXPECT_FALSE(VariableExists("D"));
}

TEST_F(IniFileCmdTest, RegistryWriteDeleteAndRenameInTheStore) {
  using platform::RootKey;
  // The second line is skipped because Name already exists, even though its root is written in
  // lower case; <KEYEXISTS> on Missing is skipped; <DELETESECTION> on Software\Gone also removes
  // its subkey Sub.
  Run({"HKEY_CU,Software\\Firm,Name=Value", "<KEYNOTEXISTS>hkey_cu,Software\\Firm,Name=Other",
       "<KEYNOTEXISTS>HKEY_CU,Software\\Firm,Second=2", "<KEYEXISTS>HKEY_CU,Software\\Firm,Missing=3",
       "<RENAMEKEY>HKEY_CU,Software\\Firm,Second=Renamed", "<DELETEKEY>HKEY_CU,Software\\Firm,Name",
       "HKEY_LM,Software\\Gone\\Sub,X=1", "<DELETESECTION>HKEY_LOCAL_MACHINE,Software\\Gone"});
  // The current-user store is kept as a .reg export; after the rename and the delete, only
  // Renamed="2" remains under Firm.
  EXPECT_EQ(state.ReadNative("registry/HKEY_CURRENT_USER.reg"),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Firm]\n\"Renamed\"=\"2\"\n\n");
  EXPECT_FALSE(platform::RegistryKeyExists(RootKey::kLocalMachine, "Software\\Gone"));
  // Registry log lines leave out the root and end with "has been deleted" even for a whole key;
  // the two skipped commands log nothing.
  const std::vector<std::string> expected = {
      "REG: Software\\Firm , Name = Value", "REG: Software\\Firm , Second = 2",
      "REG: Software\\Firm , Second renamed to: Renamed", "REG: Software\\Firm , Name has been deleted",
      "REG: Software\\Gone\\Sub , X = 1", "REG: Software\\Gone has been deleted"};
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(IniFileCmdTest, NetworkOnlyAddOfARegistryValue) {
  const std::vector<std::string> line = {"<NET><KEYNOTEXISTS>HKEY_CU,Software\\Network Firm,V=new"};
  // Not a network install, so the command is skipped and not even the key is created.
  Run(line);
  EXPECT_FALSE(platform::RegistryKeyExists(platform::RootKey::kCurrentUser, "Software\\Network Firm"));
  run_.Context().Run.NetworkInstall = true;
  Run(line);
  EXPECT_EQ(Reg(platform::RootKey::kCurrentUser, "Software\\Network Firm", "V"), "new");
  ASSERT_EQ(platform::RegistryWriteString(platform::RootKey::kCurrentUser, "Software\\Network Firm", "V", "kept"), 0u);
  // On a network install, <KEYNOTEXISTS> still protects a value that is already there.
  Run(line);
  EXPECT_EQ(Reg(platform::RootKey::kCurrentUser, "Software\\Network Firm", "V"), "kept");
}

TEST_F(IniFileCmdTest, RootPathInTheTargetFailsAndTheNextCommandRuns) {
  // Scripts one answer for the error dialog that the non-silent run below raises.
  testsupport::ScriptedInstallerUi ui{{1}};
  // The first field is not a bare root name, so it cannot be resolved; the run continues with the
  // next line.
  Run({"HKEY_LOCAL_MACHINE\\Software\\Firm,Section,Key=V", C("next.ini") + ",S,K=V"}, false);
  // The expected text is pinned verbatim, including how the target and section are joined and the
  // upper-cased root path in the detail.
  const std::string expected =
      "Error while accessing HKEY_LOCAL_MACHINE\\SOFTWARE\\FIRMSection,Key.&& "
      "(Unknown Registry RootKey : HKEY_LOCAL_MACHINE\\SOFTWARE\\FIRM)";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, expected);
  EXPECT_EQ(ui.messages[0].dlgType, mtError);
  // The same error text also goes into the log, ahead of the second command's normal entry.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{expected, "INI: " + Logged("next.ini") + " , [S] K = V"}));
}

TEST_F(IniFileCmdTest, NonStringRegistryValueIsNoDefinitionSource) {
  ASSERT_EQ(platform::RegistryWriteDword(platform::RootKey::kCurrentUser, "Software\\Firm", "Count", 10), 0u);
  SetValueVariable("N", "old");
  // The source is a DWORD value, which cannot supply the variable's value.
  Run({"<DEFEXISTSVAL N>HKEY_CU,Software\\Firm,Count"});
  EXPECT_FALSE(VariableExists("N"));
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  // Only the prefix is checked, because the detail in parentheses comes from the platform layer.
  EXPECT_EQ(lines[0].rfind("Cannot find or read HKEY_CUSoftware\\Firm,Count.&& (", 0), 0u) << lines[0];
  // The failed read still deletes the existing N, and logs that deletion after the error.
  EXPECT_EQ(lines[1], "Uservar Deleted: N");
}

TEST_F(IniFileCmdTest, IniWriteFailureNamesTheFile) {
  WriteC("blocker", "a file, not a folder");
  Run({C("blocker\\x.ini") + ",S,K=V"});
  // In the silent run, the only trace is a log line naming the upper-cased target.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Error while accessing " + Logged("blocker\\x.ini") + "."});
}

}  // namespace
