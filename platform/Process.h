#pragma once
// Starting programs from Windows-form command lines.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"

namespace platform {

// Splits a command line as the original run time does: blanks outside double quotes
// separate arguments, a double quote toggles quoting and is dropped, there are no
// escapes ("/s:\"Z:\my dir\\\"" is one argument ending in a backslash).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Called about every millisecond while waiting; returning false stops the wait (the
// program keeps running).
using WaitPump = std::function<bool()>;

struct StartResult {
  ErrorCode error = error::kSuccess;  // the program could not be started
  bool finished = false;              // waited until it ended
  std::uint32_t exitCode = 0;         // valid when finished
};

// How the arguments after the program reach it. Our own programs read paths in drive
// form; a program of another maker reads them as the system writes them, so an
// argument that is an absolute path on a mapped drive or share is handed over as the
// system's path.
enum class ArgumentPaths { kAsWritten, kSystemForm };

// Starts the program named by the first argument of commandLine (mapped through the
// path view; a name without folder is searched on the system's search path).
// workingFolder empty: the current folder. With wait, blocks until the program ends or
// the pump stops the wait.
StartResult StartProcess(const std::string& commandLine, const std::string& workingFolder, bool wait,
                         const WaitPump& pump = {}, ArgumentPaths paths = ArgumentPaths::kAsWritten);

}  // namespace platform
