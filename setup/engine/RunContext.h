#pragma once
// Everything one run of the installer keeps while it runs: the run's settings, the
// script's variables, the loader's lists, the open script and clean-up record. The run
// owns it (RunSetup, or a test); the engine refers to it, and code below the engine that
// has no engine at hand reaches the context current for the run.
#include <memory>
#include <string>

#include "core/MemIniFile.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "setup/script/UserVariables.h"

namespace setup {

struct TRunContext {
  TRunState Run;
  TUserVariables Variables;
  TLoaderContext Loader;
  // The open script; ScriptRead tells whether it was read from its file.
  std::shared_ptr<core::MemIniFile> Script;
  bool ScriptRead = false;
  std::unique_ptr<core::MemIniFile> CleanUpRecord;
  // The workstation-update file written by this run; empty when none.
  std::string WSUpdateFile;
  // Set by the user's Stop or Cancel to end the wait for an external program.
  bool StopWaitingForProgram = false;
  // Cleared when the user chose to ignore all further attribute errors.
  bool ReportAttrErrors = true;
};

// The context of the run in progress. Calling it while no TRunScope lives is a
// programming error and ends the program.
TRunContext& CurrentRunContext();

// A fresh context, current for the lifetime of this object; the context current before
// it is current again afterwards.
class TRunScope {
 public:
  TRunScope();
  ~TRunScope();
  TRunScope(const TRunScope&) = delete;
  TRunScope& operator=(const TRunScope&) = delete;

  TRunContext& Context() { return fContext; }

 private:
  TRunContext fContext;
  TRunContext* fPrevious;
};

}  // namespace setup
