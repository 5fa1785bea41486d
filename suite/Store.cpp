// Opening a store, its schema version and migrations, and writing
// transactions with retries; every wait for another program's lock within
// one operation draws on one BusyWait budget.
#include "suite/Store.h"

#include "suite/detail/StoreSchema.h"
#include "suite/detail/SuiteError.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevantor::suite {
namespace {

constexpr int kWriteAttempts = 30;

// A busy failure inside a writing transaction: the transaction starts again,
// unless the engine itself already waited for the lock as long as the budget
// allows.
struct Busy : core::RuntimeError {
    Busy(const QString& why, bool engineWaitedOut)
        : RuntimeError(kStoreFailed, "Store", why.toStdString()), waitedOut(engineWaitedOut) {}
    bool waitedOut;
};

QString uniqueConnectionName() {
    static QAtomicInteger<int> counter;
    return QString("brevantor-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The pause before attempt + 1, a little random so that two waiting
// writers do not keep meeting.
BusyWait::Duration backoff(int attempt) {
    return BusyWait::Duration(10 * attempt + QRandomGenerator::global()->bounded(20));
}

[[noreturn]] void busyTooLong(const QString& why) {
    raise(kStoreFailed, "Store", "存储一直被其他程序占用，操作没有完成：" + why);
}

// A new store file, empty, readable and writable by its owner only whatever
// the umask: bank statements are private. SQLite gives the -wal and -shm
// files beside it the same permissions. An existing file stays as it is.
void createPrivately(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;  // there already, or the opening reports why not
    const bool privateNow = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!privateNow) {
        QFile::remove(path);
        raise(kStoreFailed, "Store", "不能创建存储文件“" + path + "”。");
    }
}

QString describe(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty()) text = error.driverText();
    return text;
}

}  // namespace

Store::Store(const StoreUrl& url, StoreOpening opening)
    : Store(url, BusyWait(BusyWait::budgetFromEnvironment()), opening) {}

Store::Store(const StoreUrl& url, BusyWait wait, StoreOpening opening)
    : url_(url), dialect_(dialectFor(url)), wait_(std::move(wait)), connectionName_(uniqueConnectionName()) {
    wait_.restart();
    const bool mayCreate = opening == StoreOpening::CreateIfMissing;
    if (url_.engine == StoreUrl::Engine::SQLite) {
        // Opening a file that is not there would create it.
        if (!mayCreate && !QFileInfo(url_.path).isFile()) refuseMissing();
        refuseForeignFile();
        if (!QDir().mkpath(QFileInfo(url_.path).absolutePath()))
            raise(kStoreFailed, "Store", "不能创建存储目录：" + QFileInfo(url_.path).absolutePath());
        createPrivately(url_.path);
    }
    db_ = QSqlDatabase::addDatabase(dialect_->driver(), connectionName_);
    if (!db_.isValid()) raise(kStoreFailed, "Store", "没有数据库驱动 " + dialect_->driver() + "。");
    dialect_->configure(db_, url_);
    connect();

    const int found = readVersion();
    if (found == 0 && !mayCreate) refuseMissing();
    if (found > kSchemaVersion)
        raise(kStoreRefused, "Store",
              QString("存储“%1”由较新版本的程序创建（结构版本 %2，本程序只支持到 %3），未作任何改动。")
                  .arg(url_.shownText()).arg(found).arg(kSchemaVersion));
    // Only now, with the store known to be ours, may its file change.
    for (const QString& sql : dialect_->storeSettings()) {
        for (int attempt = 1;; ++attempt) {
            QSqlQuery query(db_);
            if (query.exec(sql)) break;
            if (!dialect_->isBusy(query.lastError()))
                raise(kStoreFailed, "Store", "存储设置失败：" + describe(query.lastError()));
            if (attempt >= kWriteAttempts || !wait_.pause(backoff(attempt))) busyTooLong(describe(query.lastError()));
        }
    }
    version_ = found;
    if (version_ < kSchemaVersion) migrate();
}

Store::~Store() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

void Store::connect() {
    if (!db_.open()) raise(kStoreFailed, "Store", "不能打开存储“" + url_.shownText() + "”：" + describe(db_.lastError()));
    dialect_->waitWhileBusy(db_, wait_);
    for (const QString& sql : dialect_->connectionSettings()) exec(sql);
}

void Store::checkConnection() {
    QSqlQuery probe(db_);
    if (!probe.exec("SELECT 1")) connectionLost_ = true;
}

void Store::startAlone() {
    wait_.restart();
    reconnectIfLost();
}

void Store::reconnectIfLost() {
    if (!connectionLost_) return;
    db_.close();
    try {
        connect();
    } catch (const core::RuntimeError&) {
        db_.close();
        raise(kStoreFailed, "Store", "与存储“" + url_.shownText() + "”的连接已中断，重新连接失败：" + describe(db_.lastError()));
    }
    connectionLost_ = false;
}

QStringList Store::tables() {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.exec(dialect_->listTables()))
        raise(kStoreRefused, "Store", "“" + url_.shownText() + "”不是可用的数据库：" + describe(query.lastError()));
    QStringList names;
    while (query.next()) names << query.value(0).toString();
    return names;
}

void Store::readConsistently(const std::function<void()>& body) {
    wait_.restart();
    reconnectIfLost();
    QSqlQuery begin(db_);
    if (!begin.exec(dialect_->beginRead())) {
        checkConnection();
        raise(kStoreFailed, "Store", "不能开始存储事务：" + describe(begin.lastError()));
    }
    try {
        body();
    } catch (...) {
        QSqlQuery(db_).exec("ROLLBACK");
        checkConnection();
        throw;
    }
    QSqlQuery(db_).exec("COMMIT");
}

void Store::lock(const QString& subject) {
    if (dialect_->lockSubject().isEmpty()) return;
    run(dialect_->lockSubject(), {"brevantor:" + subject});
}

void Store::refuseMissing() const {
    const QString named = url_.engine == StoreUrl::Engine::SQLite ? url_.path : url_.shownText();
    raise(kStoreRefused, "Store", "存储" + named + "不存在，请先运行 brevantor suite init");
}

void Store::refuseForeignFile() const {
    QFile file(url_.path);
    if (!file.exists() || file.size() == 0) return;  // no store yet: made, or refused as missing
    if (!file.open(QIODevice::ReadOnly)) raise(kStoreFailed, "Store", "不能读取存储文件“" + url_.path + "”。");
    static const QByteArray kHeader("SQLite format 3\0", 16);
    if (file.read(16) != kHeader)
        raise(kStoreRefused, "Store", "文件“" + url_.path + "”不是数据库，不能用作存储；文件未作任何改动。");
}

// 0 for an empty database; the stored version for one of our stores.
int Store::readVersion() {
    const QStringList tables = this->tables();  // fails for a file that is no database
    if (tables.isEmpty()) return 0;
    if (!tables.contains("brevantor_schema"))
        raise(kStoreRefused, "Store", "数据库“" + url_.shownText() + "”不是 Brevantor 的存储；未作任何改动。");
    QSqlQuery query(db_);
    if (!query.exec("SELECT version FROM brevantor_schema") || !query.next())
        raise(kStoreRefused, "Store", "存储“" + url_.shownText() + "”的结构版本无法读取：" + describe(query.lastError()));
    return query.value(0).toInt();
}

void Store::migrate() {
    write([this] {
        // Another process may have migrated since the version was read.
        lock("schema");
        const QStringList tables = this->tables();
        int current = 0;
        if (tables.contains("brevantor_schema")) {
            QSqlQuery query = run("SELECT version FROM brevantor_schema");
            current = query.next() ? query.value(0).toInt() : 0;
        }
        for (int version = current + 1; version <= kSchemaVersion; ++version) {
            for (const QString& sql : migrationStatements(version, *dialect_)) run(sql);
            run("UPDATE brevantor_schema SET version = ?", {version});
        }
    });
    version_ = kSchemaVersion;
}

void Store::exec(const QString& sql) {
    QSqlQuery query(db_);
    if (!query.exec(sql)) raise(kStoreFailed, "Store", "存储操作失败：" + describe(query.lastError()));
}

QSqlQuery Store::prepare(const QString& sql) {
    if (!inTransaction_) startAlone();
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        if (inTransaction_ && dialect_->isBusy(query.lastError()))
            throw Busy(describe(query.lastError()), dialect_->waitedOutLock(query.lastError()));
        if (!inTransaction_) checkConnection();
        raise(kStoreFailed, "Store", "存储操作失败：" + describe(query.lastError()));
    }
    return query;
}

std::unique_ptr<RowStatement> Store::prepareRows(const QString& sql) {
    if (!inTransaction_) startAlone();
    QSqlError error;
    std::unique_ptr<RowStatement> statement = dialect_->prepareRows(db_, sql, error);
    if (!statement && error.isValid()) {
        if (inTransaction_ && dialect_->isBusy(error)) throw Busy(describe(error), dialect_->waitedOutLock(error));
        if (!inTransaction_) checkConnection();
        raise(kStoreFailed, "Store", "存储操作失败：" + describe(error));
    }
    return statement;
}

void Store::run(RowStatement& statement) {
    QSqlError error;
    if (!statement.run(error)) failed(error);
}

bool Store::next(RowStatement& statement) {
    QSqlError error;
    if (statement.nextRow(error)) return true;
    if (error.isValid()) failed(error);
    return false;
}

void Store::run(QSqlQuery& query, const QVariantList& values) {
    int index = 0;
    for (const QVariant& value : values) {
        // A null text is bound as the empty text: the text columns hold no nulls.
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.bindValue(index++, nullText ? QVariant(QString("")) : value);
    }
    if (!query.exec()) failed(query.lastError());
}

void Store::failed(const QSqlError& error) {
    if (dialect_->isBusy(error)) {
        if (inTransaction_) throw Busy(describe(error), dialect_->waitedOutLock(error));
        raise(kStoreFailed, "Store", "存储正忙，请稍后再试：" + describe(error));
    }
    if (!inTransaction_) checkConnection();
    raise(kStoreFailed, "Store", "存储操作失败：" + describe(error));
}

QSqlQuery Store::run(const QString& sql, const QVariantList& values) {
    if (inTransaction_) return runOnce(sql, values);
    try {
        return runOnce(sql, values);
    } catch (const core::RuntimeError&) {
        if (!connectionLost_) throw;
    }
    // The connection was lost while it was idle (a server restarted): the
    // statement never ran, so it runs once more on a new connection.
    return runOnce(sql, values);
}

QSqlQuery Store::runOnce(const QString& sql, const QVariantList& values) {
    if (values.isEmpty()) {
        // Without values the statement runs as it is: PostgreSQL prepares no
        // schema changes.
        if (!inTransaction_) startAlone();
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        if (!query.exec(sql)) failed(query.lastError());
        return query;
    }
    QSqlQuery query = prepare(sql);
    run(query, values);
    return query;
}

void Store::expectManyRows() {
    if (!inTransaction_ || manyRows_) return;
    for (const QString& sql : dialect_->manyRowsSettings()) exec(sql);
    manyRows_ = true;
}

void Store::endManyRows() {
    if (!manyRows_) return;
    manyRows_ = false;
    // Setting the connection back changes no data: a failure of it is no
    // failure of the transaction.
    for (const QString& sql : dialect_->ordinarySettings()) QSqlQuery(db_).exec(sql);
}

void Store::write(const std::function<void()>& body) {
    if (inTransaction_) {  // nested: part of the transaction already running
        body();
        return;
    }
    wait_.restart();
    for (int attempt = 1;; ++attempt) {
        reconnectIfLost();
        QSqlQuery begin(db_);
        if (!begin.exec(dialect_->beginWrite())) {
            if (dialect_->isBusy(begin.lastError())) {
                if (attempt < kWriteAttempts && wait_.pause(backoff(attempt))) continue;
                busyTooLong(describe(begin.lastError()));
            }
            checkConnection();
            if (connectionLost_ && attempt == 1) continue;  // lost while idle: nothing ran yet
            raise(kStoreFailed, "Store", "不能开始存储事务：" + describe(begin.lastError()));
        }
        inTransaction_ = true;
        try {
            body();
            QSqlQuery commit(db_);
            if (!commit.exec("COMMIT")) {
                if (dialect_->isBusy(commit.lastError()))
                    throw Busy(describe(commit.lastError()), dialect_->waitedOutLock(commit.lastError()));
                const QString why = describe(commit.lastError());
                inTransaction_ = false;
                QSqlQuery(db_).exec("ROLLBACK");  // a failed COMMIT (disk full) may leave the transaction open
                checkConnection();
                if (connectionLost_)
                    raise(kStoreFailed, "Store",
                          "提交时与存储的连接中断，不能确定这次操作是否已经完成，请先查看存储中的数据再重做：" + why);
                raise(kStoreFailed, "Store", "存储事务提交失败：" + why);
            }
            inTransaction_ = false;
            endManyRows();
            return;
        } catch (const Busy& busy) {
            inTransaction_ = false;
            QSqlQuery(db_).exec("ROLLBACK");
            endManyRows();
            if (busy.waitedOut || attempt >= kWriteAttempts || !wait_.pause(backoff(attempt)))
                busyTooLong(QString::fromStdString(busy.description()));
        } catch (...) {
            if (inTransaction_) {
                inTransaction_ = false;
                QSqlQuery(db_).exec("ROLLBACK");
            }
            endManyRows();
            checkConnection();
            throw;
        }
    }
}

}  // namespace brevantor::suite
