// The wizard's page driver asking about a running application, which a window on the
// suite's X server stands for.
#include <gtest/gtest.h>

#include "setup/engine/RunOutcome.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/wizard/WizFormFixture.h"
#include "tests/support/VirtualDisplay.h"

namespace wizardtest {
namespace {

TEST_F(WizardForm, RunningApplicationAnsweredContinueIsTestedAgain) {
  ASSERT_TRUE(testsupport::UseSharedDisplay(state_));
  std::string error;
  const auto window = testsupport::TestWindow::Show({"--class", "DemoApp", "--net-title", "Demo App"}, &error);
  ASSERT_TRUE(window) << error;
  Start(Script("Installmode=1\r\n") + "[AppTest]\r\nApp=Demo App\r\nClass=DemoApp\r\n");
  testsupport::ScriptedInstallerUi ui{{1}, {2}};
  form_->NextBtnClick();
  Pump();
  ASSERT_EQ(ui.messages.size(), 2u);  // asked, tested again, asked again
  EXPECT_NE(ui.messages[1].text.find("Demo App"), std::string::npos);
  EXPECT_TRUE(view_.closed);
  EXPECT_EQ(engine_->Outcome.Result(), TRunEnd::Stopped);
}

}  // namespace
}  // namespace wizardtest
