// The installer flavour of the Language unit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/localisation/LanguageTestSupport.h"

namespace {

using namespace localisation;
using Messages = std::vector<std::string>;

class SetupLanguage : public languagetest::LanguageTest {
 protected:
  SetupLanguage() {
    SetFatalExitHandler([this](int code) { exitCodes_.push_back(code); });
  }
  ~SetupLanguage() override { SetFatalExitHandler({}); }

  void Init(const std::vector<std::string>& arguments = {}) const {
    InitLanguage(InProgramFolder("setup" + std::string(platform::kExecutableSuffix)), arguments);
  }

  std::vector<int> exitCodes_;
};

struct SettingsCase {
  std::vector<std::string> arguments;
  const char* code;
};

// The arguments name the case (the test's name carries them, so they must not change
// between runs).
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.arguments); }

class SetupLanguageSettings : public SetupLanguage, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SetupLanguageSettings, SettingsFileFollowsTheArguments) {
  PutFile("setup.ini", "[Language]\nLangCode=own\n");
  PutFile("WSTATION.INI", "[Language]\nLangCode=ws\n");
  PutFile("CLEANUP.INI", "[Language]\nLangCode=cu\n");
  Init(GetParam().arguments);
  EXPECT_EQ(GetLanguageCode(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SetupLanguageSettings,
                         ::testing::Values(SettingsCase{{}, "own"}, SettingsCase{{"/G"}, "ws"},
                                           SettingsCase{{"/CLEANUP"}, "cu"}, SettingsCase{{"/CleanUp"}, "cu"},
                                           SettingsCase{{"/S:x", "/g", "/CLEANUP"}, "ws"},
                                           SettingsCase{{"/CLEANUP", "/G"}, "cu"}, SettingsCase{{"/GU:C:\\ws"}, "own"},
                                           SettingsCase{{"/CLEANUPX", "C:\\prog\\CLEANUP.INI"}, "own"}));

TEST_F(SetupLanguage, DefaultsToDanish) {
  Init();
  EXPECT_EQ(GetLanguageCode(), "dk");
  EXPECT_EQ(LanguageModuleName(), ModuleFile("setup_dk"));
}

TEST_F(SetupLanguage, CleanUpRunReadsCleanupIni) {
  InstallModule("setup_uk");
  PutFile("CLEANUP.INI", "[Language]\r\nLangCode=UK\r\n");
  Init({"/CLEANUP"});
  EXPECT_EQ(GetLanguageCode(), "UK");
  EXPECT_EQ(LanguageModuleName(), ModuleFile("setup_uk"));  // file names in lower case
  EXPECT_EQ(GetLanguageString(1), "English one");
}

TEST_F(SetupLanguage, EmptyTextStaysEmpty) {
  InstallModule("setup_dk");
  InstallModule("setup_uk");
  Init();
  EXPECT_EQ(GetLanguageString(1), "Dansk én");
  EXPECT_EQ(GetLanguageString(2), "");
  EXPECT_EQ(GetLanguageString(3), "");
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += "ø";
  EXPECT_EQ(GetLanguageString(100), long_text);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SetupLanguage, MissingModuleEndsTheProgram) {
  InstallModule("setup_uk");  // never used in its place
  Init();
  EXPECT_EQ(GetLanguageString(1), "");
  EXPECT_EQ(messages_, (Messages{CantFind(InProgramFolder(ModuleFile("setup_dk")))}));
  EXPECT_EQ(exitCodes_, (std::vector<int>{1}));
  EXPECT_EQ(GetLanguageCode(), "dk");
}

TEST_F(SetupLanguage, UnloadLetsTheNextRequestLoadAnew) {
  InstallModule("setup_dk");
  InstallModule("setup_uk");
  Init();
  EXPECT_EQ(GetLanguageString(1), "Dansk én");
  SetLanguage("uk");
  EXPECT_EQ(GetLanguageString(1), "Dansk én");  // the loaded module stays in use
  UnloadLanguage();
  EXPECT_EQ(GetLanguageString(1), "English one");
}

TEST_F(SetupLanguage, ScriptFileDecodesEscapes) {
  PutFile("SetupStrings.h", "IDS_NAME = 10,\nIDS_LINES = 11,\n");
  PutFile("setupdk.rc",
          "#include \"SetupStrings.h\"\n\nSTRINGTABLE\n{\n  IDS_NAME, \"Name\\251\"\n"
          "  IDS_LINES, \"one\\ntwo \\042q\\042 \\256\\260\"\n}\n");
  PutFile("setup.ini", "[Language]\nLangCode=dk\nUseRCFile=1\n");
  Init();
  EXPECT_EQ(GetLanguageString(10), "Name©");
  EXPECT_EQ(GetLanguageString(11), "one\ntwo \"q\" ®°");
  EXPECT_EQ(GetLanguageString(12), "");
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(exitCodes_.empty());
}

TEST_F(SetupLanguage, BrokenScriptEndsTheProgram) {
  InstallModule("setup_dk");
  PutFile("setupdk.rc", "STRINGTABLE\n{\nIDS_NAME, \"x\"\n");
  PutFile("setup.ini", "[Language]\nUseRCFile=1\n");
  Init();
  EXPECT_EQ(GetLanguageString(1), "");  // no fallback to the module
  EXPECT_EQ(messages_, (Messages{"Error in : \"" + InProgramFolder("setupdk.rc")}));
  EXPECT_EQ(exitCodes_, (std::vector<int>{1}));
}

}  // namespace
