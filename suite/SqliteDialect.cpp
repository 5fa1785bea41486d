// The SQLite dialect: WAL so that readers never wait for the writer, foreign
// keys on, a busy timeout, and BEGIN IMMEDIATE so that a posting waits for the
// write lock up front rather than failing halfway.
#include "suite/StoreDialect.h"

#include "suite/StoreUrl.h"
#include "suite/SuiteError.h"

namespace brevantor::suite {
namespace {

class SqliteDialect : public StoreDialect {
public:
    QString driver() const override { return "QSQLITE"; }
    QString connectOptions() const override { return "QSQLITE_BUSY_TIMEOUT=10000"; }
    QStringList connectionSettings() const override {
        // A 32 MB page cache keeps the indexes of a large posting in memory.
        return {"PRAGMA foreign_keys = ON", "PRAGMA cache_size = -32768"};
    }
    QStringList storeSettings() const override { return {"PRAGMA journal_mode = WAL"}; }
    QString autoKey() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    QString beginWrite() const override { return "BEGIN IMMEDIATE"; }
    bool isBusy(const QSqlError& error) const override {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
        return ok && (code == 5 || code == 6);  // SQLITE_BUSY, SQLITE_LOCKED
    }
};

}  // namespace

std::unique_ptr<StoreDialect> dialectFor(const StoreUrl& url) {
    if (url.engine == StoreUrl::Engine::SQLite) return std::make_unique<SqliteDialect>();
    raise(kStoreRefused, "Store", "此版本尚不支持 PostgreSQL 存储：" + url.uri);
}

}  // namespace brevantor::suite
