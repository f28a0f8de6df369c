#include "tests/support/ProcessGroup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace testsupport {

ProcessGroup::ProcessGroup(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const int error = posix_spawn(&pid_, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    pid_ = -1;
    ended_ = true;
    ADD_FAILURE() << "cannot start " << command.front() << ": error " << error;
  }
}

ProcessGroup::~ProcessGroup() {
  if (!ended_) {
    Kill();
    Wait();
  }
}

void ProcessGroup::Kill() {
  if (!ended_) ::kill(-pid_, SIGKILL);
}

int ProcessGroup::Wait() {
  if (!ended_) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return exitCode_;
}

}  // namespace testsupport
