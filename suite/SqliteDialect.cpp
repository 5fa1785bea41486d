// The SQLite dialect: WAL so that readers never wait for the writer, foreign
// keys on, a busy handler that waits within the store's BusyWait budget, and
// BEGIN IMMEDIATE so that a posting waits for the write lock up front rather
// than failing halfway. Writers never run side by
// side, so no subject needs a lock of its own. Dates are ISO text. Rows of a
// posting go in through SQLite's own statement interface on the connection Qt
// opened (the same transaction, the same libsqlite3 as Qt's driver).
#include "suite/StoreDialect.h"

#include "suite/BusyWait.h"
#include "suite/StoreUrl.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace brevantor::suite {
namespace {

QSqlError sqliteError(sqlite3* db, int code, const QString& what) {
    const QString text = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
    return QSqlError(what, text, QSqlError::StatementError, QString::number(code));
}

// A buffer for the UTF-8 form of texts, reused from text to text: it grows
// but is never cleared or shrunk.
class Utf8Buffer {
public:
    char* room(std::size_t bytes) {
        if (bytes > capacity_) {
            capacity_ = std::max(bytes, 2 * capacity_);
            units_ = std::make_unique<char[]>(capacity_);
        }
        return units_.get();
    }

private:
    std::unique_ptr<char[]> units_;
    std::size_t capacity_ = 0;
};

// text as UTF-8 in out, its size in size; false, out undefined, when text
// holds a surrogate that is not half of a pair.
bool utf8Of(QStringView text, Utf8Buffer& buffer, const char*& out, std::size_t& size) {
    char* const start = buffer.room(static_cast<std::size_t>(text.size()) * 3 + 1);
    char* to = start;
    const char16_t* from = text.utf16();
    const char16_t* const end = from + text.size();
    while (from < end) {
        char32_t unit = *from++;
        if (unit < 0x80) {
            *to++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *to++ = static_cast<char>(0xc0 | unit >> 6);
            *to++ = static_cast<char>(0x80 | (unit & 0x3f));
        } else if (unit < 0xd800 || unit > 0xdfff) {
            *to++ = static_cast<char>(0xe0 | unit >> 12);
            *to++ = static_cast<char>(0x80 | (unit >> 6 & 0x3f));
            *to++ = static_cast<char>(0x80 | (unit & 0x3f));
        } else {
            if (unit > 0xdbff || from == end || *from < 0xdc00 || *from > 0xdfff) return false;
            unit = 0x10000 + ((unit - 0xd800) << 10) + (*from++ - 0xdc00);
            *to++ = static_cast<char>(0xf0 | unit >> 18);
            *to++ = static_cast<char>(0x80 | (unit >> 12 & 0x3f));
            *to++ = static_cast<char>(0x80 | (unit >> 6 & 0x3f));
            *to++ = static_cast<char>(0x80 | (unit & 0x3f));
        }
    }
    out = start;
    size = static_cast<std::size_t>(to - start);
    return true;
}

// A prepared statement of the connection. Texts go in as UTF-8, the
// database's encoding, each in a buffer of its place kept until the place is
// bound again; a text that is not well-formed UTF-16 goes in as UTF-16 (kept
// in a buffer of its place as well) for SQLite to convert, as Qt's driver had
// it.
class SqliteRowStatement : public RowStatement {
public:
    SqliteRowStatement(sqlite3* db, sqlite3_stmt* statement)
        : db_(db),
          statement_(statement),
          texts_(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement))),
          unpaired_(texts_.size()) {}
    ~SqliteRowStatement() override { sqlite3_finalize(statement_); }

    void bindNull(int place) override { sqlite3_bind_null(statement_, place + 1); }
    void bindInteger(int place, std::int64_t value) override { sqlite3_bind_int64(statement_, place + 1, value); }
    void bindText(int place, QStringView value) override {
        // A null text binds the empty text, never NULL (a null pointer
        // would): the buffer always exists.
        const char* utf8 = nullptr;
        std::size_t size = 0;
        if (utf8Of(value, texts_.at(static_cast<std::size_t>(place)), utf8, size)) {
            sqlite3_bind_text(statement_, place + 1, utf8, static_cast<int>(size), SQLITE_STATIC);
            return;
        }
        std::u16string& units = unpaired_.at(static_cast<std::size_t>(place));
        units.assign(value.utf16(), static_cast<std::size_t>(value.size()));
        sqlite3_bind_text16(statement_, place + 1, units.data(), static_cast<int>(units.size() * 2), SQLITE_STATIC);
    }
    void bindUtf8(int place, std::string_view value) override {
        sqlite3_bind_text(statement_, place + 1, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
    }
    bool run(QSqlError& error) override {
        const int code = sqlite3_step(statement_);
        sqlite3_reset(statement_);
        if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
        error = sqliteError(db_, code, "Unable to fetch row");
        return false;
    }
    bool nextRow(QSqlError& error) override {
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW) return true;
        sqlite3_reset(statement_);
        if (code != SQLITE_DONE) error = sqliteError(db_, code, "Unable to fetch row");
        return false;
    }
    bool isNull(int column) const override { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::int64_t integer(int column) const override { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
    std::vector<Utf8Buffer> texts_;
    std::vector<std::u16string> unpaired_;  // texts that are not well-formed UTF-16
};

// The libsqlite3 connection under Qt's driver; none when the driver is not
// that one.
sqlite3* handleOf(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// SQLite's busy handler: short pauses first (most locks are a neighbour's
// commit of a few milliseconds), then a tenth of a second at a time, until
// the lock is free or the budget spent (0: SQLite gives up with SQLITE_BUSY).
int onBusy(void* wait, int count) {
    const BusyWait::Duration step(count < 7 ? 1 << count : 100);
    return static_cast<BusyWait*>(wait)->pause(step) ? 1 : 0;
}

class SqliteDialect : public StoreDialect {
public:
    QString driver() const override { return "QSQLITE"; }
    void configure(QSqlDatabase& db, const StoreUrl& url) const override {
        db.setDatabaseName(url.path);
    }
    QStringList connectionSettings() const override {
        // A 32 MB page cache keeps the indexes of a large posting in memory.
        return {"PRAGMA foreign_keys = ON", "PRAGMA cache_size = -32768"};
    }
    // A posting of a million lines changes some 65 MB of pages: with room
    // for them all, none is written to the log before the commit and read
    // back; a look through the posted lines keeps the smaller cache.
    QStringList manyRowsSettings() const override { return {"PRAGMA cache_size = -131072"}; }
    QStringList ordinarySettings() const override { return {"PRAGMA cache_size = -32768"}; }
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
    void waitWhileBusy(QSqlDatabase& db, BusyWait& wait) const override {
        if (sqlite3* connection = handleOf(db)) sqlite3_busy_handler(connection, onBusy, &wait);
    }
    // AUTOINCREMENT keeps the highest key ever used, given ones included.
    QStringList followGivenKeys(const QString&, const QString&) const override { return {}; }
    QStringList integrityChecks() const override { return {"PRAGMA integrity_check", "PRAGMA foreign_key_check"}; }
    std::unique_ptr<RowStatement> prepareRows(QSqlDatabase& db, const QString& sql, QSqlError& error) const override {
        sqlite3* connection = handleOf(db);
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
