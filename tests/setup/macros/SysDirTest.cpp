/*
 * Checks ExpandSysDir, which replaces %SYSDIR% with the run's system folder, and
 * EncodeSystemFolder, which turns that folder at the start of a path segment back into %SYSDIR%.
 * Both read the run state held by the fixture's TRunScope. The run mode decides the folder:
 * SystemPath in install mode, and SourcePath for expansion in the other modes tested. Encoding
 * happens only in install and workstation-setup modes. The last test checks that encoding and then
 * expanding returns the original path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/script/Macros.h"
#include "tests/setup/macros/MacroFixture.h"

namespace {

using namespace setup;

struct Case {
  std::string text;
  std::string expected;
};

using SysDirTest = macrotest::MacroFixture;

// Each case runs with and without a trailing backslash on SystemPath, with the same result. The
// folder gets exactly one backslash before a following name, a second backslash in the text is
// kept, and an unterminated %SYSDIR stays as written.
TEST_F(SysDirTest, ExpandSysDirGivesOneBackslashBeforeANameAndOneAtTheEnd) {
  const std::vector<Case> cases = {
      {"%SYSDIR%", "C:\\Norvane\\"},
      {"%SYSDIR%\\bin", "C:\\Norvane\\bin"},
      {"%SYSDIR%bin", "C:\\Norvane\\bin"},
      {"%sysdir%\\\\bin", "C:\\Norvane\\\\bin"},
      {"x;%SYSDIR%\\a;%SysDir%b", "x;C:\\Norvane\\a;C:\\Norvane\\b"},
      {"$SYSDIR$\\a", "%SYSDIR%\\a"},
      {"$sysdir$;%SYSDIR%", "%SYSDIR%;C:\\Norvane\\"},
      {"%SYSDIR", "%SYSDIR"},
  };
  for (const std::string folder : {"C:\\Norvane", "C:\\Norvane\\"}) {
    run_.Context().Run.SystemPath = folder;
    for (const Case& c : cases) EXPECT_EQ(ExpandSysDir(c.text), c.expected) << folder << " + " << c.text;
  }
}

// In each of the four modes other than install, %SYSDIR% is SourcePath, here a UNC share.
TEST_F(SysDirTest, ExpandSysDirUsesTheSourceOutsideRunModeZero) {
  run_.Context().Run.SystemPath = "C:\\Norvane";
  run_.Context().Run.SourcePath = "\\\\srv\\share\\Norvane";
  for (const std::uint8_t mode : {rmCleanUp, rmWorkStationSetup, rmWorkStationUpdate, rmWorkStationCleanUp}) {
    run_.Context().Run.RunMode = mode;
    EXPECT_EQ(ExpandSysDir("%SYSDIR%\\setup.exe"), "\\\\srv\\share\\Norvane\\setup.exe");
  }
}

// Matching ignores case and needs the whole folder, so a longer folder name is passed over and a
// later exact one is encoded. The folder must be followed by a backslash, a quote, a semicolon or
// the end. One following backslash is absorbed into %SYSDIR%, and only the first match is
// replaced.
TEST_F(SysDirTest, EncodeSystemFolderEncodesTheFirstWholeFolderOnly) {
  run_.Context().Run.SystemPath = "C:\\Inst\\Norvane";
  const std::vector<Case> cases = {
      {"c:\\inst\\norvane\\lib;C:\\Inst\\Norvane\\bin", "%SYSDIR%lib;C:\\Inst\\Norvane\\bin"},
      {"C:\\Inst\\Norvane", "%SYSDIR%"},
      {"C:\\Inst\\Norvane\\\\x", "%SYSDIR%\\x"},
      {"\"C:\\Inst\\Norvane\" /x", "\"%SYSDIR%\" /x"},
      {"C:\\Inst\\Norvane;D:\\x", "%SYSDIR%;D:\\x"},
      // A longer folder name is another folder.
      {"C:\\Inst\\Norvane2\\x", "C:\\Inst\\Norvane2\\x"},
      {"C:\\Inst\\Norvane.old;C:\\Inst\\Norvane\\y", "C:\\Inst\\Norvane.old;%SYSDIR%y"},
      {"D:\\Other", "D:\\Other"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EncodeSystemFolder(text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST_F(SysDirTest, EncodeSystemFolderByRunModeAndFolder) {
  struct ModeCase {
    std::uint8_t mode;
    std::string systemPath;
    std::string sourcePath;
    std::string text;
    std::string expected;
  };
  // Workstation setup encodes SourcePath rather than SystemPath, and an empty folder encodes
  // nothing. Case folding of non-ASCII letters such as æ and Æ also applies here.
  const std::vector<ModeCase> cases = {
      {rmInstall, "C:\\Norvane\\", "Z:\\src", "C:\\Norvane\\lib", "%SYSDIR%lib"},
      {rmInstall, "C:\\Kunder\\Ærø", "Z:\\src", "c:\\kunder\\ærø\\x", "%SYSDIR%x"},
      {rmInstall, "", "Z:\\src", "Z:\\src\\x", "Z:\\src\\x"},
      {rmWorkStationSetup, "C:\\Norvane", "\\\\srv\\share", "\\\\SRV\\Share\\lib", "%SYSDIR%lib"},
      {rmWorkStationUpdate, "C:\\Norvane", "\\\\srv\\share", "C:\\Norvane\\lib", "C:\\Norvane\\lib"},
      {rmCleanUp, "C:\\Norvane", "C:\\Norvane", "C:\\Norvane\\lib", "C:\\Norvane\\lib"},
      {rmWorkStationCleanUp, "C:\\Norvane", "C:\\Norvane", "C:\\Norvane\\lib", "C:\\Norvane\\lib"},
  };
  for (const ModeCase& c : cases) {
    run_.Context().Run.RunMode = c.mode;
    run_.Context().Run.SystemPath = c.systemPath;
    run_.Context().Run.SourcePath = c.sourcePath;
    std::string text = c.text;
    EncodeSystemFolder(text);
    EXPECT_EQ(text, c.expected) << "mode " << int(c.mode) << ": " << c.text;
  }
}

// For both spellings of SystemPath, encoding then expanding gives back the path, including the
// bare folder with its trailing backslash.
TEST_F(SysDirTest, EncodedFolderExpandsBackToTheSameFile) {
  for (const std::string folder : {"C:\\Inst\\Norvane", "C:\\Inst\\Norvane\\"}) {
    run_.Context().Run.SystemPath = folder;
    for (const std::string path : {"C:\\Inst\\Norvane\\lib\\a.dll", "C:\\Inst\\Norvane\\"}) {
      std::string text = path;
      EncodeSystemFolder(text);
      EXPECT_EQ(ExpandSysDir(text), path) << folder << " + " << path;
    }
  }
}

}  // namespace
