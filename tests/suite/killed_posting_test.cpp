// A process killed with SIGKILL in the middle of one Append of a million
// lines leaves none of that call's lines (or, had it finished, all of them),
// the store passes its integrity check, and the next posting works; on both
// engines. The kill comes once the store shows the posting under way: the
// SQLite write-ahead log, or the PostgreSQL table of lines, has grown.
#include "ChildProcesses.h"
#include "SuiteFixture.h"

#include "suite/DemoData.h"
#include "suite/detail/StoreCheck.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>

namespace brevantor::suite {
namespace {

constexpr int kBigPosting = 1000000;
constexpr int kEarlierLines = 10;
constexpr qint64 kUnderWay = 8 << 20;  // bytes written by the posting before the kill

core::KeyedRecordList linesOf(int count, const QString& prefix) {
    core::KeyedRecordList list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        list.add(testing::postedRecord(2003, 6, 1 + i % 30, prefix + QString::number(i), core::Variant(), "", i + 1, 0));
    return list;
}

void append(const QString& url, core::KeyedRecordList& list) {
    auto suite = EmbeddedSuite::create();
    suiteapi::ComponentRegistry registry;
    suite->registerWith(registry);
    const QString props = suite->logOn(url);
    registry.create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)->Append(props, 1001, 2003, 6, "", list, 1);
}

qint64 lineCount(const QString& url) {
    Store store(StoreUrl::parse(url));
    QSqlQuery query = store.run("SELECT COUNT(*) FROM statement_lines");
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Bytes the posting has written so far.
qint64 writtenSoFar(const testing::TestStore& testStore) {
    if (testStore.engine() == testing::Engine::SQLite) return QFileInfo(testStore.url() + "-wal").size();
    QVariant size;
    testing::rawExec(testStore.url(), {"SELECT pg_relation_size('statement_lines')"}, &size);
    return size.toLongLong();
}

class KilledPosting : public ::testing::TestWithParam<testing::Engine> {
protected:
    void SetUp() override { BREVANTOR_SKIP_WITHOUT(testStore); }
    testing::TestStore testStore{GetParam()};
};

TEST_P(KilledPosting, LeavesAllOrNoneOfTheCallsLinesAndASoundStore) {
    const QString url = testStore.url();
    {
        Store store(StoreUrl::parse(url));
        addDemoData(store);
    }
    core::KeyedRecordList earlier = linesOf(kEarlierLines, "先前");
    append(url, earlier);
    const qint64 before = writtenSoFar(testStore);

    testing::ChildProcesses children;
    const pid_t child = children.spawn([&] {
        core::KeyedRecordList big = linesOf(kBigPosting, "大批");
        append(url, big);
        return 0;
    });
    ASSERT_GT(child, 0);
    children.go();
    QElapsedTimer waited;
    waited.start();
    while (writtenSoFar(testStore) < before + kUnderWay && waited.elapsed() < 120000) QThread::msleep(5);
    ASSERT_GE(writtenSoFar(testStore), before + kUnderWay) << "the posting never got under way";
    kill(child, SIGKILL);
    EXPECT_EQ(children.wait(), std::vector<int>{-SIGKILL});

    const qint64 lines = lineCount(url);
    EXPECT_TRUE(lines == kEarlierLines || lines == kEarlierLines + kBigPosting) << lines << " lines";
    Store store(StoreUrl::parse(url));
    EXPECT_EQ(integrityProblems(store), QStringList());

    core::KeyedRecordList next = linesOf(100, "之后");
    append(url, next);
    EXPECT_EQ(lineCount(url), lines + 100);
}

INSTANTIATE_TEST_SUITE_P(Engines, KilledPosting, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
