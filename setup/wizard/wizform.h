#pragma once
// TWizardForm: the installer's page driver. It owns no installation logic: the engine
// tells it through OnStep which step it is in and what happened, and the form answers
// by showing a page, laying out the navigation buttons and, when a button is pressed,
// setting the engine's NextStep and restarting the engine. The window itself is a view
// (TWizardView) that only draws and forwards; everything the wizard decides is here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/engine/SetupEngineTypes.h"
#include "setup/install/ProgressMonitor.h"
#include "setup/install/ShortCutDlg.h"

namespace setup {

class TSetupEngine;
class TOptionList;
struct TWelcomePicture;

// The pages of the page control.
enum class TWizardPage {
  Loadini,
  InstUpd,
  Whereto,
  DeftCust,
  Options,
  confirm,
  install,
  infopage,
  ErrorCleanup,
  RunExternals,
  FindProg,
  InfoCleanUp,
  LicensAgreement,
  RichEditInfoPage,
};

// The controls the driver sets, by their names on the form.
enum class TWizardControl {
  inifileLabel,
  InstUpdLabel,
  UpdateRadioBtn,
  InstallRadioBtn,
  WhereToLabel,
  InstallPathEdit,
  BrowseBtn,
  CustomLabel,
  CustomBtn,
  DefaultLabel,
  DefaultBtn,
  ConfirmTitle,
  UnpackText,
  FromFileInfoText,
  FromFileLabel,
  ToFileInfoText,
  ToFileLabel,
  ProgressBar1,
  InfoLabel1,
  InfoLabel2,
  InfoLabel3,
  Memo1,
  grpRunExtInsertGrpBox,
  insertLabel,
  DescribeLabel,
  DiskIdLabel,
  Inlabel,
  DiskDrivePanel,
  BrowseExt,
  grpRunExtInfoGrpBox,
  RunInfoLabel1,
  RunInfoLabel2,
  RunInfolabel3,
  RunInfolabel4,
  FindDescLabel,
  FindPathLabel,
  InfoCleanUpLabel,
  CleanupDirList,
  LicensLabel1,
  LicensMemo,
  LicensLabel2,
  reInfo,
  FlashTitle,
  Logo,
  FooterLight,
  CopyrightPanel,
};

enum class TWizardButton { Prev, Next, Exit, Ok, Yes, No, Cancel };
inline constexpr int kWizardButtonCount = 7;

// One navigation button as a layout leaves it.
struct TButtonState {
  bool visible = false;
  bool enabled = true;
  int left = 0;
  std::string caption;
  bool operator==(const TButtonState&) const = default;
};

// The window as the driver sees it.
class TWizardView {
 public:
  virtual ~TWizardView() = default;

  virtual void ShowPage(TWizardPage page) = 0;
  virtual void SetCaption(const std::string& caption) = 0;  // the window's title
  virtual void SetText(TWizardControl control, const std::string& text) = 0;
  virtual std::string Text(TWizardControl control) const = 0;
  virtual void SetVisible(TWizardControl control, bool visible) = 0;
  virtual void SetEnabled(TWizardControl control, bool enabled) = 0;
  virtual void SetChecked(TWizardControl radioButton, bool checked) = 0;
  virtual bool Checked(TWizardControl radioButton) const = 0;
  virtual bool Visible(TWizardControl control) const = 0;
  // The lines of a memo, list or the rich-text view (black, plain).
  virtual void SetLines(TWizardControl control, const std::vector<std::string>& lines) = 0;
  virtual void SetButton(TWizardButton button, const TButtonState& state) = 0;
  // The button Enter presses.
  virtual void SetDefaultButton(TWizardButton button) = 0;
  // Width of a text in the label's font, and the width the label has for it.
  virtual int TextWidth(TWizardControl label, std::string_view text) const = 0;
  virtual int ControlWidth(TWizardControl label) const = 0;
  // The overall progress bar of the install page, for the monitor.
  virtual TProgressBar& ProgressBar() = 0;
  // Shows the engine's welcome picture in place of the pages (nullptr: none).
  virtual void SetWelcomeImage(const TWelcomePicture* picture) = 0;
  virtual void ShowWelcomeImage(bool show) = 0;  // hides the page control and title when shown
  // Fires the form's TimerFired once, 10 ms after the call, from the message loop.
  virtual void StartTimer() = 0;
  // Draws what changed and lets pending messages run.
  virtual void Repaint() = 0;
  virtual void Focus(TWizardControl control, bool selectAll) = 0;
  virtual void BringToFront() = 0;
  virtual void SetBusy(bool busy) = 0;  // the hourglass cursor
  // Ends the window; the message loop returns.
  virtual void Close() = 0;
  // The folder browser; the chosen folder, or nothing when cancelled.
  virtual std::optional<std::string> BrowseForFolder(const TFolderBrowseRequest& request) = 0;
  // The option pages: fills the option page from the engine's options, and builds the
  // confirmation list of what will be installed.
  virtual void FillOptionsPage(TSetupEngine& engine) = 0;
  virtual void BuildConfirmList(TSetupEngine& engine) = 0;
};

class TWizardForm {
 public:
  // Sets the captions and the starting state of the view.
  explicit TWizardForm(TWizardView& view);
  ~TWizardForm();
  TWizardForm(const TWizardForm&) = delete;
  TWizardForm& operator=(const TWizardForm&) = delete;

  // Stores the engine and binds its OnStep to the step handler.
  void SetSetup(TSetupEngine& engine);
  TSetupEngine& Setup() const { return *fSetup; }

  void InitGui(bool UseOEMGui);
  void Showbuttons(TShowButtonType showbutton);
  void StateMachineRun();
  void SetWelcomePicture(bool onOff);
  void BeginCopyCommonFile(const std::string& source, const std::string& target);
  // Shows the file the monitor named last in the install page's To label. The monitor
  // names every file; shortening each name to the label's width would cost more than
  // writing a small file, so the window calls this only before it draws.
  void ShowPendingFileLabel();

  // The view's events.
  void FormActivate();  // the first one starts the engine
  void TimerFired();
  void NextBtnClick();
  void PrevBtnClick();
  void ExitBtnClick();
  void CancelBtnClick();
  void OkBtnClick();
  void YesBtnClick();
  void NoBtnClick();
  void InstallRadioBtnClick();
  void UpdateRadioBtnClick();
  void DefaultBtnClick();
  void CustomBtnClick();
  void BrowseBtnClick();
  void BrowseExtClick();
  // A click on the welcome picture with Ctrl held tells the picture's size.
  void WelcomeImageClick(bool ctrlHeld, int height, int width);
  // Presses the default button of the current layout (Enter).
  void PressDefaultButton();
  // Whether the title-bar close may close the window now (may ask).
  bool FormCloseQuery();
  // The title-bar close: when the query allows it, the run ends through stTerminate so
  // that the script and the clean-up record are closed; on the last pages the window
  // closes at once.
  void CloseBoxClick();

  // What the form shows, for the window and tests.
  TShowButtonType ButtonLayout() const { return fLayout; }
  TWizardButton DefaultButton() const { return fDefaultButton; }
  const TButtonState& Button(TWizardButton button) const { return fButtons[static_cast<int>(button)]; }
  int StartInfoindex() const { return FStartInfoindex; }
  int FinalInfoindex() const { return FFinalInfoindex; }

 private:
  class TShortenedFileLabel;

  void StepChanged(TSetupEngine& sender);
  void HandleStep(TStepTypes step, TStepAction action, TStepMessage message);
  // The install page with its labels, the unpack line given, the file names empty.
  void ShowInstallPage(const std::string& unpackText);
  // The from and to file names of the engine's lines, shortened to their labels.
  void ShowFromToFiles();
  void HandleInstallFiles(TStepMessage message);
  void HandleCopyExternals(TStepMessage message);
  void HandleCheckWhereTo(TStepMessage message);
  void HandleExecuteExternals(TStepMessage message);
  void HandleCleanUpExecute(TStepMessage message);
  void HandleFinish(TStepMessage message);
  void LeaveStart();
  void LeaveCleanUpStart();
  void ShowInstUpd();
  void ShowWhereTo();
  void ShowLicence();
  void AskAppRunning();
  void ShowRightsFailed(TStepMessage message);
  void ShowMissingRights();

  // The information sequences.
  bool ShowNextInfo(const TOptionList& list, int& index);
  bool ShowPreviousInfo(const TOptionList& list, int& index);
  void ShowInfoItem(const TOptionList& list, std::size_t index);
  void NextStartInfo();
  void NextFinalInfo();
  void PrevStartInfo();
  void PrevFinalInfo();

  void PlaceButton(TWizardButton button, TWizardButton place, bool enabled, const std::string& caption = {});
  void ShowButton(TWizardButton button, bool enabled);
  void ApplyButtons();
  void ShowInfoLabels(const std::string& line1, const std::string& line2, const std::string& line3);
  std::string Line(std::size_t index) const;
  void SetShortened(TWizardControl label, const std::string& path);
  void SetToFileLabel(const std::string& text);
  void StopAndTerminate(const std::string& reason);
  void Execute(void (TSetupEngine::*operation)());
  void AskAbortUnpacking();
  void AskStopCleanUp();
  void KeepOwnCopy();

  TWizardView& fView;
  TSetupEngine* fSetup = nullptr;
  bool FirstTime = true;
  bool fExecuting = false;   // inside the engine's ExecuteStep from the timer
  bool fStopPressed = false;  // Stop pressed during the folder scan
  int FStartInfoindex = 0;
  int FFinalInfoindex = 0;
  TShowButtonType fLayout = sbExit;
  TWizardButton fDefaultButton = TWizardButton::Exit;
  TButtonState fButtons[kWizardButtonCount];
  std::unique_ptr<TShortenedFileLabel> fFileLabel;
};

}  // namespace setup
