#pragma once
// A run in a private state folder: drive C: and the registry store lie in the fixture's
// temporary folder; the run state and the user variables start empty and texts come
// from the English language module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/Language.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "setup/script/UserVariables.h"
#include "tests/support/TempState.h"

namespace optionstest {

class OptionsFixture : public ::testing::Test {
 protected:
  OptionsFixture() {
    state.SetVariable("TMPDIR", state.Root() + "/tmp");
    state.WriteNative("tmp/.keep", "");
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage("uk");
  }
  // A file on drive C:, by its path below the drive.
  void WriteC(const std::string& relative, const std::string& bytes) const { state.WriteNative("drive_c/" + relative, bytes); }
  std::string ReadC(const std::string& relative) const { return state.ReadNative("drive_c/" + relative); }
  // A path on drive C: in drive form, by its path below the drive.
  std::string C(const std::string& relative) const { return state.Drive() + relative; }

  setup::TRunScope run_;
  testsupport::TempState state;
};

}  // namespace optionstest
