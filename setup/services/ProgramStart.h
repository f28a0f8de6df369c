#pragma once
// Starting programs from command lines, with or without waiting for them.
#include <functional>
#include <string>

#include "platform/Process.h"

namespace setup {

// Processes the pending events of the user interface; returns false when the
// application is ending. The wizard sets one; without it nothing is processed.
using MessagePump = std::function<bool()>;
void SetMessagePump(MessagePump pump);
// Runs the pump once when one is set; false when the application is ending.
bool ProcessMessages();

// Starts the command line's program in the current folder with the caller's
// environment. The result is whether the program was started; a failure shows nothing,
// the caller reports it.
bool StartProgram(const std::string& commandLine);

// Starts as StartProgram does and waits until the program ends, the application ends
// or stopWaiting is set (by the user's Stop or Cancel; the program itself keeps
// running), running the message pump about every millisecond. stopWaiting is cleared
// before the wait. The result is whether the program was started.
bool StartProgramAndWait(const std::string& commandLine, bool& stopWaiting);

// The same for a program of another maker (a driver's or run time's installer): paths
// among its arguments reach it in the system's own form, and the result tells whether
// it started, whether it ended while waited for, and with which exit code.
platform::StartResult StartForeignProgramAndWait(const std::string& commandLine, bool& stopWaiting);

}  // namespace setup
