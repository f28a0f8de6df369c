/*
 * Checks how TExternalProg reads an external program from an [IExternal…] section and decides
 * whether and how it runs: NetCopy and NetRun choices, detection by file, ini entry, version check
 * or drive scan, localised and expanded values, silent parameters, user rights and deletion of
 * files afterwards. Load builds the script and runs LoadFromIniFile through a TSetupEngine bound
 * to the fixture's run context, so run flags and engine.Silent must be set before Load when they
 * affect loading. FindExecutableNameTest lays out MIME globs, mimeapps.list files and desktop
 * entries in the state folder, and checks the command line built for a document name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Runextf.h"
#include "setup/services/UserRights.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/records/RecordFixture.h"

namespace {

using setup::TExternalProg;

class ExternalProgTest : public recordtest::RecordFixture {
 protected:
  // Version 3.0 under [Driver] is what the ini-entry and version-check rows below compare against.
  ExternalProgTest() { state.WriteNative("drive_c/versions.ini", "[Driver]\nVersion=3.0\n"); }

  // The record read from section [IExternal1] holding these lines.
  TExternalProg Load(const std::string& lines) {
    const core::MemIniFile script = Ini("[IExternal1]\n" + lines);
    TExternalProg prog;
    // A row whose section does not load is reported together with its lines.
    EXPECT_TRUE(prog.LoadFromIniFile(engine, &script, "IExternal1")) << lines;
    return prog;
  }

  setup::TSetupEngine engine{run_.Context()};
};

TEST_F(ExternalProgTest, SectionWithoutDescribeIsAbsent) {
  const core::MemIniFile script = Ini("[IExternal1]\nProgName=x.exe\nNetCopy=2\n[IExternal2]\nDescribe=\n");
  TExternalProg prog;
  // Without a Describe key nothing loads, and fields such as ProgName and NetCopy keep their
  // defaults.
  EXPECT_FALSE(prog.LoadFromIniFile(engine, &script, "IExternal1"));
  EXPECT_EQ(prog.ProgName, "");
  EXPECT_FALSE(prog.NetCopy);
  EXPECT_FALSE(prog.LoadFromIniFile(engine, nullptr, "IExternal2"));
  // An empty Describe= counts as present: the section loads, and Files defaults to "*.*".
  EXPECT_TRUE(prog.LoadFromIniFile(engine, &script, "IExternal2"));
  EXPECT_EQ(prog.Files, "*.*");
  EXPECT_TRUE(prog.AskUserAccept);
}

TEST_F(ExternalProgTest, NetCopyAndNetRun) {
  struct Case {
    std::string keys;
    bool netCopy, subFolders, progName;
    bool runsLocal, runsOnNetwork;
  };
  // NetCopy 1 to 3 turns the network run off unless NetRun says otherwise; 2 adds subfolders and 3
  // the program name; -1 counts as no NetCopy.
  const std::vector<Case> cases = {
      {"", false, false, false, true, true},
      {"NetCopy=1\n", true, false, false, true, false},
      {"NetCopy=2\n", true, true, false, true, false},
      {"NetCopy=3\n", true, false, true, true, false},
      {"NetCopy=3\nNetRun=2\n", true, false, true, false, true},
      {"NetCopy=-1\n", false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const TExternalProg prog = Load("Describe=Driver\n" + c.keys);
    EXPECT_EQ(prog.NetCopy, c.netCopy);
    EXPECT_EQ(prog.CopySubFolders, c.subFolders);
    EXPECT_EQ(prog.CopyProgname, c.progName);
    EXPECT_EQ(prog.DoRun(false, false), c.runsLocal);
    EXPECT_EQ(prog.DoRun(true, false), c.runsOnNetwork);
  }
}

TEST_F(ExternalProgTest, DoRunByNetRun) {
  // Columns: local, network, terminal server, network on a terminal server.
  const std::vector<std::vector<bool>> runs = {
      {true, false, true, false},  {true, true, true, true},    {false, true, false, true},
      {true, true, false, false},  {false, false, true, true},  {false, true, false, false},
      {false, false, true, false}, {false, false, false, true}, {true, false, false, false},
      {true, false, true, true},   {true, true, false, true},   {false, false, false, false},
  };
  // These are the same twelve rows as the NetShow table in the option tests.
  for (std::size_t netRun = 0; netRun < runs.size(); ++netRun) {
    SCOPED_TRACE(netRun);
    const TExternalProg prog = Load("Describe=Driver\nNetRun=" + std::to_string(netRun) + "\n");
    EXPECT_EQ(prog.DoRun(false, false), runs[netRun][0]);
    EXPECT_EQ(prog.DoRun(true, false), runs[netRun][1]);
    EXPECT_EQ(prog.DoRun(false, true), runs[netRun][2]);
    EXPECT_EQ(prog.DoRun(true, true), runs[netRun][3]);
  }
}

TEST_F(ExternalProgTest, InstalledTestsReplaceEachOther) {
  state.WriteNative("drive_c/driver/driver.sys", "x");
  // With this system path, %SYSDIR%\..\versions.ini resolves to C:\versions.ini.
  run_.Context().Run.SystemPath = state.OnDrive("C:\\NORVANE");
  const std::string iniEntry = "FindIniFileEntry=%SYSDIR%\\..\\versions.ini,Driver,Version\n";
  struct Case {
    std::string keys;
    bool installed;
  };
  // In these rows, whichever test key comes last in the section decides: FindFile after the ini
  // entry fails on the missing file, the ini entry after FindFile passes, and 3.0 passes >=2.5 but
  // fails >=4.0. A folder is not found as a file, and RunOnlyIfNotInstalled=0 never counts as
  // installed.
  const std::vector<Case> cases = {
      {"RunOnlyIfNotInstalled=0\nFindFile=C:\\driver\\DRIVER.SYS\n", false},
      {"RunOnlyIfNotInstalled=1\n", false},
      {"RunOnlyIfNotInstalled=1\nFindFile=C:\\driver\\DRIVER.SYS\n", true},
      {"RunOnlyIfNotInstalled=1\nFindFile=C:\\driver\\missing.sys\n", false},
      {"RunOnlyIfNotInstalled=1\nFindFile=C:\\driver\n", false},
      {"RunOnlyIfNotInstalled=1\n" + iniEntry, true},
      {"RunOnlyIfNotInstalled=1\n" + iniEntry + "FindFile=C:\\driver\\missing.sys\n", false},
      {"RunOnlyIfNotInstalled=1\n" + iniEntry + "VersionCheck=C:\\versions.ini,Driver,Version>=4.0\n", false},
      {"RunOnlyIfNotInstalled=1\nVersionCheck=C:\\versions.ini,Driver,Version>=2.5\n", true},
      {"RunOnlyIfNotInstalled=1\nFindFile=C:\\driver\\missing.sys\nScanDrive=1\n" + iniEntry, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // OnDrive maps the C: paths in the keys into the state folder.
    const TExternalProg prog = Load("Describe=Driver\n" + state.OnDrive(c.keys));
    EXPECT_EQ(prog.isInstalled(), c.installed);
    EXPECT_EQ(prog.isRunable(), !c.installed);
  }
}

TEST_F(ExternalProgTest, DriveScanAsksTheHandler) {
  TExternalProg prog = Load("Describe=Driver\nRunOnlyIfNotInstalled=1\nFindFile=driver.sys\nScanDrive=1\n");
  std::vector<std::string> asked;
  std::string found;
  prog.OnFindFile = [&](const TExternalProg& sender, std::string& foundFile) {
    asked.push_back(sender.FindFileName);
    foundFile = found;
  };
  // The handler returns the empty found, so the program is not installed; the name it is asked for
  // is upper-cased.
  EXPECT_FALSE(prog.isInstalled());
  found = "C:\\X\\DRIVER.SYS";
  EXPECT_TRUE(prog.isInstalled());
  // The handler is asked again at every call, so its answer is not cached.
  EXPECT_EQ(asked, (std::vector<std::string>{"DRIVER.SYS", "DRIVER.SYS"}));
  run_.Context().Run.NetworkInstall = true;  // NetRun 1: runs anyway, so the scan runs
  // The scan finds the file, so the program is not runnable, and the handler was called a third
  // time.
  EXPECT_FALSE(prog.isRunable());
  EXPECT_EQ(asked.size(), 3u);
}

TEST_F(ExternalProgTest, IgnoredVersionChecksAreNotRead) {
  // Set before Load, so the VersionCheck key is not read at all.
  run_.Context().Run.IgnoreExternalVersionChecks = true;
  const TExternalProg prog =
      Load(state.OnDrive("Describe=Driver\nRunOnlyIfNotInstalled=1\nFindFile=C:\\versions.ini\n"
                         "VersionCheck=C:\\versions.ini,Driver,Version>=4.0\n"));
  EXPECT_FALSE(prog.VersionCheck.has_value());
  // Without the version check, FindFile alone decides, and the file exists.
  EXPECT_TRUE(prog.isInstalled());
}

TEST_F(ExternalProgTest, ReferencesFeedTheLaterKeys) {
  ASSERT_EQ(platform::RegistryWriteString(platform::RootKey::kLocalMachine, "Software\\Firm", "Path", "C:\\Firm"),
            platform::error::kSuccess);
  ASSERT_EQ(platform::RegistryWriteString(platform::RootKey::kCurrentUser, "Software\\Firm", "Path", "C:\\User"),
            platform::error::kSuccess);
  struct Case {
    std::string regIniPath;
    std::string expected;
  };
  // HKEY_LM and a leading backslash are accepted, and an unknown HKEY_ name reads from the current
  // user. HKEY_DYN_DATA, a missing value and a lower-case root give "". A file path is read as an
  // INI file.
  const std::vector<Case> cases = {
      {"HKEY_LOCAL_MACHINE,Software\\Firm,Path", "C:\\Firm"},
      {"HKEY_LM,\\Software\\Firm,Path", "C:\\Firm"},
      {"HKEY_SOMETHING,Software\\Firm,Path", "C:\\User"},
      {"HKEY_DYN_DATA,Software\\Firm,Path", ""},
      {"HKEY_LM,Software\\Firm,Missing", ""},
      {"hkey_local_machine,Software\\Firm,Path", ""},
      {"C:\\versions.ini,Driver,Version", "3.0"},
      {"C:\\missing.ini,Driver,Version", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regIniPath);
    const TExternalProg prog = Load(state.OnDrive("Describe=Driver\nRegIniPath=" + c.regIniPath +
                                                  "\nFindIniFileEntry=C:\\versions.ini,driver,version\n"
                                                  "ProgName=%REGINIPATH%\\setup.exe\nProgParams=/v:%INIFILEENTRY%\n"));
    EXPECT_EQ(prog.RegIniPath, c.expected);
    // The ini entry is found although its section and key are written in lower case.
    EXPECT_EQ(prog.IniFileEntry, "3.0");
    if (!c.expected.empty()) {
      // %REGINIPATH% is expanded into ProgName, which is upper-cased; ProgParams keeps its case.
      EXPECT_EQ(prog.ProgName, core::AsciiUpper(c.expected) + "\\SETUP.EXE");
    }
    EXPECT_EQ(prog.ProgParams, "/v:3.0");
  }
}

TEST_F(ExternalProgTest, ValuesAreLocalisedAndExpanded) {
  const TExternalProg prog = Load(
      "Describe=Driver\nuk_Describe=The driver\nProgName=%SYSDIR%\\drv\\setup.exe\nProgParams=/d:%SYSDIR%\n"
      "Info1=Into %SYSDIR%\nuk_Info4=Last\nDeleteFiles=%SYSDIR%\\a.tmp \"C:\\b c.tmp\";d.tmp\nFileId=ignored\n"
      "NetCopyFileId=disk1.id;disk2.id\nDiskID=Disk A;Disk B\nUserRights=Administrator\nSupportSilent=true\n");
  EXPECT_EQ(prog.Describe, "The driver");
  // %SYSDIR% expands to a path with a trailing backslash, so "%SYSDIR%\drv" yields a single
  // separator.
  EXPECT_EQ(prog.ProgName, "C:\\NORVANE\\DRV\\SETUP.EXE");
  EXPECT_EQ(prog.ProgParams, "/d:C:\\NORVANE\\");
  EXPECT_EQ(prog.GetProgCmdLine(), "C:\\NORVANE\\DRV\\SETUP.EXE /d:C:\\NORVANE\\");
  EXPECT_EQ(prog.info1, "Into C:\\NORVANE\\");
  EXPECT_EQ(prog.info4, "Last");
  // DeleteFiles is split on spaces and semicolons, quotes keep "b c.tmp" whole, and %SYSDIR% is
  // not expanded here.
  EXPECT_EQ(prog.DeleteFiles, (std::vector<std::string>{"%SYSDIR%\\a.tmp", "C:\\b c.tmp", "d.tmp"}));
  // NetCopyFileId takes precedence over FileId.
  EXPECT_EQ(prog.FileId, "disk1.id;disk2.id");
  EXPECT_EQ(prog.UserRights, setup::kAdministratorRights);
  // SupportSilent=true does not turn silent support on.
  EXPECT_FALSE(prog.SupportSilentMode());
  EXPECT_EQ(prog.GetDiskId(1), "Disk A");
  EXPECT_EQ(prog.GetDiskId(2), "Disk B");
  // Ids are numbered from 1; 0 or a number past the end gives "".
  EXPECT_EQ(prog.GetDiskId(3), "");
  EXPECT_EQ(prog.GetDiskId(0), "");
  EXPECT_EQ(prog.GetFileId(2), "disk2.id");
  EXPECT_EQ(Load("Describe=x\nFileId=only.id\n").GetFileId(1), "only.id");
}

TEST_F(ExternalProgTest, SilentRunsTakeTheSilentParameters) {
  struct Case {
    bool silent;
    std::string keys;
    std::string params;
  };
  // Silent is read at load time. A present ProgParamsSilent replaces ProgParams and is expanded,
  // even when empty; without it the silent run keeps ProgParams.
  const std::vector<Case> cases = {
      {false, "ProgParams=/i\nProgParamsSilent=/q %SYSDIR%\n", "/i"},
      {true, "ProgParams=/i\nProgParamsSilent=/q %SYSDIR%\n", "/q C:\\NORVANE\\"},
      {true, "ProgParams=/i %SYSDIR%\n", "/i C:\\NORVANE\\"},
      {true, "ProgParams=/i\nProgParamsSilent=\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    engine.Silent = c.silent;
    EXPECT_EQ(Load("Describe=Driver\n" + c.keys).ProgParams, c.params);
  }
}

TEST_F(ExternalProgTest, UserRightsOnlyCountWhenTheProgramRuns) {
  // The user is a power user but not an administrator.
  state.SetPlatformIni("[System]\nWindowsVersion=5.1\nAdministrator=0\nPowerUser=1\n");
  struct Case {
    std::string keys;
    bool passes;
    std::uint16_t message;  // 0: none
  };
  // Missing rights fail the check only when the program would run: NetRun=2 does not run locally,
  // and the found file marks it installed, so both pass. The message still names the required
  // level.
  const std::vector<Case> cases = {
      {"", true, 0},
      {"UserRights=PowerUser\n", true, setupstrings::IDS_NEEDS_POWER_USER_RIGHTS},
      {"UserRights=Administrator\n", false, setupstrings::IDS_NEEDS_ADMIN_RIGHTS},
      {"UserRights=PowerUser,Administrator\n", false, setupstrings::IDS_NEEDS_ADMIN_RIGHTS},
      {"UserRights=Administrator\nNetRun=2\n", true, setupstrings::IDS_NEEDS_ADMIN_RIGHTS},
      {"UserRights=Administrator\nRunOnlyIfNotInstalled=1\nFindFile=C:\\versions.ini\n", true,
       setupstrings::IDS_NEEDS_ADMIN_RIGHTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const TExternalProg prog = Load("Describe=Driver\n" + c.keys);
    EXPECT_EQ(prog.CheckUserRights(), c.passes);
    const std::string expected =
        c.message == 0 ? "" : core::Format(localisation::GetLanguageString(c.message), {"Driver"});
    EXPECT_EQ(prog.NeededUserRightsStr(), expected);
  }
  EXPECT_NE(Load("Describe=Driver\nUserRights=Administrator\n").NeededUserRightsStr().find("Driver"),
            std::string::npos);
}

TEST_F(ExternalProgTest, CleanupDeletesTheFilesAskingWhenTold) {
  struct Case {
    const char* name;
    bool ask;
    bool silent;
    std::optional<std::uint16_t> press;  // the answer to the question; none: not asked
    bool deleted;
  };
  const std::vector<Case> cases = {
      {"without question", false, false, std::nullopt, true},
      {"answered Yes", true, false, 1, true},
      {"answered No", true, false, 2, false},
      {"closed", true, false, 0, false},
      {"silent", true, true, std::nullopt, true},
  };
  run_.Context().Run.SystemPath = state.OnDrive("C:\\NORVANE");
  const std::string file = state.OnDrive("C:\\NORVANE\\setup.tmp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.WriteNative("drive_c/NORVANE/setup.tmp", "x");
    // setup.tmp is rewritten for every row; missing.tmp never exists.
    TExternalProg prog = Load(state.OnDrive("Describe=Driver\nDeleteFiles=%SYSDIR%\\setup.tmp C:\\missing.tmp\n") +
                              "AskDeleteFiles=" + (c.ask ? "1" : "0") + "\n");
    std::optional<testsupport::ScriptedInstallerUi> ui;
    // Presses 1, 2 and 0 are the Yes, No and closed answers named by the rows.
    if (c.press)
      ui.emplace({testsupport::ScriptedInstallerUi::Press(*c.press)});
    else
      ui.emplace();
    engine.Silent = c.silent;
    prog.CleanupFiles(engine);
    EXPECT_EQ(platform::FileExists(file), !c.deleted);
    // Only the existing file raises a question, and a silent run asks nothing.
    ASSERT_EQ(ui->messages.size(), c.press ? 1u : 0u);
    if (c.press) {
      EXPECT_EQ(ui->messages[0].caption, localisation::GetLanguageString(setupstrings::IDS_CAPTION_INFORMATION));
      EXPECT_EQ(ui->messages[0].text,
                core::Format(localisation::GetLanguageString(setupstrings::IDS_DELETE_FILE_QUESTION),
                             {file}));
      EXPECT_EQ(ui->messages[0].dlgType, setup::mtInformation);
    }
  }
}

class FindExecutableNameTest : public recordtest::RecordFixture {
 protected:
  // A desktop whose data and settings lie in the state folder: a type for "*.nvd"
  // documents whose chosen application is installed, and text files that only the
  // cache of installed applications names.
  FindExecutableNameTest() {
    state.SetVariable("XDG_DATA_HOME", state.Native("xdg/data"));
    state.SetVariable("XDG_DATA_DIRS", state.Native("xdg/system"));
    state.SetVariable("XDG_CONFIG_HOME", state.Native("xdg/config"));
    state.SetVariable("XDG_CONFIG_DIRS", state.Native("xdg/etc"));
    // The third field is the glob and :cs makes README.nvd case-sensitive, with a higher weight
    // than *.nvd.
    state.WriteNative("xdg/system/mime/globs2",
                      "# weight:type:glob\n50:text/plain:*.txt\n50:application/x-norvane:*.nvd\n"
                      "60:application/x-norvane-readme:README.nvd:cs\n");
    // The user's default lists a desktop file that does not exist before viewer.desktop; the
    // system default and the added association name other.desktop.
    state.WriteNative("xdg/config/mimeapps.list",
                      "[Added Associations]\napplication/x-norvane=other.desktop\n"
                      "[Default Applications]\napplication/x-norvane=missing.desktop;viewer.desktop\n");
    state.WriteNative("xdg/etc/mimeapps.list", "[Default Applications]\napplication/x-norvane=other.desktop\n");
    state.WriteNative(
        "xdg/data/applications/viewer.desktop",
        "[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"" + state.Native("drive_c/My Apps/viewer") + "\" %f\n");
    state.WriteNative("xdg/data/applications/other.desktop", "[Desktop Entry]\nExec=other %f\n");
    // text/plain has no default application; only the cache of installed applications names
    // editor.desktop.
    state.WriteNative("xdg/system/applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=editor.desktop;\n");
    state.WriteNative("xdg/system/applications/editor.desktop", "[Desktop Entry]\nExec=nvedit %U\n");
  }
};

TEST_F(FindExecutableNameTest, DocumentsOpenWithTheDefaultApplication) {
  struct Case {
    std::string name;
    std::string expected;
  };
  // Names without a known type, and README.nvd, whose type has no application, come back
  // unchanged. The match on *.nvd ignores case, and the viewer wins over other.desktop. %f takes
  // the plain path, while editor's %U gets it quoted because it contains spaces.
  const std::vector<Case> cases = {
      {"C:\\disk\\setup.exe", "C:\\disk\\setup.exe"},
      {"C:\\disk\\SETUP.EXE", "C:\\disk\\SETUP.EXE"},
      {"C:\\disk\\manual.nvd", "\"C:\\My Apps\\viewer\" C:\\disk\\manual.nvd"},
      {"C:\\DISK\\MANUAL.NVD", "\"C:\\My Apps\\viewer\" C:\\DISK\\MANUAL.NVD"},
      {"C:\\my disk\\read me.txt", "nvedit \"C:\\my disk\\read me.txt\""},
      {"C:\\disk\\README.nvd", "C:\\disk\\README.nvd"},
      {"C:\\disk\\install.unknown", "C:\\disk\\install.unknown"},
      {"C:\\disk\\install", "C:\\disk\\install"},
  };
  for (const Case& c : cases) EXPECT_EQ(TExternalProg::FindExecutableName(c.name), c.expected) << c.name;
}

}  // namespace
