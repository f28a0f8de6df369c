#pragma once
// The external Access database of the "ExtFile" command: opened read-only, and looked
// up the way the query "SELECT field FROM table WHERE keyField = "key"" would, but as a
// scan of the table that compares texts as the database does (without regard to case).
// No query text is ever built from data, so a key cannot change what is asked.
#include <memory>
#include <string>

namespace tabulex {

class TDataModule {
 public:
  TDataModule();
  ~TDataModule();
  TDataModule(const TDataModule&) = delete;
  TDataModule& operator=(const TDataModule&) = delete;

  // Opens the database file (Windows-form path) read-only; false when it is not a
  // database that can be read.
  bool Open(const std::string& file);
  bool Connected() const;

  // The text of resultField in the first record of table whose keyField equals key;
  // empty when no record does. Table and field names compare without regard to case.
  // Raises an error when the table or a field does not exist.
  std::string Lookup(const std::string& table, const std::string& resultField, const std::string& keyField,
                     const std::string& key);

 private:
  struct Database;
  std::unique_ptr<Database> database_;
};

}  // namespace tabulex
