// The option model: loading options from small scripts, selection states and sizes,
// deep copies, rights texts, information texts, file attributes, common files and
// workstation file commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunState.h"
#include "setup/script/options.h"
#include "setup/services/UserRights.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/options/OptionsFixture.h"

namespace {

using namespace setup;

// Builds in-memory scripts and sub-options with a given state and size, plus a size callback for
// archives.
class OptionModelTest : public optionstest::OptionsFixture {
 protected:
  // Parses the text as INI bytes and returns the file by value, so each test owns its own copy.
  static core::MemIniFile Script(const std::string& text) {
    core::MemIniFile ini;
    ini.LoadFromBytes(text);
    return ini;
  }
  static std::unique_ptr<TSubOption> Sub(std::int32_t state, std::int64_t size = 0) {
    auto sub = std::make_unique<TSubOption>();
    sub->State = state;
    sub->Size = size;
    return sub;
  }
  // Matching sizes by archive: every archive weighs 100 bytes.
  static std::int32_t HundredPerArchive(const std::string&, const std::string&) { return 100; }
};

TEST_F(OptionModelTest, MainOptionStateFromItsSubOptions) {
  struct Case {
    std::vector<std::int32_t> states;
    int state;
    int selected;
  };
  // An empty list gives -1, and equal states give that state. Mixed {1,0,0} gives 2, and {1,3}
  // gives 3. In these rows SelectedOptions counts the subs in state 1 or 2.
  const Case cases[] = {
      {{}, -1, 0}, {{1, 0, 0}, 2, 1}, {{2, 2}, 2, 2}, {{1, 1}, 1, 2}, {{1, 3}, 3, 1}, {{0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    TMainOption option;
    // 10 << i gives sizes 10, 20, 40 …, distinct for each sub.
    for (std::size_t i = 0; i < c.states.size(); ++i) option.SubOption.Add(Sub(c.states[i], 10 << i));
    EXPECT_EQ(option.State(), c.state) << ::testing::PrintToString(c.states);
    EXPECT_EQ(option.SelectedOptions(), c.selected);
  }
  TMainOption option;
  option.SubOption.Add(Sub(1, 5));
  option.SubOption.Add(Sub(0, 7));
  option.SubOption.Add(Sub(2, 11));
  // Size adds up only the subs with a nonzero state: 5 + 11 = 16, leaving out the 7 of the state-0
  // sub.
  EXPECT_EQ(option.Size(), 16);
}

TEST_F(OptionModelTest, LoadsAMainOptionWithLocalisedKeysAndRights) {
  const auto script = Script(
      "[IMainOption1]\r\nCaption=Program\r\nuk_Caption=Program (UK)\r\nRootLib=LIB\r\nLibraryAttr=0x21\r\n"
      "UserRights=poweruser administrator\r\n");
  TMainOption option;
  // A null script loads nothing.
  EXPECT_FALSE(option.LoadFromIniFile(nullptr, "IMainOption1"));
  ASSERT_TRUE(option.LoadFromIniFile(&script, "IMainOption1"));
  // The fixture selects language "uk", so uk_Caption wins over Caption.
  EXPECT_EQ(option.Caption, "Program (UK)");
  EXPECT_EQ(option.RootLib, "LIB");
  EXPECT_EQ(option.LibraryAttr, 0x21);
  // Path is "\" when the section gives none.
  EXPECT_EQ(option.Path, "\\");
  // With both rights named, the result is the administrator level.
  EXPECT_EQ(option.UserRights, kAdministratorRights);
  EXPECT_EQ(option.NeededUserRightsStr(), "Program (UK) requires administrator rights.");
  option.UserRights = kPowerUserRights;
  EXPECT_EQ(option.NeededUserRightsStr(), "Program (UK) requires power user rights.");
  option.UserRights = 0;
  EXPECT_EQ(option.NeededUserRightsStr(), "");
  // Without required rights the check passes.
  EXPECT_TRUE(option.CheckUserRights());
}

TEST_F(OptionModelTest, LoadsASubOption) {
  // Packed archives are found below SourcePath, where only a.zip exists.
  run_.Context().Run.SourcePath = C("media\\");
  WriteC("media/a.zip", "zip");
  const auto script = Script(
      "[S]\r\nCaption=Part\r\nSelected=1\r\nFiles=*.dll;*.exe\r\nPackFile=a.zip missing.zip \"a.zip\"\r\n"
      "DeleteFiles=old.txt;\"two words.txt\"\r\nDisk=257\r\nFileAttr1=1,-1,*.txt\r\nFileAttr2=0,32,x.txt\r\n"
      "FileAttr4=0,1,skipped.txt\r\nCommonFolder=C:\\common\r\nCommonFiles=a.dll\r\n"
      "[Defaults]\r\nCaption=Defaults\r\nSelected=1\r\nFiles=\r\n");
  TSubOption sub;
  // Files names a subset, so the selected sub gets state 2. Size counts 100 for each listed
  // archive that exists: a.zip twice, giving 200. Packfile keeps the duplicate and the missing
  // name. FileAttr3 is missing, so FileAttr4 is not loaded and two attribute items remain.
  ASSERT_TRUE(sub.LoadFromIniFile(&script, "S", true, 1, HundredPerArchive));
  EXPECT_EQ(sub.State, 2) << "selected with a file subset";
  EXPECT_EQ(sub.Size, 200) << "only archives that exist count";
  EXPECT_EQ(sub.Packfile, (std::vector<std::string>{"a.zip", "missing.zip", "a.zip"}));
  EXPECT_EQ(sub.DeleteFiles, (std::vector<std::string>{"old.txt", "two words.txt"}));
  EXPECT_EQ(sub.Disk, 1);
  EXPECT_EQ(sub.FileAttrList.Count(), 2u);
  EXPECT_FALSE(sub.NewerOnly);
  EXPECT_EQ(sub.cleanup, 1);

  TSubOption defaults;
  // An empty Files means "*.*". Loaded with 2 instead of 1 as the fourth argument, NewerOnly comes
  // out true.
  ASSERT_TRUE(defaults.LoadFromIniFile(&script, "Defaults", true, 2, HundredPerArchive));
  EXPECT_EQ(defaults.Files, "*.*");
  EXPECT_EQ(defaults.State, 1);
  EXPECT_TRUE(defaults.NewerOnly) << "update set";
}

TEST_F(OptionModelTest, CopiesAreDeepAndIndependent) {
  TMainOption option;
  option.Caption = "Main";
  option.RootLib = "LIB";
  option.UserRights = kAdministratorRights;
  auto sub = Sub(1, 42);
  sub->Caption = "Sub";
  sub->Packfile = {"a.zip", "b.zip"};
  sub->WorkStationCommonFiles = "w.dll";
  sub->UserRights = kPowerUserRights;
  sub->FileAttrList.Add(std::make_unique<TFileAttrOptionItem>("0,32,a.txt", false));
  sub->IniFileCmdList.Add(ParseIniFileCmd(false, nullptr, nullptr, "<DELETEKEY>c:\\a.ini,S,K"));
  sub->OnBeginCopyCommonFile = [](const TOptionItem&, const std::string&, const std::string&) {};
  option.SubOption.Add(std::move(sub));

  TMainOptionList list;
  list.Add(std::make_unique<TMainOption>());
  TOptionList source;
  source.Add(option.Copy());
  // Assign skips items that cannot be copied, and drops the list's earlier entry, so the count is
  // 1.
  source.Add(std::make_unique<TCommonFileCmd>());  // cannot be copied: skipped
  list.Assign(&source);
  ASSERT_EQ(list.Count(), 1u);
  auto& copy = *list.ItemAs<TMainOption>(0);
  EXPECT_EQ(copy.Caption, "Main");
  EXPECT_EQ(copy.RootLib, "LIB");
  EXPECT_EQ(copy.UserRights, kAdministratorRights);
  EXPECT_EQ(copy.SubOptionAt(0).Size, 42);
  EXPECT_EQ(copy.SubOptionAt(0).Packfile, (std::vector<std::string>{"a.zip", "b.zip"}));
  EXPECT_EQ(copy.SubOptionAt(0).WorkStationCommonFiles, "w.dll");
  EXPECT_EQ(copy.SubOptionAt(0).UserRights, kPowerUserRights);
  // The callback is the one member that the copy leaves empty.
  EXPECT_FALSE(copy.SubOptionAt(0).OnBeginCopyCommonFile) << "the begin-copy event belongs to the run that set it";
  copy.SubOptionAt(0).State = 0;
  copy.SubOptionAt(0).Caption = "Changed";
  // Changes made to the copy's sub do not reach the original, so the sub was copied and not
  // shared.
  EXPECT_EQ(option.SubOptionAt(0).State, 1);
  EXPECT_EQ(option.SubOptionAt(0).Caption, "Sub");
  ASSERT_EQ(copy.SubOptionAt(0).FileAttrList.Count(), 1u);
  EXPECT_EQ(copy.SubOptionAt(0).FileAttrList.ItemAs<TFileAttrOptionItem>(0)->FileAttr(), 32);
  ASSERT_EQ(copy.SubOptionAt(0).IniFileCmdList.Count(), 1u);
  EXPECT_EQ(copy.SubOptionAt(0).IniFileCmdList.ItemAs<TIniFileCmd>(0)->Option, inicmd::kDeleteKey);
  // Assigning null empties the list.
  list.Assign(nullptr);
  EXPECT_EQ(list.Count(), 0u);
}

TEST_F(OptionModelTest, InformationTextsAndWhenTheyShow) {
  const auto script = Script(
      "[Info]\r\ninfo0=First\r\ninfo1=\r\ninfo3=%NOSUCHMACRO% stays\r\nNetShow=5\r\n"
      "[File]\r\ninfofile=" + C("missing.txt") + "\r\ninfo0=Fallback\r\n[None]\r\nNetShow=2\r\n");
  TStartInfo info;
  ASSERT_TRUE(info.LoadFromIniFile(&script, "Info"));
  std::vector<std::string> lines;
  info.getInfoStrings(&lines);
  // Each call refills the vector. Unknown macros stay as written.
  EXPECT_EQ(lines, (std::vector<std::string>{"First", "", "%NOSUCHMACRO% stays"}));
  // A null target gives back null.
  EXPECT_EQ(info.getInfoStrings(nullptr), nullptr);
  // NetShow=5 shows only for (network, not terminal server), matching row 5 of the table below.
  EXPECT_TRUE(info.doShow(true, false));
  EXPECT_FALSE(info.doShow(true, true));
  EXPECT_FALSE(info.doShow(false, false));

  TFinalInfo file;
  ASSERT_TRUE(file.LoadFromIniFile(&script, "File"));
  file.getInfoStrings(&lines);
  // The info file cannot be read, so the section's own texts come back, followed by a blank line
  // and a message naming the file.
  EXPECT_EQ(lines, (std::vector<std::string>{"Fallback", "", "The file " + C("missing.txt") + " cannot be read."}));
  WriteC("missing.txt", "one\r\ntwo\r\n");
  file.getInfoStrings(&lines);
  // The file is read at every call: once it exists, its lines replace the fallback.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));

  TStartInfo none;
  // A section that has NetShow but no texts does not load.
  EXPECT_FALSE(none.LoadFromIniFile(&script, "None"));
  const std::unique_ptr<TOptionItem> copy = info.Copy();
  const auto* copied = dynamic_cast<TStartInfo*>(copy.get());
  ASSERT_NE(copied, nullptr) << "a copy keeps its kind";
  copied->getInfoStrings(&lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"First", "", "%NOSUCHMACRO% stays"}));
  EXPECT_FALSE(copied->doShow(true, true)) << "NetShow copied";
}

TEST_F(OptionModelTest, NetShowTable) {
  // Shown for (not net, not TS), (net, not TS), (not net, TS), (net, TS).
  const std::vector<std::vector<bool>> table = {
      {true, false, true, false}, {true, true, true, true},    {false, true, false, true},
      {true, true, false, false}, {false, false, true, true},  {false, true, false, false},
      {false, false, true, false}, {false, false, false, true}, {true, false, false, false},
      {true, false, true, true},  {true, true, false, true},   {false, false, false, false}};
  // Row n is the expected visibility for NetShow=n, with the four calls in the order of the
  // comment above.
  for (std::size_t netshow = 0; netshow < table.size(); ++netshow) {
    const auto script = Script("[I]\r\ninfo0=x\r\nNetShow=" + std::to_string(netshow) + "\r\n");
    TFinalInfo info;
    info.LoadFromIniFile(&script, "I");
    const bool shown[] = {info.doShow(false, false), info.doShow(true, false), info.doShow(false, true),
                          info.doShow(true, true)};
    EXPECT_EQ(std::vector<bool>(std::begin(shown), std::end(shown)), table[netshow]) << "NetShow " << netshow;
  }
}

TEST_F(OptionModelTest, FileAttributeValues) {
  struct Case {
    std::string value;
    bool before;
    TFileAttrModes mode;
    std::int32_t bits;
    std::vector<std::string> files;
  };
  // Fields are trimmed, and a first field of 1 means before unzip. "-1" subtracts 1, a bare number
  // sets, "+6" adds, and a non-number gives faError with 0. Spaces end a file name, so "a b.txt"
  // keeps only "a". A missing file field gives faAdd with no files.
  const Case cases[] = {
      {"1, -1, *.txt", true, faSub, 1, {"*.txt"}},
      {"0,32,a.txt;b.txt", false, faSet, 32, {"a.txt", "b.txt"}},
      {"0,+6,a.txt", false, faAdd, 6, {"a.txt"}},
      {"0,+x,a.txt", false, faError, 0, {"a.txt"}},
      {"0,32,a b.txt", false, faSet, 32, {"a"}},
      {"0,32", false, faAdd, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const TFileAttrOptionItem item(c.value, false);
    EXPECT_EQ(item.BeforeUnzip(), c.before);
    EXPECT_EQ(item.Mode(), c.mode);
    EXPECT_EQ(item.FileAttr(), c.bits);
    EXPECT_EQ(item.Filelist(), c.files);
  }
  testsupport::ScriptedInstallerUi ui{{1}};
  // With true as the second argument, the syntax error goes to the UI, quoting the bad field and
  // the whole value.
  const TFileAttrOptionItem shown("0, +x ,a.txt", true);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Syntax error: fileattr = +x, is not a valid number!&&(0, +x ,a.txt)");
}

TEST_F(OptionModelTest, AppliesAttributesBeforeAndAfterUnpacking) {
  WriteC("lib/a.txt", "a");
  WriteC("lib/b.txt", "b");
  WriteC("lib/c.dat", "c");
  for (const std::string& file : {C("lib\\a.txt"), C("lib\\b.txt"), C("lib\\c.dat")}) {
    // All three files start read-only; 0 is success.
    ASSERT_EQ(platform::SetFileAttributes(file, platform::attr::kReadOnly), 0u);
  }
  TFileAttrOptionList list;
  list.Add(std::make_unique<TFileAttrOptionItem>("1,-1,*.txt", false));
  list.Add(std::make_unique<TFileAttrOptionItem>("0,32,c.dat;gone.dat", false));
  list.Add(std::make_unique<TFileAttrOptionItem>("0,+x,c.dat", false));
  // Only the before-unzip item runs here: the *.txt files lose read-only and c.dat keeps it.
  EXPECT_TRUE(list.SetBeforeUnzipItems(C("lib")).empty());
  EXPECT_EQ(platform::GetFileAttributes(C("lib\\a.txt")) & platform::attr::kReadOnly, 0u);
  EXPECT_EQ(platform::GetFileAttributes(C("lib\\b.txt")) & platform::attr::kReadOnly, 0u);
  EXPECT_NE(platform::GetFileAttributes(C("lib\\c.dat")) & platform::attr::kReadOnly, 0u);
  // A missing gone.dat and the faError item add no error entries.
  EXPECT_TRUE(list.SetAfterUnzipItems(C("lib")).empty());
  // The set item replaces every bit, leaving exactly kArchive.
  EXPECT_EQ(platform::GetFileAttributes(C("lib\\c.dat")), platform::attr::kArchive);
}

class CommonFilesTest : public OptionModelTest {
 protected:
  CommonFilesTest() {
    WriteC("src/a.dll", "new a");
    WriteC("src/b.dll", "new b");
    WriteC("src/readme.txt", "text");
  }
  // Builds a sub whose common files copy from src into the given folder, and records each copy
  // through the begin-copy callback.
  bool Copy(const std::string& files, std::vector<std::string>* errorLog = nullptr,
            const std::string& folder = "common") {
    TSubOption sub;
    sub.CommonFolder = C(folder);
    sub.Commonfiles = files;
    sub.OnBeginCopyCommonFile = [this](const TOptionItem&, const std::string& source, const std::string& target) {
      copies.push_back(source + ">" + target);
    };
    return sub.CopyCommonFiles(C("src"), false, true, errorLog);
  }
  std::vector<std::string> copies;
};

TEST_F(CommonFilesTest, CopiesMissingTargetsAndMatchesOfAMask) {
  // The lower-case tag is honoured: readme.txt is skipped because no target exists yet, and the
  // two dll files are copied.
  EXPECT_FALSE(Copy("*.dll;<fileexists>readme.txt"));
  EXPECT_EQ(ReadC("common/a.dll"), "new a");
  EXPECT_EQ(ReadC("common/b.dll"), "new b");
  EXPECT_FALSE(platform::FileExists(C("common\\readme.txt"))) << "<FileExists> copies only over a file";
  EXPECT_EQ(copies.size(), 2u);
}

TEST_F(CommonFilesTest, AnExistingTargetWithoutVersionIsKept) {
  WriteC("common/a.dll", "old a");
  WriteC("common/readme.txt", "old text");
  EXPECT_FALSE(Copy("a.dll;<FILEEXISTS>readme.txt"));
  EXPECT_EQ(ReadC("common/a.dll"), "old a");
  EXPECT_EQ(ReadC("common/readme.txt"), "old text");
  // The callback never fires, so no copy was even started.
  EXPECT_TRUE(copies.empty());
}

TEST_F(CommonFilesTest, AFailedCopyCannotWaitForTheNextStartAndIsLogged) {
  WriteC("blocker", "a file where the folder should be");
  std::vector<std::string> errorLog;
  EXPECT_FALSE(Copy("a.dll", &errorLog, "blocker\\common"));
  // The warning names the source file and the target folder, with its trailing backslash.
  EXPECT_EQ(errorLog, std::vector<std::string>{
                          "Warning: The file " + C("src\\a.dll") + " could not be copied to " +
                          C("blocker\\common\\") + "."});
}

TEST_F(CommonFilesTest, ListSavesAndLoadsItsCommands) {
  TCommonFileList list;
  list.addCommonFileCmds(C("src"), C("common"), "a.dll", false);
  // An empty target folder adds no command, so the list holds two.
  list.addCommonFileCmds(C("src"), "", "ignored.dll", false);
  list.addCommonFileCmds(C("src2"), C("common2"), "b.dll;c.dll", false);
  ASSERT_EQ(list.Count(), 2u);
  core::MemIniFile ini;
  list.SaveToIniFile(&ini, "CommonFiles", 1);
  // Saved with 1 as the last argument, the second command is stored under Files2.
  EXPECT_EQ(ini.ReadString("CommonFiles", "Files2", ""), "b.dll;c.dll");
  TCommonFileList loaded;
  loaded.LoadFromIniFile(&ini, "CommonFiles", 1);
  ASSERT_EQ(loaded.Count(), 2u);
  EXPECT_EQ(loaded.ItemAs<TCommonFileCmd>(1)->Sourcepath, C("src2"));
  // The reloaded list copies again from its saved paths: a.dll reaches the common folder.
  EXPECT_FALSE(loaded.CopyCommonFiles(true, nullptr));
  EXPECT_EQ(ReadC("common/a.dll"), "new a");
}

TEST_F(OptionModelTest, WorkStationFileTags) {
  struct Case {
    std::string text;
    TWorkStationFileCmdOption option;
    std::string fileName;
  };
  // Tags are read only at the start and in any case; a tag at the end stays part of the
  // upper-cased name, and no tag means wsCopyAllways.
  const Case cases[] = {
      {"<fileexists>c:\\a.txt", wsFileExists, "C:\\A.TXT"},
      {"<FILENOTEXISTS>c:\\b.txt", wsFileNotExists, "C:\\B.TXT"},
      {"c:\\c.txt<FILEEXISTS>", wsCopyAllways, "C:\\C.TXT<FILEEXISTS>"},
  };
  for (const auto& c : cases) {
    TWorkStationFileCmd cmd;
    cmd.SetOptionAndFileName(c.text);
    EXPECT_EQ(cmd.Option, c.option) << c.text;
    EXPECT_EQ(cmd.FileName, c.fileName);
    const std::unique_ptr<TOptionItem> copy = cmd.Copy();
    const auto* copied = dynamic_cast<TWorkStationFileCmd*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Option, c.option);
    EXPECT_EQ(copied->FileName, c.fileName);
  }
}

}  // namespace
