/*
 * Reads an external Access-format database through the mdbtools library, read-only. Open turns the
 * path into a native one, opens the file and reads its table catalog. Only when all of these
 * succeed does the module hold a Database, and Connected reports exactly that. Lookup asks
 * Database::Table for a table, which is read and bound once per name and then cached. It then
 * rewinds that table and scans its rows for the first key cell that matches without regard to
 * case.
 */
#include "tabulex/DataModuleUnit.h"

#include <mdbtools.h>

#include <map>
#include <optional>
#include <vector>

#include "core/Text.h"
#include "platform/FileSystem.h"
#include "tabulex/Exceptions.h"

namespace tabulex {

namespace {

// A table whose every column is bound to a buffer of its own, read row by row.
class BoundTable {
 public:
  // mdb_read_columns runs first because num_cols and the column list that the bindings rely on
  // come from it. Each column then gets a buffer of MDB_BIND_SIZE bytes and a length that
  // mdb_fetch_row fills.
  explicit BoundTable(MdbTableDef* table) : table_(table) {
    mdb_read_columns(table_);
    buffers_.assign(table_->num_cols, std::vector<char>(MDB_BIND_SIZE));
    lengths_.assign(table_->num_cols, 0);
    for (unsigned c = 0; c < table_->num_cols; ++c) {
      // The library numbers bound columns from 1, the buffers from 0.
      mdb_bind_column(table_, static_cast<int>(c + 1), buffers_[c].data(), &lengths_[c]);
    }
  }
  ~BoundTable() { mdb_free_tabledef(table_); }
  BoundTable(const BoundTable&) = delete;
  BoundTable& operator=(const BoundTable&) = delete;

  std::optional<unsigned> ColumnIndex(const std::string& name) const {
    for (unsigned c = 0; c < table_->num_cols; ++c) {
      const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table_->columns, c));
      if (core::EqualsNoCase(column->name, name)) return c;
    }
    return std::nullopt;
  }
  const char* Name() const { return table_->name; }
  void Rewind() { mdb_rewind_table(table_); }
  bool Next() { return mdb_fetch_row(table_) != 0; }
  // Meaningful only after a Next that returned true: the text is the current row's bytes, cut to
  // the length the fetch stored.
  std::string Cell(unsigned column) const {
    return std::string(buffers_[column].data(), static_cast<std::size_t>(lengths_[column]));
  }

 private:
  MdbTableDef* table_;
  std::vector<std::vector<char>> buffers_;
  std::vector<int> lengths_;
};

}  // namespace

struct TDataModule::Database {
  MdbHandle* handle = nullptr;
  std::string file;
  // Tables opened so far, by folded name.
  std::map<std::string, std::unique_ptr<BoundTable>> tables;

  // Bound tables are freed before the handle they were read from is closed.
  ~Database() {
    tables.clear();
    if (handle) mdb_close(handle);
  }

  // A second request for "parts" after "PARTS" hits the cache under the folded key. A table that
  // cannot be read ends the catalog search with the same error as a missing one.
  BoundTable& Table(const std::string& name) {
    const std::string key = core::FoldCase(name);
    if (auto found = tables.find(key); found != tables.end()) return *found->second;
    for (unsigned i = 0; i < handle->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(handle->catalog, i));
      if (entry->object_type != MDB_TABLE || !core::EqualsNoCase(entry->object_name, name)) continue;
      MdbTableDef* table = mdb_read_table(entry);
      if (!table) break;
      return *tables.emplace(key, std::make_unique<BoundTable>(table)).first->second;
    }
    throw Exception("The database " + file + " has no table '" + name + "'.");
  }
};

TDataModule::TDataModule() = default;
TDataModule::~TDataModule() = default;

bool TDataModule::Open(const std::string& file) {
  // A failed Open leaves no database open, even when one was open before.
  database_.reset();
  const std::optional<std::string> native = platform::ToNativePath(file);
  if (!native) return false;
  auto database = std::make_unique<Database>();
  database->file = file;
  database->handle = mdb_open(native->c_str(), MDB_NOFLAGS);  // read-only
  // On failure the local Database is destroyed here, which closes any handle that was already
  // opened.
  if (!database->handle || !mdb_read_catalog(database->handle, MDB_TABLE)) return false;
  database_ = std::move(database);
  return true;
}

bool TDataModule::Connected() const { return database_ != nullptr; }

std::string TDataModule::Lookup(const std::string& table, const std::string& resultField,
                                const std::string& keyField, const std::string& key) {
  if (!database_) throw Exception("The external database is not open.");
  BoundTable& bound = database_->Table(table);
  const auto column = [&](const std::string& field) {
    const std::optional<unsigned> index = bound.ColumnIndex(field);
    if (!index) throw Exception("The table '" + std::string(bound.Name()) + "' has no field '" + field + "'.");
    return *index;
  };
  const unsigned result = column(resultField);
  const unsigned keyColumn = column(keyField);
  // A cached table may have stopped mid-scan at an earlier match, so each lookup starts again at
  // its first row.
  bound.Rewind();
  while (bound.Next()) {
    if (core::EqualsNoCase(bound.Cell(keyColumn), key)) return bound.Cell(result);
  }
  return "";
}

}  // namespace tabulex
