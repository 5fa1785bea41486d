// A store whose lock another program holds: the whole wait of an operation
// is bounded by one budget, a wait that lasts is noted once, and then the
// operation is refused with the store's busy message; the budget comes from
// BREVANTOR_BUSY_TIMEOUT.
#include "TestStores.h"

#include "suite/BusyWait.h"
#include "suite/Store.h"
#include "suite/detail/SuiteError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <vector>

namespace brevantor::suite {
namespace {

using Duration = BusyWait::Duration;

// BEGIN IMMEDIATE held on a connection of libsqlite3's own, as another
// program would hold it, until the object goes.
class HeldLock {
public:
    explicit HeldLock(const QString& path) {
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldLock() {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

TEST(BusyStore, AHeldLockIsWaitedForWithinTheBudgetNotedOnceThenRefused) {
    QTemporaryDir dir;
    const StoreUrl url = StoreUrl::parse(dir.filePath("suite.db"));
    { Store created(url); }
    std::vector<Duration> notices;
    Store store(url, BusyWait(Duration(1500), [&](Duration budget) { notices.push_back(budget); }));

    const HeldLock lock(url.path);
    for (int operation = 1; operation <= 2; ++operation) {
        try {
            store.write([&] { store.run("UPDATE brevantor_schema SET version = version"); });
            ADD_FAILURE() << "written under another program's lock";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), kStoreFailed);
            EXPECT_EQ(e.description().rfind("存储一直被其他程序占用，操作没有完成：", 0), 0u) << e.description();
        }
        // Each operation has a budget of its own, and its own note.
        EXPECT_EQ(notices, std::vector<Duration>(static_cast<std::size_t>(operation), Duration(1500)));
    }
}

// On PostgreSQL the server waits for the lock itself, as long as the budget
// (lock_timeout); then the write is refused, not tried again. The holder's
// session ends after 20 s, so a write that waited for ever would succeed
// late instead of hanging the test.
TEST(BusyStore, APostgresLockIsWaitedForWithinTheBudgetThenRefused) {
    testing::TestStore testStore(testing::Engine::PostgreSQL);
    BREVANTOR_SKIP_WITHOUT(testStore);
    const StoreUrl url = StoreUrl::parse(testStore.url());
    { Store created(url); }
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QPSQL", "holder");
        postgresDialect()->configure(holder, url);
        ASSERT_TRUE(holder.open());
        for (const char* sql : {"SET idle_in_transaction_session_timeout = '20s'", "BEGIN",
                                "LOCK TABLE brevantor_schema IN EXCLUSIVE MODE"})
            ASSERT_TRUE(QSqlQuery(holder).exec(sql)) << sql;
        Store store(url, BusyWait(Duration(1000), [](Duration) {}));
        try {
            store.write([&] { store.run("UPDATE brevantor_schema SET version = version"); });
            ADD_FAILURE() << "written under another program's lock";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), kStoreFailed);
            EXPECT_EQ(e.description().rfind("存储一直被其他程序占用，操作没有完成：", 0), 0u) << e.description();
        }
        QSqlQuery(holder).exec("ROLLBACK");
        store.write([&] { store.run("UPDATE brevantor_schema SET version = version"); });  // free again
        holder.close();
    }
    QSqlDatabase::removeDatabase("holder");
}

TEST(BusyStore, AWaitBelowABlinkIsNotNoted) {
    int notices = 0;
    BusyWait wait(Duration(200), [&](Duration) { ++notices; });
    while (wait.pause(Duration(50))) {
    }
    EXPECT_GE(wait.waited(), Duration(200));
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(wait.pause(Duration(50)));  // spent until the next operation
    wait.restart();
    EXPECT_TRUE(wait.pause(Duration(1)));
}

TEST(BusyStore, TheBudgetComesFromTheEnvironment) {
    const struct {
        const char* value;  // nullptr: unset
        long long milliseconds;  // -1: refused
    } cases[] = {
        {nullptr, 30000}, {"", 30000}, {"5", 5000}, {" 0.25 ", 250}, {"0", 0},
        {"abc", -1},      {"-1", -1},  {"1e9", -1}, {"nan", -1},
    };
    for (const auto& c : cases) {
        if (c.value) ::setenv("BREVANTOR_BUSY_TIMEOUT", c.value, 1);
        else ::unsetenv("BREVANTOR_BUSY_TIMEOUT");
        const std::string shown = c.value ? c.value : "(unset)";
        if (c.milliseconds >= 0) {
            EXPECT_EQ(BusyWait::budgetFromEnvironment().count(), c.milliseconds) << shown;
            continue;
        }
        try {
            BusyWait::budgetFromEnvironment();
            ADD_FAILURE() << shown;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), kStoreRefused) << shown;
            EXPECT_NE(e.description().find("BREVANTOR_BUSY_TIMEOUT"), std::string::npos) << shown;
        }
    }
    ::unsetenv("BREVANTOR_BUSY_TIMEOUT");
}

}  // namespace
}  // namespace brevantor::suite
