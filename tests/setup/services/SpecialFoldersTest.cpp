// The folders the installer and the platform name in drive form: the one table of each
// folder by default and under the desktop's and platform.ini's settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/System.h"
#include "setup/services/PathUtils.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

using platform::SpecialFolder;
using testsupport::TempState;

// Wraps a folder kind in a call without arguments so the table can mix it with the plain folder
// getters.
std::function<std::string()> Special(SpecialFolder folder) {
  return [folder] { return platform::GetSpecialFolder(folder); };
}

// By default the all-users desktop equals the user's desktop while the all-users programs folder
// lies on Z:; the Windows, system, program files, start-up, application data and profile folders
// give the same answer in both passes.
TEST(SpecialFolders, EachFolderByDefaultAndAsConfigured) {
  const struct {
    const char* what;
    std::function<std::string()> folder;
    const char* byDefault;   // $HOME only, no temporary folder set
    const char* configured;  // $TMPDIR, the XDG folders and the all-users folders of platform.ini set
  } cases[] = {
      {"platform temporary", platform::GetTempFolder, "Z:\\tmp\\", "C:\\Temp\\"},
      {"installer temporary", GetTempFolder, "Z:\\tmp\\", "C:\\Temp\\"},
      {"platform Windows", platform::GetWindowsFolder, "C:\\windows", "C:\\windows"},
      {"installer Windows", GetWindowsFolder, "C:\\windows", "C:\\windows"},
      {"platform system", platform::GetSystemFolder, "C:\\windows\\system32", "C:\\windows\\system32"},
      {"installer system", GetSystemFolder, "C:\\windows\\system32", "C:\\windows\\system32"},
      {"program files", Special(SpecialFolder::kProgramFiles), "C:\\Program Files", "C:\\Program Files"},
      {"common files", Special(SpecialFolder::kCommonFiles), "C:\\Program Files\\Common Files",
       "C:\\Program Files\\Common Files"},
      {"programs", Special(SpecialFolder::kPrograms), "C:\\home\\.local\\share\\applications",
       "C:\\data\\applications"},
      {"desktop", Special(SpecialFolder::kDesktop), "C:\\home\\Desktop", "C:\\Skrivebord"},
      {"all users' desktop", Special(SpecialFolder::kCommonDesktop), "C:\\home\\Desktop", "C:\\all\\desktop"},
      {"all users' programs", Special(SpecialFolder::kCommonPrograms), "Z:\\usr\\local\\share\\applications",
       "C:\\all\\programs"},
      {"start-up", Special(SpecialFolder::kStartup), "C:\\home\\.config\\autostart", "C:\\home\\.config\\autostart"},
      {"application data", Special(SpecialFolder::kAppData), "C:\\home\\.config", "C:\\home\\.config"},
      {"profile", Special(SpecialFolder::kProfile), "C:\\home", "C:\\home"},
  };
  TempState state;
  // HOME points at drive_c/home, so the home-based folders show as C:\home...; native paths
  // outside drive C's folder show on Z:, as the default temporary folder does.
  state.SetVariable("HOME", state.Native("drive_c/home"));
  // With TMPDIR removed both temporary folders fall back to Z:\tmp\; they keep a trailing
  // backslash where the other folders have none.
  state.SetVariable("TMPDIR", std::nullopt);
  for (const auto& c : cases) EXPECT_EQ(c.folder(), c.byDefault) << c.what;

  state.SetVariable("TMPDIR", state.Native("drive_c/Temp"));
  // Moves only the programs folder: start-up and application data stay under C:\home\.config.
  state.SetVariable("XDG_DATA_HOME", state.Native("drive_c/data"));
  state.SetVariable("XDG_DESKTOP_DIR", state.Native("drive_c/Skrivebord"));
  // Native paths written into [Folders] come back in drive form.
  state.SetPlatformIni("[Folders]\nCommonPrograms=" + state.Native("drive_c/all/programs") +
                       "\nCommonDesktop=" + state.Native("drive_c/all/desktop") + "\n");
  for (const auto& c : cases) EXPECT_EQ(c.folder(), c.configured) << c.what;
}

}  // namespace
}  // namespace setup
