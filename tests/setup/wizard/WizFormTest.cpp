// The wizard's page driver over the real engine and real scripts: the pages and button
// layouts of each step, the buttons' actions, the information sequences, the licence
// rule, the questions that end a run and the close rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "setup/engine/RunOutcome.h"
#include "setup/engine/setupengine.h"
#include "setup/services/ProgramStart.h"
#include "setup/wizard/wizform.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/wizard/WizFormFixture.h"

namespace wizardtest {
namespace {

TEST_F(WizardForm, EachStepShowsItsPageAndButtonsAndAnInstallationRunsToTheEnd) {
  struct Row {
    TStepTypes step;
    TWizardPage page;
    setup::TShowButtonType layout;
    TWizardButton defaultButton;
  };
  const std::vector<Row> table = {
      {setup::stInstUpd, P::InstUpd, setup::sbNextExit, TWizardButton::Next},
      {setup::StStartInfo, P::RichEditInfoPage, setup::sbPrevNextExit, TWizardButton::Next},
      {setup::StStartInfo, P::RichEditInfoPage, setup::sbPrevNext, TWizardButton::Next},
      {setup::stAcceptLicens, P::LicensAgreement, setup::sbYesNoDefault, TWizardButton::No},
      {setup::stWhereTo, P::Whereto, setup::sbPrevNextExit, TWizardButton::Next},
      {setup::stDeftCust, P::DeftCust, setup::sbPrevExit, TWizardButton::Prev},
      {setup::stIconfirm, P::confirm, setup::sbPrevNextExit, TWizardButton::Next},
      {setup::stFinalInfo, P::RichEditInfoPage, setup::sbNext, TWizardButton::Next},
      {setup::stFinish, P::infopage, setup::sbOk, TWizardButton::Ok},
  };
  Start();
  for (const Row& row : table) {
    SCOPED_TRACE(setup::GetStepName(row.step));
    ASSERT_EQ(engine_->Step(), row.step) << setup::GetStepName(engine_->Step());
    EXPECT_EQ(view_.page, row.page);
    EXPECT_EQ(form_->ButtonLayout(), row.layout);
    EXPECT_EQ(view_.defaultButton, row.defaultButton);
    EXPECT_TRUE(view_.buttons[row.defaultButton].visible);
    Forward();
  }
  EXPECT_TRUE(view_.closed);
  EXPECT_EQ(engine_->Outcome.Result(), TRunEnd::Done) << engine_->Outcome.Reason();
  EXPECT_EQ(state_.ReadNative("drive_c/target/Demo/demo.txt"), "demo");
  // What the pages showed on the way.
  EXPECT_EQ(view_.caption, engine_->SetupCaption);
  EXPECT_EQ(view_.lines[TWizardControl::reInfo], std::vector<std::string>{"Done"});
  EXPECT_EQ(view_.confirmListsBuilt, 1);
  EXPECT_EQ(view_.bar.Position(), view_.bar.Max());
  EXPECT_EQ(view_.buttons[TWizardButton::Ok].left, 552);  // OK alone stands at Exit's place
}

TEST_F(WizardForm, ButtonsActByStep) {
  struct Row {
    const char* name;
    TStepTypes at;
    std::function<void(TWizardForm&)> press;
    TStepTypes then;
    bool closed;
    TRunEnd end;
  };
  const std::vector<Row> table = {
      {"Prev on the first start page", setup::StStartInfo, &TWizardForm::PrevBtnClick, setup::stInstUpd, false,
       TRunEnd::Done},
      {"licence declined", setup::stAcceptLicens, &TWizardForm::NoBtnClick, setup::stTerminate, true, TRunEnd::Stopped},
      {"Prev on the folder page", setup::stWhereTo, &TWizardForm::PrevBtnClick, setup::stInstUpd, false, TRunEnd::Done},
      {"Exit on the folder page", setup::stWhereTo, &TWizardForm::ExitBtnClick, setup::stTerminate, true,
       TRunEnd::Stopped},
      {"custom options", setup::stDeftCust, &TWizardForm::CustomBtnClick, setup::stIoptions, false, TRunEnd::Done},
      {"Prev on the default/custom page", setup::stDeftCust, &TWizardForm::PrevBtnClick, setup::stWhereTo, false,
       TRunEnd::Done},
      {"Enter on the default/custom page", setup::stDeftCust, &TWizardForm::PressDefaultButton, setup::stWhereTo, false,
       TRunEnd::Done},
      {"Yes where no Yes is offered", setup::stWhereTo, &TWizardForm::YesBtnClick, setup::stWhereTo, false,
       TRunEnd::Done},
      {"OK on the last page", setup::stFinish, &TWizardForm::OkBtnClick, setup::stTerminate, true, TRunEnd::Done},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    view_ = RecordingWizardView();
    Start();
    ForwardTo(row.at);
    row.press(*form_);
    Pump();
    EXPECT_EQ(engine_->Step(), row.then) << setup::GetStepName(engine_->Step());
    EXPECT_EQ(view_.closed, row.closed);
    EXPECT_EQ(engine_->Outcome.Result(), row.end);
    if (row.end == TRunEnd::Stopped) {
      EXPECT_EQ(engine_->Outcome.ExitCode(), setup::kExitStopped);
    }
  }
}

TEST_F(WizardForm, StartInformationThatDeclinesEverywhereIsSkipped) {
  Start(Script("Installmode=1\r\n", "2"));  // pages for network installations only
  form_->NextBtnClick();
  Pump();
  EXPECT_EQ(engine_->Step(), setup::stAcceptLicens);
  EXPECT_EQ(view_.page, P::LicensAgreement);
  EXPECT_TRUE(view_.lines[TWizardControl::reInfo].empty());
}

TEST_F(WizardForm, LicenceOfAnotherLengthCanOnlyBeDeclined) {
  std::string licence = "[Licens Agreement]\r\n";
  for (int line = 1; line <= 10; ++line) licence += "Line " + std::to_string(line) + "\r\n";
  Start(Script("Installmode=1\r\n", "1", licence + "[End Licens Agreement]\r\n", 11));
  ForwardTo(setup::stAcceptLicens);
  EXPECT_EQ(view_.lines[TWizardControl::LicensMemo].size(), 10u);
  EXPECT_FALSE(view_.buttons[TWizardButton::Yes].enabled);
  EXPECT_TRUE(view_.buttons[TWizardButton::No].enabled);
  form_->PressDefaultButton();  // Enter presses No
  Pump();
  EXPECT_TRUE(view_.closed);
  EXPECT_EQ(engine_->Outcome.Result(), TRunEnd::Stopped);
}

TEST_F(WizardForm, ExitWhileUnpackingAsksAndOnlyYesStops) {
  for (const std::uint16_t answer : {2, 1}) {
    SCOPED_TRACE(answer);
    view_ = RecordingWizardView();
    Start();
    ForwardTo(setup::stIconfirm);
    testsupport::ScriptedInstallerUi ui{{answer}};
    // The user presses Exit while the entries are written, between two of them.
    bool exitPressed = false;
    setup::SetMessagePump([&] {
      if (engine_->IsUnpacking() && !exitPressed) {
        exitPressed = true;
        form_->ExitBtnClick();
      }
      return true;
    });
    Forward();
    setup::SetMessagePump({});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Demo"), std::string::npos);
    if (answer == 2) {
      ForwardTo(setup::stFinish);
      Forward();
      EXPECT_EQ(engine_->Outcome.Result(), TRunEnd::Done);
      EXPECT_EQ(state_.ReadNative("drive_c/target/Demo/demo.txt"), "demo");
    } else {
      EXPECT_TRUE(view_.closed);
      EXPECT_EQ(engine_->Outcome.ExitCode(), setup::kExitStopped);
    }
  }
}

TEST_F(WizardForm, FileLabelShowsTheLastFileWhenTheWindowDraws) {
  Start();
  ForwardTo(setup::stIconfirm);
  // Each time the window would draw during the unpacking: the label before and after.
  std::vector<std::pair<std::string, std::string>> draws;
  setup::SetMessagePump([&] {
    if (engine_->IsUnpacking()) {
      const std::string before = view_.texts[TWizardControl::ToFileLabel];
      form_->ShowPendingFileLabel();
      draws.emplace_back(before, view_.texts[TWizardControl::ToFileLabel]);
    }
    return true;
  });
  Forward();
  setup::SetMessagePump({});
  // The monitor's name of the entry waited for the window.
  const auto shownAtDraw = [](const auto& draw) {
    return draw.first.find("demo.txt") == std::string::npos && draw.second.find("demo.txt") != std::string::npos;
  };
  EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), shownAtDraw));
  // A label set by a step is not overwritten by a name still waiting.
  form_->BeginCopyCommonFile("C:\\media\\common.dll", "C:\\windows\\common.dll");
  form_->ShowPendingFileLabel();
  EXPECT_EQ(view_.texts[TWizardControl::ToFileLabel], "C:\\windows\\common.dll");
}

TEST_F(WizardForm, CloseBoxAsksExceptOnTheLastPage) {
  Start();
  ForwardTo(setup::stWhereTo);
  {
    testsupport::ScriptedInstallerUi ui{{2}, {1}};
    form_->CloseBoxClick();  // No: the page stays
    Pump();
    EXPECT_FALSE(view_.closed);
    form_->CloseBoxClick();  // Yes: the run ends through stTerminate
    Pump();
    EXPECT_EQ(ui.messages.size(), 2u);
  }
  EXPECT_TRUE(view_.closed);
  EXPECT_EQ(engine_->Step(), setup::stTerminate);
  EXPECT_EQ(engine_->Outcome.Result(), TRunEnd::Stopped);

  view_ = RecordingWizardView();
  Start();
  ForwardTo(setup::stFinish);
  testsupport::ScriptedInstallerUi silent;
  form_->CloseBoxClick();
  EXPECT_TRUE(view_.closed);
  EXPECT_TRUE(silent.messages.empty());
}

TEST_F(WizardForm, InstallOrUpdateLeftAtItsDefaultUpdates) {
  Start(Script(""));
  ASSERT_EQ(engine_->Step(), setup::stInstUpd);
  EXPECT_TRUE(view_.Visible(TWizardControl::UpdateRadioBtn));
  EXPECT_TRUE(view_.Visible(TWizardControl::InstallRadioBtn));
  form_->NextBtnClick();
  EXPECT_EQ(engine_->InstallMode, 2);
}

TEST_F(WizardForm, FolderPageJoinsTheInstallRootOnce) {
  Start(Script(), "C:\\Programs\\demo\\");
  ForwardTo(setup::stWhereTo);
  EXPECT_EQ(view_.Text(TWizardControl::InstallPathEdit), "C:\\Programs\\demo");
  EXPECT_EQ(view_.focused, TWizardControl::InstallPathEdit);
  view_.chosenFolder = "C:\\Elsewhere";
  form_->BrowseBtnClick();
  EXPECT_EQ(view_.Text(TWizardControl::InstallPathEdit), "C:\\Elsewhere");
  EXPECT_EQ(view_.browseRequests.at(0).initialFolder, "C:\\Programs\\demo");
}

}  // namespace
}  // namespace wizardtest
