#include "setup/wizard/FltkWizardWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_BMP_Image.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_GIF_Image.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>

#include <chrono>
#include <cmath>
#include <map>

#include "platform/FileSystem.h"
#include "setup/engine/setupengine.h"
#include "setup/services/PathUtils.h"
#include "setup/services/ProgramStart.h"
#include "setup/wizard/FltkDialogWindow.h"
#include "setup/wizard/FltkFolderBrowser.h"
#include "setup/wizard/FltkOptionPages.h"

namespace setup {
namespace {

using C = TWizardControl;
using Clock = std::chrono::steady_clock;

constexpr Fl_Color kDarkGreen = 0x5F734D00;   // RGB 95, 115, 77
constexpr Fl_Color kLightGreen = 0xD2E39100;  // RGB 210, 227, 145
constexpr Fl_Fontsize kTitleFontSize = 13;     // 10 points
constexpr Fl_Fontsize kCopyrightFontSize = 9;  // 7 points
constexpr int kLogoMargin = 6;
constexpr int kNavButtonTop = kWizardHeight - kFooterHeight - kCopyrightHeight - kNavigatorHeight +
                              (kNavigatorHeight - kNavButtonHeight) / 2;
// The timer fires once; StartTimer has to add it again for each tick.
constexpr double kTimerSeconds = 0.010;
// While files are unpacked the window is redrawn, and its clicks handled, at most this
// often: each redraw costs the X server a frame, and at 20 a second the redraws slowed an
// installation of 20 000 small files by a quarter. Seven a second still reads as live.
constexpr auto kRepaintInterval = std::chrono::milliseconds(150);

// FLTK draws "&" as a shortcut mark only in menus; "@" starts a symbol in labels and "\r"
// is no line break for it.
std::string LabelText(std::string_view text) {
  // Both "\r\n" and a lone "\r" become one "\n", so "a\r\nb" gives "a\nb"; the result then goes
  // through LiteralLabel.
  std::string label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      label += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      label += text[i];
    }
  }
  return LiteralLabel(label);
}

// A label box in the dialog font, white, text at the left unless told otherwise.
Fl_Box* MakeLabel(int x, int y, int w, int h, Fl_Align align = FL_ALIGN_LEFT) {
  auto* box = new Fl_Box(x, y, w, h);
  box->box(FL_NO_BOX);
  // FL_ALIGN_WRAP breaks long texts across lines within the box's width.
  box->align(align | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  UseDialogFont(*box);
  return box;
}

Fl_Box* MakeBar(int x, int y, int w, int h, Fl_Color color) {
  // The flat box fills its whole rectangle with the colour; the bar has no label.
  auto* bar = new Fl_Box(FL_FLAT_BOX, x, y, w, h, nullptr);
  bar->color(color);
  return bar;
}

Fl_Button* MakeButton(int x, int y, int w, int h) {
  auto* button = new Fl_Button(x, y, w, h);
  UseDialogFont(*button);
  // Shows the focus mark on the button when it is reached by keyboard.
  button->visible_focus(1);
  return button;
}

// Lines shown as given (each starts with "@.", which ends the browser's formatting
// codes), white, in the dialog font.
Fl_Browser* MakeLineList(int x, int y, int w, int h, Fl_Boxtype box) {
  auto* list = new Fl_Browser(x, y, w, h);
  list->box(box);
  list->color(FL_WHITE);
  list->textfont(kDialogFont);
  list->textsize(kDialogFontSize);
  // Scroll bars appear in both directions when the lines exceed the box.
  list->has_scrollbar(Fl_Browser_::BOTH);
  return list;
}

// The picture file's bytes as an FLTK image; none for kinds FLTK cannot read.
std::unique_ptr<Fl_Image> DecodePicture(const TWelcomePicture& picture) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(picture.data.data());
  std::unique_ptr<Fl_Image> image;
  // The kinds read as JPEG and PNG are decoded straight from the bytes in memory; the two read as
  // BMP and GIF go through a temporary file.
  switch (picture.kind) {
    case 4: image = std::make_unique<Fl_JPEG_Image>("welcome", bytes); break;
    case 6: image = std::make_unique<Fl_PNG_Image>("welcome", bytes, static_cast<int>(picture.data.size())); break;
    case 1:
    case 5: {
      // FLTK reads these kinds from files only.
      const std::string file = GetTempFolder() + (picture.kind == 1 ? "welcome.bmp" : "welcome.gif");
      // If the file cannot be written, the picture is treated as missing.
      if (platform::WriteFileAtomic(file, picture.data, false) != platform::error::kSuccess) return nullptr;
      if (const std::optional<std::string> native = platform::ToNativePath(file)) {
        if (picture.kind == 1)
          image = std::make_unique<Fl_BMP_Image>(native->c_str());
        else
          image = std::make_unique<Fl_GIF_Image>(native->c_str());
      }
      // The temporary file is deleted whether or not the image could be created from it.
      platform::DeleteFile(file);
      break;
    }
    default: break;
  }
  // A failed decode or an image with no size counts as no picture, so the caller shows none.
  if (image && (image->fail() != 0 || image->w() <= 0 || image->h() <= 0)) return nullptr;
  return image;
}

// Maps the engine's integer range onto the Fl_Progress bar, whose range is 0 to 1, keeping the
// integers itself for the getters.
class ProgressBarView final : public TProgressBar {
 public:
  explicit ProgressBarView(Fl_Progress& bar) : bar_(bar) {}
  bool SetMax(std::int32_t value) override {
    max_ = value;
    Update();
    return true;
  }
  std::int32_t Max() const override { return max_; }
  void SetMin(std::int32_t value) override {
    min_ = value;
    Update();
  }
  std::int32_t Min() const override { return min_; }
  void SetPosition(std::int32_t value) override {
    position_ = value;
    Update();
  }
  std::int32_t Position() const override { return position_; }

 private:
  // Only a change the bar can show asks for drawing.
  void Update() {
    const float range = static_cast<float>(max_ - min_);
    // With min 0, max 200 and position 50 the value is 0.25; a range of zero or less shows an
    // empty bar, and positions outside the range are clamped to the ends.
    const float value = range <= 0 ? 0.0f : static_cast<float>(position_ - min_) / range;
    const float clamped = value < 0 ? 0 : value > 1 ? 1 : value;
    // On a 600-pixel bar with max 20 000, about 33 positions make one pixel, so most position
    // updates change nothing on screen and skip the redraw that value() would cause.
    if (std::lround(clamped * static_cast<float>(bar_.w())) != std::lround(bar_.value() * static_cast<float>(bar_.w())))
      bar_.value(clamped);
  }

  Fl_Progress& bar_;
  std::int32_t min_ = 0;
  std::int32_t max_ = 100;
  std::int32_t position_ = 0;
};

}  // namespace

class FltkWizardWindow::Impl {
 public:
  class Window final : public Fl_Double_Window {
   public:
    Window(Impl& impl) : Fl_Double_Window(kWizardWidth, kWizardHeight, "Setup"), impl_(impl) {}
    // Escape closes nothing here; Enter presses the layout's default button.
    int handle(int event) override {
      // Escape is swallowed here before any child sees it; Enter anywhere in the window, including
      // inside an input, presses the form's default button.
      if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
        if (Fl::event_key() == FL_Escape) return 1;
        if ((Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) && impl_.Form()) {
          impl_.Form()->PressDefaultButton();
          return 1;
        }
      }
      // A click on the shown welcome image goes to the form with the Ctrl state and the image's
      // height and width, in that order, or zeros when it has none.
      if (event == FL_PUSH && impl_.welcomeImage->visible() && Fl::event_inside(impl_.welcomeImage) &&
          impl_.Form()) {
        const Fl_Image* image = impl_.welcomeImage->image();
        impl_.Form()->WelcomeImageClick(Fl::event_ctrl() != 0, image ? image->h() : 0, image ? image->w() : 0);
        return 1;
      }
      return Fl_Double_Window::handle(event);
    }

   private:
    Impl& impl_;
  };

  // window is declared after owner_, so it exists before Build runs in the body; no form is set
  // yet, which is why every callback checks Form().
  explicit Impl(FltkWizardWindow& owner) : owner_(owner), window(*this) { Build(); }

  TWizardForm* Form() const { return owner_.form_; }

  void Build() {
    window.color(FL_WHITE);
    // The application's name on the desktop; the window's title changes with the run.
    window.xclass("Setup");
    // Equal minimum and maximum sizes keep the window from being resized.
    window.size_range(kWizardWidth, kWizardHeight, kWizardWidth, kWizardHeight);
    // Replacing FLTK's default callback, which hides the window, leaves closing to the form.
    window.callback(&Impl::OnClose, this);
    // Later children are drawn over earlier ones, so the order of the Build steps decides what
    // covers what.
    window.begin();
    BuildLogo();
    BuildPagePanel();
    BuildNavigator();
    copyright = MakeLabel(0, kWizardHeight - kFooterHeight - kCopyrightHeight, kWizardWidth, kCopyrightHeight,
                          FL_ALIGN_CENTER);
    copyright->labelsize(kCopyrightFontSize);
    footerLight = new Fl_Group(0, kWizardHeight - kFooterHeight, kWizardWidth, kFooterHeight);
    footerLight->box(FL_FLAT_BOX);
    footerLight->color(kLightGreen);
    // The dark bar is a child of the light footer and covers its bottom third.
    footerDark = MakeBar(0, kWizardHeight - kFooterHeight / 3, kWizardWidth, kFooterHeight / 3, kDarkGreen);
    footerLight->end();
    window.end();
    // These panels get keys so that the form can show, hide or relabel them like any other
    // control.
    controls[C::Logo] = logo;
    controls[C::FooterLight] = footerLight;
    controls[C::CopyrightPanel] = copyright;
    controls[C::FlashTitle] = flashTitle;
  }

  void BuildLogo() {
    logo = new Fl_Group(0, 0, kWizardWidth, kLogoHeight);
    logo->box(FL_FLAT_BOX);
    logo->color(FL_WHITE);
    constexpr int kLogoWidth = 200;
    // With a window 640 wide the bars are 640 - 200 - 12 = 428 pixels wide, ending where the logo
    // text's box and its margins begin.
    constexpr int kBarsWidth = kWizardWidth - kLogoWidth - 2 * kLogoMargin;
    MakeBar(0, 0, kBarsWidth, 14, kDarkGreen);                           // TopDark
    MakeBar(0, 14, kBarsWidth, 10, kLightGreen);                         // TopLight
    MakeBar(0, 24, kBarsWidth, 4, kDarkGreen);                           // TopMiddelDark
    // The colour bands take 14 + 10 + 4 = 28 pixels, white fills down to 6 pixels above the band's
    // foot, and the last 6 pixels are dark across the full width.
    MakeBar(0, 28, kBarsWidth, kLogoHeight - 28 - 6, FL_WHITE);          // TopMiddelLight
    MakeBar(0, kLogoHeight - 6, kWizardWidth, 6, kDarkGreen);            // RightDark, along the foot
    image1 = new Fl_Box(kWizardWidth - kLogoWidth - kLogoMargin, kLogoMargin, kLogoWidth,
                        kLogoHeight - 6 - 2 * kLogoMargin, "NORVANE");
    image1->box(FL_NO_BOX);
    image1->labelfont(kDialogBoldFont);
    image1->labelsize(28);
    image1->labelcolor(kDarkGreen);
    image1->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
    logo->end();
  }

  void BuildPagePanel() {
    pageTitle = new Fl_Group(0, kLogoHeight, kWizardWidth, kPageTitleHeight);
    pageTitle->box(FL_FLAT_BOX);
    pageTitle->color(FL_WHITE);
    flashTitle = MakeLabel(0, kLogoHeight, kWizardWidth, kPageTitleHeight, FL_ALIGN_CENTER);
    flashTitle->labelfont(kDialogBoldFont);
    flashTitle->labelsize(kTitleFontSize);
    pageTitle->end();

    // Every page group is stacked in this same rectangle; ShowPage leaves one of them shown.
    pageControl = new Fl_Group(0, kPageTop, kWizardWidth, kPageHeight);
    pageControl->box(FL_FLAT_BOX);
    pageControl->color(FL_WHITE);
    BuildPages();
    pageControl->end();

    // The welcome image lies outside pageControl in the same rectangle and is created after it, so
    // it is drawn over the pages; ShowWelcomeImage swaps the two.
    welcomeImage = new Fl_Box(FL_FLAT_BOX, 0, kPageTop, kWizardWidth, kPageHeight, nullptr);
    welcomeImage->color(FL_WHITE);
    welcomeImage->hide();
  }

  Fl_Group* BeginPage(TWizardPage page) {
    // Each page starts hidden and is registered under its key; the caller must end() it so that
    // later widgets do not fall into it.
    auto* group = new Fl_Group(0, kPageTop, kWizardWidth, kPageHeight);
    group->box(FL_FLAT_BOX);
    group->color(FL_WHITE);
    group->hide();
    pages[page] = group;
    return group;
  }

  // Positions inside a page, from the page area's origin.
  static int Y(int y) { return kPageTop + y; }

  void Label(C control, int x, int y, int w, int h, Fl_Align align = FL_ALIGN_LEFT) {
    // Registering a control under a key already in the map replaces the earlier widget.
    controls[control] = MakeLabel(x, Y(y), w, h, align);
  }

  void BuildPages() {
    BeginPage(TWizardPage::Loadini);
    Label(C::inifileLabel, 20, 100, 600, 40, FL_ALIGN_CENTER);
    pages[TWizardPage::Loadini]->end();

    BeginPage(TWizardPage::InstUpd);
    Label(C::InstUpdLabel, 20, 10, 600, 120, FL_ALIGN_CENTER);
    for (const auto& [control, top] : {std::pair{C::InstallRadioBtn, 150}, std::pair{C::UpdateRadioBtn, 176}}) {
      auto* radio = new Fl_Round_Button(220, Y(top), 300, 22);
      // The radio type lets FLTK clear the other button in the same parent when one is clicked.
      radio->type(FL_RADIO_BUTTON);
      UseDialogFont(*radio);
      radio->callback(&Impl::OnRadio, this);
      controls[control] = radio;
    }
    // Update is the choice shown when the page first appears.
    static_cast<Fl_Round_Button*>(controls[C::UpdateRadioBtn])->setonly();
    pages[TWizardPage::InstUpd]->end();

    BeginPage(TWizardPage::Whereto);
    Label(C::WhereToLabel, 20, 20, 600, 60);
    auto* edit = new Fl_Input(20, Y(100), 500, 22);
    edit->textfont(kDialogFont);
    edit->textsize(kDialogFontSize);
    controls[C::InstallPathEdit] = edit;
    controls[C::BrowseBtn] = MakeButton(532, Y(99), kNavButtonWidth, kNavButtonHeight);
    controls[C::BrowseBtn]->callback(&Impl::OnBrowse, this);
    pages[TWizardPage::Whereto]->end();

    BeginPage(TWizardPage::DeftCust);
    controls[C::CustomBtn] = MakeButton(60, Y(20), 90, 90);
    controls[C::CustomBtn]->callback(&Impl::OnCustom, this);
    Label(C::CustomLabel, 170, 20, 420, 90);
    controls[C::DefaultBtn] = MakeButton(60, Y(130), 90, 90);
    controls[C::DefaultBtn]->callback(&Impl::OnDefault, this);
    Label(C::DefaultLabel, 170, 130, 420, 90);
    pages[TWizardPage::DeftCust]->end();

    optionsPage = new FltkOptionsPage(0, kPageTop);
    confirmPage = new FltkConfirmPage(0, kPageTop);
    // The options and confirm pages get the same white background, start hidden and are registered
    // like the other pages.
    for (const auto& [page, group] : {std::pair<TWizardPage, Fl_Group*>{TWizardPage::Options, optionsPage},
                                      std::pair<TWizardPage, Fl_Group*>{TWizardPage::confirm, confirmPage}}) {
      group->box(FL_FLAT_BOX);
      group->color(FL_WHITE);
      group->hide();
      pages[page] = group;
    }

    BeginPage(TWizardPage::install);
    Label(C::UnpackText, 20, 20, 600, 20);
    Label(C::FromFileInfoText, 20, 60, 60, 20);
    Label(C::FromFileLabel, 80, 60, 540, 20);
    Label(C::ToFileInfoText, 20, 90, 60, 20);
    Label(C::ToFileLabel, 80, 90, 540, 20);
    progress = new Fl_Progress(20, Y(140), 600, 20);
    progress->minimum(0);
    // The range 0 to 1 matches the fractions that ProgressBarView writes.
    progress->maximum(1);
    progress->color(FL_WHITE);
    progress->selection_color(kDarkGreen);
    controls[C::ProgressBar1] = progress;
    pages[TWizardPage::install]->end();

    BeginPage(TWizardPage::infopage);
    Label(C::InfoLabel1, 20, 40, 600, 30, FL_ALIGN_CENTER);
    Label(C::InfoLabel2, 20, 90, 600, 40, FL_ALIGN_CENTER);
    Label(C::InfoLabel3, 20, 150, 600, 30, FL_ALIGN_CENTER);
    pages[TWizardPage::infopage]->end();

    BeginPage(TWizardPage::ErrorCleanup);
    controls[C::Memo1] = MakeLineList(20, Y(10), 600, 230, FL_DOWN_BOX);
    pages[TWizardPage::ErrorCleanup]->end();

    BeginPage(TWizardPage::RunExternals);
    // Two groups share this rectangle, each under its own control key, so SetVisible on those keys
    // decides which one appears.
    auto* insertBox = new Fl_Group(20, Y(10), 600, 230);
    controls[C::grpRunExtInsertGrpBox] = insertBox;
    Label(C::insertLabel, 30, 20, 580, 20);
    Label(C::DescribeLabel, 30, 50, 580, 20);
    Label(C::DiskIdLabel, 30, 80, 580, 20);
    Label(C::Inlabel, 30, 120, 100, 22);
    Label(C::DiskDrivePanel, 130, 120, 380, 22);
    // The drive panel is a label drawn in a sunken box.
    controls[C::DiskDrivePanel]->box(FL_DOWN_BOX);
    controls[C::BrowseExt] = MakeButton(520, Y(119), kNavButtonWidth, kNavButtonHeight);
    controls[C::BrowseExt]->callback(&Impl::OnBrowseExt, this);
    insertBox->end();
    auto* infoBox = new Fl_Group(20, Y(10), 600, 230);
    controls[C::grpRunExtInfoGrpBox] = infoBox;
    Label(C::RunInfoLabel1, 30, 30, 580, 30);
    Label(C::RunInfoLabel2, 30, 70, 580, 30);
    Label(C::RunInfolabel3, 30, 110, 580, 30);
    Label(C::RunInfolabel4, 30, 150, 580, 30);
    infoBox->end();
    pages[TWizardPage::RunExternals]->end();

    BeginPage(TWizardPage::FindProg);
    Label(C::FindDescLabel, 20, 40, 600, 40);
    Label(C::FindPathLabel, 20, 100, 600, 22);
    controls[C::FindPathLabel]->box(FL_BORDER_BOX);
    pages[TWizardPage::FindProg]->end();

    BeginPage(TWizardPage::InfoCleanUp);
    Label(C::InfoCleanUpLabel, 20, 10, 600, 30);
    controls[C::CleanupDirList] = MakeLineList(20, Y(45), 600, 195, FL_DOWN_BOX);
    pages[TWizardPage::InfoCleanUp]->end();

    BeginPage(TWizardPage::LicensAgreement);
    Label(C::LicensLabel1, 20, 5, 600, 20);
    controls[C::LicensMemo] = MakeLineList(20, Y(28), 600, 190, FL_DOWN_BOX);
    Label(C::LicensLabel2, 20, 222, 600, 22);
    pages[TWizardPage::LicensAgreement]->end();

    BeginPage(TWizardPage::RichEditInfoPage);
    controls[C::reInfo] = MakeLineList(20, Y(10), 600, 230, FL_FLAT_BOX);
    pages[TWizardPage::RichEditInfoPage]->end();
  }

  void BuildNavigator() {
    navigator = new Fl_Group(0, kWizardHeight - kFooterHeight - kCopyrightHeight - kNavigatorHeight, kWizardWidth,
                             kNavigatorHeight);
    navigator->box(FL_FLAT_BOX);
    navigator->color(FL_WHITE);
    for (int i = 0; i < kWizardButtonCount; ++i) {
      // The buttons are created at x 0 and hidden; SetButton moves each one into place and shows
      // it.
      Fl_Button* button = MakeButton(0, kNavButtonTop, kNavButtonWidth, kNavButtonHeight);
      button->callback(&Impl::OnNavButton, this);
      button->hide();
      buttons[i] = button;
    }
    navigator->end();
  }

  static void OnClose(Fl_Widget*, void* data) {
    auto* impl = static_cast<Impl*>(data);
    // FLTK reports Escape as a close; the wizard is closed with the close box only.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    if (impl->Form()) impl->Form()->CloseBoxClick();
  }
  static void OnNavButton(Fl_Widget* widget, void* data) {
    auto* impl = static_cast<Impl*>(data);
    TWizardForm* form = impl->Form();
    if (!form) return;
    int index = 0;
    while (index < kWizardButtonCount && impl->buttons[index] != widget) ++index;
    switch (static_cast<TWizardButton>(index)) {
      case TWizardButton::Prev: return form->PrevBtnClick();
      case TWizardButton::Next: return form->NextBtnClick();
      case TWizardButton::Exit: return form->ExitBtnClick();
      case TWizardButton::Ok: return form->OkBtnClick();
      case TWizardButton::Yes: return form->YesBtnClick();
      case TWizardButton::No: return form->NoBtnClick();
      case TWizardButton::Cancel: return form->CancelBtnClick();
    }
  }
  static void OnRadio(Fl_Widget* widget, void* data) {
    auto* impl = static_cast<Impl*>(data);
    if (!impl->Form()) return;
    // Any other radio button is taken as Update.
    if (widget == impl->controls[C::InstallRadioBtn])
      impl->Form()->InstallRadioBtnClick();
    else
      impl->Form()->UpdateRadioBtnClick();
  }
  static void OnBrowse(Fl_Widget*, void* data) {
    if (auto* form = static_cast<Impl*>(data)->Form()) form->BrowseBtnClick();
  }
  static void OnBrowseExt(Fl_Widget*, void* data) {
    if (auto* form = static_cast<Impl*>(data)->Form()) form->BrowseExtClick();
  }
  static void OnDefault(Fl_Widget*, void* data) {
    if (auto* form = static_cast<Impl*>(data)->Form()) form->DefaultBtnClick();
  }
  static void OnCustom(Fl_Widget*, void* data) {
    if (auto* form = static_cast<Impl*>(data)->Form()) form->CustomBtnClick();
  }
  static void OnTimer(void* data) {
    // The timeout fires once; the form has to call StartTimer again to get another tick.
    if (auto* form = static_cast<Impl*>(data)->Form()) form->TimerFired();
  }

  FltkWizardWindow& owner_;
  Window window;
  Fl_Group* logo = nullptr;
  Fl_Box* image1 = nullptr;
  Fl_Group* pageTitle = nullptr;
  Fl_Box* flashTitle = nullptr;
  Fl_Group* pageControl = nullptr;
  Fl_Box* welcomeImage = nullptr;
  Fl_Group* navigator = nullptr;
  Fl_Box* copyright = nullptr;
  Fl_Group* footerLight = nullptr;
  Fl_Box* footerDark = nullptr;
  Fl_Progress* progress = nullptr;
  // The buttons are indexed by TWizardButton value.
  Fl_Button* buttons[kWizardButtonCount] = {};
  std::map<TWizardControl, Fl_Widget*> controls;
  std::map<TWizardPage, Fl_Group*> pages;
  FltkOptionsPage* optionsPage = nullptr;
  FltkConfirmPage* confirmPage = nullptr;
  // The decoded picture and its stretched copy are both kept here, because the image box only
  // points at the copy it shows.
  std::unique_ptr<Fl_Image> picture;
  std::unique_ptr<Fl_Image> stretched;
  std::unique_ptr<ProgressBarView> progressView;
  // The start value makes the first throttled call process events at once.
  Clock::time_point lastRepaint{};
};

FltkWizardWindow::FltkWizardWindow() {
  // The toolkit is prepared before any widget exists; the progress view comes after Impl because
  // it refers to Impl's progress bar.
  PrepareToolkit();
  impl_ = std::make_unique<Impl>(*this);
  impl_->progressView = std::make_unique<ProgressBarView>(*impl_->progress);
}

// A pending timeout would otherwise call OnTimer with an Impl that no longer exists.
FltkWizardWindow::~FltkWizardWindow() { Fl::remove_timeout(&Impl::OnTimer, impl_.get()); }

void FltkWizardWindow::Show() {
  int screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
  // The window is centred on the first screen.
  Fl::screen_xywh(screenX, screenY, screenWidth, screenHeight, 0);
  impl_->window.position(screenX + (screenWidth - kWizardWidth) / 2, screenY + (screenHeight - kWizardHeight) / 2);
  impl_->window.show();
  // The form is told once the window is on screen.
  if (form_) form_->FormActivate();
}

bool FltkWizardWindow::Shown() const { return impl_->window.shown() != 0; }

Fl_Widget* FltkWizardWindow::Control(TWizardControl control) const {
  const auto found = impl_->controls.find(control);
  return found == impl_->controls.end() ? nullptr : found->second;
}
Fl_Widget* FltkWizardWindow::ButtonWidget(TWizardButton button) const {
  return impl_->buttons[static_cast<int>(button)];
}
// at() throws for a page that has no group.
Fl_Widget* FltkWizardWindow::PageWidget(TWizardPage page) const { return impl_->pages.at(page); }
Fl_Widget* FltkWizardWindow::PageTitlePanel() const { return impl_->pageTitle; }
Fl_Widget* FltkWizardWindow::NavigatorPanel() const { return impl_->navigator; }
Fl_Widget* FltkWizardWindow::FooterDark() const { return impl_->footerDark; }
Fl_Widget* FltkWizardWindow::WelcomeImage() const { return impl_->welcomeImage; }
Fl_Widget* FltkWizardWindow::Window() const { return &impl_->window; }

void FltkWizardWindow::ShowPage(TWizardPage page) {
  for (auto& [name, group] : impl_->pages) {
    if (name == page)
      group->show();
    else
      group->hide();
  }
  impl_->window.redraw();
}

void FltkWizardWindow::SetCaption(const std::string& caption) { impl_->window.copy_label(caption.c_str()); }

void FltkWizardWindow::SetText(TWizardControl control, const std::string& text) {
  Fl_Widget* widget = Control(control);
  if (!widget) return;
  // Inputs take the text as their value; every other widget takes it as its label.
  if (auto* input = dynamic_cast<Fl_Input*>(widget)) {
    input->value(text.c_str());
    return;
  }
  const std::string label = LabelText(text);
  // An unchanged label is skipped, saving a redraw.
  if (widget->label() && label == widget->label()) return;
  widget->copy_label(label.c_str());
  // A label drawn inside its box is redrawn with its parent's background.
  if (widget->parent()) widget->parent()->damage(FL_DAMAGE_ALL, widget->x(), widget->y(), widget->w(), widget->h());
  widget->redraw();
}

std::string FltkWizardWindow::Text(TWizardControl control) const {
  const Fl_Widget* widget = Control(control);
  if (!widget) return {};
  if (const auto* input = dynamic_cast<const Fl_Input*>(widget)) return input->value();
  return widget->label() ? widget->label() : "";
}

void FltkWizardWindow::SetVisible(TWizardControl control, bool visible) {
  if (Fl_Widget* widget = Control(control)) {
    if (visible)
      widget->show();
    else
      widget->hide();
    impl_->window.redraw();
  }
}

void FltkWizardWindow::SetEnabled(TWizardControl control, bool enabled) {
  if (Fl_Widget* widget = Control(control)) {
    if (enabled)
      widget->activate();
    else
      widget->deactivate();
  }
}

void FltkWizardWindow::SetChecked(TWizardControl radioButton, bool checked) {
  // setonly clears the other radio buttons of the same group.
  if (auto* radio = dynamic_cast<Fl_Round_Button*>(Control(radioButton))) {
    if (checked)
      radio->setonly();
    else
      radio->value(0);
  }
}

bool FltkWizardWindow::Checked(TWizardControl radioButton) const {
  const auto* radio = dynamic_cast<const Fl_Round_Button*>(Control(radioButton));
  return radio && radio->value() != 0;
}

bool FltkWizardWindow::Visible(TWizardControl control) const {
  const Fl_Widget* widget = Control(control);
  return widget && widget->visible() != 0;
}

void FltkWizardWindow::SetLines(TWizardControl control, const std::vector<std::string>& lines) {
  auto* list = dynamic_cast<Fl_Browser*>(Control(control));
  if (!list) return;
  list->clear();
  // The "@." prefix ends the browser's formatting codes, so a line that starts with "@" shows as
  // written.
  for (const std::string& line : lines) list->add(("@." + line).c_str());
}

void FltkWizardWindow::SetButton(TWizardButton button, const TButtonState& state) {
  Fl_Button* widget = impl_->buttons[static_cast<int>(button)];
  widget->position(state.left, kNavButtonTop);
  // The label is only copied again when its text changed.
  if (!widget->label() || LiteralLabel(state.caption) != widget->label())
    widget->copy_label(LiteralLabel(state.caption).c_str());
  if (state.enabled)
    widget->activate();
  else
    widget->deactivate();
  if (state.visible)
    widget->show();
  else
    widget->hide();
  impl_->navigator->redraw();
}

// The default button is framed the way the system frames it.
void FltkWizardWindow::SetDefaultButton(TWizardButton button) {
  for (int i = 0; i < kWizardButtonCount; ++i)
    impl_->buttons[i]->box(i == static_cast<int>(button) ? FL_BORDER_BOX : FL_UP_BOX);
  impl_->navigator->redraw();
}

int FltkWizardWindow::TextWidth(TWizardControl label, std::string_view text) const {
  const Fl_Widget* widget = Control(label);
  // The text is measured in the label's own font, or in the dialog font when the key has no
  // widget, and the width is rounded up.
  fl_font(widget ? widget->labelfont() : kDialogFont, widget ? widget->labelsize() : kDialogFontSize);
  return static_cast<int>(std::ceil(fl_width(text.data(), static_cast<int>(text.size()))));
}

int FltkWizardWindow::ControlWidth(TWizardControl label) const {
  const Fl_Widget* widget = Control(label);
  return widget ? widget->w() - 4 : 0;  // FLTK keeps a margin inside the box
}

TProgressBar& FltkWizardWindow::ProgressBar() { return *impl_->progressView; }

void FltkWizardWindow::SetWelcomeImage(const TWelcomePicture* picture) {
  impl_->welcomeImage->image(nullptr);
  impl_->stretched.reset();
  // No picture, or one that fails to decode, leaves the box empty; the previous image has already
  // been detached and freed.
  impl_->picture = picture ? DecodePicture(*picture) : nullptr;
  if (!impl_->picture) return;
  // copy() stretches the picture to the whole page area whatever its shape: a 320 by 125 picture
  // is scaled to the window's width and kPageHeight.
  impl_->stretched.reset(impl_->picture->copy(kWizardWidth, kPageHeight));
  impl_->welcomeImage->image(impl_->stretched.get());
}

void FltkWizardWindow::ShowWelcomeImage(bool show) {
  if (show) {
    impl_->welcomeImage->show();
    impl_->pageControl->hide();
    impl_->pageTitle->hide();
  } else {
    impl_->welcomeImage->hide();
    impl_->pageControl->show();
    impl_->pageTitle->show();
  }
  impl_->window.redraw();
}

void FltkWizardWindow::StartTimer() {
  // Removing first means only one timeout is ever pending.
  Fl::remove_timeout(&Impl::OnTimer, impl_.get());
  Fl::add_timeout(kTimerSeconds, &Impl::OnTimer, impl_.get());
}

bool FltkWizardWindow::ProcessMessagesThrottled() {
  const Clock::time_point now = Clock::now();
  // Events are processed at most once every 150 ms: a loop that calls this every millisecond runs
  // about seven checks a second.
  if (now - impl_->lastRepaint >= kRepaintInterval) {
    impl_->lastRepaint = now;
    Fl::check();
  }
  // Returns whether the window is still shown, so a long loop can stop once the window is closed.
  return Shown();
}

void FltkWizardWindow::Repaint() { ProcessMessagesThrottled(); }

void FltkWizardWindow::Focus(TWizardControl control, bool selectAll) {
  Fl_Widget* widget = Control(control);
  if (!widget) return;
  widget->take_focus();
  // position(size, 0) puts the cursor at the end and the mark at the start, so all of the text is
  // selected.
  if (auto* input = dynamic_cast<Fl_Input*>(widget); input && selectAll) input->position(input->size(), 0);
}

void FltkWizardWindow::BringToFront() {
  // show() on a window that is already shown raises it.
  if (Shown()) impl_->window.show();
}

void FltkWizardWindow::SetBusy(bool busy) {
  if (!Shown()) return;
  impl_->window.cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
  // Flushing makes the cursor change appear before a long step blocks the event loop.
  Fl::flush();
}

void FltkWizardWindow::Close() {
  Fl::remove_timeout(&Impl::OnTimer, impl_.get());
  // Hiding the window ends RunWizard's loop.
  impl_->window.hide();
}

std::optional<std::string> FltkWizardWindow::BrowseForFolder(const TFolderBrowseRequest& request) {
  return setup::BrowseForFolder(request);
}

void FltkWizardWindow::FillOptionsPage(TSetupEngine& engine) {
  Fl_Button* next = impl_->buttons[static_cast<int>(TWizardButton::Next)];
  // The options page switches the Next button itself whenever the selection changes.
  impl_->optionsPage->Fill(engine, [next](bool enabled) {
    if (enabled) {
      next->activate();
    } else {
      next->deactivate();
    }
  });
}

void FltkWizardWindow::BuildConfirmList(TSetupEngine& engine) { impl_->confirmPage->Build(engine); }

void RunWizard(TSetupEngine& engine) {
  FltkWizardWindow window;
  // The form is declared after the window, so it is destroyed first.
  TWizardForm form(window);
  window.SetForm(form);
  form.SetSetup(engine);
  // The message pump is a throttled event check that also reports whether the window is still
  // shown.
  SetMessagePump([&window] { return window.ProcessMessagesThrottled(); });
  // FLTK runs its checks before every flush, in dialogs' loops too.
  const auto showFileLabel = [](void* data) { static_cast<TWizardForm*>(data)->ShowPendingFileLabel(); };
  Fl::add_check(showFileLabel, &form);
  window.Show();
  while (window.Shown()) Fl::wait();
  // The check and the pump are removed before the window and the form go out of scope, because the
  // pump holds the window by reference and the check holds the form.
  Fl::remove_check(showFileLabel, &form);
  SetMessagePump({});
}

}  // namespace setup
