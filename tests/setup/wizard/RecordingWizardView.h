/*
 * Each view call stores its argument in a public field that tests read back: texts and lines per
 * control, hidden and disabled sets, the checked radio, button states and the default button. The
 * view's queries answer from those same fields, so a control reads as visible and empty until told
 * otherwise. Calls that would open a window or fill a page are only recorded or counted, and the
 * progress bar just holds its three numbers.
 */
#pragma once
// The wizard's window for tests: keeps what the page driver tells it, measures every
// character as 6 pixels, and fires the driver's timer only when the test pumps.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "setup/wizard/wizform.h"

namespace wizardtest {

class RecordingWizardView final : public setup::TWizardView {
 public:
  // Holds whatever it is given: SetMax always reports success, and a new bar runs from 0 to 100 at
  // position 0.
  struct Bar final : setup::TProgressBar {
    bool SetMax(std::int32_t value) override { return (max = value), true; }
    std::int32_t Max() const override { return max; }
    void SetMin(std::int32_t value) override { min = value; }
    std::int32_t Min() const override { return min; }
    void SetPosition(std::int32_t value) override { position = value; }
    std::int32_t Position() const override { return position; }
    std::int32_t min = 0, max = 100, position = 0;
  };

  void ShowPage(setup::TWizardPage shown) override { page = shown; }
  void SetCaption(const std::string& text) override { caption = text; }
  void SetText(setup::TWizardControl control, const std::string& text) override { texts[control] = text; }
  // A control that was never given text reads as empty.
  std::string Text(setup::TWizardControl control) const override {
    const auto found = texts.find(control);
    return found == texts.end() ? std::string() : found->second;
  }
  void SetVisible(setup::TWizardControl control, bool visible) override {
    if (visible)
      hidden.erase(control);
    else
      hidden.insert(control);
  }
  void SetEnabled(setup::TWizardControl control, bool enabled) override {
    if (enabled)
      disabled.erase(control);
    else
      disabled.insert(control);
  }
  // Unchecking does nothing; only checking another radio moves checkedRadio, as in a radio group,
  // so exactly one radio reads as checked.
  void SetChecked(setup::TWizardControl radio, bool checked) override {
    if (checked) checkedRadio = radio;
  }
  bool Checked(setup::TWizardControl radio) const override { return checkedRadio == radio; }
  // Every control counts as visible until SetVisible(false) adds it to hidden.
  bool Visible(setup::TWizardControl control) const override { return !hidden.contains(control); }
  void SetLines(setup::TWizardControl control, const std::vector<std::string>& text) override { lines[control] = text; }
  void SetButton(setup::TWizardButton button, const setup::TButtonState& state) override { buttons[button] = state; }
  void SetDefaultButton(setup::TWizardButton button) override { defaultButton = button; }
  // Text is 6 pixels a character in every control and every control is 600 wide, so layout code
  // gets fixed numbers.
  int TextWidth(setup::TWizardControl, std::string_view text) const override { return 6 * static_cast<int>(text.size()); }
  int ControlWidth(setup::TWizardControl) const override { return 600; }
  setup::TProgressBar& ProgressBar() override { return bar; }
  void SetWelcomeImage(const setup::TWelcomePicture* picture) override { welcomePicture = picture; }
  void ShowWelcomeImage(bool show) override { welcomeShown = show; }
  // Only marks a tick as due; nothing fires until a test clears timerPending and calls the form's
  // timer handler itself.
  void StartTimer() override { timerPending = true; }
  // Counts repaints and lets a test act in the middle of a long operation through onRepaint.
  void Repaint() override {
    ++repaints;
    if (onRepaint) onRepaint();
  }
  void Focus(setup::TWizardControl control, bool) override { focused = control; }
  void BringToFront() override {}
  void SetBusy(bool) override {}
  void Close() override { closed = true; }
  // Each request is kept, and chosenFolder answers all of them; nullopt stands for a cancelled
  // browse.
  std::optional<std::string> BrowseForFolder(const setup::TFolderBrowseRequest& request) override {
    browseRequests.push_back(request);
    return chosenFolder;
  }
  // These only count calls; the page work itself is not done here.
  void FillOptionsPage(setup::TSetupEngine&) override { ++optionPagesFilled; }
  void BuildConfirmList(setup::TSetupEngine&) override { ++confirmListsBuilt; }

  std::optional<setup::TWizardPage> page;
  std::string caption;
  std::map<setup::TWizardControl, std::string> texts;
  std::map<setup::TWizardControl, std::vector<std::string>> lines;
  std::set<setup::TWizardControl> hidden;
  std::set<setup::TWizardControl> disabled;
  // Reads as checked before any SetChecked call.
  setup::TWizardControl checkedRadio = setup::TWizardControl::UpdateRadioBtn;  // selected at start
  std::map<setup::TWizardButton, setup::TButtonState> buttons;
  setup::TWizardButton defaultButton = setup::TWizardButton::Exit;
  std::optional<setup::TWizardControl> focused;
  Bar bar;
  const setup::TWelcomePicture* welcomePicture = nullptr;
  bool welcomeShown = false;
  bool timerPending = false;
  bool closed = false;
  int repaints = 0;
  std::function<void()> onRepaint;
  std::vector<setup::TFolderBrowseRequest> browseRequests;
  std::optional<std::string> chosenFolder;
  int optionPagesFilled = 0;
  int confirmListsBuilt = 0;
};

}  // namespace wizardtest
