/*
 * Finds the running test program's folder in drive and native form and reads a file's text, using
 * fixed fallbacks when a lookup fails.
 */
#include "tests/platform/TestFiles.h"

#include "platform/FileSystem.h"
#include "platform/System.h"

namespace platformtest {

std::string ProgramFolder() {
  const std::string program = platform::GetModuleFileName();
  // Without a backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return program.substr(0, program.find_last_of('\\') + 1);
}

std::string NativeProgramFolder() { return platform::ToNativePath(ProgramFolder()).value_or(""); }

std::string ReadText(const std::string& path) { return platform::ReadFileBytes(path).value_or("<missing>"); }

}  // namespace platformtest
