// Fuzz target: the input is a setup script. The loader opens it, reads its system
// information (the embedded licence and picture blocks included), the dialog texts,
// information texts and options of the install set and of the update set, and its
// language; the list reader also gets the raw text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Lists.h"
#include "fuzz/FuzzState.h"
#include "platform/FileSystem.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"

namespace {

// Every archive a sub-option names measures the same: the unpacker is not under test.
constexpr std::int32_t kArchiveMatchingSize = 4096;

void LoadScript() {
  setup::OpenScript();
  setup::TSetupEngine engine;
  engine.Silent = true;
  engine.doLog = false;
  setup::LoadSystemInfo(engine);
  const setup::TArchiveMatchingSize matchingSize = [](const std::string&, const std::string&) {
    return kArchiveMatchingSize;
  };
  for (const int installMode : {1, 2}) {
    engine.InstallMode = installMode;
    setup::LoadMainOptions(engine, matchingSize);
  }
  setup::ReadScriptLanguage(false);
  setup::ReadScriptLanguage(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = (fuzzsupport::PrepareProcess(), true);
  (void)prepared;
  fuzzsupport::ResetRun();
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  if (platform::WriteFileAtomic(fuzzsupport::kScriptFile, script) != platform::error::kSuccess) std::abort();
  LoadScript();
  core::SplitList(script);
  core::SplitList(script, ',');
  core::SplitPlainList(script);
  setup::CloseScript();
  return 0;
}
