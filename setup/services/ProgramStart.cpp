/*
 * Starts programs through the platform's process call. The waiting forms keep the user interface
 * alive with the message pump set by SetMessagePump. That pump is one stored object shared by
 * every wait and by ProcessMessages.
 */
#include "setup/services/ProgramStart.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/Process.h"

namespace setup {
namespace {

MessagePump messagePump;

bool Started(const platform::StartResult& result) { return result.error == platform::error::kSuccess; }

platform::StartResult WaitFor(const std::string& commandLine, bool& stopWaiting, platform::ArgumentPaths paths) {
  // It is cleared first so that a Stop from an earlier wait does not end this one at once.
  stopWaiting = false;
  const auto keepWaiting = [&stopWaiting] {
    // Waiting ends as soon as this returns false: the pump reports the application ending, or
    // stopWaiting was set.
    return ProcessMessages() && !stopWaiting;
  };
  return platform::StartProcess(commandLine, "", true, keepWaiting, paths);
}

}  // namespace

void SetMessagePump(MessagePump pump) { messagePump = std::move(pump); }

// With no pump set this is true, so a wait lasts until the program ends or stopWaiting is set.
bool ProcessMessages() { return !messagePump || messagePump(); }

bool StartProgram(const std::string& commandLine) {
  return Started(platform::StartProcess(commandLine, "", false));
}

bool StartProgramAndWait(const std::string& commandLine, bool& stopWaiting) {
  return Started(WaitFor(commandLine, stopWaiting, platform::ArgumentPaths::kAsWritten));
}

platform::StartResult StartForeignProgramAndWait(const std::string& commandLine, bool& stopWaiting) {
  // Unlike StartProgramAndWait, the whole result is returned, not just whether the program
  // started.
  return WaitFor(commandLine, stopWaiting, platform::ArgumentPaths::kSystemForm);
}

}  // namespace setup
