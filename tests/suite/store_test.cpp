// Opening stores: created on first use at the current schema version, kept
// across openings, and refused without a change when the file is not a
// database, not a store, or of a newer schema version.
#include "SuiteFixture.h"

#include "suite/Store.h"
#include "suite/StoreUrl.h"
#include "suite/SuiteError.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brevantor::suite {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Runs statements on a plain SQLite connection, outside the store classes.
void rawSqlite(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString& sql : statements) ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("raw");
}

class StoreOpening : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(StoreOpening, CreatesTheStoreOnFirstUseAndKeepsItsData) {
    const QString path = dir.filePath("deeper/still/suite.db");
    {
        Store store(StoreUrl::parse(path));
        EXPECT_EQ(store.schemaVersion(), Store::kSchemaVersion);
        ProfileData(store).setCurrentUser("李四");
    }
    EXPECT_TRUE(QFile::exists(path));
    Store again(StoreUrl::parse("sqlite:" + path));
    EXPECT_EQ(ProfileData(again).currentUser(), "李四");
}

TEST_F(StoreOpening, AnEmptyFileBecomesAStore) {
    const QString path = dir.filePath("empty.db");
    QFile(path).open(QIODevice::WriteOnly);
    Store store(StoreUrl::parse(path));
    EXPECT_EQ(store.schemaVersion(), Store::kSchemaVersion);
}

struct RefusedCase {
    const char* name;
    std::function<void(const QString& path)> make;
    const char* messagePart;
};

class RefusedStore : public StoreOpening, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedStore, IsRefusedWithAClearMessageAndLeftUntouched) {
    const RefusedCase& c = GetParam();
    const QString path = dir.filePath("store.db");
    c.make(path);
    const QByteArray before = contentOf(path);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    try {
        Store store(StoreUrl::parse(path));
        FAIL() << "store opened";
    } catch (const host::RuntimeError& e) {
        EXPECT_EQ(e.number(), kStoreRefused);
        EXPECT_NE(e.description().find(c.messagePart), std::string::npos) << e.description();
    }
    EXPECT_EQ(contentOf(path), before);
    if (std::string(c.name) == "NotADatabase") EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    StoreOpening, RefusedStore,
    ::testing::Values(
        RefusedCase{"NotADatabase",
                    [](const QString& path) {
                        QFile file(path);
                        file.open(QIODevice::WriteOnly);
                        file.write("日期,摘要,金额\n20030619,货款,100.00\n");
                    },
                    "不是数据库"},
        RefusedCase{"NewerSchemaVersion",
                    [](const QString& path) {
                        { Store store(StoreUrl::parse(path)); }
                        rawSqlite(path, {"UPDATE brevantor_schema SET version = 99"});
                    },
                    "较新版本"},
        RefusedCase{"AnotherProgramsDatabase",
                    [](const QString& path) { rawSqlite(path, {"CREATE TABLE ledger (id INTEGER)"}); },
                    "不是 Brevantor 的存储"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreUrl, ReadsPathsAndRefusesPasswordsAndUnknownSchemes) {
    EXPECT_EQ(StoreUrl::parse("/tmp/a.db").canonical, "sqlite:/tmp/a.db");
    EXPECT_EQ(StoreUrl::parse("sqlite:/tmp/a.db").path, "/tmp/a.db");
    EXPECT_EQ(StoreUrl::parse("postgresql://cashier@db.example/brevantor").engine, StoreUrl::Engine::PostgreSQL);
    for (const char* bad : {"", "postgresql://cashier:secret@db.example/brevantor", "mysql://x/y", "sqlite:"}) {
        try {
            StoreUrl::parse(bad);
            ADD_FAILURE() << bad;
        } catch (const host::RuntimeError& e) {
            EXPECT_EQ(e.number(), kStoreRefused) << bad;
        }
    }
}

}  // namespace
}  // namespace brevantor::suite
