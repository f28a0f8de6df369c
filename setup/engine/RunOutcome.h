#pragma once
// How a run ended, and the one route from that to the process's exit code and the
// reason the log and a silent caller are given. Every part of the installer that ends a
// run early, or goes on after something it was asked to do could not be done, tells the
// outcome; nothing else decides the exit code.
#include <string>

namespace setup {

// Exit codes of the program.
inline constexpr int kExitDone = 0;     // the run did what was asked
inline constexpr int kExitFatal = 1;    // cannot start, unknown switch, the fatal stop
inline constexpr int kExitFailed = 2;   // the run ended through a failure, or left work undone
inline constexpr int kExitStopped = 3;  // the user stopped the run

enum class TRunEnd { Done, Failed, Stopped, Fatal };

class TRunOutcome {
 public:
  // The run ends early. The first reason given is the one reported: later failures
  // usually follow from it. A fatal end overrides every other.
  void Fail(const std::string& reason) { End(TRunEnd::Failed, reason); }
  void Stop(const std::string& reason) { End(TRunEnd::Stopped, reason); }
  void Fatal(const std::string& reason);
  // Something the run was asked to do was not done (count times), and the run went on;
  // text names the first.
  void CountProblem(const std::string& text, int count = 1);

  TRunEnd Result() const;
  int ExitCode() const;
  // Empty for a run that did what was asked.
  std::string Reason() const;
  int ProblemCount() const { return problems_; }

 private:
  void End(TRunEnd end, const std::string& reason);

  TRunEnd end_ = TRunEnd::Done;
  std::string reason_;
  int problems_ = 0;
  std::string firstProblem_;
};

// The line that closes the log of a run that did not do what was asked, naming why.
std::string OutcomeLine(const TRunOutcome& outcome);

}  // namespace setup
