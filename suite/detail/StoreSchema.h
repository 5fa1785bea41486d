// The tables of the embedded suite, as a list of migrations: migration n
// brings a store from schema version n-1 to n. Version 1 is the first.
#pragma once

#include <QStringList>

namespace brevantor::suite {

class StoreDialect;

// The statements of migration version (1 … Store::kSchemaVersion).
QStringList migrationStatements(int version, const StoreDialect& dialect);

}  // namespace brevantor::suite
