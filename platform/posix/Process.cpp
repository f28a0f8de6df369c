// Starting programs: command lines split by the run time's rule, programs found
// through the path view, started with posix_spawn.
#include "platform/Process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <mutex>

#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

extern char** environ;

namespace platform {

namespace {

// Children started without waiting are reaped later so that none stays a zombie.
std::mutex unwaitedMutex;
// Pids of children that no one waits for: those started with wait false, or left running when the
// pump gave up.
std::vector<pid_t> unwaited;

void Remember(pid_t pid) {
  std::lock_guard lock(unwaitedMutex);
  unwaited.push_back(pid);
}

void ReapFinished() {
  std::lock_guard lock(unwaitedMutex);
  // waitpid with WNOHANG returns 0 while the child runs, so only running children stay listed.
  // Each start calls this, so finished children do not linger as zombies.
  std::erase_if(unwaited, [](pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;  // ended (pid) or not ours any more (-1)
  });
}

// A name with no backslash, slash or colon is searched for along PATH. A name such as "bin/tool"
// or "C:tool" goes through the path view instead.
bool IsBareName(const std::string& program) { return program.find_first_of("\\/:") == std::string::npos; }

bool IsExecutableFile(const std::string& native) {
  struct stat st {};
  return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.c_str(), X_OK) == 0;
}

StartResult Failed(ErrorCode code) {
  StartResult result;
  result.error = code;
  return result;
}

// The native program file: a bare name from the search path, anything else through
// the path view.
ErrorCode FindProgram(const std::string& program, std::string* native) {
  if (IsBareName(program)) {
    const std::string searchPath = posix::Environment("PATH");
    std::size_t start = 0;
    // The <= test also visits the entry after the last colon, and an empty entry means the current
    // folder. PATH "/usr/bin:" tries "/usr/bin" then ".", and an empty PATH tries only ".".
    while (start <= searchPath.size()) {
      const auto colon = std::min(searchPath.find(':', start), searchPath.size());
      const std::string folder = searchPath.substr(start, colon - start);
      start = colon + 1;
      std::string candidate = posix::JoinNative(folder.empty() ? "." : folder, program);
      if (IsExecutableFile(candidate)) {
        *native = std::move(candidate);
        return error::kSuccess;
      }
    }
    return error::kFileNotFound;
  }
  const posix::NativePath resolved = posix::ResolveNative(program);
  if (resolved.error != error::kSuccess) return resolved.error;
  struct stat st {};
  // A missing file reports not found. A folder, or a file without execute permission, reports
  // access denied.
  if (::stat(resolved.path.c_str(), &st) != 0) return posix::MissingFileError(resolved.path);
  if (!S_ISREG(st.st_mode) || ::access(resolved.path.c_str(), X_OK) != 0) return error::kAccessDenied;
  *native = resolved.path;
  return error::kSuccess;
}

ErrorCode FindWorkingFolder(const std::string& workingFolder, std::string* native) {
  // An empty working folder means the path view's current folder.
  const posix::NativePath resolved =
      workingFolder.empty() ? posix::ResolveForm(posix::CurrentFolderForm()) : posix::ResolveNative(workingFolder);
  if (resolved.error != error::kSuccess) return resolved.error;
  struct stat st {};
  if (::stat(resolved.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return error::kDirectory;
  *native = resolved.path;
  return error::kSuccess;
}

std::uint32_t ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  // For example, a child killed by signal 9 reports 137.
  if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));  // as shells report it
  return 0;
}

bool IsAbsoluteDrivePath(const std::string& argument) {
  // Only "X:\..." with a letter, or a "\\" share prefix, counts as absolute. "C:file" and "C:" are
  // left as written.
  const bool drive = argument.size() >= 3 && std::isalpha(static_cast<unsigned char>(argument[0])) &&
                     argument[1] == ':' && argument[2] == '\\';
  return drive || argument.starts_with("\\\\");
}

// Absolute drive-form paths of mapped drives and shares become native paths; every
// other argument stays as written.
void MapPathArguments(std::vector<std::string>& arguments) {
  // Argument 0 is left for FindProgram to resolve.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (!IsAbsoluteDrivePath(arguments[i])) continue;
    posix::NativePath native = posix::ResolveNative(arguments[i]);
    // An argument naming a drive or share that cannot be used stays unchanged.
    if (native.error == error::kSuccess) arguments[i] = std::move(native.path);
  }
}

ErrorCode Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                pid_t* pid) {
  std::vector<char*> argv;
  // argv[0] is the resolved native program path, not the name as written on the command line.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (std::size_t i = 1; i < arguments.size(); ++i) argv.push_back(const_cast<char*>(arguments[i].c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child changes into folder before the program starts, and this process keeps its own
  // current directory.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const int result = ::posix_spawn(pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return posix::ErrorFromErrno(result);
}

}  // namespace

StartResult StartProcess(const std::string& commandLine, const std::string& workingFolder, bool wait,
                         const WaitPump& pump, ArgumentPaths paths) {
  ReapFinished();
  std::vector<std::string> arguments = SplitCommandLine(commandLine);
  if (arguments.empty()) return Failed(error::kFileNotFound);
  if (paths == ArgumentPaths::kSystemForm) MapPathArguments(arguments);
  std::string program;
  if (const ErrorCode e = FindProgram(arguments[0], &program); e != error::kSuccess) return Failed(e);
  std::string folder;
  if (const ErrorCode e = FindWorkingFolder(workingFolder, &folder); e != error::kSuccess) return Failed(e);
  pid_t pid = 0;
  if (const ErrorCode e = Spawn(program, arguments, folder, &pid); e != error::kSuccess) return Failed(e);
  StartResult result;
  if (!wait) {
    Remember(pid);
    return result;
  }
  int status = 0;
  for (;;) {
    // With a pump, the wait polls so that the pump can run. Without one, it blocks.
    const pid_t ended = ::waitpid(pid, &status, pump ? WNOHANG : 0);
    if (ended == pid) break;
    // An interrupted wait is retried, and any other error ends the start.
    if (ended < 0 && errno != EINTR) return Failed(posix::ErrorFromErrno(errno));
    if (ended == 0) {
      // When the pump returns false, waiting stops and the result is returned without finished or
      // an exit code set.
      if (!pump()) {
        Remember(pid);  // the program keeps running
        return result;
      }
      // Sleeping for a millisecond between polls keeps the loop from spinning.
      const timespec millisecond{0, 1000000};
      ::nanosleep(&millisecond, nullptr);
    }
  }
  result.finished = true;
  result.exitCode = ExitCodeOf(status);
  return result;
}

}  // namespace platform
