// The few places where the SQL engines behind a store differ: the Qt driver
// and its connection parameters, the settings of a fresh connection, column
// types, how a writing transaction starts and how it locks a subject against
// concurrent check-then-write, which failures mean "busy, try again", and the
// engine's own integrity check. Everything else the stores say in plain SQL
// that both engines understand.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string_view>

namespace brevantor::suite {

class BusyWait;
struct StoreUrl;

// One statement prepared once and run row after row with its values bound by
// place (from 0), through the engine's own interface: for the many rows of a
// posting, where binding through Qt SQL costs more than the statement itself.
class RowStatement {
public:
    virtual ~RowStatement() = default;
    virtual void bindNull(int place) = 0;
    virtual void bindInteger(int place, std::int64_t value) = 0;
    // value is taken as it is when bound: it may change or go before the
    // statement runs.
    virtual void bindText(int place, QStringView value) = 0;
    // A text already in UTF-8, referenced as bindText's.
    virtual void bindUtf8(int place, std::string_view value) = 0;
    // Runs the statement once with the values bound (they stay bound); false,
    // with error set as Qt SQL would report it, when it failed.
    virtual bool run(QSqlError& error) = 0;
    // For a query: steps to its next row, false after the last one (with
    // error set when it failed); the statement then starts over. The
    // columns (from 0) of the row stepped to:
    virtual bool nextRow(QSqlError& error) = 0;
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
};

class StoreDialect {
public:
    virtual ~StoreDialect() = default;

    virtual QString driver() const = 0;
    // Gives db the connection parameters of url, and only those.
    virtual void configure(QSqlDatabase& db, const StoreUrl& url) const = 0;
    // Statements for a fresh connection, before the schema version is read
    // (they must not write to the database).
    virtual QStringList connectionSettings() const = 0;
    // Statements run once the store is known to be ours and not newer (they
    // may change the database file, e.g. its journal mode).
    virtual QStringList storeSettings() const = 0;
    // Statements for a transaction that writes many rows, run before it
    // begins, and those that set the connection back once it ended (none
    // where the engine needs nothing of the kind).
    virtual QStringList manyRowsSettings() const { return {}; }
    virtual QStringList ordinarySettings() const { return {}; }
    // A query listing the names of the store's tables (in the schema where
    // CREATE TABLE puts them).
    virtual QString listTables() const = 0;

    // Column types: an automatically numbered primary key that also takes
    // given values, a calendar day, a day with a time of day, and a moment
    // with its offset from UTC.
    virtual QString autoKey() const = 0;
    virtual QString dayType() const = 0;
    virtual QString dayTimeType() const = 0;
    virtual QString momentType() const = 0;

    // Starts a transaction that will write.
    virtual QString beginWrite() const = 0;
    // Starts a transaction that only reads, all of it from one moment's data.
    virtual QString beginRead() const = 0;
    // A statement, run inside a writing transaction, that keeps every other
    // writing transaction that locks the same subject waiting until this one
    // ends (bound value: the subject); empty when writing transactions never
    // run side by side anyway.
    virtual QString lockSubject() const = 0;
    // True when error means another connection holds the lock, or the
    // transaction lost to a concurrent one and may simply run again.
    virtual bool isBusy(const QSqlError& error) const = 0;
    // After db opened: a statement that meets a lock waits no longer than
    // wait's budget, through wait's pauses or the engine's own timeout.
    virtual void waitWhileBusy(QSqlDatabase& db, BusyWait& wait) const = 0;
    // True when error (a busy one) means the engine itself waited for the
    // lock as long as the budget allows: the budget is spent.
    virtual bool waitedOutLock(const QSqlError& error) const {
        (void)error;
        return false;
    }

    // After rows with given keys went into table's automatic key column:
    // statements that make later automatic keys follow them (none when the
    // engine does that itself).
    virtual QStringList followGivenKeys(const QString& table, const QString& column) const = 0;
    // Statements whose first column lists what the engine's own integrity
    // check finds wrong; no rows means sound. ("ok" rows are no problem.)
    virtual QStringList integrityChecks() const = 0;

    // sql prepared on db's connection as a RowStatement; none (and error
    // unset) when the engine goes through Qt SQL only; none with error set
    // when the statement does not compile.
    virtual std::unique_ptr<RowStatement> prepareRows(QSqlDatabase& db, const QString& sql, QSqlError& error) const {
        (void)db, (void)sql, (void)error;
        return nullptr;
    }
};

// The dialect of url's engine.
std::unique_ptr<StoreDialect> dialectFor(const StoreUrl& url);
std::unique_ptr<StoreDialect> sqliteDialect();
std::unique_ptr<StoreDialect> postgresDialect();

}  // namespace brevantor::suite
