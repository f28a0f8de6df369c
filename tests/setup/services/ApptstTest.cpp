// The running-application test: reading [AppTest], matching windows, and the real
// window list of an X server.
#include "setup/services/Apptst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "localisation/Language.h"
#include "tests/setup/services/DesktopFixture.h"

namespace setup {

// Google Test finds PrintTo by argument-dependent lookup, so it must sit in TAppObj's namespace;
// failures then show entries as {CName, CName2, WText}.
void PrintTo(const TAppObj& entry, std::ostream* out) {
  *out << "{" << entry.CName << ", " << entry.CName2 << ", " << entry.WText << "}";
}

namespace {

using platform::TopLevelWindow;

// Builds the in-memory INI from script text, so no file is needed.
core::MemIniFile Ini(const std::string& script) {
  core::MemIniFile ini;
  ini.LoadFromBytes(script);
  return ini;
}

std::vector<TAppObj> EntriesOf(const std::string& script, const std::string& languageCode = "uk") {
  return ReadAppTestEntries(Ini(script), languageCode);
}

// Entries come out in pair order, not file order: the unnumbered App comes first, then App3, then
// App10, even though App10 is written first. App1 with an empty App is dropped, and App11 lies
// beyond the pairs that are read.
TEST(ReadAppTestEntries, PairsInOrderWithDefaultClasses) {
  const auto entries = EntriesOf(
      "[AppTest]\n"
      "App10=Ten\nClass10=TenClass\n"
      "App3=Editor\nClass3=Notepad\n"  // without App1 and App2
      "App1=\nClass1=Skipped\n"        // empty App: skipped
      "App=Setup\n"
      "App11=Eleven\n");               // beyond the ten pairs
  // Only the unnumbered App gets the default classes TApplication and TMainForm. Numbered pairs
  // keep their own Class and an empty second class.
  const std::vector<TAppObj> expected{
      {"TApplication", "TMainForm", "Setup"}, {"Notepad", "", "Editor"}, {"TenClass", "", "Ten"}};
  EXPECT_EQ(entries, expected);
}

// dk_ keys replace the plain ones for language "dk", and the script's single ANSI byte comes out
// as a two-byte UTF-8 sequence.
TEST(ReadAppTestEntries, LanguageOverride) {
  // Scripts without byte-order mark are in the ANSI code page.
  const std::string script =
      "[AppTest]\nApp=Setup\ndk_App=Ops\xE6tning\nApp2=Viewer\nClass2=TViewer\ndk_Class2=TFremviser\n";
  EXPECT_EQ(EntriesOf(script, "dk"), (std::vector<TAppObj>{{"TApplication", "TMainForm", "Ops\xC3\xA6tning"},
                                                           {"TFremviser", "", "Viewer"}}));
  // Under "uk" the dk_ keys are ignored.
  EXPECT_EQ(EntriesOf(script, "uk"),
            (std::vector<TAppObj>{{"TApplication", "TMainForm", "Setup"}, {"TViewer", "", "Viewer"}}));
}

TEST(ReadAppTestEntries, NoSectionNoEntries) {
  EXPECT_TRUE(EntriesOf("[System Info]\nApp=Setup\n").empty());
  EXPECT_TRUE(EntriesOf("").empty());
}

// A window matches an entry when its class equals CName or CName2 and its title begins with WText,
// both compared without letter case, beyond ASCII too.
TEST(FindRunningApp, ClassAndTitleRules) {
  const std::vector<TAppObj> entries{{"TApplication", "TMainForm", "Setup"},
                                     {"Notepad", "", "Ops\xC3\xA6tning"}};
  const struct {
    TopLevelWindow window;
    const TAppObj* expected;
  } cases[] = {
      {{"TMainForm", "Setup - Installer"}, &entries[0]},
      {{"TApplication", "Setup"}, &entries[0]},
      {{"tmainform", "SETUP - installer"}, &entries[0]},  // letter case of class and title
      {{"Notepad", "Setup - Installer"}, nullptr},         // a class of another entry
      {{"TMainForm", "My Setup"}, nullptr},                 // the title must begin with it
      {{"TMainForm", "Setu"}, nullptr},
      {{"Notepad", "OPS\xC3\x86TNING - notes"}, &entries[1]},  // beyond ASCII
      {{"TForm1", "Setup"}, nullptr},
  };
  for (const auto& c : cases) {
    // FindRunningApp returns a pointer into the entries vector, so results are compared by
    // address; nullptr means no match.
    EXPECT_EQ(FindRunningApp(entries, {c.window}), c.expected) << c.window.className << " / " << c.window.title;
  }
}

// Windows are tried in list order. "Other" matches no class, and the second window matches entry B
// before the third could match A.
TEST(FindRunningApp, TheFirstMatchingWindowDecides) {
  const std::vector<TAppObj> entries{{"A", "", "First"}, {"B", "", "Second"}};
  const std::vector<TopLevelWindow> windows{{"Other", "First"}, {"B", "Second window"}, {"A", "First window"}};
  EXPECT_EQ(FindRunningApp(entries, windows), &entries[1]);
  EXPECT_EQ(FindRunningApp({}, windows), nullptr);
}

// A 255-character entry matches while a 256-character prefix of the same title does not, so only
// the first 255 characters of the title are compared. Characters, not bytes, are counted: the
// two-byte letter counts once.
TEST(FindRunningApp, TitlesCountWith255Characters) {
  const std::string title = std::string(250, 'x') + "\xC3\xA6" + "yyyyyyyyyy";  // 261 characters
  const std::vector<TAppObj> fits{{"C", "", title.substr(0, 256)}};     // 250 x, the two-byte letter, 4 y: 255
  const std::vector<TAppObj> tooLong{{"C", "", title.substr(0, 257)}};  // 256
  EXPECT_NE(FindRunningApp(fits, {{"C", title}}), nullptr);
  EXPECT_EQ(FindRunningApp(tooLong, {{"C", title}}), nullptr);
}

// [AppTest] against the windows of a private X server.
class IsApplicationRunningTest : public testsupport::DesktopFixture {
 protected:
  // IsApplicationRunning takes no language code, so the current language is fixed here for every
  // test. The fatal-failure check stops the test if the display cannot be used.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UseDisplay(96));
    localisation::SetLanguage("uk");
  }
  // Writes the script and runs the test on it.
  bool Run(const std::string& appTest) {
    // The [AppTest] header is added so callers pass only the pairs.
    return IsApplicationRunning(Ini("[AppTest]\n" + appTest));
  }
};

TEST_F(IsApplicationRunningTest, DefaultClassesFindTheMainForm) {
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Setup - Installer"}));
  EXPECT_TRUE(Run("App=Setup\n"));
  // RunningAppName reports the matched entry's text, not the window's title.
  EXPECT_EQ(RunningAppName(), "Setup");
  EXPECT_TRUE(Run("App=sETUP - inst\n"));
  EXPECT_EQ(RunningAppName(), "sETUP - inst");
  EXPECT_FALSE(Run("App=Installer\n"));
  // A failed run leaves the name empty.
  EXPECT_EQ(RunningAppName(), "");  // cleared by every test
}

TEST_F(IsApplicationRunningTest, AnotherClassWithThatTitleDoesNotMatch) {
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "Notepad", "--title", "Setup - Installer"}));
  // The default classes do not include Notepad; naming it in Class, in any letter case, matches.
  EXPECT_FALSE(Run("App=Setup\n"));
  EXPECT_TRUE(Run("App=Setup\nClass=notepad\n"));
}

TEST_F(IsApplicationRunningTest, LaterPairWithoutTheFirstOnes) {
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Setup - Installer"}));
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "Notepad", "--title", "Editor - notes.txt"}));
  EXPECT_TRUE(Run("App3=Editor\nClass3=Notepad\n"));
  EXPECT_EQ(RunningAppName(), "Editor");
}

// The window shown last lies on top and is compared first. So App1 wins although the App entry
// also matches the window below.
TEST_F(IsApplicationRunningTest, TheTopmostWindowIsComparedFirst) {
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Setup - below"}));
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Setup - above"}));
  EXPECT_TRUE(Run("App=Setup - below\nApp1=Setup - above\n"));
  EXPECT_EQ(RunningAppName(), "Setup - above");
}

TEST_F(IsApplicationRunningTest, TitlesFromEitherProperty) {
  // _NET_WM_NAME (UTF-8) is preferred; WM_NAME in ISO 8859-1 is read as such.
  ASSERT_NO_FATAL_FAILURE(
      Show({"--class", "TMainForm", "--title", "Old name", "--net-title", "\xE2\x82\xAC Ops\xC3\xA6tning"}));
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "Viewer", "--title", "Fremviser \xC3\xB8nsker"}));
  EXPECT_TRUE(Run("App=\x80 OPS\xC6TNING\n"));  // the script is in Windows-1252
  // The window has both title properties; "Old name" goes unused, so App=Old finds nothing.
  EXPECT_FALSE(Run("App=Old\n"));
  // A window with only WM_NAME still matches, and the class is compared without letter case.
  EXPECT_TRUE(Run("App=Fremviser \xD8NSKER\nClass=viewer\n"));
}

TEST_F(IsApplicationRunningTest, ClientInsideAWindowManagerFrame) {
  // The client window is found inside the window manager's frame.
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Setup - Installer", "--framed"}));
  EXPECT_TRUE(Run("App=Setup\n"));
}

// An unmapped window still counts, but an unmapped 1x1 window does not.
TEST_F(IsApplicationRunningTest, HiddenWindowsCountButNotOnePixelHelpers) {
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Leader", "--unmapped", "--size", "1x1"}));
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Minimised", "--unmapped"}));
  EXPECT_FALSE(Run("App=Leader\n"));
  EXPECT_TRUE(Run("App=Minimised\n"));
}

TEST_F(IsApplicationRunningTest, NothingRunsWithoutADisplay) {
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Setup - Installer"}));
  ASSERT_TRUE(Run("App=Setup\n"));
  // With DISPLAY unset or pointing at a server that does not exist, the test reports false and
  // clears the name.
  state_.SetVariable("DISPLAY", std::nullopt);
  EXPECT_FALSE(Run("App=Setup\n"));
  EXPECT_EQ(RunningAppName(), "");
  state_.SetVariable("DISPLAY", ":65000");  // no such server
  EXPECT_FALSE(Run("App=Setup\n"));
}

TEST_F(IsApplicationRunningTest, MissingFileOrSection) {
  ASSERT_NO_FATAL_FAILURE(Show({"--class", "TMainForm", "--title", "Setup - Installer"}));
  // An empty script and a script without [AppTest] both give false, though a matching window is
  // shown.
  EXPECT_FALSE(IsApplicationRunning(Ini("")));
  EXPECT_FALSE(IsApplicationRunning(Ini("[System Info]\nApp=Setup\n")));
}

}  // namespace
}  // namespace setup
