#pragma once
// A program folder "prog" in the folder that stands for the test's drive C:, with test
// string modules copied in on demand, and the messages and fatal exits of the Language
// unit recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "tests/support/TempState.h"

namespace languagetest {

class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest() {
    localisation::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
  }
  ~LanguageTest() override {
    // A loaded module cannot be deleted on Windows: the unit starts over, which frees its
    // modules, before the test's folder is removed.
#if defined(NORVANE_LANGUAGE_SETUP)
    localisation::UnloadLanguage();
#else
    localisation::InitLanguage(ProgramFolder());
#endif
    localisation::SetMessageHandler({});
  }

  // Copies a test module (e.g. "Lexmod_uk") into the program folder.
  void InstallModule(const std::string& name) {
    const std::string file = name + std::string(platform::kLibrarySuffix);
    std::ifstream in(std::string(TEST_MODULES_DIR) + "/" + file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    PutFile(file, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  void PutFile(const std::string& name, const std::string& bytes) { state_.WriteNative("drive_c/prog/" + name, bytes); }
  // Drive form, with a closing backslash.
  std::string ProgramFolder() const { return state_.Drive() + "prog\\"; }
  std::string InProgramFolder(const std::string& name) const { return ProgramFolder() + name; }
  static std::string ModuleFile(const std::string& name) { return name + std::string(platform::kLibrarySuffix); }
  static std::string CantFind(const std::string& path) {
    return "Can't find \"" + path + "\". Please Make sure the file is in the application directory and try again!";
  }

  testsupport::TempState state_;
  std::vector<std::string> messages_;
};

}  // namespace languagetest
