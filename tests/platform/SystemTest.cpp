// System information, the native command-line boundary and error texts. The special
// folders, the version and the rights the settings give are tabled with the installer's
// own questions (tests/setup/services).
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
  // The module path is in Windows form, ending in a backslash and the binary's name, 15 characters
  // in all.
  EXPECT_EQ(program.substr(program.size() - 15), "\\platform_tests");
  const auto native = ToNativePath(program);
  ASSERT_TRUE(native);
  // Converted back to a native path, it is the same file as the running executable.
  EXPECT_TRUE(fs::equivalent(*native, "/proc/self/exe"));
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
    // The locale comes from the language and territory in LANG, ignoring codeset and modifier. A
    // bare language takes its default territory, so da gives 1030. C, an empty value or an unknown
    // language gives 1033.
    EXPECT_EQ(GetThreadLocale(), c.id) << c.lang;
  }
}

TEST(System, ConvertsNativePathsOnTheCommandLine) {
  TempState state;
  state.WriteNative("drive_c/setup.ini", "");
  ASSERT_EQ(SetCurrentFolder("C:\\"), error::kSuccess);
  // c is the native folder behind C:, so a native path inside it becomes a C: path, while other
  // existing native paths map under Z:.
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
  // A native path that exists, or a relative name found in the current folder, is converted, while
  // missing paths and plain switches pass through. After /I:, /U:, /S:, /GU: and
  // /WorkStationUpdate:, in any case, a native path is converted, but a Windows path, a relative
  // one, an empty one, or anything after /L: is left alone. After /UNINSTALLWORKSTATION or
  // /cleanupworkstation the following plain arguments are converted, and a following switch is
  // not.
  for (const auto& t : cases) EXPECT_EQ(ConvertNativeArguments(t.given), t.converted) << t.given.front();
}

TEST(System, NamesErrorsAsWindowsDoes) {
  EXPECT_EQ(ErrorMessage(error::kAccessDenied), "Access is denied.");
  EXPECT_EQ(ErrorMessage(error::kFileNotFound), "The system cannot find the file specified.");
  EXPECT_EQ(ErrorMessage(error::kNotReady), "The device is not ready.");
  // A code with no known text gets a generic message carrying its number.
  EXPECT_EQ(ErrorMessage(4242), "Unknown error 4242.");
}

}  // namespace
