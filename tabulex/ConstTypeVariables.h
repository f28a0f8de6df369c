#pragma once
// The grid that list building produces and the writers save, and the definition of a
// mapped column.
#include <cstdint>
#include <string>
#include <vector>

namespace tabulex {

// One text per column.
using TRow = std::vector<std::string>;
// Row 0 is the header row when headers are requested; all rows have the same length.
using TGrid = std::vector<TRow>;
// Column indices and field codes.
using ArInt = std::vector<std::int32_t>;

// A mapped column (tool mode), as a column specification of the mapping gives it.
struct TListParams {
  std::string ColumnName;        // heading, XML element name, last-resort replacement
  std::string ProcessCommand;    // how the value is produced
  std::string FieldToProcess;    // host field code, or the table name for "ExtFile"
  std::string PCParameter;       // the command's parameter
  std::string DataStatus;        // host field flags, or the result field for "ExtFile"
  std::string EmptyReplacement;  // "1" or "2" replaces an empty cell
};

}  // namespace tabulex
