// Restart and log-off through the service manager and the login manager.
#include "platform/Session.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Runs a command found on the search path; true when it exits with 0, which is how
// both managers say that they accepted the request.
bool RunAccepted(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Neither manager keeps a reason code, so the reason goes nowhere here.
class SystemSession final : public SessionControl {
 public:
  bool Reboot(std::uint32_t /*reason*/) override { return RunAccepted({"systemctl", "reboot"}); }
  bool LogOff(std::uint32_t /*reason*/) override {
    return RunAccepted({"loginctl", "terminate-user", std::to_string(::getuid())});
  }
};

}  // namespace

SessionControl& SystemSessionControl() {
  static SystemSession session;
  return session;
}

// The registry store is a file that no log-on reads.
bool LogOnRunsRunOnce() { return false; }

}  // namespace platform
