// System information, the native command-line boundary and error texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using testsupport::TempState;
namespace fs = std::filesystem;

TEST(System, KnowsWhereTheProgramIs) {
  TempState state;
  const std::string program = GetModuleFileName();
  EXPECT_EQ(program.substr(program.size() - 15), "\\platform_tests");
  const auto native = ToNativePath(program);
  ASSERT_TRUE(native);
  EXPECT_TRUE(fs::equivalent(*native, "/proc/self/exe"));
}

TEST(System, GivesFoldersInDriveForm) {
  TempState state;
  state.SetVariable("TMPDIR", state.Native("drive_c/Temp"));
  EXPECT_EQ(GetTempFolder(), "C:\\Temp\\");
  state.SetVariable("TMPDIR", std::nullopt);
  EXPECT_EQ(GetTempFolder(), "Z:\\tmp\\");
  EXPECT_EQ(GetWindowsFolder(), "C:\\windows");
  EXPECT_EQ(GetSystemFolder(), "C:\\windows\\system32");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kProgramFiles), "C:\\Program Files");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kCommonFiles), "C:\\Program Files\\Common Files");
}

TEST(System, PlacesSpecialFoldersWhereTheDesktopLooks) {
  TempState state;
  state.SetVariable("HOME", state.Native("drive_c/home"));
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kPrograms), "C:\\home\\.local\\share\\applications");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kDesktop), "C:\\home\\Desktop");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kCommonDesktop), "C:\\home\\Desktop");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kCommonPrograms), "Z:\\usr\\local\\share\\applications");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kStartup), "C:\\home\\.config\\autostart");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kAppData), "C:\\home\\.config");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kProfile), "C:\\home");

  state.SetVariable("XDG_DATA_HOME", state.Native("drive_c/data"));
  state.SetVariable("XDG_DESKTOP_DIR", state.Native("drive_c/Skrivebord"));
  state.SetPlatformIni("[Folders]\nCommonPrograms=" + state.Native("drive_c/all/programs") +
                       "\nCommonDesktop=" + state.Native("drive_c/all/desktop") + "\n");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kPrograms), "C:\\data\\applications");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kDesktop), "C:\\Skrivebord");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kCommonPrograms), "C:\\all\\programs");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::kCommonDesktop), "C:\\all\\desktop");
}

TEST(System, ReportsTheConfiguredWindowsVersion) {
  TempState state;
  WindowsVersion version = GetWindowsVersion();
  EXPECT_EQ(version.major, 10u);
  EXPECT_EQ(version.minor, 0u);
  EXPECT_TRUE(version.ntFamily);
  EXPECT_FALSE(IsTerminalServer());
  state.SetPlatformIni("[System]\nWindowsVersion=5.0\nTerminalServer=1\n");
  version = GetWindowsVersion();
  EXPECT_EQ(version.major, 5u);
  EXPECT_EQ(version.minor, 0u);
  EXPECT_TRUE(IsTerminalServer());
  state.SetPlatformIni("[system]\nwindowsversion=4.10\nNTFamily=0\n");
  version = GetWindowsVersion();
  EXPECT_EQ(version.major, 4u);
  EXPECT_EQ(version.minor, 10u);
  EXPECT_FALSE(version.ntFamily);
}

TEST(System, DecidesRightsFromTheUserOrTheSettings) {
  TempState state;
  const struct {
    const char* ini;
    bool administrator;
    bool powerUser;
  } cases[] = {
      {"", true, true},  // the tests run as root
      {"Administrator=0\nPowerUser=0", false, false},
      {"Administrator=0\nPowerUserGroup=root", false, true},
      {"Administrator=0\nPowerUserGroup=no-such-group", false, false},
      {"Administrator=auto\nPowerUser=1\nPowerUserGroup=no-such-group", true, true},
  };
  for (const auto& c : cases) {
    state.SetPlatformIni(std::string("[System]\n") + c.ini + "\n");
    EXPECT_EQ(IsAdministrator(), c.administrator) << c.ini;
    EXPECT_EQ(IsPowerUser(), c.powerUser) << c.ini;
  }
}

TEST(System, TakesTheThreadLocaleFromLang) {
  TempState state;
  const struct {
    const char* lang;
    std::uint16_t id;
  } cases[] = {
      {"da_DK.UTF-8", 1030}, {"da", 1030},         {"en_US.UTF-8", 1033},
      {"en_GB.UTF-8", 2057}, {"de_DE@euro", 1031}, {"sv_SE", 1053},
      {"C", 1033},           {"C.UTF-8", 1033},    {"", 1033},
      {"xx_YY", 1033},
  };
  for (const auto& c : cases) {
    state.SetVariable("LANG", c.lang);
    EXPECT_EQ(GetThreadLocale(), c.id) << c.lang;
  }
}

TEST(System, ConvertsNativePathsOnTheCommandLine) {
  TempState state;
  state.WriteNative("drive_c/setup.ini", "");
  ASSERT_EQ(SetCurrentFolder("C:\\"), error::kSuccess);
  const std::string c = state.Native("drive_c");
  using Arguments = std::vector<std::string>;
  const struct {
    Arguments given;
    Arguments converted;
  } cases[] = {
      {{c + "/setup.ini"}, {"C:\\setup.ini"}},
      {{"setup.ini"}, {"C:\\setup.ini"}},
      {{"/tmp"}, {"Z:\\tmp"}},
      {{"/no-such-file-anywhere", "missing.ini"}, {"/no-such-file-anywhere", "missing.ini"}},
      {{"/Q", "/qn", "/Y", "/LOG", "/s", "/G", "/Uninstall"}, {"/Q", "/qn", "/Y", "/LOG", "/s", "/G", "/Uninstall"}},
      {{"/I:" + c + "/Inst"}, {"/I:C:\\Inst"}},
      {{"/i:/opt/new folder"}, {"/i:Z:\\opt\\new folder"}},
      {{"/U:/opt/x", "/S:/media/cd", "/GU:/home/ws"}, {"/U:Z:\\opt\\x", "/S:Z:\\media\\cd", "/GU:Z:\\home\\ws"}},
      {{"/WorkStationUpdate:/srv/ws"}, {"/WorkStationUpdate:Z:\\srv\\ws"}},
      {{"/I:C:\\Already", "/S:relative\\dir", "/I:"}, {"/I:C:\\Already", "/S:relative\\dir", "/I:"}},
      {{"/L:/usr/bin/app ?/tmp/x?"}, {"/L:/usr/bin/app ?/tmp/x?"}},
      {{"/UNINSTALLWORKSTATION", "/home/ws/"}, {"/UNINSTALLWORKSTATION", "Z:\\home\\ws\\"}},
      {{"/cleanupworkstation", "/x/y", "/tmp"}, {"/cleanupworkstation", "Z:\\x\\y", "Z:\\tmp"}},
      {{"/CLEANUPWORKSTATION", "/Q"}, {"/CLEANUPWORKSTATION", "/Q"}},
  };
  for (const auto& t : cases) EXPECT_EQ(ConvertNativeArguments(t.given), t.converted) << t.given.front();
}

TEST(System, NamesErrorsAsWindowsDoes) {
  EXPECT_EQ(ErrorMessage(error::kAccessDenied), "Access is denied.");
  EXPECT_EQ(ErrorMessage(error::kFileNotFound), "The system cannot find the file specified.");
  EXPECT_EQ(ErrorMessage(error::kNotReady), "The device is not ready.");
  EXPECT_EQ(ErrorMessage(4242), "Unknown error 4242.");
}

}  // namespace
