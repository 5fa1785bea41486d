// The SQLite dialect: WAL so that readers never wait for the writer, foreign
// keys on, a busy timeout, and BEGIN IMMEDIATE so that a posting waits for the
// write lock up front rather than failing halfway. Writers never run side by
// side, so no subject needs a lock of its own. Dates are ISO text. Rows of a
// posting go in through SQLite's own statement interface on the connection Qt
// opened (the same transaction, the same libsqlite3 as Qt's driver).
#include "suite/StoreDialect.h"

#include "suite/StoreUrl.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

namespace brevantor::suite {
namespace {

QSqlError sqliteError(sqlite3* db, int code, const QString& what) {
    const QString text = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
    return QSqlError(what, text, QSqlError::StatementError, QString::number(code));
}

// A prepared statement of the connection; texts are bound as UTF-16 without a
// copy (SQLite converts them to the database's UTF-8 as Qt's driver has it).
class SqliteRowStatement : public RowStatement {
public:
    SqliteRowStatement(sqlite3* db, sqlite3_stmt* statement)
        : db_(db), statement_(statement) {}
    ~SqliteRowStatement() override { sqlite3_finalize(statement_); }

    void bindNull(int place) override { sqlite3_bind_null(statement_, place + 1); }
    void bindInteger(int place, std::int64_t value) override { sqlite3_bind_int64(statement_, place + 1, value); }
    void bindText(int place, const QString& value) override {
        // A null QString binds the empty text, never NULL (a null pointer would).
        const void* units = value.isNull() ? static_cast<const void*>(u"") : static_cast<const void*>(value.constData());
        sqlite3_bind_text16(statement_, place + 1, units, static_cast<int>(value.size() * 2), SQLITE_STATIC);
    }
    bool run(QSqlError& error) override {
        const int code = sqlite3_step(statement_);
        sqlite3_reset(statement_);
        if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
        error = sqliteError(db_, code, "Unable to fetch row");
        return false;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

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
    std::unique_ptr<RowStatement> prepareRows(QSqlDatabase& db, const QString& sql, QSqlError& error) const override {
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
        sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
        if (!connection) return nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(connection, text.constData(), static_cast<int>(text.size()), &statement, nullptr);
        if (code != SQLITE_OK) {
            sqlite3_finalize(statement);
            error = sqliteError(connection, code, "Unable to execute statement");
            return nullptr;
        }
        return std::make_unique<SqliteRowStatement>(connection, statement);
    }
};

}  // namespace

std::unique_ptr<StoreDialect> sqliteDialect() { return std::make_unique<SqliteDialect>(); }

}  // namespace brevantor::suite
