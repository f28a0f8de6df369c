/*
 * Opens a database file with mdbtools; exit code 1 means it opened.
 */
#include <mdbtools.h>

int main() {
  MdbHandle *database = mdb_open("check.mdb", MDB_NOFLAGS);
  return database != nullptr;
}
