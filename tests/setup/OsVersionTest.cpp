// Version tests from platform.ini; screen resolution and Ctrl key on a private X server.
#include <gtest/gtest.h>

#include <string>

#include "setup/services/OSVerTest.h"
#include "tests/setup/DesktopFixture.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

using testsupport::TempState;

// The 9x-family rows show two things: NTFamily=0 turns off Vista-or-later even at 6.0, and among
// these rows only 5.0 counts as Windows 2000.
TEST(OSVerTest, VersionTests) {
  const struct {
    const char* system;
    double version;
    bool windows2000;
    bool vistaOrLater;
  } cases[] = {
      {"WindowsVersion=5.0\n", 5.0, true, false},
      {"WindowsVersion=5.1\n", 5.1, false, false},
      {"WindowsVersion=5.2\n", 5.2, false, false},
      {"WindowsVersion=6.0\n", 6.0, false, true},
      {"WindowsVersion=6.1\n", 6.1, false, true},
      {"WindowsVersion=10.0\n", 10.0, false, true},
      {"WindowsVersion=6.10\n", 6.1, false, true},  // read as the text "6.10" reads
      {"WindowsVersion=4.10\nNTFamily=0\n", 4.1, false, false},
      {"WindowsVersion=6.0\nNTFamily=0\n", 6.0, false, false},
  };
  TempState state;
  for (const auto& c : cases) {
    state.SetPlatformIni(std::string("[System]\n") + c.system);
    // The doubles are compared exactly, so "6.10" must give the same double as the literal 6.1,
    // not minor version ten.
    EXPECT_EQ(GetWindowsVersion(), c.version) << c.system;
    EXPECT_EQ(IsWindows2000(), c.windows2000) << c.system;
    EXPECT_EQ(IsWindowsVistaOrLater(), c.vistaOrLater) << c.system;
  }
  // The exact wording of the refusal text is fixed here as well.
  EXPECT_EQ(kWindows2000NotSupported, "Windows 2000 is not supported");
}

// These rows need both TerminalServer=1 and a version of at least 5.0. With 4.0, or 4.90 on the 9x
// family, the answer is false even with the server flag set.
TEST(OSVerTest, MultiUserTerminalServer) {
  const struct {
    const char* system;
    bool expected;
  } cases[] = {
      {"TerminalServer=1\nWindowsVersion=5.0\n", true},
      {"TerminalServer=1\nWindowsVersion=10.0\n", true},
      {"TerminalServer=1\nWindowsVersion=4.0\n", false},
      {"TerminalServer=1\nWindowsVersion=4.90\nNTFamily=0\n", false},
      {"TerminalServer=0\nWindowsVersion=10.0\n", false},
  };
  TempState state;
  for (const auto& c : cases) {
    state.SetPlatformIni(std::string("[System]\n") + c.system);
    EXPECT_EQ(IsMultiUserTerminalServer(), c.expected) << c.system;
  }
}

// With $DISPLAY unset there is no desktop to ask. Fonts then read as small and the Ctrl key as up.
TEST(OSVerTest, WithoutADisplay) {
  TempState state;
  state.SetVariable("DISPLAY", std::nullopt);
  EXPECT_TRUE(IsSmallFonts());
  EXPECT_FALSE(IsControlKeyDown());
}

using OSVerTestDesktop = testsupport::DesktopFixture;

// At 96 dots per inch the fonts are small; at 120, in the next test, they are large.
TEST_F(OSVerTestDesktop, SmallFontsAtNinetySixDotsPerInch) {
  ASSERT_NO_FATAL_FAILURE(UseDisplay(96));
  EXPECT_TRUE(IsSmallFonts());
}

TEST_F(OSVerTestDesktop, LargeFonts) {
  ASSERT_NO_FATAL_FAILURE(UseDisplay(120));
  EXPECT_FALSE(IsSmallFonts());
}

// The helper's --xft-dpi decides over the server's -dpi: on a 120 server, 96 gives small fonts and
// 144 large. The first window stays in windows_ while the second is shown.
TEST_F(OSVerTestDesktop, TheDesktopsFontResolutionWins) {
  ASSERT_NO_FATAL_FAILURE(UseDisplay(120));
  ASSERT_NO_FATAL_FAILURE(Show({"--xft-dpi", "96"}));
  EXPECT_TRUE(IsSmallFonts());
  ASSERT_NO_FATAL_FAILURE(Show({"--xft-dpi", "144"}));
  EXPECT_FALSE(IsSmallFonts());
}

// Left and right Control each count, and each must read as up again after release. A held Shift_L
// alone does not count.
TEST_F(OSVerTestDesktop, ControlKey) {
  ASSERT_NO_FATAL_FAILURE(UseDisplay(96));
  EXPECT_FALSE(IsControlKeyDown());
  for (const char* key : {"Control_L", "Control_R"}) {
    ASSERT_NO_FATAL_FAILURE(Show({"--press", key}));
    EXPECT_TRUE(IsControlKeyDown()) << key;
    ASSERT_NO_FATAL_FAILURE(Show({"--release", key}));
    EXPECT_FALSE(IsControlKeyDown()) << key;
  }
  ASSERT_NO_FATAL_FAILURE(Show({"--press", "Shift_L"}));
  EXPECT_FALSE(IsControlKeyDown());
}

}  // namespace
}  // namespace setup
