#pragma once
// The installer's log file: plain lines ended by CR LF. The file stays without byte-order
// mark while every text appended to it is ASCII; the first other text converts what is
// there from the ANSI code page to UTF-8 and puts the UTF-8 mark in front, and every
// later text is appended in UTF-8.
#include <ctime>
#include <string>

namespace setup {

// "<temporary folder><program base name>_DDMMYY_HHMMSS.log"; the base name is the
// program's file name cut at its first point.
std::string MakeLogFileName(const std::string& temporaryFolder, const std::string& programFile,
                            const std::tm& localTime);

// Appends the message and a line break; creates the file when missing. Returns false
// when the file cannot be written.
bool AppendLogLine(const std::string& logFileName, const std::string& message);

}  // namespace setup
