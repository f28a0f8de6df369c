// The plug-in object: its entry points, the dispatch of Execute and the recording of
// errors for the host.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Text.h"
#include "host/HostApplication.h"
#include "platform/FileNames.h"
#include "tabulex/AdvancedList.h"
#include "tabulex/Environment.h"
#include "tabulex/Exceptions.h"
#include "tabulex/PluginState.h"
#include "tabulex/TestPlugin.h"
#include "tests/tabulex/TabulexTestSupport.h"

namespace {

using namespace tabulex;
using namespace tabulextest;
using tabulexhost::HostProject;

// Two saved exports. The second is named "B=C" to show that only the first '=' in the parameter
// string splits it.
constexpr const char* kTwoBlocks =
    "[SavedSettings]\r\n"
    "Name1=MyList\r\nFileName1=mylist.csv\r\nMapping1=Part:Normal:63:0:0###\r\n"
    "Name2=B=C\r\nFileName2=bc.csv\r\nMapping2=Part:Normal:63:0:0###\r\n";

class PluginEntry : public PluginTest {
 protected:
  PluginEntry() : plugin_(TTestPlugin::Create()) {}

  // A plug-in object handed an application over the project, which is also the running
  // host's.
  void Connect(HostProject project) { plugin_->Set_NorvaneApplication(RunningHost(std::move(project)).Get()); }

  ComPtr<IPlugIn> plugin_;
};

HostProject OnePart() { return Project({MakeComponent({{63, "P-1"}})}); }

// No '=', or the name FROMTOOL in any case, opens the dialog. Otherwise the text after the first
// '=' is upper-cased as the identifier and picks the saved export regardless of case. The key
// before the '=' is not checked, as "A=B=C" shows.
TEST_F(PluginEntry, ParameterStringChoosesBetweenDialogAndSavedExport) {
  const struct {
    const char* param;
    bool dialog;
    const char* identifier;
    const char* proposedFile;  // the saved export's file; empty when none ran
  } cases[] = {
      {"", true, "FROMTOOL", ""},
      {"LIST", true, "FROMTOOL", ""},
      {"LIST=fromtool", true, "FROMTOOL", ""},
      {"LIST=MyList", false, "MYLIST", "mylist.csv"},
      {"list=mylist", false, "MYLIST", "mylist.csv"},
      {"A=B=C", false, "B=C", "bc.csv"},
  };
  WriteSettings(kTwoBlocks);
  for (const auto& c : cases) {
    // Resets the scripted UI, so the dialog, save and message counts belong to one case only.
    ui_ = ScriptedUserInterface();
    Connect(OnePart());
    plugin_->Set_ParamString(c.param);
    EXPECT_TRUE(plugin_->Execute()) << c.param;
    EXPECT_EQ(ui_.dialogsShown, c.dialog ? 1 : 0) << c.param;
    EXPECT_EQ(Plugin().listIdentifier, c.identifier) << c.param;
    if (c.dialog) {
      EXPECT_TRUE(ui_.saveRequests.empty()) << c.param;
    } else {
      ASSERT_EQ(ui_.saveRequests.size(), 1u) << c.param;
      EXPECT_EQ(ui_.saveRequests[0].fileName, c.proposedFile) << c.param;
    }
    EXPECT_TRUE(ui_.messages.empty()) << c.param;
  }
}

// "LIST=" gives an empty identifier but no dialog. No export has that name, so a message ends the
// run before any save dialog.
TEST_F(PluginEntry, EmptySavedExportNameFindsNoColumns) {
  WriteSettings(kTwoBlocks);
  Connect(OnePart());
  plugin_->Set_ParamString("LIST=");
  EXPECT_TRUE(plugin_->Execute());
  EXPECT_EQ(Plugin().listIdentifier, "");
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"No valid colomns... Exiting."});
  EXPECT_TRUE(ui_.saveRequests.empty());
}

// When both calls fail, the exception leaves Execute and ResetCompList's text becomes the last
// error. A closed project then only shows an information message: Execute returns false and the
// earlier error stays.
TEST_F(PluginEntry, NoOpenProjectIsReportedAndLeavesTheLastError) {
  HostProject failing = OnePart();
  failing.failures["CreateCompList"] = {0, "no list today"};
  failing.failures["ResetCompList"] = {0, "no reset either"};
  Connect(failing);
  plugin_->Set_ParamString("LIST=x");
  EXPECT_THROW(plugin_->Execute(), std::exception);
  EXPECT_EQ(plugin_->GetLastError(), "no reset either");

  HostProject closed = OnePart();
  closed.open = false;
  Connect(closed);
  ui_.messages.clear();
  EXPECT_FALSE(plugin_->Execute());
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Please open a project before using this module."});
  EXPECT_EQ(ui_.messageKinds.back(), MessageKind::kInformation);
  EXPECT_EQ(plugin_->GetLastError(), "no reset either");
  EXPECT_EQ(ui_.dialogsShown, 0);
}

// GetCompListField fails partway through the three components. The EOleException reaches the
// caller unchanged and its text is kept for GetLastError.
TEST_F(PluginEntry, HostFailureMidExportReachesTheHostAndGetLastError) {
  WriteSettings(kTwoBlocks);
  HostProject project = Project({MakeComponent({{63, "A"}}), MakeComponent({{63, "B"}}), MakeComponent({{63, "C"}})});
  project.failures["GetCompListField"] = {2, "Field access lost"};
  Connect(project);
  plugin_->Set_ParamString("LIST=MyList");
  try {
    plugin_->Execute();
    FAIL() << "the host's failure did not reach the host";
  } catch (const EOleException& error) {
    EXPECT_STREQ(error.what(), "Field access lost");
  }
  EXPECT_EQ(plugin_->GetLastError(), "Field access lost");

  // So does a host that cannot tell whether a project is open.
  HostProject unknown = OnePart();
  unknown.failures["ProjectOpen"] = {0, "Project set locked"};
  Connect(unknown);
  EXPECT_THROW(plugin_->Execute(), EOleException);
  EXPECT_EQ(plugin_->GetLastError(), "Project set locked");

  // A later export that runs to its end clears the error.
  Connect(Project({MakeComponent({{63, "A"}})}));
  EXPECT_TRUE(plugin_->Execute());
  EXPECT_EQ(plugin_->GetLastError(), "");
}

// "ø" takes two bytes in UTF-8, so 300 of them are 600 bytes. Both strings are cut to 255 code
// points (510 bytes), not 255 bytes, and the parameter keeps its "LIST=" start.
TEST_F(PluginEntry, ShortStringsAreCutTo255Characters) {
  std::string longText;
  for (int i = 0; i < 300; ++i) longText += "ø";
  HostProject project = OnePart();
  project.failures["CreateCompList"] = {0, "x"};
  project.failures["ResetCompList"] = {0, longText};
  Connect(project);
  plugin_->Set_ParamString("LIST=" + longText);
  EXPECT_THROW(plugin_->Execute(), std::exception);
  EXPECT_EQ(core::CodePointCount(plugin_->GetLastError()), 255u);
  EXPECT_EQ(plugin_->GetLastError(), longText.substr(0, 255 * 2));
  EXPECT_EQ(core::CodePointCount(plugin_->Get_ParamString()), 255u);
  EXPECT_TRUE(plugin_->Get_ParamString().starts_with("LIST=øøø"));
}

// A zero handle is ignored, so the earlier owner window stays in place.
TEST_F(PluginEntry, WindowHandleZeroLeavesTheOwnerWindow) {
  plugin_->Set_MainWindowHandle(0x4200);
  EXPECT_EQ(OwnerWindow(), 0x4200u);
  plugin_->Set_MainWindowHandle(0);
  EXPECT_EQ(OwnerWindow(), 0x4200u);
}

// Set_OnProgress stores nothing, so Get_OnProgress reads false. UIInteractive is stored, yet with
// false the dialog still opens and the callback is never called.
TEST_F(PluginEntry, ProgressAndInteractiveFlagChangeNothing) {
  bool called = false;
  plugin_->Set_OnProgress([&](std::int32_t, bool&, const std::string&) { called = true; });
  EXPECT_FALSE(plugin_->Get_OnProgress());
  EXPECT_TRUE(plugin_->Get_UIInteractive());
  plugin_->Set_UIInteractive(false);
  EXPECT_FALSE(plugin_->Get_UIInteractive());
  plugin_->SetDirectories("C:\\sys", "C:\\home");

  Connect(OnePart());
  EXPECT_TRUE(plugin_->Execute());
  EXPECT_EQ(ui_.dialogsShown, 1);
  EXPECT_FALSE(called);
}

TEST_F(PluginEntry, DialogIsFilledFromTheHostAndTheSettings) {
  Connect(OnePart());
  EXPECT_TRUE(plugin_->Execute());
  ASSERT_TRUE(ui_.lastDialog);
  const TFormAdvancedList& fresh = *ui_.lastDialog;
  std::vector<std::string> choices;
  for (const ColumnChoice& choice : fresh.FieldChoices()) choices.push_back(choice.text + "=" + std::to_string(choice.code));
  // EAN and Price are article fields and share the code -99999. The other codes are host field
  // numbers, or negative values for the two aspects.
  EXPECT_EQ(choices, (std::vector<std::string>{"Blank=0", "Part number=63", "Type=62", "Function=64", "Quantity=69",
                                               "Reference designation=81", "Function aspect=-1",
                                               "Location aspect=-2", "EAN=-99999", "Price=-99999"}));
  EXPECT_EQ(fresh.ListTypeItems(), (std::vector<std::string>{"Parts list", "Components list"}));
  EXPECT_EQ(fresh.KeyItems(), (std::vector<std::string>{"Part number", "Type", "Function"}));
  // Without a settings file the design's state stays.
  EXPECT_EQ(fresh.FieldIndices(), (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(fresh.ListTypeIndex(), -1);
  EXPECT_TRUE(fresh.OpenFile());
  EXPECT_EQ(fresh.SortBy(), 0);

  // Field1 is matched to its choice regardless of case, giving index 1, and Price gives 9. The
  // unknown field and the absent Field4-6 read as -1, GroupBy=5 reads as -1, and InsertHeaders=2
  // reads as true.
  WriteSettings("[FormSetup]\r\nListType=1\r\nField1=part NUMBER\r\nField2=Price\r\nField3=Removed field\r\n"
                "OpenFile=0\r\nInsertHeaders=2\r\nSaveFormat=2\r\nSortBy=7\r\nGroupBy=5\r\nKey=2\r\n");
  EXPECT_TRUE(plugin_->Execute());
  const TFormAdvancedList& loaded = *ui_.lastDialog;
  EXPECT_EQ(loaded.FieldIndices(), (std::array<int, 6>{1, 9, -1, -1, -1, -1}));
  EXPECT_EQ(loaded.ListTypeIndex(), 1);
  EXPECT_EQ(loaded.GroupByIndex(), -1);
  EXPECT_EQ(loaded.KeyIndex(), 2);
  EXPECT_FALSE(loaded.OpenFile());
  EXPECT_TRUE(loaded.InsertHeaders());
  EXPECT_EQ(loaded.SaveFormat(), 2);
  EXPECT_EQ(loaded.SortBy(), 7);
}

TEST_F(PluginEntry, ToolModeExportsFromTheRunningHost) {
  WriteSettings(kTwoBlocks);
  // The handed application holds HANDED, but the export reads the host started after it. The
  // output shows RUNNING.
  plugin_->Set_NorvaneApplication(RunningHost(Project({MakeComponent({{63, "HANDED"}})})).Get());
  RunningHost(Project({MakeComponent({{63, "RUNNING"}})}));
  ui_.saveAnswers.push_back(SaveDialogAnswer{state_.OnDrive("C:\\out.csv"), 2});
  plugin_->Set_ParamString("LIST=MyList");
  EXPECT_TRUE(plugin_->Execute());
  EXPECT_EQ(ReadFile("out.csv"), "\"RUNNING\"\r\n");
}

TEST_F(PluginEntry, ToolModeWithoutARunningHostFails) {
  WriteSettings(kTwoBlocks);
  // An application object that is not a running host. Tool mode throws EOleException, and the last
  // error starts with the connect text.
  plugin_->Set_NorvaneApplication(tabulexhost::CreateHostApplication(OnePart()).Get());
  plugin_->Set_ParamString("LIST=MyList");
  EXPECT_THROW(plugin_->Execute(), EOleException);
  EXPECT_TRUE(plugin_->GetLastError().starts_with("Can't connect to the host application")) << plugin_->GetLastError();
}

TEST_F(PluginEntry, WithoutLanguageModuleNothingRuns) {
  // An empty file stands at the language module's path. Execute returns false with one message
  // naming that path, and neither the dialog nor a save request follows.
  WriteFile("prog/Lexmod_uk" + std::string(platform::kLibrarySuffix), "");
  WriteSettings(kTwoBlocks);
  Connect(OnePart());
  plugin_->Set_ParamString("LIST=MyList");
  EXPECT_FALSE(plugin_->Execute());
  ASSERT_EQ(ui_.messages.size(), 1u);
  const std::string module = ProgramFolder() + "Lexmod_uk" + std::string(platform::kLibrarySuffix);
  EXPECT_TRUE(ui_.messages[0].starts_with("Can't find \"" + module + "\"")) << ui_.messages[0];
  EXPECT_TRUE(ui_.saveRequests.empty());
  EXPECT_EQ(ui_.dialogsShown, 0);
}

TEST_F(PluginEntry, ExecuteWithoutApplicationObjectFails) {
  // No application object was set, so Execute throws Exception instead of returning false.
  EXPECT_THROW(plugin_->Execute(), Exception);
}

}  // namespace
