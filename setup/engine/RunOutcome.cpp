#include "setup/engine/RunOutcome.h"

namespace setup {

void TRunOutcome::End(TRunEnd end, const std::string& reason) {
  if (end_ != TRunEnd::Done) return;
  end_ = end;
  reason_ = reason;
}

void TRunOutcome::Fatal(const std::string& reason) {
  if (end_ == TRunEnd::Fatal) return;
  end_ = TRunEnd::Fatal;
  reason_ = reason;
}

void TRunOutcome::CountProblem(const std::string& text, int count) {
  if (count <= 0) return;
  if (problems_ == 0) firstProblem_ = text;
  problems_ += count;
}

TRunEnd TRunOutcome::Result() const {
  if (end_ == TRunEnd::Done && problems_ > 0) return TRunEnd::Failed;
  return end_;
}

int TRunOutcome::ExitCode() const {
  switch (Result()) {
    case TRunEnd::Done: return kExitDone;
    case TRunEnd::Failed: return kExitFailed;
    case TRunEnd::Stopped: return kExitStopped;
    case TRunEnd::Fatal: return kExitFatal;
  }
  return kExitFailed;
}

std::string TRunOutcome::Reason() const {
  if (end_ != TRunEnd::Done) return reason_;
  if (problems_ == 0) return {};
  if (problems_ == 1) return firstProblem_;
  return firstProblem_ + " (and " + std::to_string(problems_ - 1) + " more, see above)";
}

std::string OutcomeLine(const TRunOutcome& outcome) {
  // One line: a message's own line breaks ("&&", CR, LF) become blanks.
  std::string reason = outcome.Reason();
  for (std::size_t at; (at = reason.find("&&")) != std::string::npos;) reason.replace(at, 2, " ");
  for (char& c : reason)
    if (c == '\r' || c == '\n') c = ' ';
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  const char* how = outcome.Result() == TRunEnd::Stopped ? "stopped" : "failed";
  return std::string("Setup ") + how + " (exit code " + std::to_string(outcome.ExitCode()) + "): " + reason;
}

}  // namespace setup
