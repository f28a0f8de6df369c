/*
 * Creates a workbook with one worksheet; exit code is the close status.
 */
#include <xlsxwriter.h>

int main() {
  lxw_workbook *book = workbook_new("check.xlsx");
  workbook_add_worksheet(book, nullptr);
  return workbook_close(book);
}
