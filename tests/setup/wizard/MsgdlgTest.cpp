// ShowMsgDialog and its common forms, answered by the scripted user interface.
#include "setup/wizard/Msgdlg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/wizard/InstallerLanguage.h"

namespace setup {
namespace {

using testsupport::ScriptedInstallerUi;

// The wrapper under test with the button captions expected in English (uk) and Danish (dk).
struct WrapperCase {
  const char* name;
  std::uint16_t (*show)(const std::string&, const std::string&, TMsgDlgType);
  std::vector<std::string> english;
  std::vector<std::string> danish;
};

const WrapperCase kWrappers[] = {
    {"ShowMsgOk", ShowMsgOk, {"OK"}, {"OK"}},
    {"ShowMsgYesNo", ShowMsgYesNo, {"Yes", "No"}, {"Ja", "Nej"}},
    {"ShowMsgOkCancel", ShowMsgOkCancel, {"OK", "Cancel"}, {"OK", "Annuller"}},
};

class MessageBox : public wizardtest::InstallerLanguage {};

TEST_F(MessageBox, CommonFormsAskWithTheLanguagesButtonCaptions) {
  for (const WrapperCase& wrapper : kWrappers) {
    for (const bool danish : {false, true}) {
      UseLanguage(danish ? "dk" : "uk");
      // The scripted interface answers with the press given and records each request made of it.
      ScriptedInstallerUi ui{{1}};
      wrapper.show("Caption", "first&&second", mtError);
      ASSERT_EQ(ui.messages.size(), 1u) << wrapper.name;
      const MessageDialogRequest& asked = ui.messages[0];
      EXPECT_EQ(asked.caption, "Caption") << wrapper.name;
      // The text reaches the interface with its ampersand pairs unsplit; splitting lines belongs
      // to the layout.
      EXPECT_EQ(asked.text, "first&&second") << wrapper.name;
      EXPECT_EQ(asked.dlgType, mtError) << wrapper.name;
      EXPECT_EQ(asked.buttons, danish ? wrapper.danish : wrapper.english) << wrapper.name;
      EXPECT_FALSE(asked.showCheckBox) << wrapper.name;
    }
  }
}

TEST_F(MessageBox, CommonFormsReturnTheButtonPressedOrZero) {
  UseLanguage("uk");
  for (const WrapperCase& wrapper : kWrappers) {
    const auto buttons = static_cast<std::uint16_t>(wrapper.english.size());
    // From 0, a close without a button, up to the number of buttons; each comes back unchanged.
    for (std::uint16_t pressed = 0; pressed <= buttons; ++pressed) {
      ScriptedInstallerUi ui{{pressed}};
      EXPECT_EQ(wrapper.show("C", "T", mtWarning), pressed) << wrapper.name;
    }
  }
}

TEST_F(MessageBox, ShowMsgDialogTakesAsManyButtonsAsCounted) {
  struct Case {
    std::uint16_t count;
    std::vector<std::string> buttons;
  };
  // The count picks how many of b1 to b4 are passed on; 9 stops at the four given.
  const Case cases[] = {
      {0, {}}, {1, {"b1"}}, {3, {"b1", "b2", "b3"}}, {4, {"b1", "b2", "b3", "b4"}}, {9, {"b1", "b2", "b3", "b4"}},
  };
  for (const Case& c : cases) {
    ScriptedInstallerUi ui{{0}};
    bool unused = false;
    // The check box state is passed by reference, so even with no box a variable is needed.
    ShowMsgDialog("C", "T", mtConfirmation, c.count, "b1", "b2", "b3", "b4", false, "", unused);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, c.buttons) << c.count;
    EXPECT_EQ(ui.messages[0].dlgType, mtConfirmation);
  }
}

TEST_F(MessageBox, CheckBoxStateGoesInAndComesBack) {
  struct Case {
    bool showCheckBox;
    bool before;
    ScriptedInstallerUi::Press press;
    bool after;
    std::uint16_t result;
  };
  // Each press gives the button and, where present, the box state the user leaves.
  const Case cases[] = {
      {true, false, {2, true}, true, 2},      // ticked by the user
      {true, true, {1, false}, false, 1},     // cleared by the user
      {true, true, {0}, true, 0},             // Escape leaves it as it was
      {false, false, {1, true}, false, 1},    // no box: the variable is not touched
  };
  for (const Case& c : cases) {
    ScriptedInstallerUi ui{c.press};
    bool state = c.before;
    EXPECT_EQ(ShowMsgDialog("C", "T", mtInformation, 2, "a", "b", "", "", c.showCheckBox, "Remember", state),
              c.result);
    EXPECT_EQ(state, c.after);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].showCheckBox, c.showCheckBox);
    // The caption and the state going in are checked only when the box is shown.
    if (c.showCheckBox) {
      EXPECT_EQ(ui.messages[0].checkBoxCaption, "Remember");
      EXPECT_EQ(ui.messages[0].checkBoxState, c.before);
    }
  }
}

// No scripted interface is made here, so every dialog returns 0 and the box state stays true.
TEST_F(MessageBox, WithoutAnInterfaceEveryDialogCountsAsClosed) {
  UseLanguage("uk");
  EXPECT_EQ(ShowMsgYesNo("C", "T", mtWarning), 0);
  bool state = true;
  EXPECT_EQ(ShowMsgDialog("C", "T", mtWarning, 1, "a", "", "", "", true, "box", state), 0);
  EXPECT_TRUE(state);
}

}  // namespace
}  // namespace setup
