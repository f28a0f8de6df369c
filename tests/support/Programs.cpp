#include "tests/support/Programs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "platform/Process.h"

namespace testsupport {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void PrepareProgramRun(TempState& state) {
  state.SetVariable("TMPDIR", state.Native("drive_c/temp"));
  state.SetVariable("DISPLAY", std::nullopt);
  state.SetVariable("LANG", "en_GB.UTF-8");
  std::filesystem::create_directories(state.Native("drive_c/temp"));
}

int RunProgram(const std::string& commandLine, const std::string& workingFolder) {
  const platform::StartResult result = platform::StartProcess(commandLine, workingFolder, true);
  EXPECT_EQ(result.error, platform::error::kSuccess) << commandLine;
  EXPECT_TRUE(result.finished) << commandLine;
  return static_cast<int>(result.exitCode);
}

ProgramGroup::ProgramGroup(const std::vector<std::string>& arguments, const std::string& workingFolder) {
  // Orphans of the group become children of this program, which can wait for them.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  EXPECT_EQ(error, 0) << arguments.front();
  if (error == 0) group_ = pid;
}

ProgramGroup::~ProgramGroup() { Kill(); }

void ProgramGroup::Kill() {
  if (group_ <= 0) return;
  ::kill(-group_, SIGKILL);
  int status = 0;
  while (::waitpid(-group_, &status, 0) > 0 || errno == EINTR) {
  }
  group_ = -1;
}

}  // namespace testsupport
