// The message box's layout, measured in a font of six pixels per character.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

// The measuring function gives every character 6 pixels, so each expected width below is a count
// of characters times six.
constexpr int kCharWidth = 6;
constexpr int kIconWidth = 32;

// Counts bytes, so every character of the test strings is one byte wide.
int SixPerCharacter(std::string_view text) { return static_cast<int>(text.size()) * kCharWidth; }

// The last three values leave the check box off, without a caption and unticked.
MessageDialogRequest Request(std::string caption, std::string text, TMsgDlgType type,
                             std::vector<std::string> buttons) {
  return {std::move(caption), std::move(text), type, std::move(buttons), false, "", false};
}

// A new layout for each request, so nothing carries over from an earlier arrangement.
TMessageDialogLayout Arranged(const MessageDialogRequest& request) {
  TMessageDialogLayout layout(SixPerCharacter);
  layout.Arrange(request, kIconWidth);
  return layout;
}

std::vector<std::string> LineTexts(const TMessageDialogLayout& layout) {
  std::vector<std::string> texts;
  for (const MessageLine& line : layout.Lines()) texts.push_back(line.text);
  return texts;
}

TEST(MessageDialogLines, DoubleAmpersandSeparatesLines) {
  struct Case {
    std::string message;
    std::vector<std::string> lines;
  };
  // A pair of ampersands splits lines; a trailing pair ends in an empty line, a single ampersand
  // stays in the text, three split at the first pair leaving "&B", and an empty message is one
  // empty line.
  const Case cases[] = {
      {"A&&B&&", {"A", "B", ""}},
      {"", {""}},
      {"one line & more", {"one line & more"}},
      {"A&&&B", {"A", "&B"}},
      {"&&", {"", ""}},
  };
  for (const Case& c : cases) {
    TMessageDialogLayout layout(SixPerCharacter);
    layout.GetLines(c.message);
    EXPECT_EQ(LineTexts(layout), c.lines) << c.message;
    EXPECT_EQ(layout.LineCount(), static_cast<int>(c.lines.size())) << c.message;
  }
}

TEST(MessageDialogLines, SixteenApartAndCentredOnTheTextArea) {
  const auto layout = Arranged(Request("T", "Hello&&A much longer line!!&&", mtCustom, {"OK"}));
  ASSERT_EQ(layout.LineCount(), 3);
  EXPECT_EQ(layout.LongestLine(), 20 * kCharWidth);
  // Width = longest line + 20 = 140; every line centred on 70.
  EXPECT_EQ(layout.Width(), 140);
  // Each line is 16 high and 16 below the one above; Hello, 30 wide, starts at 70 - 15 = 55.
  EXPECT_EQ(layout.Lines()[0].bounds, (DialogRect{70 - 15, 16, 30, 16}));
  EXPECT_EQ(layout.Lines()[1].bounds, (DialogRect{10, 32, 120, 16}));
  // An empty line still takes its 16-pixel row, zero wide at the centre.
  EXPECT_EQ(layout.Lines()[2].bounds, (DialogRect{70, 48, 0, 16}));
}

TEST(MessageDialogLayout, ThreeButtonsNoIconShortText) {
  const auto layout = Arranged(Request("Cap", "Short", mtCustom, {"Yes", "No", "Stop"}));
  // Three buttons 81 wide, 101 apart from 10, end at 212 + 81 = 293; with 10 more that gives 303,
  // wider than the text's 30 + 20.
  EXPECT_EQ(layout.Width(), 303);
  EXPECT_EQ(layout.Height(), 90);  // no check box
  EXPECT_FALSE(layout.ShowsIcon());
  ASSERT_EQ(layout.Buttons().size(), 3u);
  const int lefts[] = {10, 111, 212};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(layout.Buttons()[i].bounds, (DialogRect{lefts[i], 52, 81, 24})) << i;
    // Results are numbered from 1 in the order the buttons were given.
    EXPECT_EQ(layout.Buttons()[i].modalResult, i + 1);
  }
  EXPECT_EQ(layout.Buttons()[2].caption, "Stop");
}

TEST(MessageDialogLayout, WidthIsTheLargestOfTextCaptionAndButtons) {
  struct Case {
    const char* what;
    MessageDialogRequest request;
    int width;
  };
  const std::string sixty(60, 'c');
  // Four buttons: 10 + 4 * 81 + 3 * 20 + 10 = 404; no buttons leave only the text, 6 + 20 = 26;
  // the caption's width gains nothing from the icon.
  const Case cases[] = {
      {"caption wider than every line", Request(sixty, "short", mtCustom, {"OK"}), 60 * kCharWidth + 20},
      {"text line widest", Request("T", sixty, mtCustom, {"OK"}), 60 * kCharWidth + 20},
      {"icon adds its width and 10", Request("T", sixty, mtError, {"OK"}), 60 * kCharWidth + kIconWidth + 10 + 20},
      {"four buttons", Request("T", "x", mtWarning, {"1", "2", "3", "4"}), 404},
      {"no buttons", Request("T", "x", mtCustom, {}), 26},
      {"caption ignores the icon", Request(sixty, "x", mtInformation, {}), 60 * kCharWidth + 20},
  };
  for (const Case& c : cases) EXPECT_EQ(Arranged(c.request).Width(), c.width) << c.what;
}

TEST(MessageDialogLayout, IconTypesAndTheTextBesideTheIcon) {
  for (const TMsgDlgType type : {mtWarning, mtError, mtInformation, mtConfirmation})
    EXPECT_TRUE(Arranged(Request("T", "x", type, {"OK"})).ShowsIcon()) << type;
  // Values outside the four icon types show no icon.
  for (const int value : {4, 5, -1, 100})
    EXPECT_FALSE(Arranged(Request("T", "x", static_cast<TMsgDlgType>(value), {"OK"})).ShowsIcon()) << value;

  // I = 42; width 50 * 6 + 42 + 20 = 362; the text centred on 42 + 320 / 2 = 202.
  const auto layout = Arranged(Request("T", std::string(50, 'x'), mtConfirmation, {"OK"}));
  EXPECT_EQ(layout.Width(), 362);
  EXPECT_EQ(layout.Lines()[0].bounds.left, 202 - 150);
}

// Each further line adds 16 to the height and to every button's top, while the lefts stay: four
// lines put the buttons at 52 + 48.
TEST(MessageDialogLayout, EachFurtherLineAddsSixteenAndMovesTheButtonsDown) {
  const auto one = Arranged(Request("T", "first", mtCustom, {"A", "B"}));
  const auto two = Arranged(Request("T", "first&&second", mtCustom, {"A", "B"}));
  const auto four = Arranged(Request("T", "1&&2&&3&&4", mtCustom, {"A", "B"}));
  EXPECT_EQ(two.Height(), one.Height() + 16);
  EXPECT_EQ(four.Height(), one.Height() + 48);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(two.Buttons()[i].bounds.top, one.Buttons()[i].bounds.top + 16);
    EXPECT_EQ(two.Buttons()[i].bounds.left, one.Buttons()[i].bounds.left);
    EXPECT_EQ(four.Buttons()[i].bounds.top, 52 + 48);
  }
}

TEST(MessageDialogLayout, CheckBoxCentredBelowTheButtons) {
  auto request = Request("T", "x", mtCustom, {"A", "B", "C"});
  request.showCheckBox = true;
  request.checkBoxCaption = std::string(16, 'k');  // 96 wide, plus the box: 113

  const auto layout = Arranged(request);
  // The box adds 30 to the 90 of three buttons; its top 92 lies below the buttons' 52 + 24,
  // centred as (303 - 113) / 2 = 95.
  EXPECT_EQ(layout.Height(), 120);
  ASSERT_TRUE(layout.CheckBox());
  EXPECT_EQ(*layout.CheckBox(), (DialogRect{(303 - 113) / 2, 92, 113, 17}));

  // With more lines the box moves down with the buttons, clear of them.
  request.text = "1&&2&&3";
  const auto threeLines = Arranged(request);
  // Two more lines add 32 to both the height, 120 + 32, and the box's top.
  EXPECT_EQ(threeLines.Height(), 152);
  EXPECT_EQ(threeLines.CheckBox()->top, 92 + 32);
  EXPECT_GE(threeLines.CheckBox()->top, threeLines.Buttons()[0].bounds.top + 24);

  // Without showCheckBox the layout has no box rectangle.
  EXPECT_FALSE(Arranged(Request("T", "x", mtCustom, {"A"})).CheckBox());
}

TEST(MessageDialogLayout, ArrangingAgainStartsAfresh) {
  TMessageDialogLayout layout(SixPerCharacter);
  // A long text and two buttons first, then a one-character text and one button.
  layout.Arrange(Request("T", "a long first message&&x", mtCustom, {"A", "B"}), kIconWidth);
  layout.Arrange(Request("T", "x", mtCustom, {"A"}), kIconWidth);
  EXPECT_EQ(layout.LineCount(), 1);
  EXPECT_EQ(layout.LongestLine(), kCharWidth);
  EXPECT_EQ(layout.Buttons().size(), 1u);
  // One button, 81 + 20 = 101, is wider than the 6 + 20 of the text; lines and buttons were
  // replaced, not appended.
  EXPECT_EQ(layout.Width(), 101);
}

}  // namespace
}  // namespace setup
