#pragma once
// TProgressMonitor: carries the unpacker's events to the progress display and file
// label, asks the user what to do when a file cannot be written or is damaged, and
// passes log lines on. Displays are optional: a silent run attaches none.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Errors.h"

namespace setup {

// The overall progress display. A display may refuse a maximum it cannot show.
class TProgressBar {
 public:
  virtual ~TProgressBar() = default;
  virtual bool SetMax(std::int32_t value) = 0;  // false: refused
  virtual std::int32_t Max() const = 0;
  virtual void SetMin(std::int32_t value) = 0;
  virtual std::int32_t Min() const = 0;
  virtual void SetPosition(std::int32_t value) = 0;
  virtual std::int32_t Position() const = 0;
};

// Shows the name of the entry being written.
class TFileLabel {
 public:
  virtual ~TFileLabel() = default;
  virtual void SetCaption(const std::string& caption) = 0;
};

using TonProgressMonitorLogEvent = std::function<void(const std::string& LogMessage)>;

// Why the unpacker skips a file.
enum TSkipReason : int {
  srBadPassword = 0,
  srNoOverwrite = 1,
  srFileOpenError = 2,
  srCreateError = 3,
};

// The detail message of an unpacking error (language string 186): error number -1,
// the target's full path, the error's title and its detail.
std::string UnpackDetailMessage(const std::string& fullPath, const std::string& title, const std::string& detail);

class TProgressMonitor {
 public:
  TProgressMonitor() = default;
  TProgressMonitor(const TProgressMonitor&) = delete;
  TProgressMonitor& operator=(const TProgressMonitor&) = delete;

  TProgressBar* ProgressBar = nullptr;
  TProgressBar* FileProgressBar = nullptr;  // 0-100 % of the current entry
  TFileLabel* FileLabel = nullptr;
  TonProgressMonitorLogEvent OnLogMessage;
  bool Silent = false;     // no questions: each takes its skip answer
  bool AbortFlag = false;  // the whole installation stops
  bool AbortedByUser = false;  // ... because the user answered Abort
  bool RetryFlag = false;  // the current entry is tried again
  // A file could not be written for want of space: the unpacking stopped there.
  bool DiskFull = false;
  // Entries refused or left unwritten by an error (not those skipped by an answer about
  // a read-only target).
  int FailedEntries = 0;

  // In the caller's units (bytes); -1 without a display. A display that refuses the
  // maximum is driven in units of 1024 bytes.
  std::int32_t Max() const;
  void SetMax(std::int32_t value);
  std::int32_t Min() const;
  void SetMin(std::int32_t value);
  std::int32_t Position() const;
  void SetPosition(std::int32_t value);
  const std::string& CurrentFile() const { return fCurrentFile; }
  void Log(const std::string& aMessage) const;
  // Logs a file or archive that was not written as asked, and counts it.
  void LogProblem(const std::string& aMessage);
  int ProblemCount() const { return fProblemCount; }
  const std::string& FirstProblem() const { return fFirstProblem; }

  // The unpacker's events. fileName and fullPath are the target's full path.
  void StartUnZip(const std::string& fileName, std::uint64_t uncompressedSize);
  void FilePercentDone(std::int32_t percent);
  // The written data of fullPath fails its check; sets RetryFlag / AbortFlag by the answer.
  void BadCRC(std::uint32_t calculatedCrc, std::uint32_t storedCrc, const std::string& fullPath);
  // The file cannot be written (cause: the system's reason, when known); sets RetryFlag /
  // AbortFlag by the answer and returns RetryFlag.
  bool SkippingFile(TSkipReason reason, const std::string& fullPath,
                    platform::ErrorCode cause = platform::error::kSuccess);

  // The unpacker's questions (caption language string 109, error icon). Continue (1),
  // Retry (2), Abort (3); and Continue (1), Abort (2). 0: closed without an answer.
  std::uint16_t AskContinueRetryAbort(const std::string& message) const;
  std::uint16_t AskContinueAbort(const std::string& message) const;

 private:
  // Asks about a damaged or unwritable entry unless silent and sets the flags by the answer.
  void AskAboutEntry(const std::string& message);

  std::string fCurrentFile;
  std::int32_t fCurrentFileSize = 0;  // bytes per percent of the current entry
  std::int32_t fProgress = 0;         // overall bar's raw position when the entry started
  std::int32_t fFaktor = 1;
  int fProblemCount = 0;
  std::string fFirstProblem;
};

}  // namespace setup
