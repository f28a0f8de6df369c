#include "setup/services/ProgramStart.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/Process.h"

namespace setup {


namespace {

MessagePump messagePump;

bool Started(const platform::StartResult& result) { return result.error == platform::error::kSuccess; }

}  // namespace

void SetMessagePump(MessagePump pump) { messagePump = std::move(pump); }

bool ProcessMessages() { return !messagePump || messagePump(); }

bool StartProgram(const std::string& commandLine) {
  return Started(platform::StartProcess(commandLine, "", false));
}

bool StartProgramAndWait(const std::string& commandLine, bool& stopWaiting) {
  stopWaiting = false;
  const auto keepWaiting = [&stopWaiting] {
    return ProcessMessages() && !stopWaiting;
  };
  return Started(platform::StartProcess(commandLine, "", true, keepWaiting));
}

}  // namespace setup
