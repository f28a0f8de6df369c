// The wizard's FLTK window on a virtual display: its panels, pages and buttons where
// the form has them, its colours and fonts, and Escape that closes nothing.
#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>
// After the test framework: it pulls in X11 headers, whose macros clash with it.
#include <FL/fl_draw.H>

#include <string>
#include <vector>

#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkWizardWindow.h"
#include "setup/wizard/wizform.h"
#include "tests/setup/wizard/InstallerLanguage.h"
#include "tests/support/VirtualDisplay.h"

namespace setup {
namespace {

struct Box {
  int x, y, w, h;
  bool operator==(const Box&) const = default;
};

Box BoxOf(const Fl_Widget* widget) { return {widget->x(), widget->y(), widget->w(), widget->h()}; }

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << box.x << "," << box.y << " " << box.w << "x" << box.h;
}

class FltkWizardWindowTest : public wizardtest::InstallerLanguage {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseSharedDisplay(state_));
    UseLanguage("uk");
  }
};

TEST_F(FltkWizardWindowTest, PanelsPagesAndButtonsStandWhereTheFormHasThem) {
  FltkWizardWindow window;
  TWizardForm form(window);  // drives the buttons; no engine is started
  window.Show();
  Fl::check();
  ASSERT_TRUE(window.Shown());
  EXPECT_EQ(BoxOf(window.Window()), (Box{window.Window()->x(), window.Window()->y(), 640, 440}));
  EXPECT_EQ(window.Window()->color(), FL_WHITE);

  const struct {
    const char* name;
    const Fl_Widget* widget;
    Box box;
  } panels[] = {
      {"Logo", window.Control(TWizardControl::Logo), {0, 0, 640, 77}},
      {"PageTitlePanel", window.PageTitlePanel(), {0, 77, 640, 41}},
      {"FlashTitle", window.Control(TWizardControl::FlashTitle), {0, 77, 640, 41}},
      {"WelcomeImage", window.WelcomeImage(), {0, 118, 640, 250}},
      {"install page", window.PageWidget(TWizardPage::install), {0, 118, 640, 250}},
      {"Options page", window.PageWidget(TWizardPage::Options), {0, 118, 640, 250}},
      {"confirm page", window.PageWidget(TWizardPage::confirm), {0, 118, 640, 250}},
      {"Navigator", window.NavigatorPanel(), {0, 368, 640, 32}},
      {"CopyrightPanel", window.Control(TWizardControl::CopyrightPanel), {0, 400, 640, 16}},
      {"FooterLight", window.Control(TWizardControl::FooterLight), {0, 416, 640, 24}},
  };
  for (const auto& panel : panels) {
    ASSERT_NE(panel.widget, nullptr) << panel.name;
    EXPECT_EQ(BoxOf(panel.widget), panel.box) << panel.name;
  }
  EXPECT_EQ(window.Control(TWizardControl::FooterLight)->color(), fl_rgb_color(210, 227, 145));
  EXPECT_EQ(window.FooterDark()->color(), fl_rgb_color(95, 115, 77));
  EXPECT_EQ(window.Control(TWizardControl::FlashTitle)->labelfont(), kDialogBoldFont);
  EXPECT_EQ(window.Control(TWizardControl::FlashTitle)->labelsize(), 13);  // 10 points
  EXPECT_EQ(window.Control(TWizardControl::CopyrightPanel)->labelsize(), 9);  // 7 points
  EXPECT_EQ(window.Control(TWizardControl::WhereToLabel)->labelfont(), kDialogFont);
  EXPECT_EQ(window.Control(TWizardControl::WhereToLabel)->labelsize(), 11);  // 8 points

  // Every button hidden until a layout shows it; OK starts left of Prev.
  EXPECT_EQ(BoxOf(window.ButtonWidget(TWizardButton::Ok)), (Box{294, 372, 80, 24}));
  for (int i = 0; i < kWizardButtonCount; ++i) EXPECT_FALSE(window.ButtonWidget(static_cast<TWizardButton>(i))->visible());

  const struct {
    TShowButtonType layout;
    std::vector<std::pair<TWizardButton, int>> shown;  // button and its left
  } layouts[] = {
      {sbPrevNextExit, {{TWizardButton::Prev, 380}, {TWizardButton::Next, 466}, {TWizardButton::Exit, 552}}},
      {sbYesNo, {{TWizardButton::Yes, 466}, {TWizardButton::No, 552}}},
      {sbOkCancel, {{TWizardButton::Ok, 466}, {TWizardButton::Cancel, 552}}},
      {sbOk, {{TWizardButton::Ok, 552}}},
  };
  for (const auto& row : layouts) {
    form.Showbuttons(row.layout);
    Fl::check();
    int shown = 0;
    for (int i = 0; i < kWizardButtonCount; ++i) shown += window.ButtonWidget(static_cast<TWizardButton>(i))->visible();
    EXPECT_EQ(shown, static_cast<int>(row.shown.size())) << row.layout;
    for (const auto& [button, left] : row.shown)
      EXPECT_EQ(BoxOf(window.ButtonWidget(button)), (Box{left, 372, 80, 24})) << row.layout;
  }
}

TEST_F(FltkWizardWindowTest, EscapeLeavesTheWindowOpen) {
  FltkWizardWindow window;
  window.Show();
  Fl::check();
  // Escape as FLTK dispatches an unused key: first to the window as a shortcut, then to
  // its close rule.
  Fl::e_keysym = FL_Escape;
  Fl::handle(FL_KEYBOARD, static_cast<Fl_Window*>(window.Window()));
  Fl::handle(FL_SHORTCUT, static_cast<Fl_Window*>(window.Window()));
  Fl::check();
  EXPECT_TRUE(window.Shown());
}

// The page title (10 points) and the confirmation list's main options (8 points) are
// drawn in the bold face; a size drawn in the plain face gives the text its plain width.
TEST_F(FltkWizardWindowTest, BoldFontDrawsTheBoldFaceAtEverySizeUsed) {
  PrepareToolkit();
  const char* text = "Norvane Demo 1.0";
  for (const Fl_Fontsize size : {kDialogFontSize, Fl_Fontsize{13}}) {
    fl_font(kDialogFont, size);
    const double plain = fl_width(text);
    fl_font(kDialogBoldFont, size);
    EXPECT_GT(fl_width(text), plain * 1.05) << size;
  }
}

}  // namespace
}  // namespace setup
