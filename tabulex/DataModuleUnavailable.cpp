// The external database where the database library is not built: no file can be
// opened, so the export reports that it cannot connect, as for a file that is not a
// database.
#include "tabulex/DataModuleUnit.h"

#include "tabulex/Exceptions.h"

namespace tabulex {

struct TDataModule::Database {};

TDataModule::TDataModule() = default;
TDataModule::~TDataModule() = default;

bool TDataModule::Open(const std::string&) { return false; }

bool TDataModule::Connected() const { return false; }

std::string TDataModule::Lookup(const std::string& table, const std::string&, const std::string&,
                                const std::string&) {
  throw Exception("no database is open to look up " + table);
}

}  // namespace tabulex
