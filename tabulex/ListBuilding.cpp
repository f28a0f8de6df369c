/*
 * Turns the host's component list into grids of text rows for export. BuildComponentList must run
 * first: it asks the host to build the list and stores its length in the plug-in state, and
 * ListCount reads the row count from there. BuildInteractiveGrid fills one cell per component and
 * chosen column with host fields and article lookups. BuildMappedGrid runs each configured
 * column's process command and replaces blank values, then sorts, merges and numbers the rows.
 * Every host call goes through Automation or Application, which raise an error when the plug-in
 * has no host connection.
 */
#include "tabulex/ListBuilding.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Text.h"
#include "lexmod/LexmodStrings.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "tabulex/DataModuleUnit.h"
#include "tabulex/Environment.h"
#include "tabulex/Exceptions.h"
#include "tabulex/PluginState.h"
#include "tabulex/SortMerge.h"
#include "tabulex/Strings.h"

namespace tabulex {

namespace {

using namespace lexmodstrings;

constexpr const char* kArticleTable = "#ARTICLE#";

INorvaneAutomation& Automation() {
  if (!Plugin().automation) throw Exception("The plug-in is not connected to a host application.");
  return *Plugin().automation.Get();
}

INorvaneApplication& Application() {
  if (!Plugin().application) throw Exception("The plug-in is not connected to a host application.");
  return *Plugin().application.Get();
}

ComPtr<INorvaneProject> ActiveProject() {
  ComPtr<INorvaneProject> project;
  CheckHost(Application().GetActiveProject(project), &Application());
  if (!project) throw EOleException("The host gave no active project.");
  return project;
}

// A negative count from the host is treated as an empty list.
std::int32_t ListCount() { return std::max<std::int32_t>(Plugin().componentCount, 0); }

std::string FileNameWithoutFolderAndExtension(const std::string& path) {
  // C:\P\plant.v2.prj gives plant.v2. A path without a delimiter keeps its whole name, since npos
  // + 1 is 0.
  std::string name = path.substr(path.find_last_of("\\/:") + 1);
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

bool HoldsOnlyBlanks(const std::string& text) { return core::Trim(text).empty(); }

// The replacement mode: 1 or 2 written in decimal digits, 0 for anything else.
int ReplacementMode(const std::string& mode) {
  if (!IsDecimalDigits(mode)) return 0;
  // Leading zeros are allowed: "002" gives 2, while "0", "12" and "3" give 0.
  const std::size_t significant = mode.find_first_not_of('0');
  if (significant == std::string::npos || significant + 1 != mode.size()) return 0;
  const char digit = mode[significant];
  return digit == '1' || digit == '2' ? digit - '0' : 0;
}

// The external database of the "ExtFile" command for one export: connected on the
// first cell that needs it, its failure reported once.
class ExternalFileLookup {
 public:
  // The column's parameter has the form keyField=articleField. The article field of this component
  // gives the key, FieldToProcess names the external table, and DataStatus names the field
  // returned.
  std::string Value(std::int32_t index, const TListParams& column) {
    if (!database_.Connected()) {
      const std::string& file = Plugin().externalFile;
      // A missing file gives an empty cell for every component but is reported only once. A file
      // that will not open gives "ERROR!" and is tried again on the next cell, since the module
      // stays unconnected.
      if (file.empty() || !platform::FileExists(file)) {
        ReportOnce(Text(IDS_EXTERNAL_FILE_MISSING) + "\n" + file);
        return "";
      }
      if (!database_.Open(file)) {
        ReportOnce(Text(IDS_DATABASE_CONNECT_FAILED) + "\n" + file);
        return "ERROR!";
      }
    }
    const std::size_t equals = column.PCParameter.find('=');
    // Unlike the file errors, a parameter without "=" is shown for every cell that uses it.
    if (equals == std::string::npos) {
      UI().ShowMessage(Text(IDS_PARAMETER_ERROR) + "\n" + column.PCParameter + "\n\n" + Text(IDS_PARAMETER_EXAMPLE) +
                           "\n" + "Leverandør=FORHANDLER",
                       MessageKind::kPlain);
      return "";
    }
    const ArticleValue key = LookupArticleField(index, column.PCParameter.substr(equals + 1));
    // A component whose article is not found, or whose article value is empty, is not looked up.
    if (!key.found || key.value.empty()) return "";
    return database_.Lookup(column.FieldToProcess, column.DataStatus, column.PCParameter.substr(0, equals), key.value);
  }

 private:
  void ReportOnce(const std::string& message) {
    if (reported_) return;
    reported_ = true;
    UI().ShowMessage(message, MessageKind::kPlain);
  }

  TDataModule database_;
  bool reported_ = false;
};

std::int32_t HostFieldCode(const TListParams& column) {
  const std::optional<std::int32_t> code = IntegerValue(column.FieldToProcess);
  if (!code) throw EConvertError("'" + column.FieldToProcess + "' is not a valid integer value");
  return *code;
}

// Flags that are not an integer count as 0, while a field code that is not one raises an error.
std::int32_t HostFieldFlags(const TListParams& column) { return IntegerValue(column.DataStatus).value_or(0); }

// "SCFPart": the part of a value before or after its first comma.
std::string PartOfValue(const std::string& value, const std::string& parameter) {
  // "Smith, John" gives "Smith" for parameter 1 and "John" for 2. One leading blank is dropped
  // only when more text follows it. Any other parameter, or a value without a comma, is returned
  // whole.
  const std::size_t comma = value.find(',');
  if (comma == std::string::npos) return value;
  if (parameter == "1") return value.substr(0, comma);
  if (parameter == "2") {
    std::string after = value.substr(comma + 1);
    if (after.size() > 1 && after.front() == ' ') after.erase(0, 1);
    return after;
  }
  return value;
}

std::string MappedValue(std::int32_t index, const TListParams& column, ExternalFileLookup& external) {
  const std::string& command = column.ProcessCommand;
  // Command names compare without regard to case; an unknown one gives an empty cell.
  const auto is = [&](const char* name) { return core::EqualsNoCase(command, name); };
  if (is("SCFNoContinue")) {
    // Counts on from the parameter in 64 bits, so parameter 100 gives 101 for the first component.
    // BuildMappedGrid later renumbers these columns after sorting.
    return std::to_string(std::int64_t{IntegerValue(column.PCParameter).value_or(0)} + index + 1);
  }
  if (is("SCFEmpty")) return "";
  if (is("SCFPart")) {
    return PartOfValue(GetHostField(index, HostFieldCode(column), HostFieldFlags(column)), column.PCParameter);
  }
  if (is("Normal")) return GetHostField(index, HostFieldCode(column), HostFieldFlags(column));
  if (is("SCFCount")) return GetHostField(index, fieldcode::kQuantity, 0);
  if (is("DB")) {
    ArticleValue article = LookupArticleField(index, column.PCParameter);
    return article.found ? std::move(article.value) : "";
  }
  if (is("ExtFile")) return external.Value(index, column);
  return "";  // no command of that name
}

}  // namespace

bool BuildComponentList() {
  INorvaneAutomation& automation = Automation();
  std::int32_t state = 0;
  std::int32_t count = 0;
  HResult status = automation.QueryCompListState(state);
  // Each step runs only if the one before it succeeded, and componentCount changes only when all
  // three do.
  if (!Failed(status)) status = automation.CreateCompList();
  if (!Failed(status)) status = automation.GetCompListCount(count);
  if (!Failed(status)) {
    Plugin().componentCount = count;
    return true;
  }
  UI().ShowMessage("ERROR:\nOldComObj.CreateCompList failed", MessageKind::kPlain);
  CheckHost(automation.ResetCompList(), &automation);
  return false;
}

std::string GetHostField(std::int32_t index, std::int32_t code, std::int32_t flags) {
  std::string value;
  INorvaneAutomation& automation = Automation();
  CheckHost(automation.GetCompListField(0, code, flags, index, value), &automation);
  return value;
}

ArticleValue LookupArticleField(std::int32_t index, const std::string& fieldName) {
  ArticleValue article;
  // The part number is read even when the lookup fails, because it is needed for the not-found
  // text.
  article.partNumber = GetHostField(index, fieldcode::kPartNumber, 0);
  std::int16_t found = 0;
  INorvaneAutomation& automation = Automation();
  CheckHost(automation.LookupTableField(kArticleTable, article.partNumber, fieldName, article.value, found),
            &automation);
  article.found = found != 0;
  if (!article.found) article.value.clear();
  return article;
}

std::string ActiveProjectFileName() {
  const ComPtr<INorvaneProject> project = ActiveProject();
  std::string fileName;
  CheckHost(project->GetProjectFileName(fileName), project.Get());
  return fileName;
}

std::string ActiveProjectInfoText() {
  const ComPtr<INorvaneProject> project = ActiveProject();
  ComPtr<INorvaneProjectInfo> info;
  CheckHost(project->GetProjectInfo(info), project.Get());
  if (!info) throw EOleException("The host gave no project information.");
  std::string text;
  CheckHost(info->GetInfoText(text), info.Get());
  return text;
}

std::string ApplyEmptyReplacement(const std::string& value, const std::string& mode, const std::string& columnName) {
  const int replacement = ReplacementMode(mode);
  if (replacement == 0) return value;
  // Both host calls for the candidate happen before the value is checked, so modes 1 and 2 query
  // the project for every cell.
  const std::string candidate =
      replacement == 1 ? FileNameWithoutFolderAndExtension(ActiveProjectFileName()) : ActiveProjectInfoText();
  if (!HoldsOnlyBlanks(value)) return value;
  // A blank value takes the project file name (mode 1) or the project info text (mode 2). If that
  // is blank too, it takes the column's name.
  if (!HoldsOnlyBlanks(candidate)) return candidate;
  return columnName;
}

TGrid BuildInteractiveGrid(const std::vector<ColumnChoice>& choices, bool headers) {
  const auto blank = std::find_if(choices.begin(), choices.end(),
                                  [](const ColumnChoice& choice) { return choice.code == fieldcode::kBlank; });
  // Only the choices before the first blank one become columns.
  const std::vector<ColumnChoice> columns(choices.begin(), blank);
  const std::int32_t count = ListCount();
  // No columns or no components gives an empty grid, without even a header row.
  if (columns.empty() || count == 0) return {};

  TGrid grid;
  if (headers) {
    TRow& header = grid.emplace_back();
    for (const ColumnChoice& column : columns) header.push_back(column.text);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    TRow& row = grid.emplace_back();
    for (const ColumnChoice& column : columns) {
      switch (column.code) {
        case fieldcode::kArticleField: {
          const ArticleValue article = LookupArticleField(i, column.text);
          row.push_back(article.found ? article.value
                                      : core::Format(Text(IDS_ARTICLE_NOT_FOUND), {article.partNumber}));
          break;
        }
        case fieldcode::kFunctionAspect:
          // Both aspects read the reference designation field and are told apart only by their
          // flags.
          row.push_back(GetHostField(i, fieldcode::kReferenceDesignation, fieldcode::kFunctionAspectFlags));
          break;
        case fieldcode::kLocationAspect:
          row.push_back(GetHostField(i, fieldcode::kReferenceDesignation, fieldcode::kLocationAspectFlags));
          break;
        default:
          row.push_back(GetHostField(i, column.code, 0));
      }
    }
  }
  return grid;
}

TGrid BuildMappedGrid(bool headers, const std::string& sortSpecification) {
  const std::vector<TListParams>& columns = Plugin().columns;
  const std::size_t n = columns.size();
  const std::int32_t count = ListCount();

  TGrid grid;
  if (headers) {
    TRow& header = grid.emplace_back();
    for (const TListParams& column : columns) header.push_back(column.ColumnName);
    // Every row, header included, has two extra cells: cell n stays empty and cell n+1 carries the
    // part number through sorting and merging. All rows are cut back to n cells at the end.
    header.resize(n + 2);
  }
  ExternalFileLookup external;
  for (std::int32_t i = 0; i < count; ++i) {
    TRow& row = grid.emplace_back(n + 2);
    for (std::size_t j = 0; j < n; ++j) {
      const TListParams& column = columns[j];
      row[j] = ApplyEmptyReplacement(MappedValue(i, column, external), column.EmptyReplacement, column.ColumnName);
    }
    row[n + 1] = GetHostField(i, fieldcode::kPartNumber, 0);
  }

  const std::size_t first = headers ? 1 : 0;
  if (count > 0) {
    SortRows(grid, sortSpecification, n, headers, platform::GetThreadLocale());
    ArInt quantityColumns;
    for (std::size_t j = 0; j < n; ++j) {
      if (columns[j].ProcessCommand == "SCFCount") quantityColumns.push_back(static_cast<std::int32_t>(j));
    }
    // The indices of columns with the SCFCount command are passed to MergeRows as its quantity
    // columns.
    MergeRows(grid, headers, quantityColumns);
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (columns[j].ProcessCommand != "SCFNoContinue") continue;
    // Numbering happens after merging, so numbers run without gaps over the final data rows,
    // skipping the header. Parameter "10" gives 10, 11, 12, and a parameter that is not an integer
    // starts at 1.
    std::int64_t number = IntegerValue(columns[j].PCParameter).value_or(1);
    for (std::size_t r = first; r < grid.size(); ++r) grid[r][j] = std::to_string(number++);
  }
  for (TRow& row : grid) row.resize(n);
  return grid;
}

}  // namespace tabulex
