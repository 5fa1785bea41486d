// Finding the lines of a list that an account already holds
// (Ferrowind.BankNoteReview FindPosted), on both engines: every field counts,
// a line counts as often as the account holds it, other accounts' lines and
// lines posted before keys were kept are handled, and nothing is written.
#include "SuiteFixture.h"

#include "suite/DemoData.h"
#include "suite/LineData.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <vector>

namespace brevantor::suite {
namespace {

using core::Variant;
using testing::postedRecord;

class PostedLineSearch : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (skipped()) return;
        addDemoData(store());
    }
    void post(std::int32_t account, core::KeyedRecordList list) {
        create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)->Append(props, account, 2003, 6, "", list, 1);
    }
    // The places (from 0) FindPosted gives for list in account 1001.
    std::vector<std::size_t> places(const core::KeyedRecordList& list) {
        std::vector<std::size_t> result;
        for (const suiteapi::PostedMatch& match :
             create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview)->FindPosted(props, 1001, list))
            result.push_back(match.place);
        return result;
    }
};

core::KeyedRecord line(const QString& summary, std::int64_t debit = 100) {
    return postedRecord(2003, 6, 10, summary, Variant::int32(1), "5", debit, 0);
}

TEST_P(PostedLineSearch, EveryFieldCountsAndEachStoredLineMatchesOnce) {
    core::KeyedRecordList held;
    held.add(line("货款"));
    held.add(line("货款"));
    held.add(postedRecord(2003, 6, 12, "房租", Variant::int32(1), "5", 0, 500));
    post(1001, held);
    core::KeyedRecordList other;
    other.add(line("手续费"));
    post(1002, other);  // another account's line is never a match

    core::KeyedRecordList list;
    list.add(line("货款"));                                                  // 0: held twice
    list.add(line("货款 "));                                                 // 1: another summary
    list.add(postedRecord(2003, 6, 11, "货款", Variant::int32(1), "5", 100, 0));  // 2: another date
    list.add(postedRecord(2003, 6, 10, "货款", Variant(), "5", 100, 0));      // 3: no settlement type
    list.add(postedRecord(2003, 6, 10, "货款", Variant::int32(1), "6", 100, 0));  // 4: another number
    list.add(line("货款", 101));                                             // 5: another amount
    list.add(line("货款"));                                                  // 6: the second held one
    list.add(line("货款"));                                                  // 7: one more than held
    list.add(line("手续费"));                                                // 8: held by 1002 only
    list.add(held.item(2));                                                  // 9: a credit line
    EXPECT_EQ(places(list), (std::vector<std::size_t>{0, 6, 9}));

    const std::vector<suiteapi::PostedMatch> matches =
        create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview)->FindPosted(props, 1001, list);
    const std::vector<PostedLine> stored = LineData(store()).lines({1001, std::nullopt, std::nullopt});
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches[0].posting, stored[0].posting);
    EXPECT_EQ(matches[0].postedAt, stored[0].postedAt);
    EXPECT_EQ(LineData(store()).lines({}).size(), 4u);  // nothing written
}

TEST_P(PostedLineSearch, FindsLinesPostedBeforeKeysWereKept) {
    core::KeyedRecordList held;
    held.add(line("货款"));
    held.add(line("工资"));
    post(1001, held);
    store().write([&] { store().run("UPDATE statement_lines SET line_key = NULL"); });
    core::KeyedRecordList list;
    list.add(line("工资"));
    list.add(line("新的"));
    EXPECT_EQ(places(list), (std::vector<std::size_t>{0}));
}

TEST_P(PostedLineSearch, AnEmptyStoreOrListFindsNothing) {
    core::KeyedRecordList list;
    list.add(line("货款"));
    EXPECT_TRUE(places(list).empty());
    post(1001, list);
    EXPECT_TRUE(places({}).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PostedLineSearch, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
