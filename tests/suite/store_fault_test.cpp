// Faults during one Append: an SQLite store on a tiny tmpfs that fills up, a
// PostgreSQL server stopped at once in the middle of the call. The failure
// reaches the caller as the suite's run-time error (which the import run
// hands to ReportError), nothing of the call is posted, the store stays
// sound, and once the fault is gone the next posting through the same open
// suite works (for PostgreSQL: after reconnecting, also when the server
// restarted while the desk was idle).
#include "SuiteFixture.h"

#include "suite/DemoData.h"
#include "suite/detail/StoreCheck.h"
#include "suite/detail/SuiteError.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace brevantor::suite {
namespace {

core::KeyedRecordList linesOf(int count) {
    core::KeyedRecordList list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        list.add(testing::postedRecord(2003, 6, 1 + i % 30, QString("第%1行 货款").arg(i), core::Variant(), "", i + 1, 0));
    return list;
}

// One open suite, as a desk holds it for the day.
class Desk {
public:
    explicit Desk(const QString& url) {
        suite_->registerWith(registry_);
        props_ = suite_->logOn(url, {}, StoreOpening::CreateIfMissing);
        addDemoData(store());
    }
    Store& store() { return suite_->processSession().store; }
    void append(core::KeyedRecordList& list) {
        registry_.create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)->Append(props_, 1001, 2003, 6, "", list, 1);
    }
    qint64 lineCount() {
        QSqlQuery query = store().run("SELECT COUNT(*) FROM statement_lines");
        return query.next() ? query.value(0).toLongLong() : -1;
    }

private:
    std::shared_ptr<EmbeddedSuite> suite_ = EmbeddedSuite::create();
    suiteapi::ComponentRegistry registry_;
    QString props_;
};

// Expects append to fail with the suite's store failure.
void expectStoreFailure(Desk& desk, core::KeyedRecordList& list) {
    try {
        desk.append(list);
        ADD_FAILURE() << "the posting did not fail";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), kStoreFailed) << e.description();
        EXPECT_FALSE(e.description().empty());
    }
}

TEST(StoreFaults, AFullDiskFailsThePostingWholeAndTheNextOneWorksWithSpace) {
    QTemporaryDir dir;
    const QByteArray mountPoint = QDir(dir.path()).filePath("tiny").toLocal8Bit();
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "): needs root";
    struct Unmount {
        QByteArray path;
        ~Unmount() { umount2(path.constData(), MNT_DETACH); }
    } unmount{mountPoint};
    {
        Desk desk(QString::fromLocal8Bit(mountPoint) + "/suite.db");
        core::KeyedRecordList tooMany = linesOf(100000);  // several megabytes
        expectStoreFailure(desk, tooMany);
        EXPECT_EQ(desk.lineCount(), 0);
        EXPECT_EQ(integrityProblems(desk.store()), QStringList());

        ASSERT_EQ(mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT, "size=64m"), 0) << std::strerror(errno);
        core::KeyedRecordList next = linesOf(100000);
        desk.append(next);
        EXPECT_EQ(desk.lineCount(), 100000);
        EXPECT_EQ(integrityProblems(desk.store()), QStringList());
    }
}

// A PostgreSQL cluster of the test's own, which it may stop and start.
class OwnCluster {
public:
    OwnCluster() {
        char pattern[] = "/tmp/brevantor-pgfault.XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        if (getuid() == 0)
            if (const passwd* postgres = getpwnam("postgres"))
                if (chown(pattern, postgres->pw_uid, postgres->pw_gid) != 0) return;
        const QString out = cluster("start");
        if (out.startsWith("postgresql://")) url_ = out.trimmed();
    }
    ~OwnCluster() {
        if (dir_.isEmpty()) return;
        cluster("stop");
        QDir(dir_).removeRecursively();
    }
    const QString& url() const { return url_; }
    // Runs scripts/pg-cluster.sh with command; its stdout.
    QString cluster(const QString& command) const {
        QProcess script;
        script.start("sh", {BREVANTOR_SCRIPTS "/pg-cluster.sh", command, dir_});
        script.waitForFinished(120000);
        return QString::fromLocal8Bit(script.readAllStandardOutput());
    }

private:
    QString dir_, url_;
};

TEST(StoreFaults, AServerStoppedMidPostingFailsItWholeAndTheNextPostingReconnects) {
    if (testing::testServerUrl().isEmpty()) GTEST_SKIP() << testing::kNoServer;
    OwnCluster server;
    ASSERT_FALSE(server.url().isEmpty()) << "cannot start a PostgreSQL cluster of the test's own";
    Desk desk(server.url());

    // Stops the server once the posting has written a few megabytes of lines.
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        QElapsedTimer waited;
        waited.start();
        QVariant size;
        while (waited.elapsed() < 120000) {
            testing::rawExec(server.url(), {"SELECT pg_relation_size('statement_lines')"}, &size);
            if (size.toLongLong() > (4 << 20)) break;
            QThread::msleep(5);
        }
        server.cluster("crash");
        stopped = true;
    });
    core::KeyedRecordList big = linesOf(1000000);
    expectStoreFailure(desk, big);
    stopper.join();
    EXPECT_TRUE(stopped);

    // While the server is down the posting fails clearly, posting nothing.
    core::KeyedRecordList small = linesOf(10);
    expectStoreFailure(desk, small);

    server.cluster("resume");
    core::KeyedRecordList next = linesOf(1000);
    desk.append(next);
    EXPECT_EQ(next.count(), 1000u);
    EXPECT_EQ(desk.lineCount(), 1000);
    EXPECT_EQ(integrityProblems(desk.store()), QStringList());

    // A server restarted while the desk was idle: the next posting just works.
    server.cluster("crash");
    server.cluster("resume");
    core::KeyedRecordList later = linesOf(10);
    desk.append(later);
    EXPECT_EQ(desk.lineCount(), 1010);
}

}  // namespace
}  // namespace brevantor::suite
