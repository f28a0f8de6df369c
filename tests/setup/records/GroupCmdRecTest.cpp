/*
 * Checks how a group command record is read from an INI section by number, written back under
 * another number, and how its derived accessors and its copy behave. Each test builds an in-memory
 * INI from text through the fixture's Ini. The fixture also sets the language to "uk" and the
 * system path to C:\NORVANE, so localised keys and %SYSDIR% expansion have known results. Load
 * wraps LoadFromIniFile, so a failed load is reported but the test still goes on with the record
 * it returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "setup/install/Updgrp.h"
#include "tests/setup/records/RecordFixture.h"

namespace {

using setup::TGroupCmdRec;

class GroupCmdRecTest : public recordtest::RecordFixture {
 protected:
  // The record is returned even when loading fails, so the later expectations still run and show
  // what a failed load leaves behind.
  static TGroupCmdRec Load(const core::MemIniFile& ini, const std::string& section, int number) {
    TGroupCmdRec rec;
    EXPECT_TRUE(rec.LoadFromIniFile(&ini, section, number));
    return rec;
  }
};

TEST_F(GroupCmdRecTest, ReadsLocalisedExpandedValues) {
  const core::MemIniFile ini =
      Ini("[Groups]\n"
          "GroupName2=Norvane %SYSDIR%\nFileName2=%SYSDIR%\\bin\\nv.exe\nArguments2=/p %SYSDIR%\n"
          "IconTitle2=Norvane\nuk_IconTitle2=Norvane (English)\nOldIconTitle2=Old\nStartDir2=%SYSDIR%\\work\n"
          "IconPath2=c:\\icons\\nv.ico\nIconIndex2=3\nCommon2=2\nDeskTopShortCut2=1\nForceCreate2=1\nCommand2=1\n");
  // The section is written [Groups] but asked for as "groups", so section lookup ignores case.
  const TGroupCmdRec rec = Load(ini, "groups", 2);
  EXPECT_EQ(rec.GroupName, "Norvane C:\\NORVANE\\");
  EXPECT_EQ(rec.FileName, "C:\\NORVANE\\BIN\\NV.EXE");
  EXPECT_EQ(rec.Arguments, "/p C:\\NORVANE\\");
  EXPECT_EQ(rec.Title, "Norvane (English)");
  EXPECT_EQ(rec.OldTitle, "Old");
  EXPECT_EQ(rec.StartDir, "C:\\NORVANE\\WORK");
  EXPECT_EQ(rec.IconPath, "C:\\ICONS\\NV.ICO");
  EXPECT_EQ(rec.IconIndex(), 3);
  EXPECT_EQ(rec.IconIndexStr(), "3");
  EXPECT_TRUE(rec.CommonGroup);
  EXPECT_EQ(rec.DesktopShortCut, 1);
  EXPECT_TRUE(rec.ForceCreate);
  // UserDefine is expected false here, where ForceCreate2 is 1 and no UserDefine2 key is given.
  EXPECT_FALSE(rec.UserDefine);
  // Command2=1 maps to grpRename.
  EXPECT_EQ(rec.Command, setup::grpRename);
  TGroupCmdRec none;
  // A null file makes the load fail.
  EXPECT_FALSE(none.LoadFromIniFile(nullptr, "Groups", 1));
}

TEST_F(GroupCmdRecTest, MissingAndOddValuesTakeTheirDefaults) {
  struct Case {
    std::string keys;
    int iconIndex;
    std::string iconIndexStr;
    bool userDefine;
    setup::TGroupCmd command;
  };
  // Each row adds keys to a section that always has GroupName1. Worked: IconIndex1=0x10 reads as
  // hex 16, shown as "16"; -5 falls back to 0 with an empty string, as a missing key does. Command
  // values 7 and -1 fall back to grpCreate, while 2 gives grpDelete. UserDefine is expected true
  // except where ForceCreate1=1 is given without UserDefine1; ForceCreate1=true does not count as
  // 1.
  const std::vector<Case> cases = {
      {"", 0, "", true, setup::grpCreate},
      {"IconIndex1=-5\nForceCreate1=true\n", 0, "", true, setup::grpCreate},
      {"IconIndex1=0x10\nForceCreate1=1\nCommand1=2\n", 16, "16", false, setup::grpDelete},
      {"ForceCreate1=1\nUserDefine1=1\nCommand1=7\n", 0, "", true, setup::grpCreate},
      {"Command1=-1\n", 0, "", true, setup::grpCreate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const TGroupCmdRec rec = Load(Ini("[G]\nGroupName1=N\n" + c.keys), "G", 1);
    EXPECT_EQ(rec.IconIndex(), c.iconIndex);
    EXPECT_EQ(rec.IconIndexStr(), c.iconIndexStr);
    EXPECT_EQ(rec.UserDefine, c.userDefine);
    EXPECT_EQ(rec.Command, c.command);
  }
}

TEST_F(GroupCmdRecTest, CommonGroupsOnlyOnTheNtFamilyFromVersion4) {
  struct Case {
    std::string system;
    bool common;
  };
  // Common holds with NTFamily=1 and version 4.0 or above. Version 3.51 on the NT family and 4.10
  // outside it both clear it.
  const std::vector<Case> cases = {
      {"WindowsVersion=10.0\nNTFamily=1\n", true},
      {"WindowsVersion=4.0\nNTFamily=1\n", true},
      {"WindowsVersion=3.51\nNTFamily=1\n", false},
      {"WindowsVersion=4.10\nNTFamily=0\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    // The platform INI is replaced for each row before the loads that read it.
    state.SetPlatformIni("[System]\n" + c.system);
    EXPECT_EQ(Load(Ini("[G]\nCommon1=1\n"), "G", 1).CommonGroup, c.common);
    // Common1=0 stays false on every platform row.
    EXPECT_FALSE(Load(Ini("[G]\nCommon1=0\n"), "G", 1).CommonGroup);
  }
}

TEST_F(GroupCmdRecTest, SavedRecordReadsBackTheSame) {
  // The source spells DesktopShortCut1 with a lower-case t and is still read, while saving writes
  // DeskTopShortCut.
  const core::MemIniFile source =
      Ini("[Groups]\nGroupName1=Norvane\nFileName1=C:\\NV\\NV.EXE\nArguments1=/a \"b c\"\nIconTitle1=Title\n"
          "OldIconTitle1=Old title\nStartDir1=C:\\NV\\WORK\nIconPath1=C:\\NV\\NV.ICO\nIconIndex1=2\nCommon1=1\n"
          "DesktopShortCut1=3\nForceCreate1=1\nUserDefine1=1\nCommand1=2\n");
  const TGroupCmdRec rec = Load(source, "Groups", 1);
  core::MemIniFile saved;
  // Saving under number 4 writes every key with the suffix 4 in place of 1. Saving to a null file
  // fails.
  ASSERT_TRUE(rec.SaveToIniFile(&saved, "Groups", 4));
  EXPECT_FALSE(rec.SaveToIniFile(nullptr, "Groups", 4));
  // The saved order puts IconPath and IconIndex before StartDir, unlike the source text.
  EXPECT_EQ(saved.SectionValues("Groups"),
            (std::vector<std::string>{"GroupName4=Norvane", "FileName4=C:\\NV\\NV.EXE", "Arguments4=/a \"b c\"",
                                      "IconTitle4=Title", "OldIconTitle4=Old title", "IconPath4=C:\\NV\\NV.ICO",
                                      "IconIndex4=2", "StartDir4=C:\\NV\\WORK", "Common4=1", "DeskTopShortCut4=3",
                                      "ForceCreate4=1", "UserDefine4=1", "Command4=2"}));
  core::MemIniFile again;
  // Reading the saved file and saving it again must give byte-identical output, so load and save
  // agree on every field.
  ASSERT_TRUE(Load(saved, "Groups", 4).SaveToIniFile(&again, "Groups", 4));
  EXPECT_EQ(again.ToBytes(), saved.ToBytes());
}

TEST_F(GroupCmdRecTest, MissingIconNumberIsSavedAsZero) {
  // This record has no IconIndex1, so its IconIndexStr is empty; yet saving writes "0", and the
  // reload then reports "0".
  const TGroupCmdRec rec = Load(Ini("[G]\nGroupName1=N\nIconPath1=C:\\nv.ico\n"), "G", 1);
  core::MemIniFile saved;
  ASSERT_TRUE(rec.SaveToIniFile(&saved, "G", 1));
  EXPECT_EQ(saved.ReadString("G", "IconIndex1", "missing"), "0");
  EXPECT_EQ(Load(saved, "G", 1).IconIndexStr(), "0");
}

TEST_F(GroupCmdRecTest, Accessors) {
  struct Case {
    std::string fileName, startDir, arguments;
    std::string getFileName, getStartDir, cmdLine;
  };
  // GetFileName joins a bare name with StartDir and adds a backslash only when StartDir lacks one,
  // so NV.EXE with C:\WORK gives C:\WORK\NV.EXE. GetStartDir falls back to the folder of FileName
  // with its trailing backslash, or to just "C:" for C:NV.EXE. CmdLine uses FileName as written,
  // plus a blank and Arguments only when Arguments is not empty.
  const std::vector<Case> cases = {
      {"C:\\NV\\NV.EXE", "", "", "C:\\NV\\NV.EXE", "C:\\NV\\", "C:\\NV\\NV.EXE"},
      {"C:\\NV\\NV.EXE", "C:\\WORK", "/x", "C:\\NV\\NV.EXE", "C:\\WORK", "C:\\NV\\NV.EXE /x"},
      {"NV.EXE", "C:\\WORK\\", "/x /y", "C:\\WORK\\NV.EXE", "C:\\WORK\\", "NV.EXE /x /y"},
      {"NV.EXE", "C:\\WORK", "", "C:\\WORK\\NV.EXE", "C:\\WORK", "NV.EXE"},
      {"C:NV.EXE", "", "", "C:NV.EXE", "C:", "C:NV.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName + " in " + c.startDir);
    TGroupCmdRec rec;
    rec.FileName = c.fileName;
    rec.StartDir = c.startDir;
    rec.Arguments = c.arguments;
    EXPECT_EQ(rec.GetFileName(), c.getFileName);
    EXPECT_EQ(rec.GetStartDir(), c.getStartDir);
    EXPECT_EQ(rec.CmdLine(), c.cmdLine);
  }
}

TEST_F(GroupCmdRecTest, CopyIsAnIndependentRecord) {
  TGroupCmdRec rec = Load(Ini("[G]\nGroupName1=N\nIconTitle1=T\nIconIndex1=4\nCommand1=2\n"), "G", 1);
  const std::unique_ptr<setup::TOptionItem> item = rec.Copy();
  // Copy returns the base type, so the cast checks that the dynamic type is TGroupCmdRec.
  const auto* copy = dynamic_cast<const TGroupCmdRec*>(item.get());
  ASSERT_NE(copy, nullptr);
  // The source changes after copying, and the change must not reach the copy.
  rec.Title = "changed";
  EXPECT_EQ(copy->Title, "T");
  EXPECT_EQ(copy->IconIndex(), 4);
  EXPECT_EQ(copy->Command, setup::grpDelete);
  // A default-constructed record reports "0", unlike a loaded record without IconIndex, whose
  // string is empty.
  const TGroupCmdRec created;
  EXPECT_EQ(created.Command, setup::grpCreate);
  EXPECT_EQ(created.IconIndexStr(), "0");
}

}  // namespace
