#pragma once
// Numbers of the plug-in's texts (modules Lexmod_uk and Lexmod_dk), named by role.
//
// This file is also the include list of the plug-in's resource scripts (Lexmod_*.rc and
// the translators' norvane*.rc): the `Language` unit gives each identifier the number on
// its line. Keep each identifier on a line of its own: the identifier, an equals sign, the
// number and a comma, nothing else. Every identifier here needs a text in every script.
#include <cstdint>

namespace lexmodstrings {

enum Id : std::uint16_t {
  // Export dialog: caption and labels
  IDS_CAPTION = 1,
  IDS_LABEL_LIST_TYPE = 2,
  IDS_LABEL_GROUP_BY = 3,
  IDS_LABEL_KEY = 4,
  IDS_LABEL_FIELD1 = 5,
  IDS_LABEL_FIELD2 = 6,
  IDS_LABEL_FIELD3 = 7,
  IDS_LABEL_FIELD4 = 8,
  IDS_LABEL_FIELD5 = 9,
  IDS_LABEL_FIELD6 = 10,
  IDS_LABEL_SORT_BY = 11,
  IDS_CHECK_INSERT_HEADERS = 12,
  IDS_CHECK_OPEN_FILE = 13,
  IDS_BUTTON_EXPORT = 14,
  // List types, group and key items, field choices
  IDS_LIST_PARTS = 15,
  IDS_LIST_COMPONENTS = 16,
  IDS_FIELD_FUNCTION_ASPECT = 17,
  IDS_FIELD_LOCATION_ASPECT = 18,
  IDS_FIELD_PART_NUMBER = 19,
  IDS_FIELD_TYPE = 20,
  IDS_FIELD_FUNCTION = 21,
  IDS_FIELD_BLANK = 22,
  IDS_FIELD_QUANTITY = 23,
  IDS_FIELD_REFERENCE_DESIGNATION = 24,
  // Spreadsheet output
  IDS_EXCEL_CONNECT_FAILED = 25,
  IDS_XLSX_SAVE_REFUSED = 26,
  IDS_XLSX_NEWER_EXCEL_REQUIRED = 27,
  // %s: the file
  IDS_FILE_BLOCKED = 28,
  // %s: the file
  IDS_SPREADSHEET_WRITE_FAILED = 29,
  // %s: the part number
  IDS_ARTICLE_NOT_FOUND = 30,
  IDS_XLSX_NEEDS_NEWER_EXCEL = 31,
  // Save dialog
  IDS_SAVE_DIALOG_TITLE = 32,
  IDS_SAVE_DIALOG_FILTER = 33,
  // Checks and group boxes
  IDS_NO_COLUMN_CHOSEN = 34,
  IDS_GROUP_OPTIONS = 35,
  IDS_GROUP_COLUMNS = 36,
  IDS_NO_PROJECT_OPEN = 37,
  IDS_CHECK_SPLIT_BY_NEW_SORT_KEY = 38,
  // Tool-mode mapping: %s the mapping text, %s the number of parameters
  IDS_MAPPING_REJECTED = 39,
  IDS_NO_VALID_COLUMNS = 40,
  // %s: the number of accepted columns
  IDS_VALID_COLUMN_COUNT = 41,
  // External files and databases
  IDS_CANNOT_OPEN_FILE = 42,
  IDS_DATABASE_CONNECT_FAILED = 43,
  IDS_EXTERNAL_FILE_MISSING = 44,
  IDS_PARAMETER_ERROR = 45,
  IDS_PARAMETER_EXAMPLE = 46,
  // A chosen file name whose extension no writer knows. %s: the file name
  IDS_EXTENSION_NOT_WRITTEN = 47,
  // Spreadsheets beyond what a cell or a 97-2003 sheet holds. %s: the file name; for 49
  // also the grid's rows and columns
  IDS_CELLS_CUT = 48,
  IDS_XLS_TOO_LARGE = 49,
};

}  // namespace lexmodstrings
