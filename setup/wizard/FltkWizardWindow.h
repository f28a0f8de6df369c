#pragma once
// The wizard's window in FLTK: draws the pages and forwards the user's actions to the
// page driver (TWizardForm), which decides everything.
#include <FL/Fl_Widget.H>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "setup/wizard/wizform.h"

namespace setup {

class TSetupEngine;

// Sizes of the window, in client pixels.
inline constexpr int kWizardWidth = 640;
inline constexpr int kWizardHeight = 440;
inline constexpr int kLogoHeight = 77;
inline constexpr int kPageTitleHeight = 41;
inline constexpr int kNavigatorHeight = 32;
inline constexpr int kCopyrightHeight = 16;
inline constexpr int kFooterHeight = 24;
inline constexpr int kNavButtonWidth = 80;
inline constexpr int kNavButtonHeight = 24;
// The page area lies between the page title and the navigator.
inline constexpr int kPageTop = kLogoHeight + kPageTitleHeight;
inline constexpr int kPageHeight =
    kWizardHeight - kPageTop - kNavigatorHeight - kCopyrightHeight - kFooterHeight;

class FltkWizardWindow final : public TWizardView {
 public:
  FltkWizardWindow();
  ~FltkWizardWindow() override;
  FltkWizardWindow(const FltkWizardWindow&) = delete;
  FltkWizardWindow& operator=(const FltkWizardWindow&) = delete;

  // The driver the window forwards to; set before Show.
  void SetForm(TWizardForm& form) { form_ = &form; }
  // Shows the window centred on the screen and activates the form.
  void Show();
  bool Shown() const;

  // Widgets by name, for the window's own tests.
  Fl_Widget* Control(TWizardControl control) const;
  Fl_Widget* ButtonWidget(TWizardButton button) const;
  Fl_Widget* PageWidget(TWizardPage page) const;
  Fl_Widget* PageTitlePanel() const;
  Fl_Widget* NavigatorPanel() const;
  Fl_Widget* FooterDark() const;
  Fl_Widget* WelcomeImage() const;
  Fl_Widget* Window() const;

  // TWizardView.
  void ShowPage(TWizardPage page) override;
  void SetCaption(const std::string& caption) override;
  void SetText(TWizardControl control, const std::string& text) override;
  std::string Text(TWizardControl control) const override;
  void SetVisible(TWizardControl control, bool visible) override;
  void SetEnabled(TWizardControl control, bool enabled) override;
  void SetChecked(TWizardControl radioButton, bool checked) override;
  bool Checked(TWizardControl radioButton) const override;
  bool Visible(TWizardControl control) const override;
  void SetLines(TWizardControl control, const std::vector<std::string>& lines) override;
  void SetButton(TWizardButton button, const TButtonState& state) override;
  void SetDefaultButton(TWizardButton button) override;
  int TextWidth(TWizardControl label, std::string_view text) const override;
  int ControlWidth(TWizardControl label) const override;
  TProgressBar& ProgressBar() override;
  void SetWelcomeImage(const TWelcomePicture* picture) override;
  void ShowWelcomeImage(bool show) override;
  void StartTimer() override;
  void Repaint() override;
  void Focus(TWizardControl control, bool selectAll) override;
  void BringToFront() override;
  void SetBusy(bool busy) override;
  void Close() override;
  // The folder browser, the option page and the confirmation list are built apart and
  // joined here; until then the browser chooses nothing and the pages stay empty.
  std::optional<std::string> BrowseForFolder(const TFolderBrowseRequest& request) override;
  void FillOptionsPage(TSetupEngine& engine) override;
  void BuildConfirmList(TSetupEngine& engine) override;

  // Lets pending events run, at most every 50 ms: progress costs little.
  bool ProcessMessagesThrottled();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  TWizardForm* form_ = nullptr;
};

// The interactive run: the wizard window over the engine, its message loop until the
// wizard closes.
void RunWizard(TSetupEngine& engine);

}  // namespace setup
