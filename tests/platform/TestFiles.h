#pragma once
// Shared by the platform tests.
#include <string>

namespace platformtest {

// The folder of the running test program in drive form, with a trailing backslash;
// the programs and modules the tests run are built beside it.
std::string ProgramFolder();
// The same folder, native.
std::string NativeProgramFolder();

// Text of a drive-form file, or "<missing>".
std::string ReadText(const std::string& path);

}  // namespace platformtest
