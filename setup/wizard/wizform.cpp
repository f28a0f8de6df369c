/*
 * Links a setup engine to a wizard view: engine step notifications become page, label and button
 * changes, and button presses become engine calls. The engine reports each step entry, update and
 * exit through OnStep to StepChanged, and HandleStep sends it to a per-step handler that reads the
 * engine's InfoLines through Line. Button states live in fButtons and reach the view only through
 * ApplyButtons, so ShowButton and PlaceButton edits show after that call. Control returns to the
 * engine through StateMachineRun, which starts the view timer; TimerFired then runs ExecuteStep
 * inside Execute, which uses fExecuting to block nesting. SetSetup must be called before any step
 * or button handler, because they all dereference fSetup.
 */
#include "setup/wizard/wizform.h"

#include <utility>

#include "core/Format.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/InstallPath.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/script/options.h"
#include "setup/services/Apptst.h"
#include "setup/services/PathUtils.h"
#include "setup/wizard/EWDlg.h"
#include "setup/wizard/InstallerUi.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

// Where the navigation buttons stand; the others share these places.
constexpr int kPrevLeft = 380;
constexpr int kNextLeft = 466;
constexpr int kExitLeft = 552;
// Ok has a place of its own, left of Prev, but every Showbuttons layout that shows it moves it to
// the Next or Exit place through PlaceButton.
constexpr int kOkLeft = 294;

constexpr const char* kCopyright = "Copyright \xC2\xA9 Norvane";
constexpr const char* kOemCopyright = "Powered by Norvane";

// Both overloads forward to StepText; the second fills the string's placeholders from args.
std::string Text(std::uint16_t id) { return StepText(id); }
std::string Text(std::uint16_t id, const std::vector<core::FormatArg>& args) { return StepText(id, args); }

// The enum value doubles as the index into fButtons, so the enum order must match that array and
// kWizardButtonCount.
int Index(TWizardButton button) { return static_cast<int>(button); }

// The folder name joined to the path, unless the path's last folder already is it.
std::string JoinFolderName(const std::string& path, const std::string& name) {
  // Example: path "C:\Apps\Tool\" and name "tool" trims to "C:\Apps\Tool", whose last part matches
  // ignoring case, so that trimmed path is returned as is; with name "Data" the result is
  // JoinPath(path, "Data").
  const std::string trimmed = ExcludeTrailingBackslash(path);
  if (core::EqualsNoCase(FileNamePart(kFileName, trimmed), name)) return trimmed;
  return JoinPath(path, name);
}

}  // namespace

// The monitor's file label: the install page's To label, shortened to fit when the
// window is about to draw it.
class TWizardForm::TShortenedFileLabel final : public TFileLabel {
 public:
  // Holds the monitor's file captions instead of drawing them, so a burst of files costs one draw
  // at the next Show.
  explicit TShortenedFileLabel(TWizardForm& form) : form_(form) {}
  // Each call replaces any caption still waiting, so only the newest name is ever drawn.
  void SetCaption(const std::string& caption) override { pending_ = caption; }
  void Show() {
    // With nothing waiting since the last Show or Drop, the label is left as it is.
    if (!pending_) return;
    form_.SetShortened(TWizardControl::ToFileLabel, *pending_);
    pending_.reset();
  }
  // The label was set otherwise: a name still waiting must not overwrite it.
  void Drop() { pending_.reset(); }

 private:
  TWizardForm& form_;
  // Empty means no caption is waiting.
  std::optional<std::string> pending_;
};

// Each button starts with its caption and its place from the table below; Yes shares Next's place,
// and No and Cancel share Exit's.
TWizardForm::TWizardForm(TWizardView& view)
    : fView(view), fFileLabel(std::make_unique<TShortenedFileLabel>(*this)) {
  const struct {
    TWizardButton button;
    std::uint16_t caption;
    int left;
  } buttons[] = {
      {TWizardButton::Prev, IDS_BTN_BACK, kPrevLeft},  {TWizardButton::Next, IDS_BTN_NEXT, kNextLeft},
      {TWizardButton::Exit, IDS_BTN_EXIT, kExitLeft},  {TWizardButton::Ok, IDS_BTN_OK, kOkLeft},
      {TWizardButton::Yes, IDS_BTN_YES, kNextLeft},    {TWizardButton::No, IDS_BTN_NO, kExitLeft},
      {TWizardButton::Cancel, IDS_BTN_CANCEL, kExitLeft},
  };
  // Every entry starts with the same visible and enabled flags, so Showbuttons decides later which
  // buttons appear.
  for (const auto& button : buttons) fButtons[Index(button.button)] = {false, true, button.left, Text(button.caption)};
  // Pushes the initial button states to the view before any step has run.
  ApplyButtons();
  fView.SetText(TWizardControl::BrowseBtn, Text(IDS_BTN_BROWSE));
  fView.SetText(TWizardControl::BrowseExt, Text(IDS_BTN_BROWSE));
  // Starts the three info labels empty, so a page that fills only some of them shows no old text.
  ShowInfoLabels("", "", "");
  fView.SetLines(TWizardControl::LicensMemo, {});
  fView.SetText(TWizardControl::CopyrightPanel, kCopyright);
}

TWizardForm::~TWizardForm() {
  // Clears the poll callback and unhooks OnStep, so neither the folder scan nor the engine can
  // call into this form once it is gone.
  SetStopButtonPoll({});
  if (fSetup) fSetup->OnStep = nullptr;
}

void TWizardForm::SetSetup(TSetupEngine& engine) {
  fSetup = &engine;
  // Every step change the engine reports from now on goes through StepChanged.
  engine.OnStep = [this](TSetupEngine& sender) { StepChanged(sender); };
  // The folder scan asks whether Stop was pressed since it last asked.
  SetStopButtonPoll([this](std::intptr_t) { return std::exchange(fStopPressed, false); });
  // The loading page names the script file while the engine reads it.
  fView.SetText(TWizardControl::inifileLabel, Text(IDS_READING_SCRIPT, {engine.Context().Run.ScriptFile}));
}

// ---- Showing ----

void TWizardForm::InitGui(bool UseOEMGui) {
  if (UseOEMGui) {
    fView.SetVisible(TWizardControl::Logo, false);
    fView.SetVisible(TWizardControl::FooterLight, false);
    fView.SetText(TWizardControl::CopyrightPanel, kOemCopyright);
  }
  // Needs fSetup, so it can run only after SetSetup.
  fView.SetWelcomeImage(fSetup->WelcomePicture());
}

void TWizardForm::SetWelcomePicture(bool onOff) { fView.ShowWelcomeImage(onOff); }

void TWizardForm::BeginCopyCommonFile(const std::string& source, const std::string& target) {
  // The From label is set directly; the To label goes through SetToFileLabel so that a monitor
  // caption still waiting cannot overwrite it.
  fView.SetText(TWizardControl::FromFileLabel, source);
  SetToFileLabel(target);
}

void TWizardForm::ShowPendingFileLabel() { fFileLabel->Show(); }

void TWizardForm::SetToFileLabel(const std::string& text) {
  // Drop comes first: without it, the next ShowPendingFileLabel would replace this text with an
  // older monitor caption.
  fFileLabel->Drop();
  fView.SetText(TWizardControl::ToFileLabel, text);
}

// Makes the button visible and sets its enabled flag only; its place and caption stay, and the
// view changes only at the next ApplyButtons.
void TWizardForm::ShowButton(TWizardButton button, bool enabled) {
  TButtonState& state = fButtons[Index(button)];
  state.visible = true;
  state.enabled = enabled;
}

void TWizardForm::PlaceButton(TWizardButton button, TWizardButton place, bool enabled, const std::string& caption) {
  TButtonState& state = fButtons[Index(button)];
  state.visible = true;
  state.enabled = enabled;
  // Any place other than Next means the Exit place.
  state.left = place == TWizardButton::Next ? kNextLeft : kExitLeft;
  // An empty caption keeps the one set last, so a caption such as Abort stays on Cancel until
  // another caption replaces it.
  if (!caption.empty()) state.caption = caption;
}

void TWizardForm::Showbuttons(TShowButtonType showbutton) {
  // Exit's enabled flag is read before the reset, so sbPrevExit and sbExit keep whatever enabled
  // state Exit had before.
  const bool exitEnabled = fButtons[Index(TWizardButton::Exit)].enabled;
  // Every button is hidden first, so only the buttons the layout names end up visible.
  for (TButtonState& state : fButtons) state.visible = false;
  using B = TWizardButton;
  switch (showbutton) {
    case sbPrevNextExit:
    case sbPrevNext:
    case sbNextExit:
    case sbNext:
      // Prev is visible in all four layouts but enabled only in sbPrevNextExit and sbPrevNext;
      // with sbNext, Prev shows greyed, Next is enabled and Exit shows greyed.
      ShowButton(B::Prev, showbutton == sbPrevNextExit || showbutton == sbPrevNext);
      ShowButton(B::Next, true);
      ShowButton(B::Exit, showbutton == sbPrevNextExit || showbutton == sbNextExit);
      fDefaultButton = B::Next;
      break;
    case sbPrevExit:
      ShowButton(B::Prev, true);
      ShowButton(B::Next, false);
      ShowButton(B::Exit, exitEnabled);
      fDefaultButton = B::Prev;
      break;
    case sbExit:
      ShowButton(B::Exit, exitEnabled);
      fDefaultButton = B::Exit;
      break;
    case sbYesNo:
    case sbYesNoDefault:
      PlaceButton(B::Yes, B::Next, true);
      PlaceButton(B::No, B::Exit, true);
      // sbYesNoDefault differs from sbYesNo only in making No the default, which the licence page
      // uses.
      fDefaultButton = showbutton == sbYesNo ? B::Yes : B::No;
      break;
    case sbOkCancel:
    case sbOkAbort:
      PlaceButton(B::Ok, B::Next, true);
      // Cancel takes the Exit place, captioned Cancel for sbOkCancel and Abort for sbOkAbort.
      PlaceButton(B::Cancel, B::Exit, true, Text(showbutton == sbOkCancel ? IDS_BTN_CANCEL : IDS_BTN_ABORT));
      fDefaultButton = B::Ok;
      break;
    case sbOk:
      // With Ok alone, it takes the Exit place rather than the Next place.
      PlaceButton(B::Ok, B::Exit, true);
      fDefaultButton = B::Ok;
      break;
    case SbCancel:
    case sbContinue:
    case sbAbort:
    case sbStop: {
      // One Cancel button serves four layouts; only its caption changes: sbStop, for example,
      // shows it captioned Stop.
      const std::uint16_t caption = showbutton == SbCancel     ? IDS_BTN_CANCEL
                                    : showbutton == sbContinue ? IDS_BTN_CONTINUE
                                    : showbutton == sbAbort    ? IDS_BTN_ABORT
                                                               : IDS_BTN_STOP;
      PlaceButton(B::Cancel, B::Exit, true, Text(caption));
      fDefaultButton = B::Cancel;
      break;
    }
  }
  // Remembered so that CancelBtnClick can tell a running folder scan (sbStop) from an ordinary
  // Cancel.
  fLayout = showbutton;
  ApplyButtons();
}

void TWizardForm::ApplyButtons() {
  // Pushes the whole button table and then the default button; kWizardButtonCount must cover every
  // button in the enum.
  for (int i = 0; i < kWizardButtonCount; ++i) fView.SetButton(static_cast<TWizardButton>(i), fButtons[i]);
  fView.SetDefaultButton(fDefaultButton);
}

void TWizardForm::ShowInfoLabels(const std::string& line1, const std::string& line2, const std::string& line3) {
  fView.SetText(TWizardControl::InfoLabel1, line1);
  fView.SetText(TWizardControl::InfoLabel2, line2);
  fView.SetText(TWizardControl::InfoLabel3, line3);
}

// An index past the end gives an empty string, so handlers read fixed slots such as Line(4)
// without checking how many lines the engine supplied.
std::string TWizardForm::Line(std::size_t index) const {
  const std::vector<std::string>& lines = fSetup->InfoLines();
  return index < lines.size() ? lines[index] : std::string();
}

void TWizardForm::SetShortened(TWizardControl label, const std::string& path) {
  // The width is measured with the target label's own font, so the shortened path fits that
  // label's ControlWidth.
  const TextMeasure measure = [this, label](std::string_view text) { return fView.TextWidth(label, text); };
  fView.SetText(label, ShortenPathToWidth(path, measure, fView.ControlWidth(label)));
}

// ---- Driving the engine ----

void TWizardForm::StateMachineRun() { fView.StartTimer(); }

// A step that lets pending messages run may see the timer fire inside it: the next step
// waits until that one has returned.
void TWizardForm::TimerFired() {
  // Restarting the timer instead of returning keeps the pending step from being lost.
  if (fExecuting) return StateMachineRun();
  // Each timer fire outside a running step runs one engine step.
  Execute(&TSetupEngine::ExecuteStep);
}

// The hourglass shows while the engine works; a button pressed during that work runs
// its operation inside it, as it always did.
void TWizardForm::Execute(void (TSetupEngine::*operation)()) {
  // A nested call runs the operation directly and leaves the hourglass and fExecuting alone, so
  // only the outermost call clears them.
  if (fExecuting) return (fSetup->*operation)();
  fExecuting = true;
  fView.SetBusy(true);
  (fSetup->*operation)();
  fView.SetBusy(false);
  fExecuting = false;
}

void TWizardForm::FormActivate() {
  // Only the first activation starts the state machine; later activations do nothing.
  if (!FirstTime) return;
  FirstTime = false;
  StateMachineRun();
}

void TWizardForm::StepChanged(TSetupEngine& sender) {
  // Notifications from any engine other than the one given to SetSetup are ignored.
  if (&sender != fSetup) return;
  HandleStep(sender.Step(), sender.StepAction(), sender.StepMessage());
}

// Each step reacts only to the actions it lists; any other combination of step and action falls
// through with no effect.
void TWizardForm::HandleStep(TStepTypes step, TStepAction action, TStepMessage message) {
  const bool enter = action == saEnter;
  const bool update = action == saUpdate;
  const bool leave = action == saLeave;
  switch (step) {
    case stStart:
      if (enter) {
        fView.BringToFront();
        fView.ShowPage(TWizardPage::Loadini);
        Showbuttons(sbExit);
      } else if (leave) {
        LeaveStart();
      }
      break;
    case stAppRunTest:
      // The running-application question is asked on each update of this step; the answer chooses
      // the next step.
      if (update) AskAppRunning();
      break;
    case stShowWelcomePicture:
      if (enter) {
        Showbuttons(sbNextExit);
        SetWelcomePicture(true);
      }
      break;
    case stInstUpd:
      if (enter) ShowInstUpd();
      break;
    case StStartInfo:
      if (update) {
        // The sequence restarts at its first item; FStartInfoindex always holds one past the item
        // now showing.
        FStartInfoindex = 0;
        if (ShowNextInfo(fSetup->StartInfoList, FStartInfoindex)) {
          Showbuttons(sbPrevNextExit);
        } else {
          // When no item qualifies, NextBtnClick goes through NextStartInfo, finds no item either,
          // and starts the timer toward the licence step.
          fSetup->NextStep = stAcceptLicens;
          NextBtnClick();
        }
      }
      break;
    case stAcceptLicens:
      if (update) ShowLicence();
      break;
    case stDeftCust:
      if (update) {
        // Only Prev and Exit are shown; the page's own Default and Custom buttons move on through
        // DefaultBtnClick and CustomBtnClick.
        Showbuttons(sbPrevExit);
        fView.SetText(TWizardControl::DefaultBtn, fSetup->DefaultBtnCaption);
        fView.SetText(TWizardControl::DefaultLabel, fSetup->DefaultLabelCaption);
        fView.SetText(TWizardControl::CustomBtn, fSetup->CustomBtnCaption);
        fView.SetText(TWizardControl::CustomLabel, fSetup->CustomLabelCaption);
        fView.ShowPage(TWizardPage::DeftCust);
      }
      break;
    case stIoptions:
      if (update) {
        // The layout first: the page then enables Next only when something is chosen.
        Showbuttons(sbPrevNextExit);
        fView.FillOptionsPage(*fSetup);
        fView.ShowPage(TWizardPage::Options);
      }
      break;
    case stWhereTo:
      if (enter) ShowWhereTo();
      break;
    case StReadInstallIniExternals:
      // While externals are read from the script, only Exit is shown, and it starts greyed if Exit
      // was greyed before.
      if (enter) Showbuttons(sbExit);
      break;
    case stInstallFiles:
      if (enter) {
        Showbuttons(sbExit);
        // The install page starts with empty From and To labels; file names then arrive as
        // smFromToFile and smFromFile updates.
        ShowInstallPage(Text(IDS_INSTALLING_FILES));
      } else if (update) {
        HandleInstallFiles(message);
      }
      break;
    case stCopyExternals:
      if (update) HandleCopyExternals(message);
      break;
    case stIconfirm:
      if (update) {
        fView.SetText(TWizardControl::ConfirmTitle, Text(IDS_CONFIRM_TITLE));
        Showbuttons(sbPrevNextExit);
        fView.BuildConfirmList(*fSetup);
        fView.ShowPage(TWizardPage::confirm);
      }
      break;
    case StReadInstallIniOptions:
      if (enter) {
        fView.ShowPage(TWizardPage::Loadini);
        Showbuttons(sbExit);
        fView.Repaint();
      } else if (leave) {
        // Leaving this step moves on by itself, with no press needed.
        NextBtnClick();
      }
      break;
    case stUpdGroups:
      if (update) {
        fView.ShowPage(TWizardPage::infopage);
        // Yes and No on this page lead to stDoUpdGroups and stDoForceUpdGroups through YesBtnClick
        // and NoBtnClick.
        ShowInfoLabels("", Text(IDS_CREATE_SHORTCUTS_QUESTION, {fSetup->SystemName}), "");
        Showbuttons(sbYesNo);
      }
      break;
    case stUpdUnInstallInfo:
      if (update) {
        fView.ShowPage(TWizardPage::infopage);
        ShowInfoLabels("", Text(IDS_REGISTERING_UNINSTALL, {fSetup->SystemName}), "");
        Showbuttons(SbCancel);
        fView.Repaint();
      }
      break;
    case stExecuteExternals:
      if (update) HandleExecuteExternals(message);
      break;
    case stCheckWhereTo:
      if (enter)
        fSetup->Context().Run.InstallPath = fView.Text(TWizardControl::InstallPathEdit);
      else if (update)
        HandleCheckWhereTo(message);
      break;
    case stVerifySystemInfoUserRights:
      if (update) ShowRightsFailed(message);
      break;
    case stVerifyUserRights:
      if (update) ShowMissingRights();
      break;
    case stCleanUpStart:
      if (enter) {
        fView.ShowPage(TWizardPage::infopage);
        // Yes continues the cleanup; No keeps the running copy and ends the run.
        Showbuttons(sbYesNo);
      } else if (leave) {
        LeaveCleanUpStart();
      }
      break;
    case stCleanUpDirInfo:
      if (enter) {
        fView.ShowPage(TWizardPage::InfoCleanUp);
        fView.SetLines(TWizardControl::CleanupDirList, fSetup->CleanUpDirList());
        // Ok moves on through OkBtnClick; Cancel keeps the running copy and ends the run.
        Showbuttons(sbOkCancel);
      }
      break;
    case stCleanUpExecute:
      if (enter) {
        fView.ShowPage(TWizardPage::infopage);
        // Cancel captioned Stop; pressing it goes to AskStopCleanUp.
        Showbuttons(sbStop);
      } else if (update) {
        HandleCleanUpExecute(message);
      }
      break;
    case stCleanUpShowErrors:
      if (enter) {
        // The header line comes first, followed by each error from the engine.
        std::vector<std::string> lines = {Text(IDS_CLEANUP_ERRORS_HEADER)};
        lines.insert(lines.end(), fSetup->CleanuUpErrorList().begin(), fSetup->CleanuUpErrorList().end());
        fView.SetLines(TWizardControl::Memo1, lines);
        fView.ShowPage(TWizardPage::ErrorCleanup);
        Showbuttons(sbOk);
      }
      break;
    case stFinishCleanUp:
    case stFinish:
      if (update) HandleFinish(message);
      break;
    case stFinalInfo:
      if (update) {
        // Next and Ok both go through NextFinalInfo, which walks the final info items and then
        // moves to stFinish.
        Showbuttons(sbNext);
        FFinalInfoindex = 0;
        ShowNextInfo(fSetup->FinalInfoList, FFinalInfoindex);
      }
      break;
    case stTerminate:
      // Leaving the terminate step closes the window.
      if (leave) fView.Close();
      break;
    default:
      break;
  }
}

void TWizardForm::LeaveStart() {
  InitGui(fSetup->OemGui);
  // In a cleanup run the caption and flash title are set by LeaveCleanUpStart instead.
  if (!IsCleanUpRun(fSetup->Context().Run)) {
    fView.SetCaption(fSetup->SetupCaption);
    fView.SetText(TWizardControl::FlashTitle, fSetup->FlashStr);
  }
  // Leaving the start step moves straight on.
  NextBtnClick();
}

void TWizardForm::LeaveCleanUpStart() {
  InitGui(fSetup->OemGui);
  fView.Repaint();
  // Memo1 starts with the header alone, so errors shown later follow it.
  fView.SetLines(TWizardControl::Memo1, {Text(IDS_CLEANUP_ERRORS_HEADER)});
  fView.SetCaption(Text(IDS_CAPTION_CLEANUP, {fSetup->SystemName}));
  fView.SetText(TWizardControl::FlashTitle, fSetup->FlashStr);
  // The first three engine info lines fill the labels; a missing line leaves its label empty.
  ShowInfoLabels(Line(0), Line(1), Line(2));
  fView.SetText(TWizardControl::InfoCleanUpLabel, Text(IDS_CLEANUP_FOLDERS_LABEL));
}

void TWizardForm::ShowInstallPage(const std::string& unpackText) {
  fView.SetText(TWizardControl::UnpackText, unpackText);
  fView.SetText(TWizardControl::FromFileInfoText, Text(IDS_FROM_LABEL));
  fView.SetText(TWizardControl::ToFileInfoText, Text(IDS_TO_LABEL));
  fView.SetText(TWizardControl::FromFileLabel, "");
  // Goes through SetToFileLabel so that a monitor caption still waiting is dropped with the old
  // name.
  SetToFileLabel("");
  fView.ShowPage(TWizardPage::install);
}

void TWizardForm::ShowFromToFiles() {
  // Both a From and a To line are needed; with fewer than two lines nothing changes.
  if (fSetup->InfoLines().size() < 2) return;
  SetShortened(TWizardControl::FromFileLabel, Line(0));
  // Drops a monitor caption still waiting, so it cannot overwrite the To line set next.
  fFileLabel->Drop();
  SetShortened(TWizardControl::ToFileLabel, Line(1));
  fView.Repaint();
}

void TWizardForm::HandleInstallFiles(TStepMessage message) {
  switch (message) {
    case smInitProgressMonitor:
      if (TProgressMonitor* monitor = fSetup->ProgressMonitor()) {
        // The monitor then drives the progress bar directly, and its file captions wait in
        // fFileLabel until ShowPendingFileLabel draws them.
        monitor->ProgressBar = &fView.ProgressBar();
        monitor->FileLabel = fFileLabel.get();
      }
      break;
    case smUpdate:
      fView.Repaint();
      break;
    case smProgressMax: {
      TProgressBar& bar = fView.ProgressBar();
      // Jumps the bar to its maximum.
      bar.SetPosition(bar.Max());
      break;
    }
    case smProgressStep: {
      TProgressBar& bar = fView.ProgressBar();
      // Moves the bar one step forward.
      bar.SetPosition(bar.Position() + 1);
      break;
    }
    case smFromToFile:
      ShowFromToFiles();
      break;
    case smFromFile:
      if (!fSetup->InfoLines().empty()) {
        SetShortened(TWizardControl::FromFileLabel, Line(0));
        fView.Repaint();
      }
      break;
    default:
      break;
  }
}

void TWizardForm::HandleCopyExternals(TStepMessage message) {
  switch (message) {
    case smNone:
      // The copy page reuses the install page with no unpack text, and Cancel as the only button.
      ShowInstallPage("");
      Showbuttons(SbCancel);
      break;
    case smNoProgressBar:
      fView.SetVisible(TWizardControl::ProgressBar1, false);
      break;
    case smUnPackText:
      fView.SetText(TWizardControl::UnpackText, Line(0));
      fView.Repaint();
      break;
    case smFromToFile:
      ShowFromToFiles();
      break;
    default:
      break;
  }
}

void TWizardForm::HandleCheckWhereTo(TStepMessage message) {
  // Only install runs with InstallMode 2 react to these messages; every other run ignores them.
  if (fSetup->Context().Run.RunMode != rmInstall || fSetup->InstallMode != 2) return;
  switch (message) {
    case smStartFindSystem:
      // Clears a press left from earlier, so the scan's first poll does not stop at once.
      fStopPressed = false;
      Showbuttons(sbStop);
      fSetup->StopBtnHandle = Index(TWizardButton::Cancel) + 1;
      fView.ShowPage(TWizardPage::FindProg);
      break;
    case smFindSystem:
      // Sets the caption back to Stop while the scan runs, in case another caption replaced it.
      fButtons[Index(TWizardButton::Cancel)].caption = Text(IDS_BTN_STOP);
      ApplyButtons();
      fView.SetText(TWizardControl::FindDescLabel, fSetup->Info);
      fView.Repaint();
      break;
    case smFoundSystem:
      fView.ShowPage(TWizardPage::Whereto);
      Showbuttons(sbPrevNextExit);
      break;
    case smFoundDir:
      fView.SetText(TWizardControl::FindPathLabel, fSetup->Info);
      fView.Repaint();
      break;
    default:
      break;
  }
}

void TWizardForm::HandleExecuteExternals(TStepMessage message) {
  using C = TWizardControl;
  switch (message) {
    case smNone:
      // Every label on the page is emptied, and both group boxes are hidden until a later message
      // fills one of them.
      for (C label : {C::insertLabel, C::DescribeLabel, C::DiskIdLabel, C::Inlabel, C::DiskDrivePanel, C::RunInfoLabel1,
                      C::RunInfoLabel2, C::RunInfolabel3, C::RunInfolabel4})
        fView.SetText(label, "");
      fView.SetVisible(C::grpRunExtInsertGrpBox, false);
      fView.SetVisible(C::grpRunExtInfoGrpBox, false);
      fView.ShowPage(TWizardPage::RunExternals);
      Showbuttons(sbYesNo);
      break;
    case smYesNoBtn:
      Showbuttons(sbYesNo);
      break;
    case smRs_Ask:
      // Five engine lines fill the insert-disk group; Ok goes on and the Cancel button, captioned
      // Abort, skips the program.
      fView.SetText(C::insertLabel, Line(0));
      fView.SetText(C::DescribeLabel, Line(1));
      fView.SetText(C::DiskIdLabel, Line(2));
      fView.SetText(C::Inlabel, Line(3));
      fView.SetText(C::DiskDrivePanel, Line(4));
      fView.SetVisible(C::grpRunExtInsertGrpBox, true);
      fView.SetVisible(C::grpRunExtInfoGrpBox, false);
      Showbuttons(sbOkAbort);
      break;
    case smRs_RunProg:
      fView.SetText(C::RunInfoLabel1, Line(0));
      // The second line is a path, shortened to fit its label.
      SetShortened(C::RunInfoLabel2, Line(1));
      fView.SetText(C::RunInfolabel3, Line(2));
      fView.SetText(C::RunInfolabel4, "");
      fView.SetVisible(C::grpRunExtInfoGrpBox, true);
      fView.SetVisible(C::grpRunExtInsertGrpBox, false);
      Showbuttons(sbContinue);
      fView.Repaint();
      break;
    case smDiskDrive:
      fView.SetText(C::DiskDrivePanel, Line(0));
      break;
    case smGetProgInfo:
      fView.SetVisible(C::grpRunExtInsertGrpBox, false);
      // Line(0) becomes the window caption, and the next four lines fill the run-info labels.
      fView.SetCaption(Line(0));
      fView.SetText(C::RunInfoLabel1, Line(1));
      fView.SetText(C::RunInfoLabel2, Line(2));
      fView.SetText(C::RunInfolabel3, Line(3));
      fView.SetText(C::RunInfolabel4, Line(4));
      Showbuttons(sbYesNo);
      fView.SetVisible(C::grpRunExtInfoGrpBox, true);
      break;
    case smFindFile:
      fButtons[Index(TWizardButton::Cancel)].caption = Text(IDS_BTN_STOP);
      ApplyButtons();
      fView.SetText(C::FindDescLabel, Line(0));
      fView.Repaint();
      break;
    default:
      break;
  }
}

void TWizardForm::HandleCleanUpExecute(TStepMessage message) {
  switch (message) {
    case smCleanUpExt:
      // Only the three cleanup messages repaint; any other message returns before the repaint.
      ShowInfoLabels(Line(0), Line(1), "");
      break;
    case smCleanUpFile:
    case smCleanUpFolder:
      ShowInfoLabels(Line(0), "", "");
      // The second line is a path, shortened to its label's width.
      SetShortened(TWizardControl::InfoLabel2, Line(1));
      break;
    case smCleanUpGrp:
      ShowInfoLabels(Line(0), Line(1), Line(2));
      break;
    default:
      return;
  }
  fView.Repaint();
}

void TWizardForm::HandleFinish(TStepMessage message) {
  if (message == smNone) {
    ShowInfoLabels(Line(0), Line(1), Line(2));
    fView.ShowPage(TWizardPage::infopage);
    Showbuttons(sbOk);
  } else if (message == smShowErrorLog) {
    // The error log is shown in a window captioned with the error-log title.
    ShowLog(fSetup->ErrorLog, Text(IDS_CAPTION_ERROR_LOG));
  }
}

void TWizardForm::ShowInstUpd() {
  // Prev is enabled only when a welcome picture step comes before this page.
  Showbuttons(fSetup->ShowWelcomePicture ? sbPrevNextExit : sbNextExit);
  const TRunState& run = fSetup->Context().Run;
  std::string choice;
  bool radioButtons = false;
  switch (run.RunMode) {
    case rmWorkStationSetup:
      choice = Text(IDS_WORKSTATION_SETUP_TEXT, {fSetup->SystemTitle});
      break;
    case rmWorkStationUpdate:
      choice = Text(IDS_WORKSTATION_UPDATE_TEXT, {fSetup->SystemTitle});
      break;
    default:
      // The radio buttons appear only outside workstation runs and only when Instmode is 0;
      // Instmode 1 shows the install text, and any other value shows the update text.
      radioButtons = fSetup->Instmode == 0;
      choice = Text(fSetup->Instmode == 0 ? IDS_INSTALL_OR_UPDATE_TEXT
                    : fSetup->Instmode == 1 ? IDS_INSTALL_TEXT
                                            : IDS_UPDATE_TEXT);
      break;
  }
  fView.SetText(TWizardControl::InstUpdLabel, fSetup->WelcomeTitle + "\r\r" + choice);
  // Unused radio buttons are both hidden and disabled; NextBtnClick reads UpdateRadioBtn only
  // while it is visible.
  for (TWizardControl radio : {TWizardControl::InstallRadioBtn, TWizardControl::UpdateRadioBtn}) {
    fView.SetVisible(radio, radioButtons);
    fView.SetEnabled(radio, radioButtons);
  }
  if (radioButtons) {
    fView.SetText(TWizardControl::InstallRadioBtn, Text(IDS_INSTALL_CHOICE));
    fView.SetText(TWizardControl::UpdateRadioBtn, Text(IDS_UPDATE_CHOICE));
  }
  fView.ShowPage(TWizardPage::InstUpd);
  fView.Repaint();
}

void TWizardForm::ShowWhereTo() {
  const TRunState& run = fSetup->Context().Run;
  const TLoaderContext& loader = fSetup->Context().Loader;
  // An InstallMode of 1 means a new installation; any other value gets the update wording.
  const bool newInstall = fSetup->InstallMode == 1;
  std::uint16_t label = newInstall ? IDS_WHERE_TO_INSTALL : IDS_WHERE_TO_UPDATE;
  // The two workstation modes replace the install or update wording.
  if (run.RunMode == rmWorkStationSetup) label = IDS_WHERE_TO_WORKSTATION;
  if (run.RunMode == rmWorkStationUpdate) label = IDS_WHERE_TO_WORKSTATION_UPDATE;
  fView.SetText(TWizardControl::WhereToLabel, Text(label, {fSetup->SystemName}));

  std::string path = run.InstallPath;
  if (run.RunMode == rmWorkStationSetup) {
    // A workstation setup adds the workstation folder only when one is set.
    if (!loader.WorkStationFolder.empty()) path = JoinFolderName(path, loader.WorkStationFolder);
  } else if (run.RunMode == rmInstall && newInstall && loader.InstallRootIndex >= 0 &&
             static_cast<std::size_t>(loader.InstallRootIndex) < loader.InstallRootList.size()) {
    // Reached only for a new install whose root index falls within InstallRootList; a negative or
    // out-of-range index leaves the path as it was.
    path = JoinFolderName(path, loader.InstallRootList[static_cast<std::size_t>(loader.InstallRootIndex)]);
  }
  fView.SetText(TWizardControl::InstallPathEdit, path);
  Showbuttons(sbPrevNextExit);
  fView.ShowPage(TWizardPage::Whereto);
  fView.Focus(TWizardControl::InstallPathEdit, true);
}

void TWizardForm::ShowLicence() {
  // The next step stays on the licence step; Yes changes it to stWhereTo, and No ends the run.
  fSetup->NextStep = stAcceptLicens;
  Showbuttons(sbYesNoDefault);
  fView.SetLines(TWizardControl::LicensMemo, fSetup->LicensAgreement);
  // If the loaded line count differs from LicensAgreementSize, say 118 lines against 120 expected,
  // Yes is greyed and only No can leave the page.
  if (static_cast<int>(fSetup->LicensAgreement.size()) != fSetup->LicensAgreementSize) {
    fButtons[Index(TWizardButton::Yes)].enabled = false;
    ApplyButtons();
  }
  fView.SetText(TWizardControl::LicensLabel1, Text(IDS_LICENCE_LABEL));
  fView.SetText(TWizardControl::LicensLabel2, Text(IDS_LICENCE_QUESTION));
  fView.ShowPage(TWizardPage::LicensAgreement);
  fView.Focus(TWizardControl::LicensMemo, false);
}

void TWizardForm::AskAppRunning() {
  const bool cleanUp = IsCleanUpRun(fSetup->Context().Run);
  const std::string& name = RunningAppName();
  // Picks one of four messages: with or without the program's name, and in cleanup or install
  // wording.
  const std::string text = name.empty() ? Text(cleanUp ? IDS_APP_RUNNING_CLEANUP : IDS_APP_RUNNING)
                                        : Text(cleanUp ? IDS_NAMED_APP_RUNNING_CLEANUP : IDS_NAMED_APP_RUNNING, {name});
  bool unused = false;
  const std::uint16_t answer = ShowMsgDialog(Text(IDS_CAPTION_ATTENTION), text, mtWarning, 2, Text(IDS_BTN_CONTINUE),
                                             Text(IDS_BTN_EXIT), "", "", false, "", unused);
  // An answer of 1 runs the test again; any other answer ends the run as stopped, with the shown
  // text as the reason.
  if (answer == 1) {
    fSetup->NextStep = stAppRunTest;
  } else {
    fSetup->NextStep = stTerminate;
    fSetup->Outcome.Stop(text);
  }
}

void TWizardForm::ShowRightsFailed(TStepMessage message) {
  // The same required-rights text goes to the page and to Fail; any message other than
  // smSysAdmRightsFailed gets the power-user wording.
  fView.SetLines(TWizardControl::reInfo,
                 {"", Text(IDS_RIGHTS_MISSING),
                  Text(message == smSysAdmRightsFailed ? IDS_ADMIN_RIGHTS_REQUIRED : IDS_POWER_USER_RIGHTS_REQUIRED)});
  fSetup->Fail(Text(message == smSysAdmRightsFailed ? IDS_ADMIN_RIGHTS_REQUIRED : IDS_POWER_USER_RIGHTS_REQUIRED));
  Showbuttons(sbExit);
  fView.ShowPage(TWizardPage::RichEditInfoPage);
}

void TWizardForm::ShowMissingRights() {
  // Copies the engine lines, then adds a blank line and the footer.
  std::vector<std::string> lines = fSetup->InfoLines();
  lines.push_back("");
  lines.push_back(Text(IDS_RIGHTS_MISSING_FOOTER));
  fView.SetLines(TWizardControl::reInfo, lines);
  Showbuttons(sbPrevNextExit);
  fView.ShowPage(TWizardPage::RichEditInfoPage);
}

// ---- Information sequences ----

void TWizardForm::ShowInfoItem(const TOptionList& list, std::size_t index) {
  std::vector<std::string> lines;
  // Each list entry is read as a TCommonInfo, so the lists must hold only those.
  static_cast<const TCommonInfo&>(list[index]).getInfoStrings(&lines);
  fView.SetLines(TWizardControl::reInfo, lines);
  fView.ShowPage(TWizardPage::RichEditInfoPage);
}

bool TWizardForm::ShowNextInfo(const TOptionList& list, int& index) {
  const TRunState& run = fSetup->Context().Run;
  // index is one past the item showing, so the search starts right after it; from 0, with items 0
  // and 1 hidden and item 2 shown, index becomes 3. With no item left to show, index is unchanged
  // and the result is false.
  for (std::size_t i = static_cast<std::size_t>(index); i < list.Count(); ++i) {
    if (!static_cast<const TCommonInfo&>(list[i]).doShow(run.NetworkInstall, run.TerminalServer)) continue;
    ShowInfoItem(list, i);
    index = static_cast<int>(i) + 1;
    return true;
  }
  return false;
}

bool TWizardForm::ShowPreviousInfo(const TOptionList& list, int& index) {
  const TRunState& run = fSetup->Context().Run;
  // index - 1 is the item showing now, so the search starts one before it; with index 3, items 1
  // and then 0 are tried.
  for (int i = index - 2; i >= 0; --i) {
    if (!static_cast<const TCommonInfo&>(list[static_cast<std::size_t>(i)]).doShow(run.NetworkInstall, run.TerminalServer))
      continue;
    ShowInfoItem(list, static_cast<std::size_t>(i));
    index = i + 1;
    return true;
  }
  return false;
}

void TWizardForm::NextStartInfo() {
  if (ShowNextInfo(fSetup->StartInfoList, FStartInfoindex)) {
    // Once an item is shown, Prev is enabled and Exit is hidden.
    Showbuttons(sbPrevNext);
    return;
  }
  fSetup->NextStep = stAcceptLicens;
  StateMachineRun();
}

void TWizardForm::NextFinalInfo() {
  if (ShowNextInfo(fSetup->FinalInfoList, FFinalInfoindex)) {
    Showbuttons(sbPrevNext);
    return;
  }
  fSetup->NextStep = stFinish;
  StateMachineRun();
}

void TWizardForm::PrevStartInfo() {
  if (ShowPreviousInfo(fSetup->StartInfoList, FStartInfoindex)) return;
  // With no earlier item to show, Prev returns to the engine's previous step.
  fSetup->NextStep = fSetup->PopPrevStep();
  StateMachineRun();
}

void TWizardForm::PrevFinalInfo() {
  // With no earlier item, nothing changes and the current buttons stay.
  if (ShowPreviousInfo(fSetup->FinalInfoList, FFinalInfoindex)) Showbuttons(sbNextExit);
}

// ---- Buttons ----

void TWizardForm::NextBtnClick() {
  switch (fSetup->Step()) {
    case stShowWelcomePicture:
      SetWelcomePicture(false);
      break;
    case stInstUpd:
      // Only an install run with the radio buttons visible records the choice: checked Update
      // gives 2, anything else 1.
      if (fSetup->Context().Run.RunMode == rmInstall && fView.Visible(TWizardControl::UpdateRadioBtn))
        fSetup->InstallMode = fView.Checked(TWizardControl::UpdateRadioBtn) ? 2 : 1;
      break;
    case StStartInfo:
      // The info steps do not move the engine on until their item sequence runs out.
      return NextStartInfo();
    case stFinalInfo:
      return NextFinalInfo();
    default:
      break;
  }
  StateMachineRun();
}

void TWizardForm::PrevBtnClick() {
  switch (fSetup->Step()) {
    case StStartInfo:
      return PrevStartInfo();
    case stFinalInfo:
      return PrevFinalInfo();
    case stCheckWhereTo:
      // On this step one extra entry is popped before the pop below, so Prev goes back two
      // entries.
      fSetup->PopPrevStep();
      break;
    default:
      break;
  }
  fSetup->NextStep = fSetup->PopPrevStep();
  StateMachineRun();
}

// The user ends the run from a page: the run ends as stopped, through stTerminate.
void TWizardForm::StopAndTerminate(const std::string& reason) {
  // The reason is recorded before the step changes, so the run ends as stopped.
  fSetup->Outcome.Stop(reason);
  fSetup->NextStep = stTerminate;
  NextBtnClick();
}

void TWizardForm::AskAbortUnpacking() {
  // An answer of 1 sets both abort flags on the monitor, and the unpacking ends itself; any other
  // answer only repaints over the dialog.
  if (ShowMsgYesNo(Text(IDS_CAPTION_ATTENTION), Text(IDS_ABORT_SETUP_QUESTION, {fSetup->SystemName}), mtWarning) ==
      1) {
    if (TProgressMonitor* monitor = fSetup->ProgressMonitor()) {
      monitor->AbortFlag = true;
      monitor->AbortedByUser = true;
    }
  } else {
    fView.Repaint();
  }
}

void TWizardForm::ExitBtnClick() {
  // While files are still unpacking, Exit asks first instead of ending the run.
  if (fSetup->Step() == stInstallFiles && fSetup->IsUnpacking()) return AskAbortUnpacking();
  StopAndTerminate("User Terminated");
}

void TWizardForm::KeepOwnCopy() {
  TRunState& run = fSetup->Context().Run;
  // Clears both delete-at-exit flags, so the setup's own copy and its script are kept.
  run.DeleteOwnCopyAtExit = false;
  run.DeleteScriptAtExit = false;
}

void TWizardForm::AskStopCleanUp() {
  fSetup->Log(" User Canceled");
  // Waiting for an external program stops whatever the answer; only an answer of 1 also stops the
  // cleanup.
  fSetup->Context().StopWaitingForProgram = true;
  if (ShowMsgYesNo(Text(IDS_CAPTION_INFORMATION), Text(IDS_STOP_CLEANUP_QUESTION, {fSetup->SystemName}),
                   mtInformation) == 1)
    fSetup->StopCleanUp = true;
  KeepOwnCopy();
}

void TWizardForm::CancelBtnClick() {
  switch (fSetup->Step()) {
    case stCheckWhereTo:
      // Unless a folder scan is running (layout sbStop), Cancel here ends the run.
      if (fLayout != sbStop) return StopAndTerminate("User Terminated");
      fStopPressed = true;  // the scan stops at its next folder
      break;
    case stExecuteExternals:
      // While an external program runs, Cancel only stops waiting for it; otherwise the current
      // program is skipped and the run state moves to the next one.
      if (fSetup->RunExtState == rs_extAppIsRunning) {
        fSetup->Log(" User Canceled");
        fSetup->Context().StopWaitingForProgram = true;
      } else {
        fSetup->Log(" Aborted");
        fSetup->RunExtState = rs_getnextprog;
        Execute(&TSetupEngine::ExecuteRunState);
      }
      break;
    case stCleanUpDirInfo:
      fSetup->Log(" User Terminated");
      // Ending a cleanup here keeps the setup's own copy.
      KeepOwnCopy();
      StopAndTerminate("User Terminated");
      break;
    case stCleanUpExecute:
      AskStopCleanUp();
      break;
    default:
      fSetup->Log(" User Terminated");
      StopAndTerminate("User Terminated");
      break;
  }
}

void TWizardForm::OkBtnClick() {
  switch (fSetup->Step()) {
    case stExecuteExternals:
      Execute(&TSetupEngine::ExecuteRunState);
      break;
    case stCleanUpDirInfo:
    case stCleanUpShowErrors:
      // Runs the next engine step at once, or restarts the timer if a step is already executing.
      TimerFired();
      break;
    case stFinishCleanUp:
    case stFinish:
      // From either finish step, Ok leads to termination.
      fSetup->NextStep = stTerminate;
      TimerFired();
      break;
    case stFinalInfo:
      NextFinalInfo();
      break;
    default:
      break;
  }
}

void TWizardForm::YesBtnClick() {
  switch (fSetup->Step()) {
    case stAcceptLicens:
      // Accepting the licence moves on to choosing where to install.
      fSetup->NextStep = stWhereTo;
      NextBtnClick();
      break;
    case stCleanUpStart:
      NextBtnClick();
      break;
    case stUpdGroups:
      fSetup->NextStep = stDoUpdGroups;
      NextBtnClick();
      break;
    case stExecuteExternals:
      Execute(&TSetupEngine::ExecuteRunState);
      break;
    default:
      break;
  }
}

void TWizardForm::NoBtnClick() {
  switch (fSetup->Step()) {
    case stAcceptLicens:
      StopAndTerminate("User Terminated");
      break;
    case stUpdGroups:
      // No still updates the groups, through stDoForceUpdGroups instead of stDoUpdGroups.
      fSetup->NextStep = stDoForceUpdGroups;
      NextBtnClick();
      break;
    case stExecuteExternals:
      if (fSetup->RunExtState == rs_extAppIsRunning) {
        // While an external program runs, No only stops waiting for it; otherwise the program is
        // skipped.
        fSetup->Context().StopWaitingForProgram = true;
      } else {
        fSetup->RunExtState = rs_getnextprog;
        Execute(&TSetupEngine::ExecuteRunState);
      }
      break;
    case stCleanUpStart:
      KeepOwnCopy();
      StopAndTerminate("User Terminated");
      break;
    default:
      break;
  }
}

// Each radio button sets InstallMode at once; NextBtnClick sets it again from the checked state.
void TWizardForm::InstallRadioBtnClick() { fSetup->InstallMode = 1; }
void TWizardForm::UpdateRadioBtnClick() { fSetup->InstallMode = 2; }
void TWizardForm::DefaultBtnClick() { Execute(&TSetupEngine::ExecuteUseDefaultOptions); }
void TWizardForm::CustomBtnClick() { Execute(&TSetupEngine::ExecuteUseCustomOptions); }

void TWizardForm::BrowseBtnClick() {
  // The browse dialog starts at the folder now in the path edit.
  const TFolderBrowseRequest request{Text(IDS_BROWSE_WINDOW_TITLE), Text(IDS_BROWSE_TITLE), "",
                                     fView.Text(TWizardControl::InstallPathEdit)};
  // When the dialog returns no folder, the edit keeps its text.
  if (const std::optional<std::string> folder = fView.BrowseForFolder(request))
    fView.SetText(TWizardControl::InstallPathEdit, *folder);
}

void TWizardForm::BrowseExtClick() {
  const TFolderBrowseRequest request{Text(IDS_BROWSE_WINDOW_TITLE), Text(IDS_BROWSE_TITLE), "",
                                     fView.Text(TWizardControl::DiskDrivePanel)};
  if (const std::optional<std::string> folder = fView.BrowseForFolder(request))
    fView.SetText(TWizardControl::DiskDrivePanel, *folder);
}

void TWizardForm::WelcomeImageClick(bool ctrlHeld, int height, int width) {
  // Only a Ctrl-click shows anything: the picture size as height x width.
  if (ctrlHeld) CurrentInstallerUi().ShowPlainMessage(core::Format("height x width : %d x %d", {height, width}));
}

void TWizardForm::PressDefaultButton() {
  const TButtonState& state = Button(fDefaultButton);
  // The default button acts only while it is visible and enabled; with sbNextExit, for example,
  // the default is Next, which is enabled.
  if (!state.visible || !state.enabled) return;
  switch (fDefaultButton) {
    case TWizardButton::Prev: return PrevBtnClick();
    case TWizardButton::Next: return NextBtnClick();
    case TWizardButton::Exit: return ExitBtnClick();
    case TWizardButton::Ok: return OkBtnClick();
    case TWizardButton::Yes: return YesBtnClick();
    case TWizardButton::No: return NoBtnClick();
    case TWizardButton::Cancel: return CancelBtnClick();
  }
}

bool TWizardForm::FormCloseQuery() {
  switch (fSetup->Step()) {
    case stExecuteExternals:
      // While externals run, closing is refused and ExternalReboot is set instead.
      fSetup->ExternalReboot = true;
      return false;
    case stFinishCleanUp:
    case stFinish:
    case stTerminate:
      return true;
    default:
      break;
  }
  // On any other step the user is asked; only an answer of 1 records the stop and allows the
  // close.
  if (ShowMsgYesNo(Text(IDS_CAPTION_ATTENTION), Text(IDS_ABORT_SETUP_QUESTION, {fSetup->SystemName}), mtWarning) != 1)
    return false;
  fSetup->Outcome.Stop("User Terminated");
  return true;
}

void TWizardForm::CloseBoxClick() {
  // Nothing happens when FormCloseQuery refuses the close.
  if (!FormCloseQuery()) return;
  switch (fSetup->Step()) {
    case stFinishCleanUp:
    case stFinish:
    case stTerminate:
      return fView.Close();
    case stInstallFiles:
      // While files unpack, the monitor's abort flags end the unpacking, and the install step
      // itself finishes the run.
      if (TProgressMonitor* monitor = fSetup->ProgressMonitor(); monitor && fSetup->IsUnpacking()) {
        monitor->AbortFlag = true;
        monitor->AbortedByUser = true;
        return;
      }
      break;
    case stCleanUpExecute:
      // A running cleanup is stopped, waiting for a program ends, and the setup's own copy is
      // kept.
      fSetup->StopCleanUp = true;
      fSetup->Context().StopWaitingForProgram = true;
      return KeepOwnCopy();
    default:
      break;
  }
  // Any other step goes on to termination through the timer.
  fSetup->NextStep = stTerminate;
  StateMachineRun();
}

}  // namespace setup
