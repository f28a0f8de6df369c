// Loading the options of the install or update set: dialog texts, information pages,
// main options and sub-options, and the errors that stop the options step.
#include <gtest/gtest.h>

#include <string>

#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {

class MainOptions : public EngineFixture {
 protected:
  // Loads the options of a script text; archives measure 1000 bytes each.
  bool Load(const std::string& script, int installMode = 1) {
    // SourcePath points at the media folder so PackFile archives such as core.zip are looked up
    // there. Each archive passed to the callback is recorded in measured.
    state_.WriteNative("drive_c/media/setup.ini", script);
    setup::OpenScript();
    run_.Context().Run.SourcePath = state_.OnDrive("C:\\media\\");
    setup::TSetupEngine& engine = MakeEngine();
    engine.Silent = true;
    engine.InstallMode = installMode;
    // The callback reports 1000 bytes per archive, so Installsize is 1000 times the number of
    // archives measured.
    return setup::LoadMainOptions(engine, [this](const std::string& archive, const std::string&) {
      measured.push_back(archive);
      return 1000;
    });
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (std::size_t i = 0; i < engine_->MainOptionList->Count(); ++i)
      captions.push_back(engine_->MainOptionList->ItemAs<setup::TMainOption>(i)->Caption);
    return captions;
  }

  std::vector<std::string> measured;
};

const std::string kTwoOptions =
    "[IMainOption1]\r\nCaption=Program\r\n[ISubOption1.1]\r\nCaption=Core\r\nSelected=1\r\nPackFile=core.zip\r\n"
    "[ISubOption1.2]\r\nCaption=Help\r\nSelected=1\r\nFiles=*.chm\r\n"
    "[IMainOption2]\r\nCaption=Symbols\r\nuk_Caption=Symbols (UK)\r\n[ISubOption2.1]\r\nCaption=IEC\r\n";

// A selected sub-option with a PackFile gets State 1, and one limited by Files gets State 2. Only
// core.zip is measured, giving Installsize 1000. Option 2 takes its caption from uk_Caption.
// MainOptionList points at the list held by NormalMainOptionList.
TEST_F(MainOptions, ReadsTheOptionsAndSizesTheSelection) {
  state_.WriteNative("drive_c/media/core.zip", "archive");
  ASSERT_TRUE(Load(kTwoOptions));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Program", "Symbols (UK)"}));
  EXPECT_EQ(engine_->NormalMainOptionList.get(), engine_->MainOptionList);
  const auto* program = engine_->MainOptionList->ItemAs<setup::TMainOption>(0);
  ASSERT_EQ(program->SubOption.Count(), 2u);
  EXPECT_EQ(program->SubOptionAt(0).State, 1);
  EXPECT_EQ(program->SubOptionAt(1).State, 2);  // selected with a file subset
  EXPECT_EQ(measured.size(), 1u);
  EXPECT_EQ(engine_->Installsize, 1000);
  EXPECT_TRUE(LogLines().empty());
}

// A missing first main option, or a first main option or first sub-option without Caption, fails
// the load with one log line naming the section in brackets. A later main option that exists
// without its first sub-option fails the load too.
TEST_F(MainOptions, MissingOptionsStopTheStepWithTheirSectionName) {
  const struct {
    const char* name;
    std::string script;
    const char* section;  // named in the message; nullptr: loads
  } cases[] = {
      {"first main option missing", "[IMainOption2]\r\nCaption=x\r\n[ISubOption2.1]\r\nCaption=y\r\n", "IMainOption1"},
      {"first main option without caption", "[IMainOption1]\r\nDescribe=x\r\n", "IMainOption1"},
      {"first sub-option without caption", "[IMainOption1]\r\nCaption=x\r\n[ISubOption1.1]\r\nDescribe=y\r\n",
       "ISubOption1.1"},
      {"second main option's first sub-option missing", kTwoOptions + "[IMainOption3]\r\nCaption=z\r\n",
       "ISubOption3.1"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Load(c.script)) << c.name;
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(std::string("[") + c.section + "]"), std::string::npos) << c.name << ": " << lines[0];
    // The log file is deleted after each row so that the next row's LogLines holds only that row's
    // line.
    platform::DeleteFile(engine_->LogFileName());
  }
}

TEST_F(MainOptions, UpdateSetIsReadInAnUpdate) {
  const std::string script = "[UMainOption1]\r\nCaption=Update\r\n[USubOption1.1]\r\nCaption=Files\r\n";
  EXPECT_FALSE(Load(script, 1));
  ASSERT_TRUE(Load(script, 2));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Update"}));
}

// [IMainOption3] is absent, so [IMainOption4] after the gap is never read and two options load.
TEST_F(MainOptions, ListEndsAtTheFirstMissingMainOption) {
  ASSERT_TRUE(Load(kTwoOptions + "[IMainOption4]\r\nCaption=Four\r\n[ISubOption4.1]\r\nCaption=x\r\n"));
  EXPECT_EQ(Captions().size(), 2u);
}

// DefaultBtn replaces the default button's caption, while CustomBtnCaption keeps a non-empty text.
// [IStartInfo] and [IStartInfo1] count, the latter with an empty info0. Section 2 has no info key
// and ends the list, so [IStartInfo3] is not read. [IFinalInfo1] loads although there is no
// unnumbered [IFinalInfo].
TEST_F(MainOptions, DialogTextsAndInformationPages) {
  ASSERT_TRUE(Load(kTwoOptions +
                   "[IDialogs]\r\nDefaultBtn=Typical\r\nDeftCustMode=2\r\n"
                   "[IStartInfo]\r\ninfo0=Welcome\r\n[IStartInfo1]\r\ninfo0=\r\n[IStartInfo2]\r\nNetShow=1\r\n"
                   "[IStartInfo3]\r\ninfo0=never read\r\n[IFinalInfo1]\r\ninfo1=Done\r\n"));
  EXPECT_EQ(engine_->DefaultBtnCaption, "Typical");
  EXPECT_FALSE(engine_->CustomBtnCaption.empty());  // the language string
  EXPECT_EQ(engine_->DeftCustMode, 2);
  EXPECT_EQ(engine_->StartInfoList.Count(), 2u);  // the list ends at section 2, which has no text
  EXPECT_EQ(engine_->FinalInfoList.Count(), 1u);
}

// A DeftCustMode set on the engine before loading, as from the command line, wins over the
// script's value 2.
TEST_F(MainOptions, CommandLineChoiceOfDefaultOrCustomWins) {
  state_.WriteNative("drive_c/media/setup.ini", kTwoOptions + "[IDialogs]\r\nDeftCustMode=2\r\n");
  setup::OpenScript();
  setup::TSetupEngine& engine = MakeEngine();
  engine.InstallMode = 1;
  engine.DeftCustMode = 1;
  ASSERT_TRUE(setup::LoadMainOptions(engine, [](const std::string&, const std::string&) { return 0; }));
  EXPECT_EQ(engine.DeftCustMode, 1);
}

// No script is written for the redirected ScriptFile. The load fails, and its one log line names
// the missing path.
TEST_F(MainOptions, MissingScriptIsReported) {
  run_.Context().Run.ScriptFile = state_.OnDrive("C:\\media\\gone.ini");
  setup::TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  EXPECT_FALSE(setup::LoadMainOptions(engine, [](const std::string&, const std::string&) { return 0; }));
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find(state_.OnDrive("C:\\media\\gone.ini")), std::string::npos);
}

}  // namespace
}  // namespace enginetest
