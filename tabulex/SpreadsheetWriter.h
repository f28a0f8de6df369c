#pragma once
// The spreadsheet program as the plug-in uses it: the version it reports and the
// workbooks it saves. The plug-in's own writers stand for it: an Excel 2007 workbook
// for a name ending in .xlsx, an Excel 97-2003 workbook for every other name.
#include <string>

#include "tabulex/ConstTypeVariables.h"

namespace tabulex {

// The spreadsheet program's major version (16 unless the platform's settings say
// otherwise).
int GetSpreadsheetVersion();

// Saves the grid as a workbook of one sheet, every cell text in the text number
// format, the columns fitted to their longest text. A name ending in .xlsx with a
// version below 12 is refused with a message and nothing is written.
//
// A cell longer than a spreadsheet cell holds (32 767 characters) is cut, and a message
// says so once the file is written. A grid beyond what a 97-2003 sheet holds (65 536
// rows, 256 columns) raises EExcelWriteError naming the limit, and nothing is written.
// A target that an office suite has open (its lock file lies beside it) or that cannot
// be replaced raises EExcelErrorFileBlocked; any other failure EExcelWriteError. No
// partial file is ever left under the target's name.
void WriteSpreadsheet(const std::string& fileName, const TGrid& grid);

}  // namespace tabulex
