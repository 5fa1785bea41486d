// The SQLite dialect: WAL so that readers never wait for the writer, foreign
// keys on, a busy timeout, and BEGIN IMMEDIATE so that a posting waits for the
// write lock up front rather than failing halfway. Writers never run side by
// side, so no subject needs a lock of its own. Dates are ISO text.
#include "suite/StoreDialect.h"

#include "suite/StoreUrl.h"

namespace brevantor::suite {
namespace {

class SqliteDialect : public StoreDialect {
public:
    QString driver() const override { return "QSQLITE"; }
    void configure(QSqlDatabase& db, const StoreUrl& url) const override {
        db.setDatabaseName(url.path);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    }
    QStringList connectionSettings() const override {
        // A 32 MB page cache keeps the indexes of a large posting in memory.
        return {"PRAGMA foreign_keys = ON", "PRAGMA cache_size = -32768"};
    }
    QStringList storeSettings() const override { return {"PRAGMA journal_mode = WAL"}; }
    QString listTables() const override {
        return "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    }
    QString autoKey() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    QString dayType() const override { return "TEXT"; }
    QString dayTimeType() const override { return "TEXT"; }
    QString momentType() const override { return "TEXT"; }
    QString beginWrite() const override { return "BEGIN IMMEDIATE"; }
    // In WAL mode a read transaction sees the data as of its first read.
    QString beginRead() const override { return "BEGIN DEFERRED"; }
    QString lockSubject() const override { return {}; }
    bool isBusy(const QSqlError& error) const override {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
        return ok && (code == 5 || code == 6);  // SQLITE_BUSY, SQLITE_LOCKED
    }
    // AUTOINCREMENT keeps the highest key ever used, given ones included.
    QStringList followGivenKeys(const QString&, const QString&) const override { return {}; }
    QStringList integrityChecks() const override { return {"PRAGMA integrity_check", "PRAGMA foreign_key_check"}; }
};

}  // namespace

std::unique_ptr<StoreDialect> sqliteDialect() { return std::make_unique<SqliteDialect>(); }

}  // namespace brevantor::suite
