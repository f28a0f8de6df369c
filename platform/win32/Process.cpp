// Starting programs with CreateProcessW; a wait keeps the calling thread's windows
// answering.
#include "platform/Process.h"

#include "platform/FileSystem.h"

#include "platform/win32/Native.h"

namespace platform {

namespace {

StartResult Failed(ErrorCode code) { return StartResult{code, false, 0}; }

// The program named first on the line, as the line rule reads it.
std::string ProgramOf(const std::string& commandLine) {
  const std::vector<std::string> arguments = SplitCommandLine(commandLine);
  return arguments.empty() ? std::string() : arguments.front();
}

// Waits for the process while the thread's messages are handled and the pump called
// about every millisecond; false when the pump stopped the wait.
bool WaitPumping(HANDLE process, const WaitPump& pump) {
  for (;;) {
    const DWORD woken = ::MsgWaitForMultipleObjects(1, &process, FALSE, 1, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return true;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (pump && !pump()) return false;
  }
}

}  // namespace

// The line goes to the program as written: on Windows every program reads its own
// command line, and paths are the system's already.
StartResult StartProcess(const std::string& commandLine, const std::string& workingFolder, bool wait,
                         const WaitPump& pump, ArgumentPaths) {
  const std::string program = ProgramOf(commandLine);
  if (program.empty()) return Failed(error::kFileNotFound);
  // The system would look for "<folder>.exe" instead.
  if (DirectoryExists(program)) return Failed(error::kAccessDenied);
  std::wstring folder;
  if (!workingFolder.empty()) {
    folder = win32::FullPath(workingFolder);
    if (!DirectoryExists(workingFolder)) return Failed(error::kDirectory);
  }
  std::wstring line = win32::Wide(commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started))
    return Failed(win32::LastError());
  const win32::Handle process(started.hProcess);
  const win32::Handle thread(started.hThread);
  StartResult result;
  if (!wait || !WaitPumping(process.Get(), pump)) return result;
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.Get(), &exitCode);
  result.finished = true;
  result.exitCode = exitCode;
  return result;
}

}  // namespace platform
