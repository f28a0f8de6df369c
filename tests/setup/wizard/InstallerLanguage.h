#pragma once
// A fixture whose texts come from the installer's real language modules beside the
// test program, in a private state folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/Language.h"
#include "tests/support/TempState.h"

namespace wizardtest {

class InstallerLanguage : public ::testing::Test {
 protected:
  static void UseLanguage(const std::string& code) {
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage(code);
  }

  testsupport::TempState state_;
};

}  // namespace wizardtest
