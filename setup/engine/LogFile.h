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
// when the file cannot be written. While a TLogBatch lives, ASCII lines are gathered and
// written in pieces of some kilobytes (a failure then shows at the next piece).
bool AppendLogLine(const std::string& logFileName, const std::string& message);

// Gathers the log lines of a stretch of many (unpacking one archive: a line per file),
// so that they cost one write per piece instead of an opening of the file each; what is
// gathered is written when the batch ends, also by an exception.
class TLogBatch {
 public:
  TLogBatch();
  ~TLogBatch();
  TLogBatch(const TLogBatch&) = delete;
  TLogBatch& operator=(const TLogBatch&) = delete;
};

}  // namespace setup
