// Version tests from platform.ini (the one table of what each setting reports, for the
// platform and the installer alike); screen resolution and Ctrl key on a private X server.
#include <gtest/gtest.h>

#include <string>

#include "platform/System.h"
#include "setup/services/OSVerTest.h"
#include "tests/setup/services/DesktopFixture.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

using testsupport::TempState;

// Every version question, from what the platform reports to the installer's tests, for
// each setting of platform.ini.
TEST(OSVerTest, EachSettingAnswersEveryVersionQuestion) {
  // Each row pairs a platform.ini text with every answer expected under it; the empty text gives
  // the defaults, NT family version 10.0 without terminal services.
  const struct {
    const char* settings;  // platform.ini text
    unsigned major;
    unsigned minor;
    bool ntFamily;
    bool terminalServer;
    // The installer's answer as a double: minor 10 and minor 1 both give 6.1, so this field cannot
    // tell 6.10 from 6.1 while minor can.
    double version;
    // True only for version 5.0 in these rows.
    bool windows2000;
    // True from 6.0 on, and only on the NT family: 6.0 with NTFamily=0 gives false.
    bool vistaOrLater;
    bool multiUserTerminalServer;
  } cases[] = {
      {"", 10, 0, true, false, 10.0, false, true, false},
      {"[System]\nWindowsVersion=5.0\n", 5, 0, true, false, 5.0, true, false, false},
      {"[System]\nWindowsVersion=5.1\n", 5, 1, true, false, 5.1, false, false, false},
      {"[System]\nWindowsVersion=5.2\n", 5, 2, true, false, 5.2, false, false, false},
      {"[System]\nWindowsVersion=6.0\n", 6, 0, true, false, 6.0, false, true, false},
      {"[System]\nWindowsVersion=6.1\n", 6, 1, true, false, 6.1, false, true, false},
      {"[System]\nWindowsVersion=10.0\n", 10, 0, true, false, 10.0, false, true, false},
      {"[System]\nWindowsVersion=6.10\n", 6, 10, true, false, 6.1, false, true, false},  // read as the text "6.10" reads
      {"[System]\nWindowsVersion=4.10\nNTFamily=0\n", 4, 10, false, false, 4.1, false, false, false},
      {"[system]\nwindowsversion=4.10\nNTFamily=0\n", 4, 10, false, false, 4.1, false, false, false},
      {"[System]\nWindowsVersion=6.0\nNTFamily=0\n", 6, 0, false, false, 6.0, false, false, false},
      // Terminal services count in multi-user mode on the NT family above version 4 only.
      {"[System]\nTerminalServer=1\nWindowsVersion=5.0\n", 5, 0, true, true, 5.0, true, false, true},
      {"[System]\nTerminalServer=1\nWindowsVersion=10.0\n", 10, 0, true, true, 10.0, false, true, true},
      {"[System]\nTerminalServer=1\nWindowsVersion=4.0\n", 4, 0, true, true, 4.0, false, false, false},
      {"[System]\nTerminalServer=1\nWindowsVersion=4.90\nNTFamily=0\n", 4, 90, false, true, 4.9, false, false, false},
      {"[System]\nTerminalServer=0\nWindowsVersion=10.0\n", 10, 0, true, false, 10.0, false, true, false},
  };
  // One TempState serves every row, and all answers are asked again after each SetPlatformIni, so
  // the code under test must read the row's settings rather than keep an earlier answer.
  TempState state;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    state.SetPlatformIni(c.settings);
    const platform::WindowsVersion reported = platform::GetWindowsVersion();
    EXPECT_EQ(reported.major, c.major);
    EXPECT_EQ(reported.minor, c.minor);
    EXPECT_EQ(reported.ntFamily, c.ntFamily);
    EXPECT_EQ(platform::IsTerminalServer(), c.terminalServer);
    // Doubles are compared exactly, so the computed version must equal a literal such as 5.1 bit
    // for bit.
    EXPECT_EQ(GetWindowsVersion(), c.version);
    EXPECT_EQ(IsWindows2000(), c.windows2000);
    EXPECT_EQ(IsWindowsVistaOrLater(), c.vistaOrLater);
    EXPECT_EQ(IsMultiUserTerminalServer(), c.multiUserTerminalServer);
  }
  EXPECT_EQ(kWindows2000NotSupported, "Windows 2000 is not supported");
}

TEST(OSVerTest, WithoutADisplay) {
  TempState state;
  // With DISPLAY removed no X server is reached: fonts count as small and the Ctrl key as up.
  state.SetVariable("DISPLAY", std::nullopt);
  EXPECT_TRUE(IsSmallFonts());
  EXPECT_FALSE(IsControlKeyDown());
}

using OSVerTestDesktop = testsupport::DesktopFixture;

TEST_F(OSVerTestDesktop, SmallFontsAtNinetySixDotsPerInch) {
  ASSERT_NO_FATAL_FAILURE(UseDisplay(96));
  EXPECT_TRUE(IsSmallFonts());
}

TEST_F(OSVerTestDesktop, LargeFonts) {
  ASSERT_NO_FATAL_FAILURE(UseDisplay(120));
  EXPECT_FALSE(IsSmallFonts());
}

// The server says 120 dots per inch, yet each window started with --xft-dpi decides the answer;
// the 144 window, shown while the 96 one still stays in windows_, wins.
TEST_F(OSVerTestDesktop, TheDesktopsFontResolutionWins) {
  ASSERT_NO_FATAL_FAILURE(UseDisplay(120));
  ASSERT_NO_FATAL_FAILURE(Show({"--xft-dpi", "96"}));
  EXPECT_TRUE(IsSmallFonts());
  ASSERT_NO_FATAL_FAILURE(Show({"--xft-dpi", "144"}));
  EXPECT_FALSE(IsSmallFonts());
}

TEST_F(OSVerTestDesktop, ControlKey) {
  ASSERT_NO_FATAL_FAILURE(UseDisplay(96));
  EXPECT_FALSE(IsControlKeyDown());
  // Left and right Control each count while pressed and stop counting once released.
  for (const char* key : {"Control_L", "Control_R"}) {
    ASSERT_NO_FATAL_FAILURE(Show({"--press", key}));
    EXPECT_TRUE(IsControlKeyDown()) << key;
    ASSERT_NO_FATAL_FAILURE(Show({"--release", key}));
    EXPECT_FALSE(IsControlKeyDown()) << key;
  }
  // Shift stays pressed while both Control keys are up, so only Control keys count.
  ASSERT_NO_FATAL_FAILURE(Show({"--press", "Shift_L"}));
  EXPECT_FALSE(IsControlKeyDown());
}

}  // namespace
}  // namespace setup
