// Opening stores: created on first use at the current schema version where
// the opening may create one (else a store that is not there is refused and
// nothing is made), kept across openings, and refused without a change when
// the file is not a database, not a store, or of a newer schema version (the
// last two, and reconnecting, on both engines); store URLs and what reaches
// the connection.
#include "SuiteFixture.h"

#include "suite/Store.h"
#include "suite/StoreDialect.h"
#include "suite/StoreUrl.h"
#include "suite/detail/SuiteError.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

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

// Whatever the umask, a new store and the -wal and -shm files SQLite keeps
// beside it while it is open are for their owner only; a store that exists
// keeps the permissions it has.
TEST_F(StoreOpening, ANewStoreAndItsCompanionsAreForTheOwnerOnly) {
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    for (const mode_t mask : {mode_t(022), mode_t(0), mode_t(0277)}) {
        const QString path = dir.filePath(QString("suite-%1.db").arg(mask, 0, 8));
        const mode_t old = ::umask(mask);
        {
            Store store(StoreUrl::parse(path));
            store.write([&] { store.run("UPDATE brevantor_schema SET version = version"); });
            for (const QString& file : {path, path + "-wal", path + "-shm"}) {
                ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
                EXPECT_EQ(QFile::permissions(file), ownerOnly) << file.toStdString() << " umask 0" << std::oct << mask;
            }
        }
        ::umask(old);
    }
    // A store that exists keeps its permissions, and its -wal and -shm files
    // take them, whatever the umask.
    const QString shared = dir.filePath("shared.db");
    { Store store(StoreUrl::parse(shared)); }
    const QFile::Permissions readable = ownerOnly | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(shared, readable);
    const mode_t old = ::umask(077);
    {
        Store store(StoreUrl::parse(shared), suite::StoreOpening::ExistingOnly);
        store.write([&] { store.run("UPDATE brevantor_schema SET version = version"); });
        for (const QString& file : {shared, shared + "-wal", shared + "-shm"})
            EXPECT_EQ(QFile::permissions(file), readable) << file.toStdString();
    }
    ::umask(old);
}

// Not there for a use that may not create it: a missing directory or file,
// a file of no bytes, a database without tables. Nothing is made or changed.
TEST_F(StoreOpening, ForUseOnlyWhatIsNoStoreIsRefusedAndNothingIsMade) {
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"typo/suite.db", [](const QString&) {}},
        {"nosuch.db", [](const QString&) {}},
        {"empty.db", [](const QString& path) { QFile(path).open(QIODevice::WriteOnly); }},
        {"tableless.db", [](const QString& path) { rawSqlite(path, {"PRAGMA user_version = 0"}); }},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        c.make(path);
        const bool existed = QFile::exists(path);
        const QByteArray before = existed ? contentOf(path) : QByteArray();
        try {
            Store store(StoreUrl::parse(path), suite::StoreOpening::ExistingOnly);
            ADD_FAILURE() << c.name << " opened";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), kStoreRefused) << c.name;
            EXPECT_EQ(e.description(), "存储" + path.toStdString() + "不存在，请先运行 brevantor suite init");
        }
        EXPECT_EQ(QFile::exists(path), existed) << c.name;
        if (existed) {
            EXPECT_EQ(contentOf(path), before) << c.name;
        }
        EXPECT_FALSE(QFile::exists(path + "-wal")) << c.name;
    }
    EXPECT_FALSE(QDir(dir.filePath("typo")).exists());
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
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), kStoreRefused);
        EXPECT_NE(e.description().find(c.messagePart), std::string::npos) << e.description();
    }
    EXPECT_EQ(contentOf(path), before);
    if (std::string(c.name) == "NotADatabase") {
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    }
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
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StoreUrl, ReadsPathsAndRefusesPasswordsAndUnknownSchemes) {
    EXPECT_EQ(StoreUrl::parse("/tmp/a.db").canonical, "sqlite:/tmp/a.db");
    EXPECT_EQ(StoreUrl::parse("sqlite:/tmp/a.db").path, "/tmp/a.db");
    EXPECT_EQ(StoreUrl::parse("postgresql://cashier@db.example/brevantor").engine, StoreUrl::Engine::PostgreSQL);
    for (const char* bad : {"", "postgresql://cashier:secret@db.example/brevantor", "postgresql://cashier:@db/b",
                            "postgresql://db.example/brevantor?password=secret",
                            "postgresql://db.example/brevantor?passfile=/tmp/p",
                            "postgresql://db/b?sslmode=require%20password=x", "postgresql://db/b?service=a%20b",
                            "postgresql://db/b?options=-c%20x=1", "postgresql://db/b?port=http", "mysql://x/y",
                            "sqlite:"}) {
        try {
            StoreUrl::parse(bad);
            ADD_FAILURE() << bad;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), kStoreRefused) << bad;
        }
    }
}

struct PostgresUrlCase {
    const char* text;
    const char* host;
    int port;
    const char* database;
    const char* user;
    const char* sslmode;
    const char* service;
    const char* canonical;
};

TEST(StoreUrl, TakesAPostgresUriApartAndBuildsItsCanonicalForm) {
    const PostgresUrlCase cases[] = {
        {"postgresql://cashier@db.example:5433/ledger", "db.example", 5433, "ledger", "cashier", "", "",
         "postgresql://cashier@db.example:5433/ledger"},
        {"postgres://postgres@/brevantor_test?host=/tmp/pg%20dir", "/tmp/pg dir", 0, "brevantor_test", "postgres", "",
         "", "postgresql://postgres@/brevantor_test?host=%2Ftmp%2Fpg%20dir"},
        {"postgresql:///ledger?user=%E5%87%BA%E7%BA%B3&sslmode=verify-full&port=6432", "", 6432, "ledger", "出纳",
         "verify-full", "", "postgresql://%E5%87%BA%E7%BA%B3@:6432/ledger?sslmode=verify-full"},
        {"postgresql://?service=cash_ledger.main", "", 0, "", "", "", "cash_ledger.main",
         "postgresql:///?service=cash_ledger.main"},
        {"postgresql://[::1]/ledger?dbname=other", "::1", 0, "other", "", "", "", "postgresql://[::1]/other"},
    };
    for (const PostgresUrlCase& c : cases) {
        const StoreUrl url = StoreUrl::parse(c.text);
        EXPECT_EQ(url.engine, StoreUrl::Engine::PostgreSQL) << c.text;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.database, c.database) << c.text;
        EXPECT_EQ(url.user, c.user) << c.text;
        EXPECT_EQ(url.sslmode, c.sslmode) << c.text;
        EXPECT_EQ(url.service, c.service) << c.text;
        EXPECT_EQ(url.canonical, c.canonical) << c.text;
        EXPECT_EQ(StoreUrl::parse(url.canonical).canonical, url.canonical) << c.text;
    }
}

TEST(StoreUrl, ThePostgresConnectionGetsTheParametersOfTheUrlAndNoPassword) {
    const StoreUrl url = StoreUrl::parse("postgresql://cashier@db.example:5433/ledger?sslmode=require&service=cash");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "options");
        postgresDialect()->configure(db, url);
        EXPECT_EQ(db.hostName(), "db.example");
        EXPECT_EQ(db.port(), 5433);
        EXPECT_EQ(db.databaseName(), "ledger");
        EXPECT_EQ(db.userName(), "cashier");
        EXPECT_EQ(db.password(), "");
        EXPECT_EQ(db.connectOptions(), "connect_timeout=10;sslmode=require;service=cash");
    }
    QSqlDatabase::removeDatabase("options");
}

// A store URL that carries a user name, and a password, written well or
// badly: neither reaches the message of the refusal, nor that of a store
// that cannot be opened.
TEST(StoreUrl, NoMessageQuotesTheUserNameOrPasswordOfTheUrl) {
    const char* const refused[] = {
        "postgresql://cashier:secret@host:notaport/brev",  // a bad port
        "postgresql://cashier:secret@[::1",                 // an unclosed address
        "postgresql://cashier:se%zzcret@host/brev",         // a bad escape
        "postgresql://cashier:se cret@host/brev",           // a space
        "postgresql://cashier:pa/secret@host/brev",         // a slash ends the authority early
        "postgresql://cashier@[::1",
        "postgresql://cashier@host:notaport/brev",
        "postgresql://cash%zzier@host/brev",
        "mysql://cashier:secret@host/brev",
    };
    for (const char* text : refused) {
        try {
            StoreUrl::parse(text);
            ADD_FAILURE() << text;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), kStoreRefused) << text;
            const QString message = QString::fromStdString(e.description());
            EXPECT_FALSE(message.contains("secret") || message.contains("cret") || message.contains("cash"))
                << text << " -> " << e.description();
        }
    }
    // Nothing listens on port 1: opening fails at once, naming the store.
    try {
        Store store(StoreUrl::parse("postgresql://cashier@127.0.0.1:1/brev"));
        ADD_FAILURE() << "opened";
    } catch (const core::RuntimeError& e) {
        EXPECT_NE(e.description().find("127.0.0.1:1/brev"), std::string::npos) << e.description();
        EXPECT_EQ(e.description().find("cashier"), std::string::npos) << e.description();
    }
}

// A password in any spelling is refused as a password, before the URL is
// parsed, and no refusal quotes more of the URL than its scheme and host.
TEST(StoreUrl, PasswordsInAnySpellingAndRefusalsQuoteOnlySchemeAndHost) {
    const std::string password = "存储地址中不能含有密码，请使用 PostgreSQL 的密码文件（~/.pgpass）或服务文件。";
    struct Case {
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {"postgresql:///brev?password=S3cr3t%zz", password},
        {"postgresql://db/brev?pass%77ord=S3cr3t", password},
        {"postgresql://db/brev?PassWord=S3cr3t", password},
        {"postgresql://db/brev?sslmode=require&%70assfile=/tmp/S3cr3t", password},
        {"postgresql://cashier:S3/cr3t@db/brev", password},
        {"postgresql://cashier%3AS3cr3t@db/brev", password},
        {"postgres:brev?password=S3cr3t", password},
        {"postgresql:brev", "存储地址“postgresql:”无效：应为 postgresql://主机/数据库。"},
        {"postgresql://db.example:5433/S3cr3t?port=http", "存储地址“postgresql://db.example”中的端口无效。"},
        {"postgresql://db.example/S3cr3t?sslmode=S3cr3t", "存储地址“postgresql://db.example”中的 sslmode 无效。"},
        {"postgresql://db.example/brev?S3cr3t=1",
         "存储地址“postgresql://db.example”中有不支持的连接参数（只支持 host、port、dbname、user、sslmode、service）。"},
        {"mysql://cashier@db.example/S3cr3t", "不认识的存储地址“mysql://db.example”。"},
    };
    for (const Case& c : cases) {
        try {
            StoreUrl::parse(c.text);
            ADD_FAILURE() << c.text;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), kStoreRefused) << c.text;
            EXPECT_EQ(e.description(), c.message) << c.text;
        }
    }
}

// Opening on both engines.
class StoreOnEngine : public ::testing::TestWithParam<testing::Engine> {
protected:
    void SetUp() override { BREVANTOR_SKIP_WITHOUT(testStore); }
    testing::TestStore testStore{GetParam()};
};

TEST_P(StoreOnEngine, CreatesTheStoreOnFirstUseAndKeepsItsData) {
    {
        Store store(StoreUrl::parse(testStore.url()));
        EXPECT_EQ(store.schemaVersion(), Store::kSchemaVersion);
        ProfileData(store).setCurrentUser("李四");
    }
    Store again(StoreUrl::parse(testStore.url()));
    EXPECT_EQ(ProfileData(again).currentUser(), "李四");
    EXPECT_TRUE(again.tables().contains("statement_lines"));
}

// Opened for use only, a store that is not there (on PostgreSQL an empty
// database) is refused and stays as it was; once made, it opens.
TEST_P(StoreOnEngine, OpenedForUseOnlyAStoreThatIsNotThereIsRefusedUntouched) {
    const StoreUrl url = StoreUrl::parse(testStore.url());
    const std::string named = (GetParam() == testing::Engine::SQLite ? url.path : url.shownText()).toStdString();
    try {
        Store store(url, suite::StoreOpening::ExistingOnly);
        FAIL() << "store opened";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), kStoreRefused);
        EXPECT_EQ(e.description(), "存储" + named + "不存在，请先运行 brevantor suite init");
    }
    if (GetParam() == testing::Engine::SQLite) {
        EXPECT_FALSE(QFile::exists(url.path));
    } else {
        Store check(url);  // made now, so it had no tables before
        EXPECT_EQ(check.schemaVersion(), Store::kSchemaVersion);
    }
    { Store made(url, suite::StoreOpening::CreateIfMissing); }
    Store store(url, suite::StoreOpening::ExistingOnly);
    EXPECT_EQ(store.schemaVersion(), Store::kSchemaVersion);
}

TEST_P(StoreOnEngine, RefusesAnotherProgramsDatabaseAndANewerStoreUntouched) {
    ASSERT_EQ(testing::rawExec(testStore.url(), {"CREATE TABLE ledger (id INTEGER)"}), "");
    try {
        Store store(StoreUrl::parse(testStore.url()));
        ADD_FAILURE() << "another program's database opened";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), kStoreRefused);
        EXPECT_NE(e.description().find("不是 Brevantor 的存储"), std::string::npos) << e.description();
    }
    ASSERT_EQ(testing::rawExec(testStore.url(), {"DROP TABLE ledger"}), "");
    { Store store(StoreUrl::parse(testStore.url())); }
    ASSERT_EQ(testing::rawExec(testStore.url(), {"UPDATE brevantor_schema SET version = 99"}), "");
    try {
        Store store(StoreUrl::parse(testStore.url()));
        ADD_FAILURE() << "newer store opened";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), kStoreRefused);
        EXPECT_NE(e.description().find("较新版本"), std::string::npos) << e.description();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreOnEngine, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
