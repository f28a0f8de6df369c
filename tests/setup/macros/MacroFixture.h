#pragma once
// A run context in a private state folder: drive C: and the registry lie in the
// fixture's temporary folder, and the run state, the loader's folder lists, the user
// variables and the workstation-update file start empty.
#include <gtest/gtest.h>

#include <string>

#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "setup/script/UserVariables.h"
#include "setup/script/WSUpdateFile.h"
#include "tests/support/TempState.h"

namespace macrotest {

class MacroFixture : public ::testing::Test {
 protected:
  setup::TRunScope run_;
  testsupport::TempState state;
};

}  // namespace macrotest
