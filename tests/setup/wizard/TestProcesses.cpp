/*
 * Runs helper programs for the window tests with fork and execvp, with stdout and stderr sent to
 * files and the child tied to the test process's life. ChildProcess reaps its child either by
 * polling or by blocking, and caches the exit code so later calls do not wait again.
 * VirtualDisplay starts Xvfb through it, hands it a pipe's write end for -displayfd, reads back
 * the display number and exports it as DISPLAY; failures land in Error() rather than throwing.
 */
#include "tests/setup/wizard/TestProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace wizardtest {

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& outputFile,
                           const std::string& errorFile, int inheritedFd) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Taken before the fork for the check in the child below.
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ != 0) return;
  // The child: it must not outlive a test program that crashes.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // If the parent had already died before prctl took effect, no death signal would ever come, so
  // the child gives up.
  if (::getppid() != parent) ::_exit(127);
  // With O_APPEND, two descriptors on the same file, as for the display's log, interleave their
  // writes instead of overwriting each other.
  const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
  // Only stdio and inheritedFd reach the program; every other descriptor below 1024 is closed.
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != inheritedFd) ::close(fd);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

ChildProcess::~ChildProcess() {
  if (Started() && !Ended()) {
    Kill();
    Wait();
  }
}

bool ChildProcess::Ended() {
  if (!Started() || ended_) return true;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  ended_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

int ChildProcess::Wait() {
  if (Started() && !ended_) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return exitCode_;
}

void ChildProcess::Kill() {
  if (Started() && !ended_) ::kill(pid_, SIGTERM);
}

namespace {

std::string TemporaryFile() {
  const char* folder = ::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/norvane-xvfb-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return "/dev/null";
  ::close(fd);
  return path;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

VirtualDisplay::VirtualDisplay() : logFile_(TemporaryFile()) {
  int pipeFds[2];
  // Both ends are close-on-exec so that neither leaks into other children.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error_ = std::string("no pipe: ") + std::strerror(errno);
    return;
  }
  // Only the writing end goes to the server, which names its display there when ready.
  ::fcntl(pipeFds[1], F_SETFD, 0);
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"},
      logFile_, logFile_, pipeFds[1]);
  ::close(pipeFds[1]);
  std::string number;
  char c = 0;
  while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipeFds[0]);
  if (!server_->Started() || number.empty()) {
    error_ = "Xvfb could not start a virtual display (is the xvfb package installed?): " + FileText(logFile_);
    return;
  }
  ::setenv("DISPLAY", (":" + number).c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
  // The server is ended before its log is removed.
  server_.reset();
  if (logFile_ != "/dev/null") ::unlink(logFile_.c_str());
}

}  // namespace wizardtest
