#include "setup/install/ProgressMonitor.h"

#include <string_view>

#include "core/Format.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

// A display that cannot show the maximum counts in these units.
constexpr std::int32_t kLargeUnit = 1024;

std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }

struct SkipText {
  std::string_view title;
  std::string_view detail;
};

SkipText SkipTextOf(TSkipReason reason) {
  switch (reason) {
    case srBadPassword:
      return {"BAD Password", "Target file is password proteceted"};
    case srNoOverwrite:
      return {"ReadOnly Error", "Target file is marked as readonly"};
    case srFileOpenError:
      return {"File open Error", "Can't open target file"};
    case srCreateError:
      return {"File create Error", "Can't create target file"};
  }
  return {};
}

// The reason a file could not be written, as the detail of its message says it.
std::string CauseText(platform::ErrorCode cause) {
  return cause == platform::error::kDiskFull ? "disk full" : platform::ErrorMessage(cause);
}

// Bar arithmetic is 32-bit and wraps as the display's own would.
std::int32_t Wrapped(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

std::string UnpackDetailMessage(const std::string& fullPath, const std::string& title, const std::string& detail) {
  return core::Format(Text(setupstrings::IDS_UNPACK_DETAIL), {-1, fullPath, title, detail});
}

std::int32_t TProgressMonitor::Max() const {
  return ProgressBar ? Wrapped(std::int64_t{ProgressBar->Max()} * fFaktor) : -1;
}

void TProgressMonitor::SetMax(std::int32_t value) {
  if (!ProgressBar) return;
  fFaktor = 1;
  if (ProgressBar->SetMax(value)) return;
  ProgressBar->SetMax(value / kLargeUnit);
  fFaktor = kLargeUnit;
}

std::int32_t TProgressMonitor::Min() const { return ProgressBar ? ProgressBar->Min() : -1; }

void TProgressMonitor::SetMin(std::int32_t value) {
  if (ProgressBar) ProgressBar->SetMin(value);
}

std::int32_t TProgressMonitor::Position() const {
  return ProgressBar ? Wrapped(std::int64_t{ProgressBar->Position()} * fFaktor) : -1;
}

void TProgressMonitor::SetPosition(std::int32_t value) {
  if (ProgressBar) ProgressBar->SetPosition(value / fFaktor);
}

void TProgressMonitor::Log(const std::string& aMessage) const {
  if (OnLogMessage) OnLogMessage(aMessage);
}

void TProgressMonitor::LogProblem(const std::string& aMessage) {
  if (fProblemCount++ == 0) fFirstProblem = aMessage;
  Log(aMessage);
}

void TProgressMonitor::StartUnZip(const std::string& fileName, std::uint64_t uncompressedSize) {
  fCurrentFile = fileName;
  fCurrentFileSize = Wrapped(static_cast<std::int64_t>(uncompressedSize / 100));
  if (FileLabel) FileLabel->SetCaption(fileName);
  if (FileProgressBar) FileProgressBar->SetPosition(0);
  if (ProgressBar) fProgress = ProgressBar->Position();
  Log(fileName);
}

void TProgressMonitor::FilePercentDone(std::int32_t percent) {
  if (FileProgressBar) FileProgressBar->SetPosition(percent);
  if (!ProgressBar) return;
  const std::int32_t done = Wrapped(std::int64_t{percent} * fCurrentFileSize);
  ProgressBar->SetPosition(Wrapped(std::int64_t{done / fFaktor} + fProgress));
}

void TProgressMonitor::BadCRC(std::uint32_t calculatedCrc, std::uint32_t storedCrc, const std::string& fullPath) {
  const std::string detail = core::Format(" Target file CRC = %x expected CRC = %x ", {calculatedCrc, storedCrc});
  AskAboutEntry(UnpackDetailMessage(fullPath, "CRC Error", detail));
  LogProblem("BAD CRC:  " + fullPath);
}

bool TProgressMonitor::SkippingFile(TSkipReason reason, const std::string& fullPath, platform::ErrorCode cause) {
  const SkipText text = SkipTextOf(reason);
  std::string detail(text.detail);
  if (cause != platform::error::kSuccess) detail += ": " + CauseText(cause);
  const std::string message = UnpackDetailMessage(fullPath, std::string(text.title), detail);
  AskAboutEntry(message);
  LogProblem(message);
  return RetryFlag;
}

std::uint16_t TProgressMonitor::AskContinueRetryAbort(const std::string& message) const {
  bool unusedCheckBox = false;
  return ShowMsgDialog(Text(setupstrings::IDS_CAPTION_ERROR), message, mtError, 3, Text(setupstrings::IDS_BTN_CONTINUE),
                       Text(setupstrings::IDS_BTN_RETRY_FILE), Text(setupstrings::IDS_BTN_ABORT), "", false, "",
                       unusedCheckBox);
}

std::uint16_t TProgressMonitor::AskContinueAbort(const std::string& message) const {
  bool unusedCheckBox = false;
  return ShowMsgDialog(Text(setupstrings::IDS_CAPTION_ERROR), message, mtError, 2, Text(setupstrings::IDS_BTN_CONTINUE),
                       Text(setupstrings::IDS_BTN_ABORT), "", "", false, "", unusedCheckBox);
}

void TProgressMonitor::AskAboutEntry(const std::string& message) {
  if (Silent) {
    RetryFlag = false;
    return;
  }
  switch (AskContinueRetryAbort(message)) {
    case 1:
      RetryFlag = false;
      break;
    case 2:
      RetryFlag = true;
      break;
    case 3:
      AbortFlag = true;
      AbortedByUser = true;
      RetryFlag = false;
      break;
    default:
      break;
  }
}

}  // namespace setup
