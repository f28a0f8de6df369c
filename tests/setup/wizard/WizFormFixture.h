#pragma once
// The wizard's page driver over the real engine and real scripts, with a recording
// view: a product of one archive and the buttons a user presses to go forward.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "setup/engine/setupengine.h"
#include "setup/wizard/wizform.h"
#include "tests/setup/engine/InstallFixture.h"
#include "tests/setup/wizard/RecordingWizardView.h"

namespace wizardtest {

using setup::TRunEnd;
using setup::TStepTypes;
using setup::TWizardButton;
using setup::TWizardControl;
using setup::TWizardForm;
using setup::TWizardPage;
using P = TWizardPage;

inline constexpr const char* kLicence =
    "[Licens Agreement]\r\nYou may use it.\r\nNo warranty.\r\nThat is all.\r\n"
    "[End Licens Agreement]\r\n";

// A product of one archive with two start pages, one final page and a licence of three lines.
inline std::string Script(const std::string& systemInfo = "Installmode=1\r\n", const std::string& startNetShow = "1",
                          const std::string& licence = kLicence, int blocks = 3) {
  return "[System Info]\r\nName=Demo\r\nTitle=Demo 1.0\r\nInstallRoot=Demo\r\n" + systemInfo +
         "[Media]\r\nblocks=" + std::to_string(blocks) + "\r\n" +
         "[IStartInfo]\r\ninfo0=Welcome\r\nNetShow=" + startNetShow +
         "\r\n[IStartInfo1]\r\ninfo0=Second\r\nNetShow=" + startNetShow + "\r\n[IFinalInfo]\r\ninfo0=Done\r\n" +
         "[IMainOption1]\r\nCaption=Program\r\n[ISubOption1.1]\r\nCaption=Files\r\nSelected=1\r\nFiles=*.*\r\n"
         "PackFile=program.zip\r\n" +
         "[UMainOption1]\r\nCaption=Program\r\n[USubOption1.1]\r\nCaption=Files\r\nSelected=1\r\nFiles=*.*\r\n"
         "PackFile=program.zip\r\n" +
         licence;
}

class WizardForm : public enginetest::InstallFixture {
 protected:
  WizardForm() { MakeArchive("drive_c/media/program.zip", {{"demo.txt", "demo"}}); }

  // The script, an interactive engine and the form over the recording view.
  void Start(const std::string& script = Script(), const std::string& installPath = "C:\\") {
    form_.reset();  // it lets go of the engine it drove
    // A run leaves the current folder in its target, which Windows then does not let go.
    std::filesystem::current_path(state_.Root());
    std::filesystem::remove_all(state_.Native("drive_c/target"));
    WriteScript(script);
    run_.Context().Run.InstallPath = installPath;
    setup::TSetupEngine& engine = MakeInstaller(false);
    form_ = std::make_unique<TWizardForm>(view_);
    form_->SetSetup(engine);
    form_->FormActivate();
    Pump();
  }

  // The message loop: fires the form's timer while one is pending.
  void Pump() {
    for (int ticks = 0; ticks < 100 && view_.timerPending; ++ticks) {
      view_.timerPending = false;
      form_->TimerFired();
    }
  }

  // The button a user presses to go forward on the page of the step.
  void Forward() {
    switch (engine_->Step()) {
      case setup::stAcceptLicens:
        form_->YesBtnClick();
        break;
      case setup::stWhereTo:
        view_.SetText(TWizardControl::InstallPathEdit, state_.OnDrive("C:\\target"));
        form_->NextBtnClick();
        break;
      case setup::stDeftCust:
        form_->DefaultBtnClick();
        break;
      case setup::stFinish:
        form_->OkBtnClick();
        break;
      default:
        form_->NextBtnClick();
        break;
    }
    Pump();
  }

  // Goes forward until the engine waits in the step (or the run ends).
  void ForwardTo(TStepTypes step) {
    for (int presses = 0; presses < 30 && engine_->Step() != step && !view_.closed; ++presses) Forward();
    ASSERT_EQ(engine_->Step(), step) << setup::GetStepName(engine_->Step());
  }

  RecordingWizardView view_;
  std::unique_ptr<TWizardForm> form_;
};

}  // namespace wizardtest
