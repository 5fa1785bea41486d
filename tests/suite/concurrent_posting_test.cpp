// Two processes that create the same store and post into it at the same
// moment both succeed, and every line of both is there afterwards.
#include "SuiteFixture.h"

#include "host/BankStatementServer.h"
#include "host/ProgIds.h"
#include "suite/DemoData.h"
#include "suite/LineData.h"
#include "suite/SchemeData.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <set>

namespace brevantor::suite {
namespace {

constexpr int kPostings = 10;       // per process
constexpr int kLinesPerPosting = 500;

// The work of one child process: wait for the start signal, open the store
// (both children race to create it), add the demo data, then post. Exit status 0 on success.
[[noreturn]] void postFromChild(const QString& path, int startPipe, int process) {
    int status = 0;
    try {
        char go = 0;
        if (read(startPipe, &go, 1) != 1) _exit(3);
        auto suite = EmbeddedSuite::create();
        host::ComponentRegistry registry;
        suite->registerWith(registry);
        const QString props = suite->logOn(path);
        addDemoData(suite->processSession().store);
        for (int p = 0; p < kPostings; ++p) {
            host::KeyedRecordList list;
            for (int i = 0; i < kLinesPerPosting; ++i)
                list.add(testing::postedRecord(2003, 6, 1 + i % 30, QString("进程%1-%2-%3").arg(process).arg(p).arg(i),
                                               host::Variant(), "", i + 1, 0));
            registry.create<host::BankNoteUpdate>(host::progid::kBankNoteUpdate)
                ->Append(props, 1001, 2003, 6, QString("进程%1").arg(process), list, 1);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "process %d: %s\n", process, e.what());
        status = 1;
    }
    _exit(status);
}

TEST(ConcurrentPosting, TwoProcessesPostingAtOnceBothSucceedAndLoseNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("shared.db");

    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int process = 0; process < 2; ++process) {
        children[process] = fork();
        ASSERT_GE(children[process], 0);
        if (children[process] == 0) {
            close(start[1]);
            postFromChild(path, start[0], process);
        }
    }
    close(start[0]);
    // Both start together.
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    Store store(StoreUrl::parse(path));
    const std::vector<PostedLine> lines = LineData(store).lines({});
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * kPostings * kLinesPerPosting));
    std::set<std::int64_t> postings;
    std::set<QString> summaries;
    for (const PostedLine& line : lines) {
        postings.insert(line.posting);
        summaries.insert(line.line.summary);
    }
    EXPECT_EQ(postings.size(), static_cast<std::size_t>(2 * kPostings));
    EXPECT_EQ(summaries.size(), lines.size());
    // Each posting's lines are together: one transaction each.
    std::int64_t previous = 0;
    std::set<std::int64_t> seen;
    for (const PostedLine& line : lines) {
        if (line.posting != previous) {
            EXPECT_TRUE(seen.insert(line.posting).second) << "posting " << line.posting << " interleaved";
            previous = line.posting;
        }
    }
    // The demo data went in once although both processes added it.
    EXPECT_EQ(SchemeData(store).importSet().rowCount(), 6u);
}

}  // namespace
}  // namespace brevantor::suite
