#include "setup/engine/LogFile.h"

#include <algorithm>
#include <cstdio>

#include "platform/Encoding.h"
#include "platform/FileSystem.h"
#include "setup/services/PathUtils.h"

namespace setup {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string TwoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
  return buffer;
}

// What a TLogBatch has gathered and not yet written.
struct PendingLines {
  int batches = 0;
  std::string file;
  std::string lines;
};

PendingLines& Pending() {
  static PendingLines pending;
  return pending;
}

// A piece this size is written at once.
constexpr std::size_t kPieceSize = 64 * 1024;

bool WritePending() {
  PendingLines& pending = Pending();
  if (pending.lines.empty()) return true;
  const bool written = platform::AppendToFile(pending.file, pending.lines) == platform::error::kSuccess;
  pending.lines.clear();
  return written;
}

}  // namespace

TLogBatch::TLogBatch() { ++Pending().batches; }

TLogBatch::~TLogBatch() {
  if (--Pending().batches == 0) WritePending();
}

std::string MakeLogFileName(const std::string& temporaryFolder, const std::string& programFile,
                            const std::tm& localTime) {
  return temporaryFolder + FileNamePart(kBaseName, programFile) + "_" + TwoDigits(localTime.tm_mday) +
         TwoDigits(localTime.tm_mon + 1) + TwoDigits(localTime.tm_year) + "_" + TwoDigits(localTime.tm_hour) +
         TwoDigits(localTime.tm_min) + TwoDigits(localTime.tm_sec) + ".log";
}

bool AppendLogLine(const std::string& logFileName, const std::string& message) {
  const std::string line = message + "\r\n";
  const bool ascii = IsAscii(line);
  PendingLines& pending = Pending();
  // Lines keep their order: what was gathered goes first.
  if (pending.file != logFileName || !ascii) WritePending();
  if (ascii && pending.batches > 0) {
    pending.file = logFileName;
    pending.lines += line;
    return pending.lines.size() < kPieceSize || WritePending();
  }
  if (ascii) return platform::AppendToFile(logFileName, line) == platform::error::kSuccess;

  const std::optional<std::string> head = platform::ReadFileBytes(logFileName, nullptr, kUtf8Bom.size());
  if (head && *head == kUtf8Bom) return platform::AppendToFile(logFileName, line) == platform::error::kSuccess;
  const std::optional<std::string> existing = platform::ReadFileBytes(logFileName);
  // The first text that is not ASCII turns the whole log into UTF-8 with a mark.
  const std::string converted =
      std::string(kUtf8Bom) + platform::AnsiToUtf8(existing.value_or(std::string())) + line;
  return platform::WriteFileAtomic(logFileName, converted) == platform::error::kSuccess;
}

}  // namespace setup
