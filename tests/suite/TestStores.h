// Stores for tests on either engine. An SQLite store is a file in a
// temporary directory; a PostgreSQL store is a database of its own on the
// test server named by BREVANTOR_TEST_PG (a store URL such as
// postgresql://postgres@/brevantor_test?host=/tmp/dir), created empty for the
// test and dropped after it, so that tests run side by side. Without
// BREVANTOR_TEST_PG the PostgreSQL half is skipped with a message.
#pragma once

#include "suite/StoreDialect.h"
#include "suite/StoreUrl.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brevantor::suite::testing {

enum class Engine { SQLite, PostgreSQL };

inline std::string engineName(const ::testing::TestParamInfo<Engine>& testCase) {
    return testCase.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

inline const auto kEngines = ::testing::Values(Engine::SQLite, Engine::PostgreSQL);

// The test server's URL, or "" when none is given.
inline QString testServerUrl() { return QString::fromLocal8Bit(std::getenv("BREVANTOR_TEST_PG")); }

inline constexpr const char* kNoServer =
    "BREVANTOR_TEST_PG is not set: no PostgreSQL server to test against (make test starts one)";

// Runs statements on a plain connection to url, outside the store classes;
// returns the first failure's text, "" when all ran. With answer, the first
// value of the last statement's first row goes there (null when none).
inline QString rawExec(const QString& url, const QStringList& statements, QVariant* answer = nullptr) {
    static QAtomicInteger<int> counter;
    const QString name = QString("raw-%1").arg(counter.fetchAndAddRelaxed(1));
    QString failure;
    {
        const StoreUrl parsed = StoreUrl::parse(url);
        auto dialect = dialectFor(parsed);
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect->driver(), name);
        dialect->configure(db, parsed);
        if (!db.open()) failure = db.lastError().text();
        for (const QString& sql : statements) {
            if (!failure.isEmpty()) break;
            QSqlQuery query(db);
            if (!query.exec(sql)) failure = sql + ": " + query.lastError().text();
            else if (answer) *answer = query.next() ? query.value(0) : QVariant();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

// The URL of database on the same server as url.
inline QString withDatabase(const QString& url, const QString& database) {
    QUrl edited(StoreUrl::parse(url).canonical);
    edited.setPath("/" + database);
    return edited.toString();
}

class TestStore {
public:
    explicit TestStore(Engine engine) : engine_(engine) {
        if (engine == Engine::SQLite) {
            url_ = dir_.filePath("suite.db");
            return;
        }
        server_ = testServerUrl();
        if (server_.isEmpty()) return;
        static QAtomicInteger<int> counter;
        database_ = QString("brevantor_t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        const QString failure = rawExec(server_, {"SET client_min_messages = warning", "DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)",
                                                  "CREATE DATABASE " + database_});
        if (!failure.isEmpty()) {
            ADD_FAILURE() << "cannot create a test database: " << failure.toStdString();
            database_.clear();
            return;
        }
        url_ = withDatabase(server_, database_);
    }
    ~TestStore() {
        if (!database_.isEmpty()) rawExec(server_, {"SET client_min_messages = warning", "DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)"});
    }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    Engine engine() const { return engine_; }
    // Empty when the engine cannot be tested here.
    const QString& url() const { return url_; }
    // A temporary directory of the test's own (the SQLite file is in it).
    QString dirPath(const QString& name) const { return dir_.filePath(name); }

private:
    Engine engine_;
    QTemporaryDir dir_;
    QString server_, database_, url_;
};

// Skips the test when store cannot be tested here.
#define BREVANTOR_SKIP_WITHOUT(store)                                         \
    do {                                                                      \
        if ((store).url().isEmpty()) GTEST_SKIP() << ::brevantor::suite::testing::kNoServer; \
    } while (0)

}  // namespace brevantor::suite::testing
