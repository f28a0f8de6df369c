#pragma once
// Starting programs from command lines, with or without waiting for them.
#include <functional>
#include <string>

namespace setup {

// Set (by the user's Stop or Cancel) to end the wait of StartProgramAndWait; the
// program itself keeps running. StartProgramAndWait clears it before it waits.
extern bool StopWaitingForProgram;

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
// or StopWaitingForProgram is set, running the message pump about every millisecond.
// The result is whether the program was started.
bool StartProgramAndWait(const std::string& commandLine);

}  // namespace setup
