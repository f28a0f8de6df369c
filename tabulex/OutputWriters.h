#pragma once
// The writers: a grid saved as semicolon-separated text, CSV, spreadsheet or XML.
#include <string>
#include <string_view>

#include "tabulex/ConstTypeVariables.h"

namespace tabulex {

// Format codes: the save dialogs' filter positions.
namespace format {
inline constexpr int kText = 1;  // separator ";"
inline constexpr int kCsv = 2;   // separator ","
inline constexpr int kXls = 3;
inline constexpr int kXlsx = 4;
inline constexpr int kXml = 5;
}  // namespace format

// The extension of a format's files, with its dot, in upper case (".CSV"); format codes
// kText to kXml.
std::string_view FormatExtension(int formatCode);

// The format a file name's extension names (".txt", ".csv", ".xls", ".xlsx", ".xml",
// letter case ignored); 0 for any other extension or none.
int FormatOfFileName(const std::string& fileName);

// Writes the grid in the format, replacing the file atomically. True when the file has
// been written, or when the format code is none of the five (nothing to do); false when
// a text, CSV or XML file could not be written. Spreadsheet formats raise
// EExcelNotInstalled: this build has no spreadsheet writer.
//
// Text and CSV: every cell in double quotes (a quotation mark inside doubled), one line
// per row ended by CR LF, in the ANSI code page, or in UTF-8 with a byte-order mark when
// a cell holds a character the code page cannot hold. With split, an empty line between
// rows whose cells in the sort column differ and are both non-empty.
bool WriteGrid(const std::string& fileName, const TGrid& grid, int sortColumn, bool xmlHeader, int formatCode,
               bool split);

}  // namespace tabulex
