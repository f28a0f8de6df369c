#pragma once
// List building: the host's component list of the open project becomes a grid of
// texts, from the dialog's column choices or from the mapped columns of a saved export.
#include <cstdint>
#include <string>
#include <vector>

#include "tabulex/ConstTypeVariables.h"

namespace tabulex {

// Host field codes, as the dialog's field choices keep them.
namespace fieldcode {
inline constexpr std::int32_t kBlank = 0;
inline constexpr std::int32_t kPartNumber = 63;
inline constexpr std::int32_t kType = 62;
inline constexpr std::int32_t kFunction = 64;
inline constexpr std::int32_t kQuantity = 69;
inline constexpr std::int32_t kReferenceDesignation = 81;
inline constexpr std::int32_t kFunctionAspect = -1;  // field 81 with kFunctionAspectFlags
inline constexpr std::int32_t kLocationAspect = -2;  // field 81 with kLocationAspectFlags
inline constexpr std::int32_t kArticleField = -99999;  // a field of the article database
inline constexpr std::int32_t kFunctionAspectFlags = 512;
inline constexpr std::int32_t kLocationAspectFlags = 1024;
}  // namespace fieldcode

// Asks the host to build its component list and records the count. When that fails,
// shows the failure, resets the host's list, keeps the previous count and gives false:
// an export then ends, since the list it would write is not the project's.
bool BuildComponentList();

// One field of one list entry.
std::string GetHostField(std::int32_t index, std::int32_t code, std::int32_t flags);

// The article-database value of one list entry.
struct ArticleValue {
  bool found = false;
  std::string value;       // when found
  std::string partNumber;  // the key that was looked up
};
ArticleValue LookupArticleField(std::int32_t index, const std::string& fieldName);

// The project's file name without folder and extension, and its second text.
std::string ActiveProjectFileName();
std::string ActiveProjectInfoText();

// mode "1" or "2" (decimal digits of that value) replaces a value that holds only
// blanks by the project's file name or second text, or, when that is blank too, by the
// column name. Any other mode returns the value unchanged.
std::string ApplyEmptyReplacement(const std::string& value, const std::string& mode, const std::string& columnName);

// A column chosen in the export dialog: the choice's text and its field code.
struct ColumnChoice {
  std::string text;
  std::int32_t code = fieldcode::kBlank;
};
// The dialog's grid in the host's list order: the leading choices up to the first
// Blank, a header row of their texts when requested. Empty when nothing is to be
// written (no column or no component).
TGrid BuildInteractiveGrid(const std::vector<ColumnChoice>& choices, bool headers);

// The tool mode's grid from the plug-in's column definitions: sorted by the sort
// specification, rows of one part merged with their quantities added up, running
// numbers assigned.
TGrid BuildMappedGrid(bool headers, const std::string& sortSpecification);

}  // namespace tabulex
