#pragma once
// TProgressMonitor: carries the unpacker's events to the progress display and file
// label, asks the user what to do when a file cannot be written or is damaged, and
// passes log lines on. Displays are optional: a silent run attaches none.
#include <cstdint>
#include <functional>
#include <string>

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

class TProgressMonitor {
 public:
  TProgressMonitor() = default;
  TProgressMonitor(const TProgressMonitor&) = delete;
  TProgressMonitor& operator=(const TProgressMonitor&) = delete;

  TProgressBar* ProgressBar = nullptr;
  TProgressBar* FileProgressBar = nullptr;
  TFileLabel* FileLabel = nullptr;
  TonProgressMonitorLogEvent OnLogMessage;
  bool Silent = false;
  bool AbortFlag = false;
  bool RetryFlag = false;

  // In the caller's units (bytes); -1 without a display.
  std::int32_t Max() const;
  void SetMax(std::int32_t value);
  std::int32_t Min() const;
  void SetMin(std::int32_t value);
  std::int32_t Position() const;
  void SetPosition(std::int32_t value);
  const std::string& CurrentFile() const { return fCurrentFile; }
  void Log(const std::string& aMessage) const;

  // The unpacker's events.
  void StartUnZip(const std::string& fileName, std::uint64_t uncompressedSize);
  void FilePercentDone(std::int32_t percent);
  // Bad CRC of the entry written to fullPath; sets RetryFlag / AbortFlag by the answer.
  void BadCRC(std::uint32_t calculatedCrc, std::uint32_t storedCrc, const std::string& fullPath);
  // TSkipReason as the numbers of the reason table; returns the retry answer.
  bool SkippingFile(int reason, const std::string& fullPath);

 private:
  std::string fCurrentFile;
  std::int32_t fCurrentFileSize = 0;
  std::int32_t fProgress = 0;
  std::int32_t fFaktor = 1;
};

}  // namespace setup
