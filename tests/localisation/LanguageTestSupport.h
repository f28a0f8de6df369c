#pragma once
// A program folder C:\prog\ on a private drive C:, with test string modules copied in
// on demand, and the messages and fatal exits of the Language unit recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "tests/support/TempState.h"

namespace languagetest {

inline constexpr const char* kProgramFolder = "C:\\prog\\";

class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest() {
    localisation::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
  }
  ~LanguageTest() override { localisation::SetMessageHandler({}); }

  // Copies a test module (e.g. "Lexmod_uk") into the program folder.
  void InstallModule(const std::string& name) {
    const std::string file = name + std::string(platform::kLibrarySuffix);
    std::ifstream in(std::string(TEST_MODULES_DIR) + "/" + file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    PutFile(file, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  void PutFile(const std::string& name, const std::string& bytes) { state_.WriteNative("drive_c/prog/" + name, bytes); }
  static std::string InProgramFolder(const std::string& name) { return kProgramFolder + name; }
  static std::string ModuleFile(const std::string& name) { return name + std::string(platform::kLibrarySuffix); }
  static std::string CantFind(const std::string& path) {
    return "Can't find \"" + path + "\". Please Make sure the file is in the application directory and try again!";
  }

  testsupport::TempState state_;
  std::vector<std::string> messages_;
};

}  // namespace languagetest
