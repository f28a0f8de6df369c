// The plug-in flavour of the Language unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/localisation/LanguageTestSupport.h"
#include "platform/Encoding.h"

namespace {

using namespace localisation;
using Messages = std::vector<std::string>;

// Settings writes Language.ini into the program folder and Init starts the Language unit on that
// folder; the tests install modules and write settings before they call Init.
class PluginLanguage : public languagetest::LanguageTest {
 protected:
  void Settings(const std::string& text) { PutFile("Language.ini", text); }
  void Init() const { InitLanguage(ProgramFolder()); }
};

// The Danish letter takes more than one byte in UTF-8, so a 300-letter text is built by repeating
// the string rather than with std::string(count, char).
std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// With no Language.ini the code is "uk"; text 100 is 300 characters and comes back whole, number 0
// gives an empty string, and none of this produces a message.
TEST_F(PluginLanguage, DefaultsToEnglishWithoutSettings) {
  InstallModule("Lexmod_uk");
  Init();
  EXPECT_EQ(GetLanguageCode(), "uk");
  EXPECT_EQ(LanguageModuleName(), ModuleFile("Lexmod_uk"));
  EXPECT_EQ(GetLanguageString(1), "English one");
  EXPECT_EQ(GetLanguageString(100), std::string(300, 'x'));
  EXPECT_EQ(GetLanguageString(0), "");
  EXPECT_TRUE(messages_.empty());
}

// Danish texts that are empty (2) or missing (3) are fetched from the English module, a number
// found in neither (4) gives an empty string, and the code keeps the case in which it was written.
TEST_F(PluginLanguage, EmptyDanishTextsComeFromTheEnglishModule) {
  InstallModule("Lexmod_dk");
  InstallModule("Lexmod_uk");
  Settings("[Language]\r\nLangCode=DK\r\n");
  Init();
  EXPECT_EQ(GetLanguageCode(), "DK");
  EXPECT_EQ(LanguageModuleName(), ModuleFile("Lexmod_dk"));
  EXPECT_EQ(GetLanguageString(1), "Dansk én");
  EXPECT_EQ(GetLanguageString(2), "English two");    // empty in the Danish module
  EXPECT_EQ(GetLanguageString(3), "English three");  // not in the Danish module
  EXPECT_EQ(GetLanguageString(4), "");
  EXPECT_EQ(GetLanguageString(100), Repeat("ø", 300));
  EXPECT_TRUE(messages_.empty());
}

// Each fallback that cannot find the English module reports it once, so two lookups give two
// messages; the failure is not remembered, and the next lookup made after the module has been
// installed succeeds.
TEST_F(PluginLanguage, MissingEnglishModuleIsReportedAndTriedAgain) {
  InstallModule("Lexmod_dk");
  Settings("[Language]\nLangCode=dk\n");
  Init();
  EXPECT_EQ(GetLanguageString(1), "Dansk én");
  EXPECT_EQ(GetLanguageString(2), "");
  EXPECT_EQ(GetLanguageString(3), "");
  const std::string english = CantFind(InProgramFolder(ModuleFile("Lexmod_uk")));
  EXPECT_EQ(messages_, (Messages{english, english}));
  InstallModule("Lexmod_uk");
  EXPECT_EQ(GetLanguageString(2), "English two");
}

// Init keeps the unknown code as written; only LanguageAvailable switches it to "uk".
TEST_F(PluginLanguage, UnknownLanguageSwitchesToEnglish) {
  InstallModule("Lexmod_uk");
  Settings("[Language]\nLangCode=xx\n");
  Init();
  EXPECT_EQ(GetLanguageCode(), "xx");
  EXPECT_TRUE(LanguageAvailable());
  EXPECT_EQ(GetLanguageCode(), "uk");
  EXPECT_EQ(GetLanguageString(1), "English one");
  EXPECT_TRUE(messages_.empty());
}

// With no module at all, Init reports the missing English module a single time, and later calls
// neither try again nor report until the settings are read once more.
TEST_F(PluginLanguage, NoModuleMeansNoTextsUntilTheSettingsAreReadAgain) {
  Settings("[Language]\nLangCode=dk\n");
  Init();
  EXPECT_FALSE(LanguageAvailable());
  EXPECT_EQ(messages_, (Messages{CantFind(InProgramFolder(ModuleFile("Lexmod_uk")))}));
  EXPECT_EQ(GetLanguageString(1), "");
  EXPECT_FALSE(LanguageAvailable());
  EXPECT_EQ(messages_.size(), 1u);  // no new attempt, no new message

  InstallModule("Lexmod_dk");
  ReadLanguageSettings(ProgramFolder());  // as every export does
  EXPECT_TRUE(LanguageAvailable());
  EXPECT_EQ(GetLanguageCode(), "dk");
  EXPECT_EQ(GetLanguageString(1), "Dansk én");
}

// Once a module has been loaded, SetLanguage changes the reported module name, but texts keep
// coming from the module that is already loaded.
TEST_F(PluginLanguage, LoadedModuleStaysInUse) {
  InstallModule("Lexmod_dk");
  InstallModule("Lexmod_uk");
  Settings("[Language]\nLangCode=dk\n");
  Init();
  EXPECT_EQ(GetLanguageString(1), "Dansk én");
  SetLanguage("uk");
  EXPECT_EQ(LanguageModuleName(), ModuleFile("Lexmod_uk"));
  EXPECT_EQ(GetLanguageString(1), "Dansk én");
}

// With UseRCFile=1 and a script present, the texts come from the script, with their numbers taken
// from the included header, and an empty script text falls back to the English module.
TEST_F(PluginLanguage, ScriptFileKeepsEscapesAsWritten) {
  InstallModule("Lexmod_uk");
  PutFile("ids.h", "IDS_ONE = 1,\nIDS_TWO = 2,\nIDS_ESC = 5,\n");
  PutFile("norvanedk.rc",
          "#include \"ids.h\"\nSTRINGTABLE\n{\nIDS_ONE, \"Fra script\"\nIDS_TWO, \"\"\nIDS_ESC, \"Navn\\251\\n\"\n}\n");
  Settings("[Language]\nLangCode=dk\nUseRCFile=1\n");
  Init();
  EXPECT_EQ(GetLanguageString(1), "Fra script");
  // The C++ literal holds real backslashes, so the text must keep each escape as characters rather
  // than turn it into the character it would stand for.
  EXPECT_EQ(GetLanguageString(5), "Navn\\251\\n");
  EXPECT_EQ(GetLanguageString(2), "English two");  // an empty answer is asked again in English
  EXPECT_TRUE(messages_.empty());
}

// The STRINGTABLE block is never closed: the result is a single error naming the script, no
// language, and no fallback to the installed modules.
TEST_F(PluginLanguage, BrokenScriptFileStopsTheTexts) {
  InstallModule("Lexmod_dk");
  InstallModule("Lexmod_uk");
  PutFile("norvanedk.rc", "STRINGTABLE\n{\nIDS_ONE, \"x\"\n");
  Settings("[Language]\nLangCode=dk\nUseRCFile=1\n");
  Init();
  EXPECT_FALSE(LanguageAvailable());
  EXPECT_EQ(messages_, (Messages{"Error in : \"" + InProgramFolder("norvanedk.rc")}));
  EXPECT_EQ(GetLanguageString(1), "");  // no fallback to the module
}

// The flag alone is not enough: when the script file is missing, the Danish module supplies the
// texts.
TEST_F(PluginLanguage, ScriptFlagWithoutScriptFileUsesTheModule) {
  InstallModule("Lexmod_dk");
  Settings("[Language]\nLangCode=dk\nUseRCFile=1\n");
  Init();
  EXPECT_EQ(GetLanguageString(1), "Dansk én");
}

// Codes are matched regardless of case ("RU", "Pl"); a code outside the table leaves the code page
// unchanged after an earlier language, and on the first Init it falls back to the system's code
// page, which is set to 1250 here so that it differs from the default 1252.
TEST_F(PluginLanguage, CodePageFollowsTheLanguage) {
  // Where the platform takes the system's code page from its settings, one other than
  // the default.
  state_.SetPlatformIni("[System]\nAnsiCodePage=1250\n");
  Settings("[Language]\nLangCode=xx\n");
  Init();
  EXPECT_EQ(CurrentCodePage(), platform::AnsiCodePage());  // outside the table: the system's
  SetLanguage("RU");
  EXPECT_EQ(CurrentCodePage(), 1251u);
  SetLanguage("xx");
  EXPECT_EQ(CurrentCodePage(), 1251u);  // stays as it was
  SetLanguage("Pl");
  EXPECT_EQ(CurrentCodePage(), 1250u);
  SetLanguage("dk");
  EXPECT_EQ(CurrentCodePage(), 1252u);
  SetLanguage("cn");
  EXPECT_EQ(CurrentCodePage(), platform::IsCodePageInstalled(936) ? 936u : 1252u);
}

}  // namespace
