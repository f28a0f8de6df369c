/*
 * Starts and reaps child processes for the tests. ChildProcess opens its pipes and stream files
 * first, forks only when all of them exist, and learns of a failed exec through a close-on-exec
 * pipe; afterwards the test talks to the child through input_ and output_, and Ended, Wait and
 * Stop share ended_ so a pid is reaped once. ProcessGroup spawns a command as leader of a new
 * process group, with this program as subreaper, so Kill can signal the whole group and reap every
 * member.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace testsupport {

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

bool OpenPipe(Pipe* pipe, std::string* error) {
  int fds[2];
  // O_CLOEXEC keeps every pipe end out of an exec'd child except those dup2 puts on 0, 1 and 2.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *error = std::string("no pipe: ") + std::strerror(errno);
    return false;
  }
  pipe->read = fds[0];
  pipe->write = fds[1];
  return true;
}

void Close(int* fd) {
  if (*fd >= 0) ::close(*fd);
  *fd = -1;
}

// A stream's file, or /dev/null for an empty name.
int OpenTarget(const std::string& file, std::string* error) {
  const std::string path = file.empty() ? "/dev/null" : file;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) *error = "cannot open " + path + ": " + std::strerror(errno);
  return fd;
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildStreams& streams) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // The child's ends of its streams, and the test's ends of the pipes.
  int in = -1;
  int out = -1;
  int err = -1;
  Pipe execFailure;  // carries the errno of a failed exec; closed unread by a successful one
  bool ready = OpenPipe(&execFailure, &startError_);
  if (ready && streams.pipeInput) {
    Pipe pipe;
    ready = OpenPipe(&pipe, &startError_);
    in = pipe.read;
    input_ = pipe.write;
  } else if (ready) {
    in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
  if (ready && streams.pipeOutput) {
    Pipe pipe;
    ready = OpenPipe(&pipe, &startError_);
    out = pipe.write;
    output_ = pipe.read;
  } else if (ready) {
    out = OpenTarget(streams.outputFile, &startError_);
  }
  if (ready) err = OpenTarget(streams.errorFile, &startError_);
  // Any failed open leaves its fd at -1, and then no child is forked.
  if (ready && in >= 0 && out >= 0 && err >= 0) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child: it must not outlive a test program that crashes, nor hold the test's files.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      // The parent may have died before prctl took effect; the death signal would then never come,
      // so the child ends at once.
      if (::getppid() != parent) ::_exit(127);
      if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
      ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
      ::execvp(argv[0], argv.data());
      // Only reached when execvp fails; the errno travels through the pipe, whose read end sees
      // only end-of-file after a successful exec closes the write end.
      const int failure = errno;
      [[maybe_unused]] const ssize_t written = ::write(execFailure.write, &failure, sizeof failure);
      ::_exit(127);
    }
    // The parent's own write end must be closed first, or the read below would block forever after
    // a successful exec.
    Close(&execFailure.write);
    int failure = 0;
    if (pid < 0) {
      startError_ = std::string("cannot fork: ") + std::strerror(errno);
    } else if (::read(execFailure.read, &failure, sizeof failure) == sizeof failure) {
      // A full errno was read, so exec failed and the child already exited with 127; it is reaped
      // here and pid_ stays unset.
      startError_ = command.front() + " cannot be started: " + std::strerror(failure);
      int status = 0;
      ::waitpid(pid, &status, 0);
    } else {
      pid_ = pid;
    }
  }
  for (int* fd : {&in, &out, &err, &execFailure.read, &execFailure.write}) Close(fd);
  if (!Started()) {
    Close(&input_);
    Close(&output_);
  }
}

ChildProcess::~ChildProcess() {
  CloseInput();
  Close(&output_);
  if (!Ended()) {
    Stop();
    Wait();
  }
}

bool ChildProcess::ReadLine(std::string* line) {
  line->clear();
  char c = 0;
  for (;;) {
    // Reads one byte at a time so nothing past the newline is consumed; end of output before a
    // newline returns false, leaving the partial text in *line.
    const ssize_t n = output_ < 0 ? 0 : ::read(output_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    line->push_back(c);
  }
}

void ChildProcess::CloseInput() { Close(&input_); }

void ChildProcess::Reaped(int status) {
  ended_ = true;
  exitCode_ = ExitCodeOf(status);
}

bool ChildProcess::Ended() {
  if (!Started() || ended_) return true;
  int status = 0;
  // WNOHANG returns 0 while the child still runs; any result but the pid, errors included, counts
  // as not ended.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  Reaped(status);
  return true;
}

int ChildProcess::Wait() {
  if (Started() && !ended_) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    Reaped(status);
  }
  return exitCode_;
}

void ChildProcess::Stop() {
  if (Started() && !ended_) ::kill(pid_, SIGTERM);
}

ProcessGroup::ProcessGroup(const std::vector<std::string>& command, const std::string& workingFolder) {
  // Orphans of the group become children of this program, which can wait for them.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn reports failure as its return value, not through errno; pgroup 0 makes the child
  // lead a group numbered by its own pid.
  const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error == 0) {
    group_ = pid;
  } else {
    leaderEnded_ = true;
    ADD_FAILURE() << "cannot start " << command.front() << ": " << std::strerror(error);
  }
}

ProcessGroup::~ProcessGroup() { Kill(); }

void ProcessGroup::Reaped(int status) {
  leaderEnded_ = true;
  exitCode_ = ExitCodeOf(status);
}

void ProcessGroup::Kill() {
  if (group_ <= 0) return;
  ::kill(-group_, SIGKILL);
  int status = 0;
  for (;;) {
    const pid_t pid = ::waitpid(-group_, &status, 0);
    if (pid == group_) Reaped(status);
    // Loops until waitpid fails with something other than EINTR, normally ECHILD once no member is
    // left; only the leader's status is kept.
    if (pid < 0 && errno != EINTR) break;
  }
  group_ = -1;
}

int ProcessGroup::Wait() {
  if (group_ > 0 && !leaderEnded_) {
    int status = 0;
    while (::waitpid(group_, &status, 0) < 0 && errno == EINTR) {
    }
    Reaped(status);
  }
  return exitCode_;
}

}  // namespace testsupport
