// List building: the component list as the dialog's grid and as the tool mode's mapped,
// sorted, merged and numbered grid.
#include <gtest/gtest.h>

#include "tabulex/Exceptions.h"
#include "tabulex/ListBuilding.h"
#include "tabulex/PluginState.h"
#include "tests/tabulex/TabulexTestSupport.h"

namespace {

using namespace tabulex;
using namespace tabulextest;
using tabulexhost::Component;
using tabulexhost::HostProject;

class ListBuilding : public PluginTest {
 protected:
  // Writes straight into the shared plug-in state that BuildMappedGrid reads. Each call replaces
  // all earlier columns.
  static void Columns(std::vector<TListParams> columns) { Plugin().columns = std::move(columns); }
};

Component Part(const std::string& partNumber, const std::string& quantity = "1") {
  // Field 63 is the part number and 69 the quantity, matching the dialog's "Part number=63" and
  // "Quantity=69" choices.
  return MakeComponent({{63, partNumber}, {69, quantity}});
}

// Columns stop at the first Blank choice. With headers, the first row holds the choice texts. A
// leading Blank leaves no columns, so the grid is empty even with headers.
TEST_F(ListBuilding, InteractiveColumnsEndAtTheFirstBlank) {
  UseProject(Project({MakeComponent({{63, "A"}, {62, "Motor"}}), MakeComponent({{63, "B"}, {62, "Pump"}})}));
  const std::vector<ColumnChoice> choices = {
      {"Part number", fieldcode::kPartNumber}, {"Blank", fieldcode::kBlank}, {"Type", fieldcode::kType}};
  EXPECT_EQ(BuildInteractiveGrid(choices, true), (TGrid{{"Part number"}, {"A"}, {"B"}}));
  EXPECT_EQ(BuildInteractiveGrid(choices, false), (TGrid{{"A"}, {"B"}}));
  EXPECT_TRUE(BuildInteractiveGrid({{"Blank", fieldcode::kBlank}, {"Type", fieldcode::kType}}, true).empty());
}

// The reference designation comes from field 81, and the two aspects from field 81 with flags 512
// and 1024 that the test sets. The EAN is looked up by part number, and a part with no article
// yields the error text in that cell.
TEST_F(ListBuilding, InteractiveCellsByChoice) {
  Component component = MakeComponent({{63, "A-1"}, {81, "-K1"}, {69, "3"}});
  component.fields[{81, 512}] = "=M1";
  component.fields[{81, 1024}] = "+S1";
  UseProject(Project({component, MakeComponent({{63, "MISSING"}})}, {{"A-1", {{"EAN", "5701234"}}}}));
  const TGrid grid = BuildInteractiveGrid({{"Reference designation", fieldcode::kReferenceDesignation},
                                           {"Function aspect", fieldcode::kFunctionAspect},
                                           {"Location aspect", fieldcode::kLocationAspect},
                                           {"Quantity", fieldcode::kQuantity},
                                           {"EAN", fieldcode::kArticleField}},
                                          false);
  EXPECT_EQ(grid, (TGrid{{"-K1", "=M1", "+S1", "3", "5701234"},
                         {"", "", "", "", "ERROR EAN=MISSING not found in database"}}));
}

// With no components, the interactive grid is empty even with headers. The mapped grid keeps its
// header row when headers are asked for.
TEST_F(ListBuilding, EmptyComponentList) {
  UseProject(Project({}));
  EXPECT_TRUE(BuildInteractiveGrid({{"Part number", fieldcode::kPartNumber}}, true).empty());
  Columns({{"Pos", "SCFNoContinue", "0", "1", "0", "0"}, {"Qty", "SCFCount", "69", "0", "0", "0"}});
  EXPECT_EQ(BuildMappedGrid(true, "0"), (TGrid{{"Pos", "Qty"}}));
  EXPECT_TRUE(BuildMappedGrid(false, "0").empty());
}

// A failed CreateCompList makes BuildComponentList return false and show a message. componentCount
// keeps the 2 from the earlier project instead of dropping to 0.
TEST_F(ListBuilding, FailedListCreationIsShownAndKeepsTheCount) {
  UseProject(Project({Part("A"), Part("B")}));
  EXPECT_EQ(Plugin().componentCount, 2);
  HostProject failing = Project({Part("A")});
  failing.failures["CreateCompList"] = {0, "busy"};
  Plugin().automation = RequireInterface<INorvaneAutomation>(RunningHost(failing).Get());
  EXPECT_FALSE(BuildComponentList());
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"ERROR:\nOldComObj.CreateCompList failed"});
  EXPECT_EQ(Plugin().componentCount, 2);
}

TEST_F(ListBuilding, MappedCommands) {
  Component component = MakeComponent({{63, "A-1"}, {62, "Motor"}, {69, "4"}, {64, "Pump, main"}});
  component.fields[{81, 512}] = "=M1";
  UseProject(Project({component}, {{"A-1", {{"Price", "12.50"}}}}));
  // Each case pairs one column with the single cell it must produce. The entries are name,
  // ProcessCommand, FieldToProcess, parameter, flags and a last value.
  const struct {
    TListParams column;
    const char* value;
  } cases[] = {
      {{"c", "Normal", "62", "0", "0", "0"}, "Motor"},
      {{"c", "normal", "81", "0", "512", "0"}, "=M1"},
      {{"c", "Normal", "81", "0", "x", "0"}, ""},  // flags that are not a number read as 0
      {{"c", "SCFCount", "63", "0", "0", "0"}, "4"},
      {{"c", "DB", "0", "Price", "0", "0"}, "12.50"},
      {{"c", "DB", "0", "Weight", "0", "0"}, ""},
      {{"c", "SCFEmpty", "63", "0", "0", "0"}, ""},
      {{"c", "NoSuchCommand", "63", "0", "0", "0"}, ""},
      {{"c", "SCFPart", "64", "1", "0", "0"}, "Pump"},
      {{"c", "SCFPart", "64", "2", "0", "0"}, "main"},
      {{"c", "SCFPart", "64", "3", "0", "0"}, "Pump, main"},
      {{"c", "SCFPart", "64", " 2", "0", "0"}, "Pump, main"},
  };
  // Each case replaces the columns and builds one headerless row. "normal" shows that command
  // names match regardless of case, and " 2" with a leading space gives the whole value, as 3
  // does.
  for (const auto& c : cases) {
    Columns({c.column});
    EXPECT_EQ(BuildMappedGrid(false, "0"), (TGrid{{c.value}})) << c.column.ProcessCommand << " " << c.column.FieldToProcess;
  }
}

// SCFPart 2 takes what follows the first comma and drops at most one space. "A,  B" gives " B",
// and "AB" with no comma gives the whole value.
TEST_F(ListBuilding, PartOfAValueAfterItsComma) {
  const struct {
    const char* value;
    const char* second;
  } cases[] = {{"A, B", "B"}, {"A,", ""}, {"A, ", " "}, {"A,  B", " B"}, {"A,B,C", "B,C"}, {"AB", "AB"}};
  for (const auto& c : cases) {
    UseProject(Project({MakeComponent({{62, c.value}})}));
    Columns({{"c", "SCFPart", "62", "2", "0", "0"}});
    EXPECT_EQ(BuildMappedGrid(false, "0"), (TGrid{{c.second}})) << c.value;
  }
}

// The Normal command needs FieldToProcess to be an integer. "abc" throws EConvertError instead of
// yielding an empty cell.
TEST_F(ListBuilding, HostFieldCommandNeedsAnIntegerField) {
  UseProject(Project({Part("A")}));
  Columns({{"c", "Normal", "abc", "0", "0", "0"}});
  EXPECT_THROW(BuildMappedGrid(false, "0"), EConvertError);
}

// Project order is C, A, B. The lowercase command gives 10 plus the entry's 1-based position: C
// 11, A 12, B 13.
TEST_F(ListBuilding, RunningNumbersFollowTheFinalOrder) {
  UseProject(Project({Part("C"), Part("A"), Part("B")}));
  Columns({{"Pos", "SCFNoContinue", "0", "10", "0", "0"},
           {"Old", "scfnocontinue", "0", "10", "0", "0"},
           {"Part", "Normal", "63", "0", "0", "0"}});
  // Only the exactly written command is numbered again after sorting; the other keeps
  // the parameter plus the entry's position.
  EXPECT_EQ(BuildMappedGrid(true, "2"),
            (TGrid{{"Pos", "Old", "Part"}, {"10", "12", "A"}, {"11", "13", "B"}, {"12", "11", "C"}}));
  // The parameter "start" is not a number, and the numbering begins at 1.
  Columns({{"Pos", "SCFNoContinue", "0", "start", "0", "0"}, {"Part", "Normal", "63", "0", "0", "0"}});
  EXPECT_EQ(BuildMappedGrid(false, "1"), (TGrid{{"1", "A"}, {"2", "B"}, {"3", "C"}}));
}

// Rows with one part number merge. SCFCount adds their quantities (B: 2+3=5, blank: 4+5=9). The
// lowercase spelling keeps the first merged row's value (B 2, blank 4).
TEST_F(ListBuilding, RowsOfOnePartMergeWithTheirQuantities) {
  UseProject(Project({Part("B", "2"), Part("A", "1"), Part("B", "3"), Part("", "4"), Part("", "5")}));
  Columns({{"Part", "Normal", "63", "0", "0", "0"},
           {"Qty", "SCFCount", "69", "0", "0", "0"},
           {"Kept", "scfcount", "69", "0", "0", "0"}});
  EXPECT_EQ(BuildMappedGrid(false, "0"), (TGrid{{"", "9", "4"}, {"A", "1", "1"}, {"B", "5", "2"}}));
}

// A blank or all-space value is replaced. Mode 1 gives the project file name without folder and
// last extension, "Plant.Main". Mode 2 gives the info text. "01" reads as 1, while " 1", "abc",
// "0", "3" and "" give an empty cell.
TEST_F(ListBuilding, EmptyReplacement) {
  HostProject project = Project({});
  project.fileName = "C:\\Projects\\Plant.Main.npr";
  project.infoText = "Plant north";
  UseProject(project);
  const struct {
    const char* value;
    const char* mode;
    const char* result;
  } cases[] = {
      {"", "1", "Plant.Main"}, {"   ", "1", "Plant.Main"}, {"x", "1", "x"},  {"", "2", "Plant north"},
      {"", "01", "Plant.Main"}, {"", "0", ""},             {"", "abc", ""}, {"", "3", ""},
      {"", "", ""},           {"", " 1", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyEmptyReplacement(c.value, c.mode, "Column"), c.result) << c.mode;

  // When the replacement itself is blank (the name ".npr" or the info " "), the column's name is
  // used instead.
  HostProject blank = Project({});
  blank.fileName = "C:\\Projects\\.npr";
  blank.infoText = " ";
  UseProject(blank);
  EXPECT_EQ(ApplyEmptyReplacement("", "1", "Column"), "Column");
  EXPECT_EQ(ApplyEmptyReplacement(" ", "2", "Column"), "Column");
}

// The first call returns the value and the second throws. The host is therefore asked even for a
// non-blank value, and its failure is not caught.
TEST_F(ListBuilding, EmptyReplacementAsksTheHostForEveryCell) {
  HostProject project = Project({});
  project.failures["GetActiveProject"] = {1, "project gone"};
  UseProject(project);
  EXPECT_EQ(ApplyEmptyReplacement("value", "1", "Column"), "value");
  EXPECT_THROW(ApplyEmptyReplacement("value", "1", "Column"), EOleException);
}

}  // namespace
