// One open store of the embedded suite: a connection through Qt SQL, the
// schema brought to the current version on opening (created on first use
// when the opening allows it; otherwise a store that does not exist yet,
// or a database without the suite's tables, is refused untouched),
// and writing transactions that wait and retry while another process holds
// the lock. A file that is not a database, a database that is not a store,
// and a store of a newer schema version are refused before anything is
// written to them. A connection that was lost (a database server restarted)
// is opened again before the next use.
#pragma once

#include "suite/BusyWait.h"
#include "suite/StoreDialect.h"
#include "suite/StoreUrl.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace brevantor::suite {

// Whether opening a store may create it: only setting one up (suite init, the
// target of a copy) does; every other use refuses a store that is not there,
// so that a mistyped path creates nothing.
enum class StoreOpening { CreateIfMissing, ExistingOnly };

class Store {
public:
    // The schema version this build writes.
    static constexpr int kSchemaVersion = 2;

    // Opens (creating or upgrading) the store at url; fails with kStoreRefused
    // or kStoreFailed and a message that says why. A lock held by another
    // program is waited for as long as wait allows (by default the budget
    // BREVANTOR_BUSY_TIMEOUT gives). ExistingOnly: a store that does not exist
    // (no file, or a database without the suite's tables) is refused with
    // kStoreRefused, "存储…不存在，请先运行 brevantor suite init", and nothing
    // is created, neither the file nor its directory.
    explicit Store(const StoreUrl& url, StoreOpening opening = StoreOpening::CreateIfMissing);
    Store(const StoreUrl& url, BusyWait wait, StoreOpening opening = StoreOpening::CreateIfMissing);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const StoreUrl& url() const { return url_; }
    const StoreDialect& dialect() const { return *dialect_; }
    int schemaVersion() const { return version_; }

    // A prepared statement; values go in as bound parameters only.
    QSqlQuery prepare(const QString& sql);
    // Binds values in order (none: keeps what is bound) and runs query;
    // fails with kStoreFailed.
    void run(QSqlQuery& query, const QVariantList& values = {});
    // prepare + run in one (without values: run as it is).
    QSqlQuery run(const QString& sql, const QVariantList& values = {});
    // sql prepared through the engine's own interface, for one row per run;
    // none when the engine has none (prepare() then). Fails as prepare() does.
    std::unique_ptr<RowStatement> prepareRows(const QString& sql);
    // Runs statement once with the values bound; fails as run() does.
    void run(RowStatement& statement);
    // Steps statement, a query, to its next row; false after the last one.
    // Fails as run() does.
    bool next(RowStatement& statement);

    // Runs body in one writing transaction: all of it or nothing. While
    // another connection holds the lock it waits and starts again, within
    // the wait's budget (body must not keep effects outside the database
    // between attempts).
    void write(const std::function<void()>& body);
    // Inside write(): the rest of the transaction writes many rows. It runs
    // under the engine's settings for that (a larger page cache), and the
    // connection is set back to its own once the transaction ended,
    // committed or not.
    void expectManyRows();
    // Runs body in one reading transaction: every read sees the data as it
    // was at one moment, whatever other connections commit meanwhile.
    void readConsistently(const std::function<void()>& body);
    // Inside write(): waits until no other writing transaction holds the
    // lock of subject, and holds it until this transaction ends. For a check
    // that must still hold when the write after it commits.
    void lock(const QString& subject);

    // The names of the store's tables.
    QStringList tables();

private:
    void refuseForeignFile() const;
    [[noreturn]] void refuseMissing() const;
    int readVersion();
    void migrate();
    void exec(const QString& sql);
    // Sets the connection back from expectManyRows(), when it was called.
    void endManyRows();
    // Raises the failure of a statement: Busy inside a transaction when it
    // may run again, kStoreFailed otherwise.
    [[noreturn]] void failed(const QSqlError& error);
    QSqlQuery runOnce(const QString& sql, const QVariantList& values);
    void connect();
    // After a failure outside a transaction: finds out whether the
    // connection still answers.
    void checkConnection();
    void reconnectIfLost();
    // Before a statement that runs outside a transaction: a new wait budget.
    void startAlone();

    StoreUrl url_;
    std::unique_ptr<StoreDialect> dialect_;
    BusyWait wait_;  // the connection's busy handler refers to it
    QString connectionName_;
    QSqlDatabase db_;
    int version_ = 0;
    bool inTransaction_ = false;
    bool manyRows_ = false;  // the transaction runs under the settings for many rows
    bool connectionLost_ = false;
};

}  // namespace brevantor::suite
