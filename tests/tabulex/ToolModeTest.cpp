// The tool mode: saved exports read from Tabulex.ini, their mappings, the save dialog and
// what is written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "host/HostProject.h"
#include "tabulex/Exceptions.h"
#include "tabulex/PluginState.h"
#include "tabulex/SavedExport.h"
#include "tabulex/TestPlugin.h"
#include "tests/tabulex/TabulexTestSupport.h"

namespace {

using namespace tabulex;
using namespace tabulextest;
using tabulexhost::Component;
using tabulexhost::HostProject;

// Part number under code 63, quantity under 69 and "Type <part number>" under 62.
Component Part(const std::string& partNumber, const std::string& quantity = "1") {
  return MakeComponent({{63, partNumber}, {69, quantity}, {62, "Type " + partNumber}});
}

class ToolMode : public PluginTest {
 protected:
  // The default project holds B (2), A (1), B (3), which kPartsBlock sorts and merges into A 1, B
  // 5.
  ToolMode() : plugin_(TTestPlugin::Create()) { Run(Project({Part("B", "2"), Part("A"), Part("B", "3")})); }

  // Only makes the project the running host's and hands its application to the plug-in; unlike
  // UseProject, the plug-in-wide state is left for the plug-in to connect.
  void Run(HostProject project) { plugin_->Set_NorvaneApplication(RunningHost(std::move(project)).Get()); }
  // fileName on drive C:, as the user chooses it in the save dialog.
  void Answer(const std::string& fileName, int filterIndex) {
    // Answers are used one per save dialog, in order; once they run out, the dialog counts as
    // cancelled.
    ui_.saveAnswers.push_back(SaveDialogAnswer{state_.OnDrive(fileName), filterIndex});
  }
  // Runs the saved export of that name.
  bool Export(const std::string& name) {
    // The saved export is chosen by name through the parameter string.
    plugin_->Set_ParamString("LIST=" + name);
    return plugin_->Execute();
  }

  ComPtr<IPlugIn> plugin_;
};

// Block 1 maps three columns, each with five colon-separated parts and ended by ###; SortBy1=1 is
// the 0-based Part column, and Header1=1 writes the column names first.
constexpr const char* kPartsBlock =
    "Name1=Parts\r\nFileName1=parts.csv\r\nFileExt1=CSV\r\n"
    "Mapping1=Pos:SCFNoContinue:0:1:0###Part:Normal:63:0:0###Qty:SCFCount:69:0:0###\r\n"
    "SortBy1=1\r\nHeader1=1\r\n";

TEST_F(ToolMode, ExportsTheSavedDefinition) {
  // The comment lines and the [Other] section must survive the write-back.
  WriteSettings(std::string("; exports\r\n[SavedSettings]\r\n") + kPartsBlock + "; end\r\n[Other]\r\nx=1\r\n");
  Answer("C:\\out\\parts.csv", 2);
  // Creates the out folder; writing into a missing folder fails (see
  // FileThatCannotBeWrittenIsReportedInDanish).
  WriteFile("out/.keep", "");
  EXPECT_TRUE(Export("Parts"));
  ASSERT_EQ(ui_.saveRequests.size(), 1u);
  const SaveDialogRequest& request = ui_.saveRequests[0];
  // Title and folder are empty on the first export because the block has no LastSavePath yet.
  EXPECT_EQ(request.title, "");
  EXPECT_EQ(request.folder, "");
  EXPECT_EQ(request.fileName, "parts.csv");
  EXPECT_EQ(request.filter, "Tekst fil|*.txt|CSV fil|*.csv|Excel 97-2003|*.xls|Excel 2007|*.xlsx|XML fil|*.xml");
  // FileExt1=CSV preselects the second filter.
  EXPECT_EQ(request.filterIndex, 2);
  // Worked: B 2, A 1, B 3 sorted by part give A 1, B 2, B 3; the neighbouring B rows merge into 2
  // + 3 = 5, and Pos numbers the rows after the merge.
  EXPECT_EQ(ReadFile("out/parts.csv"), "\"Pos\",\"Part\",\"Qty\"\r\n\"1\",\"A\",\"1\"\r\n\"2\",\"B\",\"5\"\r\n");
  // The last save folder is written back into the block; every other line stays.
  EXPECT_EQ(ReadFile("prog/Tabulex.ini"), std::string("; exports\r\n[SavedSettings]\r\n") + kPartsBlock +
                                              state_.OnDrive("LastSavePath1=C:\\out\\\r\n; end\r\n[Other]\r\nx=1\r\n"));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(ui_.opened.empty());

  // The next export starts in that folder.
  EXPECT_TRUE(Export("Parts"));
  // The folder written back by the first export is read by the second.
  EXPECT_EQ(ui_.saveRequests.back().folder, state_.OnDrive("C:\\out\\"));
}

// A list the host could not build is not the project's: the export ends after the
// message, without asking for a file, and the file of an earlier export stays.
TEST_F(ToolMode, FailedListCreationWritesNothing) {
  WriteSettings(std::string("[SavedSettings]\r\n") + kPartsBlock);
  WriteFile("out/parts.csv", "earlier export");
  HostProject failing = Project({Part("A")});
  // The host fails CreateCompList, so the export stops before the save dialog and the queued
  // answer is never used.
  failing.failures["CreateCompList"] = {0, "busy"};
  Run(failing);
  Answer("C:\\out\\parts.csv", 2);
  Export("Parts");
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"ERROR:\nOldComObj.CreateCompList failed"});
  EXPECT_TRUE(ui_.saveRequests.empty());
  EXPECT_EQ(ReadFile("out/parts.csv"), "earlier export");
}

TEST_F(ToolMode, BlockIsFoundByNameWithoutRegardToCase) {
  // Name1=Motor matches "motor" whatever the case, so block 1 wins over block 2 and over the NameX
  // and Name0 lines; of the two FileName1 lines, the later value is read.
  WriteSettings(
      "[SavedSettings]\r\nName1=Motor\r\nFileName1=one.csv\r\nName2=MOTOR\r\nFileName2=two.csv\r\n"
      "NameX=motor\r\nName0=motor\r\nMapping2=P:Normal:63:0:0###\r\nMapping1=P:Normal:63:0:0###\r\n"
      "FileName1=later.csv\r\n");
  EXPECT_TRUE(Export("motor"));
  ASSERT_EQ(ui_.saveRequests.size(), 1u);
  EXPECT_EQ(ui_.saveRequests[0].fileName, "later.csv");
  EXPECT_EQ(Plugin().blockNumber, 1);
}

TEST_F(ToolMode, SettingsOfTheBlock) {
  // Set here because ReadSavedExport is called directly, without Export.
  Plugin().settingsFile = SettingsFile();
  WriteSettings(
      "[SavedSettings]\r\nName3=Ext\r\nFileName3=f\r\nFileExt3=xlsx\r\nMapping3=m\r\nSortBy3=2,1\r\n"
      "Header3=true\r\nOpenFile3=1\r\nXMLData3=D\r\nXMLRow3=R\r\nLastSavePath3=C:\\last\\\r\n"
      "ExternalFile3=C:\\db.mdb\r\nHeader1=1\r\n");
  // "EXT" finds Name3=Ext; Header1=1 belongs to block 1 and does not make block 3 have a header.
  const SavedExport saved = ReadSavedExport("EXT");
  EXPECT_EQ(saved.FileName, "f");
  EXPECT_EQ(saved.FileExt, "xlsx");
  EXPECT_EQ(saved.Mapping, "m");
  EXPECT_EQ(saved.SortBy, "2,1");
  EXPECT_FALSE(saved.Header);  // only "1" means a header
  EXPECT_TRUE(saved.OpenFile);
  EXPECT_EQ(Plugin().blockNumber, 3);
  EXPECT_EQ(Plugin().xmlDataElement, "D");
  EXPECT_EQ(Plugin().xmlRowElement, "R");
  EXPECT_EQ(Plugin().lastSaveFolder, "C:\\last\\");
  EXPECT_EQ(Plugin().externalFile, "C:\\db.mdb");

  // Another name: the defaults, and nothing of block 3.
  const SavedExport none = ReadSavedExport("Other");
  EXPECT_EQ(none.FileName, "");
  EXPECT_EQ(Plugin().xmlDataElement, "Data");
  EXPECT_EQ(Plugin().lastSaveFolder, "");
  EXPECT_EQ(Plugin().externalFile, "");
}

TEST_F(ToolMode, MappingSpecifications) {
  // Seven specifications, one with only four parts; the six kept are Art, Txt, Ext, Big, Empty and
  // Last, in that order, with the fields listed below. The six-part Big is kept and its sixth part
  // becomes the empty replacement.
  const ParsedMapping parsed = ParseMapping(
      "Art:Normal:0063:0:0###Bad:Normal:63:0###Txt:Normal:abc:0:0###Ext:ExtFile:Parts:No=EAN:Price###"
      "Big:SCFPart:99999999999:2:0:1###Empty:Normal::0:0###Last:SCFCount:69:0:0");
  ASSERT_EQ(parsed.columns.size(), 6u);
  const std::vector<std::string> fields = {"63", "63", "Parts", "0", "63", "69"};
  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(parsed.columns[i].FieldToProcess, fields[i]) << i;
  EXPECT_EQ(parsed.columns[2].ColumnName, "Ext");
  EXPECT_EQ(parsed.columns[2].PCParameter, "No=EAN");
  EXPECT_EQ(parsed.columns[2].DataStatus, "Price");
  EXPECT_EQ(parsed.columns[2].EmptyReplacement, "0");
  EXPECT_EQ(parsed.columns[3].EmptyReplacement, "1");
  // Only the four-part specification is rejected; each error ends with two newlines.
  EXPECT_EQ(parsed.errors, "This string = 'Bad:Normal:63:0' does not have 5 parameters...\n\n");
  EXPECT_TRUE(ParseMapping("").columns.empty());
  EXPECT_EQ(ParseMapping("A:B:1:2:3:4:5###").errors,
            "This string = 'A:B:1:2:3:4:5' does not have 5 parameters...\n\n");
}

TEST_F(ToolMode, RejectedSpecificationsAreReported) {
  // One bad specification among three: the message carries its error and the count of kept
  // columns, and the export still asks for a file.
  WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=P:Normal:63:0:0###Bad:1:2###Q:SCFCount:69:0:0\r\n");
  EXPECT_TRUE(Export("L"));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"This string = 'Bad:1:2' does not have 5 parameters...\n\n\n\n"
                                                   "There are 2 valid columns. They will be processed."});
  EXPECT_EQ(ui_.saveRequests.size(), 1u);

  // A fresh interface clears both the record and the script between parts.
  ui_ = ScriptedUserInterface();
  WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=Bad:1:2###\r\n");
  EXPECT_TRUE(Export("L"));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"This string = 'Bad:1:2' does not have 5 parameters...\n\n\n\n"
                                                   "No valid colomns... Exiting."});
  EXPECT_TRUE(ui_.saveRequests.empty());

  ui_ = ScriptedUserInterface();
  // An unknown name gives no columns and the same exit message.
  EXPECT_TRUE(Export("Unknown"));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"No valid colomns... Exiting."});
}

TEST_F(ToolMode, FileExtensionPreselectsTheFilter) {
  const struct {
    const char* extension;
    int filter;
  } cases[] = {{"TXT", 1}, {"csv", 2}, {"Xls", 3}, {"xlsx", 4}, {"XML", 5}, {"", 1}, {"doc", 1}, {".csv", 1}};
  for (const auto& c : cases) {
    WriteSettings(std::string("[SavedSettings]\r\nName1=L\r\nMapping1=P:Normal:63:0:0\r\nFileExt1=") + c.extension +
                  "\r\n");
    ui_ = ScriptedUserInterface();
    EXPECT_TRUE(Export("L"));
    ASSERT_EQ(ui_.saveRequests.size(), 1u);
    EXPECT_EQ(ui_.saveRequests[0].filterIndex, c.filter) << c.extension;
  }
}

TEST_F(ToolMode, ChosenNameDecidesTheFormat) {
  const struct {
    const char* chosen;
    int filter;
    const char* written;  // drive_c relative; empty: nothing written
    const char* firstBytes;
  } cases[] = {
      {"C:\\o\\a", 2, "o/a.CSV", "\"P\"\r\n"},
      {"C:\\o\\b", 1, "o/b.TXT", "\"P\"\r\n"},
      {"C:\\o\\c", 6, "o/c.XML", "<?xml"},
      {"C:\\o\\d.txt", 2, "o/d.txt", "\"P\"\r\n"},
      {"C:\\o\\e.Xml", 1, "o/e.Xml", "<?xml"},
      {"C:\\o\\f.dat", 2, "", ""},
      {"C:\\o.d\\g", 2, "o.d/g.CSV", "\"P\"\r\n"},
  };
  // A chosen name without an extension gets one from the filter, in capitals (2 gives .CSV, 1
  // gives .TXT, 6 gives .XML); an extension the user typed wins over the filter, and a dot in a
  // folder name such as o.d is no extension.
  WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=P:Normal:63:0:0###\r\nHeader1=1\r\n");
  WriteFile("o/.keep", "");
  WriteFile("o.d/.keep", "");
  for (const auto& c : cases) {
    ui_ = ScriptedUserInterface();
    Answer(c.chosen, c.filter);
    EXPECT_TRUE(Export("L")) << c.chosen;
    if (*c.written) {
      EXPECT_TRUE(ReadFile(c.written).starts_with(c.firstBytes)) << c.chosen;
      EXPECT_TRUE(ui_.messages.empty()) << c.chosen;
    } else {
      // An extension no writer knows: nothing is written, and the user learns which are.
      EXPECT_EQ(ui_.messages, std::vector<std::string>{state_.OnDrive(
                                  "Nothing was written to C:\\o\\f.dat: the export writes "
                                  "files ending in .txt, .csv, .xls, .xlsx or .xml.")});
    }
  }
  // The unknown extension left no file behind.
  EXPECT_FALSE(FileExists("o/f.dat"));
  // The folder of every chosen name is remembered.
  EXPECT_NE(ReadFile("prog/Tabulex.ini").find(state_.OnDrive("LastSavePath1=C:\\o.d\\")), std::string::npos);
}

TEST_F(ToolMode, SpreadsheetFormatsAreWritten) {
  WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=P:Normal:63:0:0###\r\nHeader1=1\r\nFileExt1=XLS\r\n");
  // The file name decides the workbook format even though FileExt1=XLS preselects filter 3 for
  // both exports.
  for (const char* file : {"book.xlsx", "book.xls"}) {
    Answer(std::string("C:\\") + file, 3);
    EXPECT_TRUE(Export("L"));
    EXPECT_TRUE(ReadsBackAs("xlrd", file, {{"P"}, {"A"}, {"B"}})) << file;
  }
  EXPECT_EQ(ui_.saveRequests.front().filterIndex, 3);
  EXPECT_EQ(plugin_->GetLastError(), "");
}

TEST_F(ToolMode, FileThatCannotBeWrittenIsReportedInDanish) {
  WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=P:Normal:63:0:0###\r\nOpenFile1=1\r\n");
  Answer("C:\\missing\\x.csv", 2);
  EXPECT_TRUE(Export("L"));
  // Writing failed, so nothing is opened even with OpenFile1=1, and no LastSavePath is written
  // back.
  EXPECT_EQ(ui_.messages, std::vector<std::string>{state_.OnDrive("Fejl: Kunne ikke gemme til:\nC:\\missing\\x.csv")});
  EXPECT_TRUE(ui_.opened.empty());
  EXPECT_EQ(ReadFile("prog/Tabulex.ini").find("LastSavePath"), std::string::npos);
}

TEST_F(ToolMode, OpensTheWrittenFileWhenAsked) {
  WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=P:Normal:63:0:0###\r\nOpenFile1=1\r\n");
  Answer("C:\\x.csv", 2);
  EXPECT_TRUE(Export("L"));
  EXPECT_EQ(ui_.opened, std::vector<std::string>{state_.OnDrive("C:\\x.csv")});
  EXPECT_TRUE(ui_.messages.empty());

  ui_ = ScriptedUserInterface();
  // A document that will not open gives a message, but the export itself still succeeds.
  ui_.openSucceeds = false;
  Answer("C:\\x.csv", 2);
  EXPECT_TRUE(Export("L"));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{state_.OnDrive("Can't open file:\nC:\\x.csv")});
}

TEST_F(ToolMode, TwoExportsGiveTheSameColumns) {
  WriteSettings(std::string("[SavedSettings]\r\n") + kPartsBlock);
  Answer("C:\\one.csv", 2);
  Answer("C:\\two.csv", 2);
  EXPECT_TRUE(Export("Parts"));
  EXPECT_TRUE(Export("Parts"));
  // Columns are rebuilt on each run, not added to: three after two exports.
  EXPECT_EQ(Plugin().columns.size(), 3u);
  EXPECT_EQ(ReadFile("one.csv"), ReadFile("two.csv"));
}

TEST_F(ToolMode, SettingsFileOfBinaryGarbage) {
  std::string garbage;
  // Bytes of every value; the Name1 value carries trailing bytes, so it does not match "L" and no
  // columns result.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
  WriteSettings(garbage + "\r\n[SavedSettings]\r\nName1=L\xFF\xFE\r\n" + garbage);
  EXPECT_TRUE(Export("L"));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"No valid colomns... Exiting."});
}

TEST_F(ToolMode, LargeAndEmptyMappings) {
  std::string mapping;
  for (int i = 0; i < 10000; ++i) mapping += "C" + std::to_string(i) + ":Normal:63:0:0###";
  WriteSettings("[SavedSettings]\r\nName1=Wide\r\nMapping1=" + mapping + "\r\nName2=Empty\r\nMapping2=::::###:::::###\r\n");
  Answer("C:\\wide.csv", 2);
  EXPECT_TRUE(Export("Wide"));
  const std::string wide = ReadFile("wide.csv");
  // Each written line holds 10 000 cells, hence 9 999 commas per line.
  EXPECT_EQ(std::count(wide.begin(), wide.end(), '\n'), 2);
  EXPECT_EQ(std::count(wide.begin(), wide.end(), ','), 2 * 9999);

  Answer("C:\\empty.csv", 2);
  EXPECT_TRUE(Export("Empty"));
  // Both empty specifications, of five and six parts, are kept, so each line has two empty quoted
  // cells.
  EXPECT_EQ(ReadFile("empty.csv"), "\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n");
  Answer("C:\\empty.xml", 5);
  EXPECT_THROW(Export("Empty"), Exception);  // an empty column name is no XML element name
}

TEST_F(ToolMode, LongArticleText) {
  const std::string megabyte(1 << 20, 'x');
  // Part A's article carries a 1 MiB "Memo" text that the DB column reads in full.
  Run(Project({Part("A")}, {{"A", {{"Memo", megabyte}}}}));
  WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=Memo:DB:0:Memo:0###\r\n");
  Answer("C:\\memo.txt", 1);
  EXPECT_TRUE(Export("L"));
  EXPECT_EQ(ReadFile("memo.txt"), "\"" + megabyte + "\"\r\n");
}

// The demo project's saved exports write, on every system, the files the host program is
// known to write with them (the same files its own test expects).
TEST_F(ToolMode, DemoProjectGivesTheRecordedFiles) {
  std::string error;
  std::optional<HostProject> demo =
      tabulexhost::ParseHostProject(ReadNativeFile(TABULEX_EXAMPLES_DIR "/DemoProject.json"), &error);
  ASSERT_TRUE(demo) << error;
  Run(std::move(*demo));
  WriteSettings(ReadNativeFile(TABULEX_EXAMPLES_DIR "/Tabulex.ini"));
  const auto withoutTime = [](const std::string& xml) {
    // Time attributes are emptied on both sides, so the comparison ignores when the file was
    // written.
    return std::regex_replace(xml, std::regex("Time=\"[^\"]*\""), "Time=\"\"");
  };
  const std::string csv = ReadNativeFile(TABULEX_EXPECTED_DIR "/PartsCsv.csv");
  const std::string xml = ReadNativeFile(TABULEX_EXPECTED_DIR "/PartsXml.xml");
  // ReadNativeFile returns an empty string on failure, so a missing expected file would otherwise
  // only show up as a mismatch.
  ASSERT_FALSE(csv.empty() || xml.empty());
  Answer("C:\\parts-export.csv", 2);
  EXPECT_TRUE(Export("PartsCsv"));
  EXPECT_EQ(ReadFile("parts-export.csv"), csv);
  Answer("C:\\parts-export.xml", 5);
  EXPECT_TRUE(Export("PartsXml"));
  EXPECT_EQ(withoutTime(ReadFile("parts-export.xml")), withoutTime(xml));
  EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
