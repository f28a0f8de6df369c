// The export dialog's logic, driven as its user drives it: choices, Export, close, and
// the settings it keeps between runs.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "tabulex/AdvancedList.h"
#include "tabulex/TestPlugin.h"
#include "tests/tabulex/TabulexTestSupport.h"

namespace {

using namespace tabulex;
using namespace tabulextest;
using tabulexhost::HostProject;

// Indices of the field choices: the fixed items, then the project's EAN and Price.
constexpr int kBlank = 0;
constexpr int kPartNumber = 1;
constexpr int kType = 2;
constexpr int kQuantity = 4;
// Indices 0 to 7 are the fixed items, so EAN is 8 and Price 9.
constexpr int kPrice = 9;

// Fields 63, 62 and 69 come out under Part number, Type and Quantity; the expected files keep this
// unsorted order, P-2 first.
HostProject ThreeParts() {
  return Project({MakeComponent({{63, "P-2"}, {62, "T-B"}, {69, "3"}}),
                  MakeComponent({{63, "P-1"}, {62, "T-A"}, {69, "1"}}),
                  MakeComponent({{63, "P-1"}, {62, "T-C"}, {69, "2"}})});
}

// An ASCII text as UTF-16 little-endian bytes.
std::string Utf16(const std::string& ascii) {
  // Each character becomes its byte followed by a zero byte, e.g. "A=1" gives 41 00 3D 00 31 00;
  // no byte-order mark is added.
  std::string bytes;
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Each test runs the plugin's Execute against the scripted interface ui_, which records messages,
// save requests and opened files.
class ExportDialog : public PluginTest {
 protected:
  ExportDialog() : plugin_(TTestPlugin::Create()) {}

  // Opens the dialog over the project; the script is what the user does before it closes.
  bool Run(HostProject project, std::function<void(TFormAdvancedList&)> script) {
    // A new host for each Run, while ui_ and the files on disk carry over between runs, as the
    // round-trip test needs.
    plugin_->Set_NorvaneApplication(RunningHost(std::move(project)).Get());
    ui_.dialogScript = std::move(script);
    return plugin_->Execute();
  }

  ComPtr<IPlugIn> plugin_;
};

TEST_F(ExportDialog, ExportFollowsTheChoices) {
  const struct {
    const char* name;
    std::array<int, 6> fields;
    int sortBy;
    bool headers;
    bool split;
    bool cancel;
    const char* chosen;  // the name typed in the save dialog
    int filter;
    bool opens;
    bool closes;
    const char* written;  // below drive C:; empty when nothing is written
    const char* contents;
    std::vector<std::string> messages;
  } cases[] = {
      {"a Blank ends the columns; the CSV filter appends .csv", {kPartNumber, kBlank, kType, 0, 0, 0}, 1, true,
       false, false, "C:\\out\\list", 2, true, true, "out/list.csv",
       "\"Part number\"\r\n\"P-2\"\r\n\"P-1\"\r\n\"P-1\"\r\n", {}},
      {"the text filter appends .txt; no header", {kType, kQuantity, 0, 0, 0, 0}, 1, false, false, false,
       "C:\\out\\list", 1, true, true, "out/list.txt", "\"T-B\";\"3\"\r\n\"T-A\";\"1\"\r\n\"T-C\";\"2\"\r\n", {}},
      {"a typed extension decides the format", {kType, kQuantity, 0, 0, 0, 0}, 1, false, false, false,
       "C:\\out\\list.csv", 1, true, true, "out/list.csv", "\"T-B\",\"3\"\r\n\"T-A\",\"1\"\r\n\"T-C\",\"2\"\r\n", {}},
      {"split at a new key of the Sort by column", {kType, kPartNumber, 0, 0, 0, 0}, 2, false, true, false,
       "C:\\out\\list.csv", 2, true, true, "out/list.csv",
       "\"T-B\",\"P-2\"\r\n\r\n\"T-A\",\"P-1\"\r\n\"T-C\",\"P-1\"\r\n", {}},
      {"no leading column", {kBlank, kType, 0, 0, 0, 0}, 1, false, false, false, "", 1, true, false, "", "",
       {"ERROR: Select a value for at least one column."}},
      {"a box without selection offers no column", {-1, kType, 0, 0, 0, 0}, 1, false, false, false, "", 1, true,
       false, "", "", {"ERROR: Select a value for at least one column."}},
      {"cancelled save dialog", {kType, 0, 0, 0, 0, 0}, 1, false, false, true, "", 1, true, false, "", "", {}},
      {"the file cannot be opened", {kType, 0, 0, 0, 0, 0}, 1, false, false, false, "C:\\out\\t.txt", 1, false,
       true, "out/t.txt", "\"T-B\"\r\n\"T-A\"\r\n\"T-C\"\r\n", {"Can't open file:\nC:\\out\\t.txt"}},
  };
  for (const auto& c : cases) {
    ui_ = ScriptedUserInterface();
    WriteFile("out/keep", "");
    // An answer is queued only when the case names a file; with none queued the save dialog counts
    // as cancelled.
    if (!c.cancel && *c.chosen) ui_.saveAnswers.push_back(SaveDialogAnswer{state_.OnDrive(c.chosen), c.filter});
    // With opens false the file is still written and the open still recorded, but the dialog
    // reports that it cannot open the file.
    ui_.openSucceeds = c.opens;
    bool closes = false;
    EXPECT_TRUE(Run(ThreeParts(), [&](TFormAdvancedList& form) {
      for (std::size_t i = 0; i < 6; ++i) form.SelectField(i, c.fields[i]);
      form.CheckSortBy(c.sortBy);
      form.SetInsertHeaders(c.headers);
      form.SetSplitByNewSortKey(c.split);
      // The result tells whether the dialog closes: it stays open after a validation error or a
      // cancelled save.
      closes = form.ButtonExportClick();
    })) << c.name;
    EXPECT_EQ(closes, c.closes) << c.name;
    std::vector<std::string> messages = c.messages;
    for (std::string& message : messages) message = state_.OnDrive(message);
    EXPECT_EQ(ui_.messages, messages) << c.name;
    if (*c.written) {
      EXPECT_EQ(ReadFile(c.written), c.contents) << c.name;
      ASSERT_EQ(ui_.saveRequests.size(), 1u) << c.name;
      EXPECT_EQ(ui_.saveRequests[0].title, "Save file") << c.name;
      // Filter numbers count from 1 in this list: 1 text, 2 CSV, 4 Excel 2007, matching the cases'
      // filter values.
      EXPECT_EQ(ui_.saveRequests[0].filter, "Text file|*.txt|CSV file|*.csv|Excel 97-2003|*.xls|Excel 2007|*.xlsx")
          << c.name;
      EXPECT_EQ(ui_.opened.size(), 1u) << c.name;
    } else {
      EXPECT_TRUE(ui_.opened.empty()) << c.name;
    }
  }
}

TEST_F(ExportDialog, WorkbooksReadBackAsTheGrid) {
  WriteFile("out/keep", "");
  // The xlsx case takes its extension from filter 4; the xls case types it with filter 1, so the
  // typed extension wins.
  for (const auto& [chosen, filter, file, reader] :
       {std::tuple{"C:\\out\\w", 4, "out/w.xlsx", "openpyxl"}, std::tuple{"C:\\out\\w.xls", 1, "out/w.xls", "xlrd"}}) {
    ui_ = ScriptedUserInterface();
    ui_.saveAnswers.push_back(SaveDialogAnswer{state_.OnDrive(chosen), filter});
    EXPECT_TRUE(Run(ThreeParts(), [](TFormAdvancedList& form) {
      form.SelectField(0, kPartNumber);
      form.SelectField(1, kQuantity);
      form.SetInsertHeaders(true);
      EXPECT_TRUE(form.ButtonExportClick());
    }));
    EXPECT_TRUE(ReadsBackAs(reader, file, {{"Part number", "Quantity"}, {"P-2", "3"}, {"P-1", "1"}, {"P-1", "2"}}))
        << file;
  }
}

TEST_F(ExportDialog, EmptyComponentListWritesNothingAndShowsNothing) {
  ui_.saveAnswers.push_back(SaveDialogAnswer{state_.OnDrive("C:\\out\\x.txt"), 1});
  // With no components Export returns false before asking for a name, so the queued answer stays
  // unused.
  EXPECT_TRUE(Run(Project({}), [](TFormAdvancedList& form) {
    form.SelectField(0, kType);
    EXPECT_FALSE(form.ButtonExportClick());
  }));
  EXPECT_TRUE(ui_.saveRequests.empty());
  EXPECT_TRUE(ui_.messages.empty());
}

// A stored field the list lacks leaves its box without a selection; closing keeps the
// stored text instead of forgetting it.
TEST_F(ExportDialog, UnknownStoredFieldSurvivesAClose) {
  WriteSettings("[FormSetup]\r\nField1=Type\r\nField2=Removed field\r\nField3=Blank\r\n");
  // An empty script closes the dialog at once, which saves the settings.
  EXPECT_TRUE(Run(ThreeParts(), {}));
  ASSERT_TRUE(ui_.lastDialog);
  // Field2 names no list item, so its box reads -1; Field4 to Field6 are absent and read -1 as
  // well.
  EXPECT_EQ(ui_.lastDialog->FieldIndices(), (std::array<int, 6>{kType, -1, kBlank, -1, -1, -1}));
  const std::string settings = ReadFile("prog/Tabulex.ini");
  EXPECT_NE(settings.find("\r\nField2=Removed field\r\n"), std::string::npos) << settings;
}

// A host error during the export is raised to the window, which shows it; the dialog
// stays usable and its settings are still saved on closing.
TEST_F(ExportDialog, HostErrorDuringExportIsRaised) {
  HostProject project = ThreeParts();
  project.failures["GetCompListField"] = {0, "Field access lost"};
  ui_.saveAnswers.push_back(SaveDialogAnswer{state_.OnDrive("C:\\out\\x.txt"), 1});
  WriteFile("out/keep", "");
  EXPECT_TRUE(Run(std::move(project), [](TFormAdvancedList& form) {
    form.SelectField(0, kType);
    EXPECT_THROW(form.ButtonExportClick(), std::exception);
    form.SetInsertHeaders(true);
  }));
  EXPECT_FALSE(FileExists("out/x.txt"));
  // Searched as UTF-16 bytes, the encoding of a newly created settings file; the
  // SetInsertHeaders(true) after the throw shows the dialog still takes changes.
  EXPECT_NE(ReadFile("prog/Tabulex.ini").find(Utf16("InsertHeaders=1")), std::string::npos);
}

TEST_F(ExportDialog, ShowSetsCaptionAndSystemMenuItem) {
  EXPECT_TRUE(Run(ThreeParts(), {}));
  ASSERT_TRUE(ui_.lastDialog);
  EXPECT_EQ(ui_.lastDialog->Caption(), "Advanced list export");
  EXPECT_EQ(ui_.lastDialog->SystemMenuItem(), "Advanced list export V1.07 DLL");
}

// Load, change, close, load again: a new file is UTF-16 from its first byte, an existing
// one keeps its encoding and its other lines; a kept SortBy outside 1 to 6 is written
// back while no button is checked.
TEST_F(ExportDialog, SettingsRoundTripKeepsTheEncoding) {
  // The keys written after any existing lines, in this order; the SortBy, GroupBy and Key lines
  // follow them.
  const std::string keys =
      "ListType=1\r\nField1=Price\r\nField2=Type\r\nField3=Blank\r\nField4=Blank\r\nField5=Blank\r\n"
      "Field6=Blank\r\nOpenFile=0\r\nExtraLineBreak=1\r\nInsertHeaders=1\r\nSaveFormat=0\r\n";
  // An existing file with another section and a SortBy of 7, outside the six columns.
  const std::string ansi = "[SavedSettings]\r\nName1=A\r\n[FormSetup]\r\nSortBy=7\r\n";
  const struct {
    const char* name;
    std::string before;  // empty: no settings file
    int checkSortBy;     // 0: the user checks none
    std::string after;
    int sortBy;  // read back
  } cases[] = {
      {"new file", "", 3, "\xFF\xFE" + Utf16("[FormSetup]\r\n" + keys + "SortBy=3\r\nGroupBy=1\r\nKey=-1\r\n"), 3},
      {"UTF-16 file", "\xFF\xFE" + Utf16(ansi), 0,
       "\xFF\xFE" + Utf16(ansi + keys + "GroupBy=1\r\nKey=-1\r\n"), 7},
      {"ANSI file", ansi, 0, ansi + keys + "GroupBy=1\r\nKey=-1\r\n", 7},
  };
  // A new file gets a byte-order mark and every key under [FormSetup]; an existing file keeps its
  // encoding and Name1 line, and SortBy=7 stays because no button is checked.
  for (const auto& c : cases) {
    ui_ = ScriptedUserInterface();
    if (c.before.empty()) {
      platform::DeleteFile(SettingsFile());
    } else {
      WriteSettings(c.before);
    }
    EXPECT_TRUE(Run(ThreeParts(), [&](TFormAdvancedList& form) {
      form.SelectListType(1);
      form.SelectGroupBy(1);
      form.SelectKey(-1);
      form.SelectField(0, kPrice);
      form.SelectField(1, kType);
      for (std::size_t i = 2; i < 6; ++i) form.SelectField(i, kBlank);
      form.SetOpenFile(false);
      form.SetInsertHeaders(true);
      form.SetSplitByNewSortKey(true);
      // checkSortBy 0 leaves every Sort by button unchecked, which keeps the stored 7.
      if (c.checkSortBy) form.CheckSortBy(c.checkSortBy);
    })) << c.name;
    EXPECT_EQ(ReadFile("prog/Tabulex.ini"), c.after) << c.name;

    // The second run loads what the first wrote and closes at once; the file must come out byte
    // for byte the same.
    EXPECT_TRUE(Run(ThreeParts(), {})) << c.name;
    ASSERT_TRUE(ui_.lastDialog) << c.name;
    const TFormAdvancedList& again = *ui_.lastDialog;
    EXPECT_EQ(again.FieldIndices(), (std::array<int, 6>{kPrice, kType, kBlank, kBlank, kBlank, kBlank})) << c.name;
    EXPECT_EQ(again.ListTypeIndex(), 1) << c.name;
    EXPECT_EQ(again.GroupByIndex(), 1) << c.name;
    EXPECT_EQ(again.KeyIndex(), -1) << c.name;
    EXPECT_FALSE(again.OpenFile()) << c.name;
    EXPECT_TRUE(again.InsertHeaders()) << c.name;
    EXPECT_TRUE(again.SplitByNewSortKey()) << c.name;
    EXPECT_EQ(again.SortBy(), c.sortBy) << c.name;
    EXPECT_EQ(ReadFile("prog/Tabulex.ini"), c.after) << c.name;
  }
}

}  // namespace
