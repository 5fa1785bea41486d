// Postings as a user sees them and takes them back, on both engines: the
// list with its filters and totals, taking back in one go (the lines gone,
// the posting marked, other postings untouched), refusals that change
// nothing, and the upgrade of a store whose postings have no totals yet.
#include "SuiteFixture.h"

#include "core/LocalTime.h"
#include "suite/DemoData.h"
#include "suite/detail/RecordLineSource.h"
#include "suite/detail/StoreCheck.h"
#include "suite/detail/StoreSchema.h"
#include "suite/detail/SuiteError.h"
#include "suite/LineData.h"
#include "suite/PostingData.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankNoteUndo.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <optional>
#include <vector>

namespace brevantor::suite {
namespace {

using core::Variant;
using testing::postedRecord;

// Fills a demo store with postings made through BankNoteUpdate, then reads them back through
// PostingData and LineData to check listing, filtering and taking back. The parameterized tests
// share one store per test and count on its postings being numbered from 1 in the order of the
// post calls, which is why ids such as 1 and 3 stand in them as literals. The upgrade test does
// without the fixture: it writes a version 1 SQLite file by raw SQL and lets the opening of a
// Store bring it up to date.
class PostingHistory : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (skipped()) return;
        addDemoData(store());
    }
    // Makes one posting per call, with one line for each debit and credit pair. Amounts are whole
    // ten-thousandths, so 10000 is 1.0000. The period also serves as the month of the line dates,
    // so it must lie between 1 and 12.
    void post(std::int32_t account, std::int32_t period, std::vector<std::pair<std::int64_t, std::int64_t>> amounts) {
        core::KeyedRecordList list;
        for (const auto& [debit, credit] : amounts)
            list.add(postedRecord(2003, period, 10, "line", Variant(), "", debit, credit));
        create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
            ->Append(props, account, 2003, period, "王五", list, 1);
    }
    std::vector<PostingRecord> postings(PostingFilter filter = {}) { return PostingData(store()).postings(filter); }
};

TEST_P(PostingHistory, ListsEachPostingWithItsTotals) {
    // The first posting mixes debits and credits so that the two totals can't be confused: 10000 +
    // 5 = 10005 debit, 2500 credit, three lines.
    post(1001, 6, {{10000, 0}, {0, 2500}, {5, 0}});
    post(1002, 6, {{1, 0}});
    post(1001, 7, {{0, 7}});
    const std::vector<PostingRecord> all = postings();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, 1);
    EXPECT_EQ(all[0].account, 1001);
    EXPECT_EQ(all[0].period, 6);
    EXPECT_EQ(all[0].user, "王五");
    EXPECT_EQ(all[0].lineCount, 3);
    EXPECT_EQ(all[0].debit, 10005);
    EXPECT_EQ(all[0].credit, 2500);
    EXPECT_FALSE(all[0].undoneAt.has_value());
    EXPECT_FALSE(all[0].postedAt.isEmpty());
    // The filter takes account, year and period in that order, and an empty part matches anything.
    // Account 1001 holds the first and third postings, while period 6 holds the first and second.
    EXPECT_EQ(postings({1001, std::nullopt, std::nullopt}).size(), 2u);
    EXPECT_EQ(postings({std::nullopt, 2003, 6}).size(), 2u);
    EXPECT_EQ(postings({1001, 2003, 7}).size(), 1u);
    EXPECT_EQ(postings({std::nullopt, 2004, std::nullopt}).size(), 0u);
}

TEST_P(PostingHistory, TakingBackRemovesTheLinesAndMarksThePosting) {
    post(1001, 6, {{100, 0}, {200, 0}});
    post(1001, 6, {{300, 0}});
    const PostingRecord undone = PostingData(store()).undo(1, "李四");
    ASSERT_TRUE(undone.undoneAt.has_value());
    EXPECT_EQ(undone.undoneBy, "李四");
    EXPECT_EQ(undone.lineCount, 2);  // what it held, kept
    EXPECT_EQ(undone.debit, 300);
    const std::vector<PostedLine> lines = LineData(store()).lines({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].posting, 2);
    const std::vector<PostingRecord> all = postings();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].undoneAt.has_value());
    EXPECT_FALSE(all[1].undoneAt.has_value());
    // The posting still says 2 lines while the store holds none for it, so the integrity check has
    // to take the mark into account before it compares counts.
    EXPECT_EQ(integrityProblems(store()), QStringList());  // a posting taken back holds no lines, rightly
}

TEST_P(PostingHistory, RefusesAnUnknownOrTakenBackPostingAndChangesNothing) {
    post(1001, 6, {{100, 0}});
    post(1001, 6, {{200, 0}});
    PostingData(store()).undo(1, "李四");
    struct Case {
        std::int64_t id;
        int number;
        const char* message;
    };
    for (const Case& c : {Case{3, kNotFound, "引入记录 3 不存在。"}, Case{0, kNotFound, "引入记录 0 不存在。"},
                          Case{-1, kNotFound, "引入记录 -1 不存在。"}, Case{1, kRefused, "已经在"}}) {
        try {
            PostingData(store()).undo(c.id, "赵六");
            ADD_FAILURE() << c.id << " taken back";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number) << c.id;
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
        }
    }
    EXPECT_EQ(postings()[0].undoneBy, "李四");
    EXPECT_EQ(LineData(store()).lines({}).size(), 1u);
    // The refusal names the time it was taken back as a clock reads it, not
    // the stored ISO text.
    try {
        PostingData(store()).undo(1, "赵六");
        ADD_FAILURE() << "taken back twice";
    } catch (const core::RuntimeError& e) {
        const QString shown = core::localTimeText(*postings()[0].undoneAt);
        EXPECT_FALSE(shown.contains('T')) << shown.toStdString();
        EXPECT_NE(e.description().find("已经在 " + shown.toStdString() + " 由 李四 撤销"), std::string::npos)
            << e.description();
    }
}

// A source of records that keeps the posting the server tells it.
class ToldSource : public RecordLineSource {
public:
    using RecordLineSource::RecordLineSource;
    void postedAs(std::int64_t posting) override { told.push_back(posting); }
    std::vector<std::int64_t> told;
};

// Each road that keeps lines tells their source the posting that holds them,
// once; BankNoteUndo takes exactly that posting back. A road that keeps
// nothing (a refusal of lines already posted, a dry run, a skip that leaves
// no new line) tells nothing.
TEST_P(PostingHistory, TheSourceIsToldItsPostingWhichUndoTakesBack) {
    enum class Road { Append, CheckedPost, CheckedSkip, CheckedRefuse, DryRun };
    const struct {
        const char* name;
        Road road;
        bool sameLinesBefore;  // the account holds the same lines already
        bool told;
    } cases[] = {
        {"append", Road::Append, true, true},
        {"post again", Road::CheckedPost, true, true},
        {"skip, some new", Road::CheckedSkip, false, true},
        {"skip, nothing new", Road::CheckedSkip, true, false},
        {"refuse", Road::CheckedRefuse, true, false},
        {"dry run", Road::DryRun, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().write([&] {
            store().run("DELETE FROM statement_lines");
            store().run("DELETE FROM postings");
        });
        core::KeyedRecordList lines;
        lines.add(postedRecord(2003, 6, 1, "货款", Variant(), "", 10050, 0));
        lines.add(postedRecord(2003, 6, 2, "利息", Variant(), "", 0, 125));
        if (c.sameLinesBefore) {
            core::KeyedRecordList before = lines;
            create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
                ->Append(props, 1001, 2003, 6, "王五", before, 1);
        }
        const std::size_t postingsBefore = postings().size();
        ToldSource source(lines);
        auto review = create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview);
        switch (c.road) {
            case Road::Append:
                create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
                    ->AppendFrom(props, 1001, 2003, 6, "王五", source, 1);
                break;
            case Road::CheckedPost:
                review->AppendCheckedFrom(props, 1001, 2003, 6, "王五", source, suiteapi::PostedLines::Post, true);
                break;
            case Road::CheckedSkip:
                review->AppendCheckedFrom(props, 1001, 2003, 6, "王五", source, suiteapi::PostedLines::Skip, true);
                break;
            case Road::CheckedRefuse:
                review->AppendCheckedFrom(props, 1001, 2003, 6, "王五", source, suiteapi::PostedLines::Refuse, true);
                break;
            case Road::DryRun:
                review->AppendCheckedFrom(props, 1001, 2003, 6, "王五", source, suiteapi::PostedLines::Post, false);
                break;
        }
        const std::vector<PostingRecord> after = postings();
        if (!c.told) {
            EXPECT_TRUE(source.told.empty());
            EXPECT_EQ(after.size(), postingsBefore);
            continue;
        }
        ASSERT_EQ(source.told.size(), 1u);
        ASSERT_EQ(after.size(), postingsBefore + 1);
        EXPECT_EQ(source.told[0], after.back().id);

        auto undo = create<suiteapi::BankNoteUndo>(suiteapi::progid::kBankNoteUndo);
        EXPECT_EQ(undo->UndoPosting(props, source.told[0], "李四"), 2);
        const std::vector<PostingRecord> undone = postings();
        ASSERT_TRUE(undone.back().undoneAt.has_value());
        EXPECT_EQ(undone.back().undoneBy, "李四");
        // The lines of an earlier posting stay.
        EXPECT_EQ(LineData(store()).lines({}).size(), c.sameLinesBefore ? 2u : 0u);
        // Taken back once only.
        EXPECT_THROW(undo->UndoPosting(props, source.told[0], "李四"), core::RuntimeError);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingHistory, testing::kEngines, testing::engineName);

// A store of version 1 with a posting: opened by this build, its posting
// gets its totals from its lines and its lines no key.
TEST(PostingHistoryUpgrade, AVersionOneStoreGetsTheTotalsOfItsPostings) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.db");
    {
        const auto dialect = sqliteDialect();
        // Raw statements are needed here, since opening a Store would upgrade the file at once.
        // The posting is the first row of its table and so gets id 1, which both lines refer to.
        QStringList statements = migrationStatements(1, *dialect);
        statements << "UPDATE brevantor_schema SET version = 1"
                   << "INSERT INTO accounts (item_id, number, name) VALUES (1001, '1', 'a')"
                   << "INSERT INTO postings (posted_at, user_name, account, year, period, line_count)"
                      " VALUES ('2003-06-30T09:00:00+08:00', 'x', 1001, 2003, 6, 2)"
                   << "INSERT INTO statement_lines (posting, FDate, FExp, FSettleCode, FDebit, FCredit, FSource)"
                      " VALUES (1, '2003-06-01', 'a', '', 50000, 0, 2), (1, '2003-06-02', 'b', '', 0, 7, 2)";
        ASSERT_EQ(testing::rawExec(path, statements), "");
    }
    // Opening the store runs the upgrade. The totals then come from two different lines, 50000
    // from the debit of one and 7 from the credit of the other.
    Store store(StoreUrl::parse(path));
    EXPECT_EQ(store.schemaVersion(), 2);
    const std::vector<PostingRecord> all = PostingData(store).postings({});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].debit, 50000);
    EXPECT_EQ(all[0].credit, 7);
    QSqlQuery keys = store.run("SELECT COUNT(*) FROM statement_lines WHERE line_key IS NULL");
    ASSERT_TRUE(keys.next());
    EXPECT_EQ(keys.value(0).toInt(), 2);
}

}  // namespace
}  // namespace brevantor::suite
