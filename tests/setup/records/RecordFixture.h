#pragma once
// A run context in a private state folder with the installer's English texts (from the
// language module beside the test program) and a script read from text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "localisation/Language.h"
#include "setup/script/Macros.h"
#include "tests/setup/macros/MacroFixture.h"

namespace recordtest {

class RecordFixture : public macrotest::MacroFixture {
 protected:
  RecordFixture() {
    localisation::InitLanguage(std::vector<std::string>{});
    localisation::SetLanguage("uk");
    run_.Context().Run.SystemPath = "C:\\NORVANE";
  }

  static core::MemIniFile Ini(const std::string& text) {
    core::MemIniFile ini;
    ini.LoadFromBytes(text);
    return ini;
  }

  static std::string Expanded(std::string text) {
    setup::ExpandMacros(nullptr, nullptr, nullptr, false, text);
    return text;
  }
};

}  // namespace recordtest
