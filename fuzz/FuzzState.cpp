#include "fuzz/FuzzState.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "setup/script/UserVariables.h"
#include "setup/script/options.h"
#include "tests/support/TempState.h"

namespace fuzzsupport {
namespace {

// The installation folder does not exist: a "%WSUPDATE%" in an input then costs a
// failed write instead of leaving a new file behind for every run.
constexpr const char* kSystemPath = "C:\\Norvane\\System";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz set-up failed: %s\n", what.c_str());
  std::abort();
}

}  // namespace

testsupport::TempState& ProcessState() {
  static testsupport::TempState state;
  return state;
}

void PrepareProcess() {
  ProcessState();
  if (platform::ForceDirectories("C:\\media") != platform::error::kSuccess) Fail("cannot create C:\\media");
  if (platform::WriteFileAtomic(std::string(kSourcePath) + "data.zip", "") != platform::error::kSuccess)
    Fail("cannot create the archive");
  localisation::InitLanguage(std::vector<std::string>{});
  localisation::SetLanguage("uk");
  if (localisation::GetLanguageString(setupstrings::IDS_CAPTION_ERROR).empty())
    Fail("no texts: " + localisation::LanguageModuleName() + " must lie beside the program");
}

void ResetRun() {
  setup::CloseScript();
  setup::ResetLoaderContext();
  setup::UserVariables() = setup::TUserVariables{};
  setup::ReportAttrErrors = true;
  setup::TRunState& run = setup::RunState();
  run = setup::TRunState{};
  run.ScriptFile = kScriptFile;
  run.SourcePath = kSourcePath;
  run.SystemPath = kSystemPath;
}

}  // namespace fuzzsupport
