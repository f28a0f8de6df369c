#pragma once
// Saved exports: blocks of keys in the [SavedSettings] section of Tabulex.ini, and the
// column mapping text they hold.
#include <string>
#include <vector>

#include "tabulex/ConstTypeVariables.h"

namespace tabulex {

struct SavedExport {
  std::string FileName;
  std::string FileExt;
  std::string Mapping;
  std::string SortBy;
  bool Header = false;
  bool OpenFile = false;
};

// The block whose Name`N` equals the identifier (without regard to case), from the
// plug-in's settings file. Also sets the plug-in-wide XML element names, last save
// folder, block number and external database file (their defaults when no block
// matches). Without a settings file: empty values, and nothing else changes.
SavedExport ReadSavedExport(const std::string& identifier);

struct ParsedMapping {
  std::vector<TListParams> columns;
  std::string errors;  // one message per rejected specification, each ended by an empty line
};

// Column specifications ended by "###": ColumnName:ProcessCommand:FieldToProcess:
// PCParameter:DataStatus[:EmptyReplacement]. A specification of another shape is
// rejected and reported.
ParsedMapping ParseMapping(const std::string& mapping);

}  // namespace tabulex
