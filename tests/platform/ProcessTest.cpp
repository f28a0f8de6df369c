// Command lines and starting programs.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using testsupport::TempState;
namespace fs = std::filesystem;

// In these cases a backslash stays as written and never escapes a quote, so each quote toggles
// quoting. Empty quotes give an empty argument, an unterminated quote runs to the end, and a blank
// line gives no arguments.
TEST(SplitCommandLine, FollowsTheRunTimesRule) {
  using Arguments = std::vector<std::string>;
  const struct {
    const char* line;
    Arguments arguments;
  } cases[] = {
      {"a b  c", {"a", "b", "c"}},
      {"  \ta\tb  ", {"a", "b"}},
      {"\"a b\" c", {"a b", "c"}},
      {"/s:\"Z:\\my dir\\\" /Q", {"/s:Z:\\my dir\\", "/Q"}},
      {"a\"b c\"d e", {"ab cd", "e"}},
      {"a\\\"b c\"", {"a\\b c"}},
      {"x \"\" y", {"x", "", "y"}},
      {"\"unterminated arg", {"unterminated arg"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

TEST(StartProcess, WaitsAndReportsTheExitCode) {
  TempState state;
  // The quoted "exit 7" reaches sh as one argument.
  const StartResult result = StartProcess("sh -c \"exit 7\"", "", true);
  EXPECT_EQ(result.error, error::kSuccess);
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 7u);
}

TEST(StartProcess, PumpsWhileWaiting) {
  TempState state;
  int calls = 0;
  // The pump is called while the wait goes on, and returning true keeps waiting.
  const StartResult result = StartProcess("sh -c \"sleep 0.2\"", "", true, [&] {
    ++calls;
    return true;
  });
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_GT(calls, 0);
}

TEST(StartProcess, StopsWaitingWhenThePumpSaysSo) {
  TempState state;
  int calls = 0;
  // The pump returns false on its third call, so waiting stops before "sleep 1" ends. The start
  // still counts as success, but finished is false.
  const StartResult result = StartProcess("sleep 1", "", true, [&] { return ++calls < 3; });
  EXPECT_EQ(result.error, error::kSuccess);
  EXPECT_FALSE(result.finished);
  EXPECT_EQ(calls, 3);
}

TEST(StartProcess, RunsProgramsThroughThePathViewWithArgumentsAsGiven) {
  TempState state;
  state.WriteNative("drive_c/Tools/run.SH", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > out.txt\nexit 3\n");
  fs::permissions(state.Native("drive_c/Tools/run.SH"), fs::perms::owner_exec, fs::perm_options::add);
  // The program is named in drive form with other case and found through the path view. Its
  // arguments arrive unquoted but otherwise unchanged, and its working folder "c:\tools" receives
  // out.txt.
  const StartResult result = StartProcess("C:\\TOOLS\\Run.sh \"C:\\two words\" /tmp/x", "c:\\tools", true);
  EXPECT_EQ(result.error, error::kSuccess);
  EXPECT_EQ(result.exitCode, 3u);
  EXPECT_EQ(state.ReadNative("drive_c/Tools/out.txt"), "C:\\two words|/tmp/x");
}

// A program of another maker reads the system's paths: absolute drive-form paths of
// mapped drives and shares become native, everything else stays as written.
TEST(StartProcess, GivesForeignProgramsTheirPathArgumentsNatively) {
  // The share maps to the absolute native path "/srv-share".
  TempState state("[UNC]\n\\\\srv\\share=" + std::string("/srv-share") + "\n");
  state.WriteNative("drive_c/Tools/args.sh", "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > out.txt\n");
  fs::permissions(state.Native("drive_c/Tools/args.sh"), fs::perms::owner_exec, fs::perm_options::add);
  // Only whole arguments that are absolute paths on mapped drives or shares become native. Q: is
  // unmapped, "/I:C:\x" does not start with a path, and "C:relative" is relative, so all three
  // stay as written.
  const StartResult result = StartProcess(
      "C:\\Tools\\args.sh \"C:\\two words\\x.ini\" \\\\srv\\share\\y Q:\\unmapped /I:C:\\x C:relative",
      "c:\\tools", true, {}, ArgumentPaths::kSystemForm);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(state.ReadNative("drive_c/Tools/out.txt"),
            state.Native("drive_c/two words/x.ini") + "\n/srv-share/y\nQ:\\unmapped\n/I:C:\\x\nC:relative\n");
}

TEST(StartProcess, StartsInTheCurrentFolderByDefault) {
  TempState state;
  ASSERT_EQ(ForceDirectories("C:\\Here"), error::kSuccess);
  ASSERT_EQ(SetCurrentFolder("C:\\Here"), error::kSuccess);
  // An empty folder argument starts the program in the current folder.
  const StartResult result = StartProcess("sh -c \"pwd > pwd.txt\"", "", true);
  ASSERT_TRUE(result.finished);
  EXPECT_TRUE(fs::exists(state.Native("drive_c/Here/pwd.txt")));
}

TEST(StartProcess, ReportsProgramsThatCannotStart) {
  TempState state;
  state.WriteNative("drive_c/plain.txt", "not a program");
  state.WriteNative("drive_c/noformat", "not a program either");
  fs::permissions(state.Native("drive_c/noformat"), fs::perms::owner_exec, fs::perm_options::add);
  // A folder gives kAccessDenied like a file without the exec bit. An executable file with no
  // known format gives kBadExeFormat. A missing working folder gives kDirectory, and an empty line
  // gives kFileNotFound.
  const struct {
    const char* line;
    const char* folder;
    ErrorCode error;
  } cases[] = {
      {"C:\\missing.exe /Q", "", error::kFileNotFound},
      {"C:\\nowhere\\missing.exe", "", error::kPathNotFound},
      {"no-such-program-anywhere", "", error::kFileNotFound},
      {"Q:\\setup", "", error::kPathNotFound},
      {"C:\\plain.txt", "", error::kAccessDenied},
      {"C:\\", "", error::kAccessDenied},
      {"C:\\noformat", "", error::kBadExeFormat},
      {"sh -c true", "C:\\missing", error::kDirectory},
      {"", "", error::kFileNotFound},
  };
  for (const auto& c : cases) {
    const StartResult result = StartProcess(c.line, c.folder, true);
    EXPECT_EQ(result.error, c.error) << c.line;
    // A failed start never reports finished.
    EXPECT_FALSE(result.finished) << c.line;
  }
}

}  // namespace
