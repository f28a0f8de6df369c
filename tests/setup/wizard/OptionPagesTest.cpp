// The option page, the sub-option dialog and the confirmation page over options read
// from a real script: selection, space accounting, masks and the room check.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Format.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "setup/services/PathUtils.h"
#include "setup/wizard/ConfirmPage.h"
#include "setup/wizard/Ioptsubm.h"
#include "setup/wizard/OptionPage.h"
#include "setup/wizard/OptionSelection.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/engine/EngineFixture.h"
#include "tests/support/SmallVolume.h"

namespace setup {
namespace {

using localisation::GetLanguageString;

// Main option 1: one sub-option limited to *.txt. Main option 2: a selected core and
// extras whose masks hold "*.*" among others.
const std::string kScript =
    "[IMainOption1]\r\nCaption=Texts\r\nDescribe=Only the texts\r\n"
    "[ISubOption1.1]\r\nCaption=Notes\r\nFiles=*.txt\r\nPackFile=notes.zip\r\nLibName=NOTES\r\n"
    "[IMainOption2]\r\nCaption=Program\r\nDescribe=The program\r\n"
    "[ISubOption2.1]\r\nCaption=Core\r\nSelected=1\r\nPackFile=core.zip\r\nLibName=BIN\r\n"
    "[ISubOption2.2]\r\nCaption=Extras\r\nFiles=*.*;*.txt\r\nPackFile=extras.zip\r\nLibName=EXTRAS\r\n";

// Archive sizes in bytes, handed to the engine by Load's callback: 5120 shows as 5.0 Kb, 3000 as
// 2.9 Kb and 7000 as 6.8 Kb.
const std::map<std::string, std::int32_t> kArchiveSizes = {
    {"notes.zip", 3000}, {"core.zip", 5120}, {"extras.zip", 7000}};

class OptionPages : public enginetest::EngineFixture {
 protected:
  // An engine with the script's options, archives of the sizes above, in a new
  // installation (1) or an update (2).
  TSetupEngine& Load(int installMode = 1) {
    // Each archive only has to exist; its content is a placeholder, and the sizes the engine
    // counts come from the callback below, not from the files.
    for (const auto& [archive, size] : kArchiveSizes) state_.WriteNative("drive_c/media/" + archive, "zip");
    state_.WriteNative("drive_c/media/setup.ini", kScript);
    OpenScript();
    run_.Context().Run.SourcePath = state_.OnDrive("C:\\media\\");
    TSetupEngine& engine = MakeEngine();
    engine.Silent = true;
    // Options are loaded with InstallMode 1 and the requested mode is set only afterwards, so both
    // modes work on the script's IMainOption sections while the page texts follow the mode.
    engine.InstallMode = 1;
    EXPECT_TRUE(LoadMainOptions(engine, [](const std::string& archive, const std::string&) {
      // Strips everything up to the last backslash and looks the name up, so a path ending in
      // \core.zip gives 5120; with no backslash rfind gives npos, npos + 1 wraps to 0 and the
      // whole name is used. An unknown archive makes at() throw.
      return kArchiveSizes.at(archive.substr(archive.rfind('\\') + 1));
    }));
    engine.InstallMode = installMode;
    // The page reads free space on the drive of the current folder, which is why the drive labels
    // below end in " C:".
    EXPECT_EQ(platform::SetCurrentFolder(state_.OnDrive("C:\\")), platform::error::kSuccess);
    return engine;
  }

  // Index 0 is IMainOption1 (Texts) and index 1 is IMainOption2 (Program), in script order.
  TMainOption& Option(std::size_t index) const { return *engine_->MainOptionList->ItemAs<TMainOption>(index); }

  // The page filled, with its Next button recorded.
  TOptionsPage& Page() {
    // Each call builds a new page over the same engine; the callback keeps only the latest Next
    // state, so next_ stays empty until the page reports one.
    page_ = std::make_unique<TOptionsPage>(*engine_, [this](bool enabled) { next_ = enabled; });
    page_->Fill();
    return *page_;
  }

  // A click on row index's check image.
  static void ClickCheck(TOptionsPage& page, int index) {
    // The highlight moves first because the click handler acts on the highlighted row; the press
    // two pixels right of the image's left edge sets the check-area flag, which makes the click
    // toggle instead of only selecting.
    page.SetItemIndex(index);
    page.CheckArea().MouseDown(kCheckImageLeft + 2);
    page.MainMenuListBoxClick();
  }

  std::unique_ptr<TOptionsPage> page_;
  std::optional<bool> next_;
};

// KbText divides by 1024 and rounds to one decimal, halves away from zero: 51/1024 ≈ 0.0498 gives
// 0.0, 52/1024 ≈ 0.0508 gives 0.1, 256/1024 = 0.25 gives 0.3. -1 gives "0.0" with no minus sign,
// and INT64_MAX gives 2^53, the double 2^63 divided by 1024.
TEST(OptionSizes, ShowKilobytesWithOneDecimalRoundedHalfAway) {
  const struct {
    std::int64_t bytes;
    const char* text;
  } cases[] = {{0, "0.0"}, {51, "0.0"}, {52, "0.1"}, {256, "0.3"}, {1023, "1.0"}, {1024, "1.0"},
               {1536, "1.5"}, {10 * 1024 * 1024, "10240.0"}, {-1024, "-1.0"}, {-1, "0.0"}, {INT64_MAX, "9007199254740992.0"}};
  for (const auto& c : cases) EXPECT_EQ(KbText(c.bytes), c.text) << c.bytes;
}

// Each press replaces the flag: x 4 and 17 set it, 3 and 18 just outside clear it, and 0 clears it
// again. A key press sets or clears it according to its argument.
TEST(CheckAreaFlag, IsSetByPressesOnTheImageAndByEnter) {
  TCheckArea flag;
  const struct {
    int x;
    bool set;
  } presses[] = {{3, false}, {4, true}, {17, true}, {18, false}, {0, false}};
  for (const auto& press : presses) {
    flag.MouseDown(press.x);
    EXPECT_EQ(flag.IsSet(), press.set) << press.x;
  }
  flag.KeyDown(true);
  EXPECT_TRUE(flag.IsSet());
  flag.KeyDown(false);
  EXPECT_FALSE(flag.IsSet());
}

// The text is split at ';' and each piece must be a usable file-name pattern: a trailing ';'
// leaves an empty piece, an empty text has no piece at all, and '<', '|' or a backslash make a
// piece fail.
TEST(MaskCheck, EveryPieceMustMakeAFileName) {
  const struct {
    const char* mask;
    bool valid;
  } cases[] = {{"*.*", true},      {"*.dat;*.cfg", true}, {"data?.b*", true}, {"<*.txt", false},
               {"*.dat;a|b", false}, {"*.txt;", false},      {"", false},         {"sub\\*.txt", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidMaskText(c.mask), c.valid) << c.mask;
}

TEST_F(OptionPages, FillShowsTheTextsOfTheModeAndTheOptions) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Load(mode);
    TOptionsPage& page = Page();
    const bool install = mode == 1;
    // Only the heading and the install-to caption change with the mode; the other texts are the
    // same in both.
    EXPECT_EQ(page.MainLabel(), GetLanguageString(install ? 98 : 100));
    EXPECT_EQ(page.InstallToCaption(), GetLanguageString(install ? 42 : 101));
    EXPECT_EQ(page.ChangeOptionCaption(), GetLanguageString(11));
    EXPECT_EQ(page.ChDirCaption(), GetLanguageString(43));
    EXPECT_EQ(page.ISLabel(), GetLanguageString(35));
    EXPECT_EQ(page.DSLabel(), GetLanguageString(36) + " C:");
    // The drive is the machine's own disk, which others write to meanwhile.
    EXPECT_NEAR(static_cast<double>(engine_->FreeDiskSpace), static_cast<double>(GetFreeBytes("C:\\")), 1e9);
    EXPECT_EQ(page.FreeDiskSizeLabel(), KbText(engine_->FreeDiskSpace));
    EXPECT_EQ(next_, true);  // the core is selected

    // Row 0 is state 0 because Notes is not selected, and row 1 is state 2 because only Core of
    // its two sub-options is. Sizes count only selected sub-options, so Texts shows 0.0 Kb and
    // Program 5120/1024 = 5.0 Kb.
    ASSERT_EQ(page.RowCount(), 2u);
    EXPECT_EQ(page.ItemIndex(), 0);
    EXPECT_EQ(page.Row(0).state, 0);
    EXPECT_EQ(page.Row(0).caption, "Texts");
    EXPECT_EQ(page.Row(0).size, "0.0 Kb");
    EXPECT_EQ(page.Row(1).state, 2);  // not every sub-option selected
    EXPECT_EQ(page.Row(1).size, "5.0 Kb");
    page.SetItemIndex(1);
    EXPECT_EQ(page.OptionDetailLabel(), "The program");
    EXPECT_EQ(page.PathEdit(), "\\");
    // The summary counts selected sub-options against all of the option's, 1 of 2 here, and the
    // size label repeats 5.0 without a unit.
    EXPECT_EQ(page.OptionSelectedLabel(), core::Format(GetLanguageString(37), {1, 2}));
    EXPECT_EQ(page.InstallSizeLabel(), "5.0");
  }
}

TEST_F(OptionPages, UnknownFreeSpaceShowsQuestionMarks) {
  state_.SetPlatformIni("[Drives]\nD=" + state_.Native("gone") + "\n");
  std::filesystem::create_directories(state_.Native("gone"));
  Load();
  ASSERT_EQ(platform::SetCurrentFolder("D:\\"), platform::error::kSuccess);
  std::filesystem::remove(state_.Native("gone"));
  EXPECT_EQ(Page().FreeDiskSizeLabel(), "???");
  EXPECT_EQ(engine_->FreeDiskSpace, -1);
}

// With one sub-option a click selects it directly, without the dialog; its mask *.txt names only
// part of the files, so it ends at state 2 rather than 1 and adds 3000 to Core's 5120. The second
// click clears it, and Next stays on because Core remains selected.
TEST_F(OptionPages, OneMaskedSubOptionIsTickedPartlyAndClearedByTheNextClick) {
  Load();
  TOptionsPage& page = Page();
  ClickCheck(page, 0);
  EXPECT_EQ(Option(0).SubOptionAt(0).State, 2);
  EXPECT_EQ(page.Row(0).state, 2);
  EXPECT_EQ(engine_->Installsize, 5120 + 3000);
  ClickCheck(page, 0);
  EXPECT_EQ(Option(0).SubOptionAt(0).State, 0);
  EXPECT_EQ(engine_->Installsize, 5120);
  EXPECT_EQ(next_, true);
}

// A press at 40 lies beside the image, so that click only moves the highlight; the press on the
// image's left edge would set the flag, but the key event clears it before the second click, which
// changes nothing either.
TEST_F(OptionPages, ClicksBesideTheImageOnlyMoveTheHighlight) {
  Load();
  TOptionsPage& page = Page();
  page.SetItemIndex(0);
  page.CheckArea().MouseDown(40);
  page.MainMenuListBoxClick();
  page.CheckArea().MouseDown(kCheckImageLeft);
  page.CheckArea().KeyDown(false);  // a key clears the flag
  page.MainMenuListBoxClick();
  EXPECT_EQ(Option(0).SubOptionAt(0).State, 0);
  EXPECT_EQ(engine_->Installsize, 5120);
}

// A click on a partly selected option clears all its sub-options, here Core, so the total drops to
// 0, Next turns off and the summary reads 0 of 2.
TEST_F(OptionPages, DeselectingTheLastOptionLeavesNothingAndDisablesNext) {
  Load();
  TOptionsPage& page = Page();
  ClickCheck(page, 1);
  EXPECT_EQ(Option(1).State(), 0);
  EXPECT_EQ(engine_->Installsize, 0);
  EXPECT_EQ(next_, false);
  EXPECT_EQ(page.InstallSizeLabel(), "0.0");
  EXPECT_EQ(page.OptionSelectedLabel(), core::Format(GetLanguageString(37), {0, 2}));
}

// Once Program is cleared, a click on it with two sub-options opens the dialog instead of ticking.
// There Extras gets state 1 because one of its pieces is "*.*", and 7000/1024 ≈ 6.84 shows as 6.8.
// OK adds the difference between the dialog's total and what the option held before, 7000 - 0, to
// Installsize.
TEST_F(OptionPages, SeveralSubOptionsAreChosenInTheDialogAndOkAddsTheDifference) {
  Load();
  TOptionsPage& page = Page();
  ClickCheck(page, 1);  // off: nothing selected
  ASSERT_EQ(engine_->Installsize, 0);
  int shown = 0;
  page.ShowSubOptionDialog = [&](TIOptionsSubMenuForm& dialog) {
    ++shown;
    EXPECT_EQ(dialog.MainLabel(), GetLanguageString(39));
    EXPECT_EQ(dialog.GroupBoxCaption(), GetLanguageString(175));
    EXPECT_EQ(dialog.DSLabel(), GetLanguageString(36) + " C:");
    EXPECT_EQ(dialog.RunningTotal(), 0);
    ASSERT_EQ(dialog.RowCount(), 2u);
    dialog.SetItemIndex(1);
    dialog.CheckArea().MouseDown(10);
    dialog.SubMenuListBoxClick();  // extras: "*.*" among the masks gives all files
    EXPECT_EQ(dialog.Row(1).state, 1);
    EXPECT_EQ(dialog.RunningTotal(), 7000);
    EXPECT_EQ(dialog.SelectedCount(), 1);
    EXPECT_EQ(dialog.InstallSizeLabel(), "6.8");
    dialog.OkBtnClick();
  };
  ClickCheck(page, 1);  // state 0 with two sub-options: the dialog
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Option(1).SubOptionAt(1).State, 1);
  EXPECT_EQ(Option(1).SubOptionAt(0).State, 0);
  EXPECT_EQ(engine_->Installsize, 7000);
  EXPECT_EQ(next_, true);
}

// OpenSubOptions opens the dialog for the highlighted row without a click; Cancel drops the
// dialog's cleared selection, so Core stays at state 1 and the total at 5120.
TEST_F(OptionPages, CancelLeavesTheOptionAndTheSizeAlone) {
  Load();
  TOptionsPage& page = Page();
  page.SetItemIndex(1);
  page.ShowSubOptionDialog = [](TIOptionsSubMenuForm& dialog) {
    dialog.ClearAllBtnClick();
    EXPECT_EQ(dialog.RunningTotal(), 0);
    dialog.CancelBtnClick();
  };
  page.OpenSubOptions();
  EXPECT_EQ(Option(1).SubOptionAt(0).State, 1);
  EXPECT_EQ(engine_->Installsize, 5120);
}

// The dialog leaves the option untouched until OK, so each pass starts from the same selection.
// Select All keeps "*.*;*.txt" as a whole, which is not exactly "*.*", and gives state 2; a click
// looks for "*.*" among the pieces and gives state 1. Either way both rows count, 5120 + 7000
// bytes.
TEST_F(OptionPages, SelectAllTakesTheExactMaskWhereAClickLooksForAllFiles) {
  Load();
  TCheckArea flag;
  for (const bool selectAll : {true, false}) {
    SCOPED_TRACE(selectAll ? "Select All" : "click");
    TIOptionsSubMenuForm dialog(flag);
    dialog.SetSetup(*engine_);
    dialog.SetMainOption(Option(1));
    dialog.SetItemIndex(1);
    if (selectAll) {
      dialog.SelectAllBtnClick();
    } else {
      flag.KeyDown(true);  // Enter sets the flag
      dialog.SubMenuListBoxClick();
    }
    EXPECT_EQ(dialog.Row(1).state, selectAll ? 2 : 1);
    EXPECT_EQ(dialog.SelectedCount(), 2);
    EXPECT_EQ(dialog.RunningTotal(), 5120 + 7000);
    EXPECT_EQ(Option(1).SubOptionAt(1).State, 0);  // the option waits for OK
  }
}

// In an update the dialog takes other texts. A row whose mask narrows the files shows the mask
// after its caption and prefixes its size with '<', so 3000/1024 ≈ 2.93 shows as "<2.9 Kb";
// applying "*.*" drops both.
TEST_F(OptionPages, DialogRowsShowMasksOfSubsets) {
  Load(2);
  TCheckArea flag;
  TIOptionsSubMenuForm dialog(flag);
  dialog.SetSetup(*engine_);
  dialog.SetMainOption(Option(0));
  EXPECT_EQ(dialog.MainLabel(), GetLanguageString(97));
  EXPECT_EQ(dialog.GroupBoxCaption(), GetLanguageString(176));
  EXPECT_EQ(dialog.Caption(), GetLanguageString(38));
  EXPECT_EQ(dialog.ItemIndex(), 0);
  EXPECT_EQ(dialog.Row(0).caption, "Notes (*.txt)");
  EXPECT_EQ(dialog.Row(0).size, "<2.9 Kb");
  EXPECT_EQ(dialog.SelectFilesEdit(), "*.txt");
  ASSERT_TRUE(dialog.ApplyMask("*.*"));
  EXPECT_EQ(dialog.Row(0).caption, "Notes");
  EXPECT_EQ(dialog.Row(0).size, "2.9 Kb");
}

// ui holds one scripted press, for the one error box. A mask with one bad piece is refused with a
// message naming the whole text, and the edit keeps "*.*"; OK then writes the accepted mask into
// the sub-option.
TEST_F(OptionPages, MasksThatCannotNameFilesAreRefusedAndStoreNothing) {
  Load();
  TCheckArea flag;
  TIOptionsSubMenuForm dialog(flag);
  dialog.SetSetup(*engine_);
  dialog.SetMainOption(Option(1));  // core selected, all files
  testsupport::ScriptedInstallerUi ui{{1}};
  EXPECT_FALSE(dialog.ApplyMask("*.txt;<old>"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, GetLanguageString(109));
  EXPECT_EQ(ui.messages[0].text, core::Format(GetLanguageString(68), {"*.txt;<old>"}));
  EXPECT_EQ(ui.messages[0].dlgType, mtError);
  EXPECT_EQ(dialog.SelectFilesEdit(), "*.*");

  EXPECT_TRUE(dialog.ApplyMask("*.dat;*.cfg"));
  EXPECT_EQ(dialog.SelectFilesEdit(), "*.dat;*.cfg");
  EXPECT_EQ(dialog.Row(0).state, 2);  // selected: its state follows the new mask
  EXPECT_EQ(dialog.RunningTotal(), 5120);  // the total stays
  dialog.OkBtnClick();
  EXPECT_EQ(Option(1).SubOptionAt(0).Files, "*.dat;*.cfg");
  EXPECT_EQ(ui.messages.size(), 1u);
}

// Folders are compared without regard to letter case, so "c:\NORVANE" keeps the stored
// "C:\Norvane" and its aliases, and text not changed by the user is ignored. Only a really new
// folder replaces Path and clears each sub-option's LibAlias.
TEST_F(OptionPages, ANewTargetFolderDropsTheAliases) {
  Load();
  TOptionsPage& page = Page();
  page.SetItemIndex(1);
  Option(1).Path = "C:\\Norvane";
  Option(1).SubOptionAt(0).LibAlias = "C:\\OLD\\BIN";
  page.PathEditExit("c:\\NORVANE", true);  // the same folder in other letters
  EXPECT_EQ(Option(1).Path, "C:\\Norvane");
  EXPECT_EQ(Option(1).SubOptionAt(0).LibAlias, "C:\\OLD\\BIN");
  page.PathEditExit("C:\\Other", false);  // not changed by the user
  EXPECT_EQ(Option(1).Path, "C:\\Norvane");
  page.PathEditExit("C:\\Other", true);
  EXPECT_EQ(Option(1).Path, "C:\\Other");
  EXPECT_EQ(Option(1).SubOptionAt(0).LibAlias, "");

  // The browse request starts at the current Path; a chosen folder becomes Path, while nullopt, a
  // cancelled browse, leaves it as it was.
  std::vector<TFolderBrowseRequest> requests;
  page.BrowseForFolder = [&](const TFolderBrowseRequest& request) -> std::optional<std::string> {
    requests.push_back(request);
    return requests.size() == 1 ? std::optional<std::string>("D:\\Chosen") : std::nullopt;
  };
  page.ChDirBtnClick();
  page.ChDirBtnClick();  // cancelled
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].windowTitle, GetLanguageString(23));
  EXPECT_EQ(requests[0].title, GetLanguageString(105));
  EXPECT_EQ(requests[0].initialFolder, "C:\\Other");
  EXPECT_EQ(Option(1).Path, "D:\\Chosen");
}

// The script already selects Core, so setting Extras to 1 selects both; the given sizes replace
// the archive sizes and each alias becomes its sub-option's target folder.
class ConfirmPageTest : public OptionPages {
 protected:
  // Both sub-options of option 2 selected, with these target folders as aliases.
  TConfirmPage& Build(const std::string& first, const std::string& second, std::int64_t firstSize = 5120,
                      std::int64_t secondSize = 7000) {
    Load();
    Option(1).SubOptionAt(1).State = 1;
    Option(1).SubOptionAt(0).Size = firstSize;
    Option(1).SubOptionAt(1).Size = secondSize;
    Option(1).SubOptionAt(0).LibAlias = first;
    Option(1).SubOptionAt(1).LibAlias = second;
    confirm_ = std::make_unique<TConfirmPage>(*engine_);
    confirm_->BuildConfirmList();
    return *confirm_;
  }

  std::unique_ptr<TConfirmPage> confirm_;
};

// Each size exceeds the volume's free space, by 1 Kb and 4 Kb. Aliases differing only in letter
// case count as one target needing the sum, so one warning; a trailing backslash makes two targets
// with a warning each. Needs and free space go in whole Kb, cut by integer division.
TEST_F(ConfirmPageTest, ListsTheSelectionAndMergesTargetsOfTheSameNameOnly) {
  // Targets on a small volume of their own, each needing more than it holds.
  std::filesystem::create_directories(state_.Native("small"));
  testsupport::SmallVolume volume(state_.Native("small"), 65536);
  if (!volume.Mounted()) GTEST_SKIP() << "no volume of its own can be mounted here";
  state_.SetPlatformIni("[Drives]\nD=" + state_.Native("small") + "\n");
  const std::int64_t free = GetFreeBytes("D:\\");
  ASSERT_GT(free, 0);
  const std::int64_t first = free + 1024;
  const std::int64_t second = free + 4096;

  const struct {
    const char* what;
    const char* first;
    const char* second;
    std::vector<std::int64_t> warnedNeeds;  // Kb
  } cases[] = {
      {"case only: one target", "D:\\Norvane\\Bin", "d:\\NORVANE\\bin", {(first + second) / 1024}},
      {"trailing backslash: two targets", "D:\\Norvane\\Bin", "D:\\Norvane\\Bin\\", {first / 1024, second / 1024}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One scripted press answers each expected warning.
    testsupport::ScriptedInstallerUi ui{std::vector<testsupport::ScriptedInstallerUi::Press>(c.warnedNeeds.size(), {1})};
    TConfirmPage& page = Build(c.first, c.second, first, second);
    // The list holds the main option's index, then each selected sub-option's index after a dot;
    // it is the same in both cases, only the warnings differ.
    EXPECT_EQ(page.Entries(), (std::vector<std::string>{"1", "1.0", "1.1"}));
    ASSERT_EQ(ui.messages.size(), c.warnedNeeds.size());
    std::string errors = GetLanguageString(87);
    for (std::size_t i = 0; i < c.warnedNeeds.size(); ++i) {
      EXPECT_EQ(ui.messages[i].caption, GetLanguageString(115));
      EXPECT_EQ(ui.messages[i].dlgType, mtWarning);
      EXPECT_EQ(ui.messages[i].text, core::Format(GetLanguageString(86), {free / 1024, "D:", c.warnedNeeds[i]}));
      // The error label starts with one heading and adds one line per short target, with the drive
      // written as "D:\r".
      errors += core::Format(GetLanguageString(103), {"D:\r", free / 1024, c.warnedNeeds[i]});
    }
    EXPECT_EQ(page.ErrorLabel(), errors);
    EXPECT_TRUE(page.ErrorLabelVisible());
  }
}

// A need equal to the free space is not short: there is no warning, and the label keeps only its
// heading and stays hidden.
TEST_F(ConfirmPageTest, NeedingExactlyTheFreeSpaceIsNoShortage) {
  std::filesystem::create_directories(state_.Native("small"));
  testsupport::SmallVolume volume(state_.Native("small"), 8192);
  if (!volume.Mounted()) GTEST_SKIP() << "no volume of its own can be mounted here";
  state_.SetPlatformIni("[Drives]\nD=" + state_.Native("small") + "\n");
  const std::int64_t free = GetFreeBytes("D:\\");
  testsupport::ScriptedInstallerUi ui;  // no question expected
  Load();
  Option(1).SubOptionAt(0).LibAlias = "D:\\Exact";
  Option(1).SubOptionAt(0).Size = free;
  TConfirmPage page(*engine_);
  page.BuildConfirmList();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(page.ErrorLabel(), GetLanguageString(87));
  EXPECT_FALSE(page.ErrorLabelVisible());
}

// Rows are measured at 6 pixels a character for plain text and 7 for bold. Row lays out from the
// option as it is when called, so the Path set after Build is the one shown.
TEST_F(ConfirmPageTest, RowsShowTheSubOptionsTargetShortenedToTheRow) {
  testsupport::ScriptedInstallerUi ui;
  TConfirmPage& page = Build("", "C:\\Alias\\Deep\\Folder\\Extras");
  Option(1).Path = "C:\\Norvane\\Program";
  const auto width = [](std::string_view text) { return static_cast<int>(text.size()) * 6; };
  const auto boldWidth = [](std::string_view text) { return static_cast<int>(text.size()) * 7; };

  const TConfirmRow main = page.Row(0, width, boldWidth, 400);
  EXPECT_TRUE(main.mainOption);
  EXPECT_EQ(main.text, "Program");
  // Main rows start at x 2 and top 3; sub-option rows start at x 16.
  EXPECT_EQ(main.left, 2);
  EXPECT_EQ(main.top, 3);

  const std::string in = core::Format(GetLanguageString(85), {"Core"});
  const TConfirmRow wide = page.Row(1, width, boldWidth, 1000);
  EXPECT_FALSE(wide.mainOption);
  EXPECT_EQ(wide.left, 16);
  EXPECT_EQ(wide.text, in);
  EXPECT_EQ(wide.boldLeft, 16 + width(in));
  // With no alias the target is the option's Path joined with the LibName, and the size is in
  // whole Kb, cut: 5120 gives 5Kb and 7000 gives 6Kb.
  EXPECT_EQ(wide.boldText, "C:\\Norvane\\Program\\BIN (5Kb)");

  // Room for the alias less 2 pixels, for a joined folder less 18.
  const int used = 16 + width(core::Format(GetLanguageString(85), {"Extras"}));
  const std::string alias = "C:\\Alias\\Deep\\Folder\\Extras";
  // At exactly this width the alias shows whole; one pixel less and it is shortened to one pixel
  // below its own width.
  const int fits = used + boldWidth("(6)") + boldWidth(alias) + 2;
  EXPECT_EQ(page.Row(2, width, boldWidth, fits).boldText, alias + " (6Kb)");
  EXPECT_EQ(page.Row(2, width, boldWidth, fits - 1).boldText,
            ShortenPathToWidth(alias, boldWidth, boldWidth(alias) - 1) + " (6Kb)");
  const std::string joined = "C:\\Norvane\\Program\\BIN";
  // A joined folder needs 18 pixels to spare instead of 2; one pixel less and it no longer appears
  // whole.
  const int joinedFits = 16 + width(in) + boldWidth("(5)") + boldWidth(joined) + 18;
  EXPECT_EQ(page.Row(1, width, boldWidth, joinedFits).boldText, joined + " (5Kb)");
  EXPECT_NE(page.Row(1, width, boldWidth, joinedFits - 1).boldText, joined + " (5Kb)");
}

}  // namespace
}  // namespace setup
