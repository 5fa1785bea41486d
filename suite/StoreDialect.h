// The few places where the SQL engines behind a store differ: the Qt driver
// and its connection options, the settings of a fresh connection, the type of
// an automatic key, how a writing transaction starts, and which failures mean
// "busy, try again". Everything else the stores say in plain SQL that both
// engines understand.
#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>

#include <memory>

namespace brevantor::suite {

struct StoreUrl;

class StoreDialect {
public:
    virtual ~StoreDialect() = default;

    virtual QString driver() const = 0;
    virtual QString connectOptions() const = 0;
    // Statements for a fresh connection, before the schema version is read
    // (they must not write to the database).
    virtual QStringList connectionSettings() const = 0;
    // Statements run once the store is known to be ours and not newer (they
    // may change the database file, e.g. its journal mode).
    virtual QStringList storeSettings() const = 0;
    // The column type of an automatically numbered primary key.
    virtual QString autoKey() const = 0;
    // Starts a transaction that will write, taking the write lock at once.
    virtual QString beginWrite() const = 0;
    // True when error means another connection holds the lock.
    virtual bool isBusy(const QSqlError& error) const = 0;
};

// The dialect of url's engine; fails for an engine this build lacks.
std::unique_ptr<StoreDialect> dialectFor(const StoreUrl& url);

}  // namespace brevantor::suite
