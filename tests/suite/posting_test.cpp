// Posting statement lines through Ferrowind.BankNoteUpdate: every value kept
// exactly, all lines or none, a refused account, record or mode changes
// nothing, and each accepted posting is recorded with its lines; on both
// engines.
#include "SuiteFixture.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <vector>

#include "suite/DemoData.h"
#include "suite/LineData.h"
#include "suite/detail/SuiteError.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

namespace brevantor::suite {
namespace {

using core::Variant;
using testing::postedRecord;

// Gives a test a store with the demo data and two ways to it: append() posts through the component
// made from its ProgID, posted() reads back through LineData on the store itself, so what was sent
// is compared with what the store holds.
class PostingFixture : public testing::SuiteFixture {
protected:
    void SetUp() override {
        SuiteFixture::SetUp();
        // Returning from the base SetUp does not end this one, so a skipped test has to stop here,
        // before demo data goes into its store.
        if (skipped()) return;
        addDemoData(store());
    }
    void append(std::int32_t account, std::int32_t year, std::int32_t period, core::KeyedRecordList& list,
                std::int16_t mode = 1, const QString& user = "王五") {
        create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)->Append(props, account, year, period, user, list, mode);
    }
    // An empty filter leaves account, year and period open, so lines of different accounts come
    // back together.
    std::vector<PostedLine> posted() { return LineData(store()).lines({}); }
};

class Posting : public PostingFixture, public ::testing::WithParamInterface<testing::Engine> {
protected:
    testing::Engine engine() const override { return GetParam(); }
};

TEST_P(Posting, PostsEveryLineWithItsValuesExactly) {
    core::KeyedRecordList list;
    // Amounts are whole ten-thousandths: 12345678 is read back as 1234.5678. The quotes and the
    // backslash have to come back unchanged, which text spliced into an SQL statement would put at
    // risk.
    list.add(postedRecord(2003, 6, 1, "货款 'A' \\ “甲”", Variant::int32(1), "5", 12345678, 0));
    list.add(postedRecord(2003, 6, 30, "", Variant(), "1203", 0, -500000));
    list.add(postedRecord(2003, 6, 19, QString(10000, QChar(u'款')), Variant::int32(3), "77", 1, 0));
    // This credit is above 2^53 and no multiple of 128, so a detour through a double would change
    // its last digits.
    core::KeyedRecord noon = postedRecord(2003, 6, 20, "午后", Variant(), "", 0, 922337203685477580);
    // The fraction of the day count is the time: 0.5 is 12 hours and 30/1440 another 30 minutes,
    // hence T12:30:00 below.
    noon.set("FDate", Variant::date({core::dateOf(2003, 6, 20).days + 0.5 + 30.0 / 1440}));
    list.add(noon);
    append(1001, 2003, 6, list);
    EXPECT_EQ(list.count(), 4u);

    const std::vector<PostedLine> lines = posted();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line.date, "2003-06-01");
    EXPECT_EQ(lines[0].line.summary, "货款 'A' \\ “甲”");
    EXPECT_EQ(lines[0].line.settleTypeId, 1);
    EXPECT_EQ(lines[0].line.settleCode, "5");
    EXPECT_EQ(currencyText(lines[0].line.debit), "1234.5678");
    EXPECT_EQ(currencyText(lines[0].line.credit), "0.0000");
    EXPECT_EQ(lines[0].line.source, 2);
    EXPECT_EQ(lines[1].line.date, "2003-06-30");
    EXPECT_FALSE(lines[1].line.settleTypeId.has_value());
    EXPECT_EQ(currencyText(lines[1].line.credit), "-50.0000");
    EXPECT_EQ(lines[2].line.summary.size(), 10000);
    EXPECT_EQ(currencyText(lines[2].line.debit), "0.0001");
    EXPECT_EQ(lines[3].line.date, "2003-06-20T12:30:00");
    EXPECT_EQ(currencyText(lines[3].line.credit), "92233720368547.7580");
    for (const PostedLine& line : lines) {
        EXPECT_EQ(line.account, 1001);
        EXPECT_EQ(line.year, 2003);
        EXPECT_EQ(line.period, 6);
        EXPECT_EQ(line.user, "王五");
        EXPECT_EQ(line.posting, lines[0].posting);
        EXPECT_FALSE(line.postedAt.isEmpty());
    }
}

TEST_P(Posting, EachAcceptedAppendIsOnePostingAndAnEmptyListPostsNothing) {
    core::KeyedRecordList first, empty, second;
    first.add(postedRecord(2003, 6, 2, "a", Variant(), "", 100, 0));
    append(1001, 2003, 6, first);
    // The empty list must go through without an error and leave nothing: the two lines expected
    // below come from the other two calls.
    append(1001, 2003, 6, empty);
    EXPECT_EQ(empty.count(), 0u);
    second.add(postedRecord(2003, 6, 3, "b", Variant(), "", 0, 100));
    append(1002, 2003, 6, second, 1, "");  // no user given: the logged-on one
    const std::vector<PostedLine> lines = posted();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].posting, lines[1].posting);
    EXPECT_EQ(lines[1].user, "演示出纳");
    EXPECT_EQ(LineData(store()).lines({1002, 2003, 6}).size(), 1u);
    EXPECT_EQ(LineData(store()).lines({std::nullopt, 2003, 7}).size(), 0u);
}

// One refusal: the arguments of the call, a change to the third record, and the error number and
// part of the text to expect.
struct RefusedPosting {
    const char* name;
    std::int32_t account, year, period;
    std::int16_t mode;
    std::function<void(core::KeyedRecord&)> spoilThirdRecord;  // may be empty
    int number;
    const char* messagePart;
};

class RefusedAppend : public PostingFixture,
                      public ::testing::WithParamInterface<std::tuple<testing::Engine, RefusedPosting>> {
protected:
    testing::Engine engine() const override { return std::get<0>(GetParam()); }
};

TEST_P(RefusedAppend, PostsNoLineAtAll) {
    const RefusedPosting& c = std::get<1>(GetParam());
    core::KeyedRecordList list;
    for (int i = 0; i < 5; ++i) {
        core::KeyedRecord record = postedRecord(2003, 6, 10 + i, "line", Variant::int32(2), "9", 100, 0);
        // Two good records go before the spoiled one and two after it, so a posting that stopped
        // halfway would leave lines behind. Calling an empty std::function would throw, hence the
        // check.
        if (i == 2 && c.spoilThirdRecord) c.spoilThirdRecord(record);
        list.add(record);
    }
    try {
        append(c.account, c.year, c.period, list, c.mode);
        FAIL() << "posted";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), c.number);
        EXPECT_NE(e.description().find(c.messagePart), std::string::npos) << e.description();
    }
    EXPECT_TRUE(posted().empty());
}

// AppendChecked refuses with Append's own error, kept or not (a dry run), and
// keeps nothing.
TEST_P(RefusedAppend, AppendCheckedRefusesTheSame) {
    const RefusedPosting& c = std::get<1>(GetParam());
    // AppendChecked takes no mode, so the row with mode 2 cannot be put to it.
    if (c.mode != 1) GTEST_SKIP() << "AppendChecked posts in the one posting mode";
    core::KeyedRecordList list;
    for (int i = 0; i < 5; ++i) {
        core::KeyedRecord record = postedRecord(2003, 6, 10 + i, "line", Variant::int32(2), "9", 100, 0);
        if (i == 2 && c.spoilThirdRecord) c.spoilThirdRecord(record);
        list.add(record);
    }
    auto review = create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview);
    // Both rounds share one list and expect the same message, so the refused dry run must leave
    // the third record in its place. ADD_FAILURE, unlike FAIL, lets the second round still run.
    for (const bool keep : {false, true}) {
        try {
            review->AppendChecked(props, c.account, c.year, c.period, "王五", list, suiteapi::PostedLines::Refuse, keep);
            ADD_FAILURE() << "posted, keep " << keep;
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_NE(e.description().find(c.messagePart), std::string::npos) << e.description();
        }
    }
    EXPECT_TRUE(posted().empty());
}

// A dry run keeps nothing, not even a posting; a kept one posts as Append
// does; lines already posted are refused, skipped or posted again, as asked.
TEST_P(Posting, AppendCheckedKeepsOrRollsBackAndLooksForLinesAlreadyPosted) {
    auto review = create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview);
    // The size returned is the number of lines found already posted: 0 on the first run, 250 on a
    // repeat.
    const auto checked = [&](core::KeyedRecordList& list, suiteapi::PostedLines postedLines, bool keep) {
        return review->AppendChecked(props, 1001, 2003, 6, "王五", list, postedLines, keep).size();
    };
    core::KeyedRecordList list;
    // Debits run from 100 to 349, so no line in the list can pass for a repeat of another.
    for (int i = 0; i < 250; ++i) list.add(postedRecord(2003, 6, 10, "line", Variant::int32(2), "9", 100 + i, 0));
    EXPECT_EQ(checked(list, suiteapi::PostedLines::Refuse, false), 0u);
    EXPECT_TRUE(posted().empty());
    // A posting without lines would not show in posted(), so the table itself is counted.
    QSqlQuery postings = store().run("SELECT COUNT(*) FROM postings");
    ASSERT_TRUE(postings.next());
    EXPECT_EQ(postings.value(0).toInt(), 0);
    // Ends the open SELECT before the next call writes to the same store.
    postings.finish();
    EXPECT_EQ(checked(list, suiteapi::PostedLines::Refuse, true), 0u);
    EXPECT_EQ(posted().size(), 250u);

    core::KeyedRecordList again = list;
    again.add(postedRecord(2003, 6, 11, "new", Variant(), "", 1, 0));
    // Refuse does not throw here: it returns the 250 lines it found, posts nothing, not even the
    // new line, and leaves all 251 in the list.
    EXPECT_EQ(checked(again, suiteapi::PostedLines::Refuse, true), 250u);
    EXPECT_EQ(again.count(), 251u);
    EXPECT_EQ(posted().size(), 250u);
    EXPECT_EQ(checked(again, suiteapi::PostedLines::Skip, false), 250u);
    EXPECT_EQ(again.count(), 1u);  // what would have been posted
    EXPECT_EQ(posted().size(), 250u);
    core::KeyedRecordList same = list;
    EXPECT_EQ(checked(same, suiteapi::PostedLines::Skip, true), 250u);
    EXPECT_EQ(same.count(), 0u);
    EXPECT_EQ(posted().size(), 250u);  // and no empty posting either
    // The list is filled again first, since Skip emptied it. Post still reports the 250 repeats
    // but stores them: 250 + 250 = 500.
    EXPECT_EQ(checked(same = list, suiteapi::PostedLines::Post, true), 250u);
    EXPECT_EQ(posted().size(), 500u);
}

// Each row runs on each engine. An id the store does not know gives kNotFound; a period or mode
// out of range, or a value missing or of the wrong type, gives kRefused. Messages count records
// from 1, so index 2 is record 3.
INSTANTIATE_TEST_SUITE_P(
    Posting, RefusedAppend,
    ::testing::Combine(testing::kEngines, ::testing::Values(
        RefusedPosting{"UnknownAccount", 4242, 2003, 6, 1, {}, kNotFound, "FItemID=4242"},
        RefusedPosting{"PeriodOutsideTheYear", 1001, 2003, 13, 1, {}, kRefused, "2003年13期"},
        RefusedPosting{"UnknownMode", 1001, 2003, 6, 2, {}, kRefused, "引入方式 2"},
        RefusedPosting{"UnknownSettlementType", 1001, 2003, 6, 1,
                       [](core::KeyedRecord& r) { r.set("FSettleTypeID", Variant::int32(99)); }, kNotFound,
                       "FItemID=99"},
        RefusedPosting{"AmountAsText", 1001, 2003, 6, 1,
                       [](core::KeyedRecord& r) { r.set("FDebit", Variant::text("100")); }, kRefused,
                       "第 3 条记录的 FDebit"},
        RefusedPosting{"DateMissing", 1001, 2003, 6, 1,
                       [](core::KeyedRecord& r) { r.set("FDate", Variant()); }, kRefused, "第 3 条记录的 FDate"})),
    [](const auto& testCase) {
        // engineName takes the parameter info of a plain engine, so one is built from the tuple's
        // first part. The row's name is added because GoogleTest needs unique names.
        return testing::engineName({std::get<0>(testCase.param), testCase.index}) + "_" + std::get<1>(testCase.param).name;
    });

TEST_P(Posting, ALargeListGoesInOneCall) {
    core::KeyedRecordList list;
    constexpr int kLines = 20000;
    list.reserve(kLines);
    // 1 + i % 30 keeps the dates within June: i = 29 gives the 30th, i = 30 the 1st again. The
    // last line, i = 19999, has to come back last, with debit 20000.
    for (int i = 0; i < kLines; ++i)
        list.add(postedRecord(2003, 6, 1 + i % 30, QString("第%1行").arg(i), Variant(), "", i + 1, 0));
    append(1001, 2003, 6, list);
    const std::vector<PostedLine> lines = posted();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
    EXPECT_EQ(lines.back().line.summary, QString("第%1行").arg(kLines - 1));
    EXPECT_EQ(lines.back().line.debit, kLines);
}

// A large posting runs with room for all the pages it changes; once it
// ended, kept or refused after lines went in, the connection has its own
// smaller page cache again, so a later look through the posted lines does
// not grow into the larger one.
TEST_P(Posting, ALargePostingSetsTheStoreBackOnceItEnded) {
    if (engine() != testing::Engine::SQLite) GTEST_SKIP() << "no page cache setting on this engine";
    // SQLite gives a negative number for a size in kibibytes and a positive one for a count of
    // pages. The 0 for no answer is stopped by the ASSERT_LT below.
    const auto cacheSize = [&] {
        QSqlQuery query = store().run("PRAGMA cache_size");
        return query.next() ? query.value(0).toLongLong() : 0;
    };
    const qlonglong ordinary = cacheSize();
    ASSERT_LT(ordinary, 0);  // in kibibytes
    for (const bool refused : {false, true}) {
        core::KeyedRecordList list;
        constexpr int kLines = 20000;
        for (int i = 0; i < kLines; ++i)
            list.add(postedRecord(2003, 6, 1 + i % 30, QString("第%1行").arg(i), Variant(), "", i + 1, 0));
        // The last line's type is unknown: refused after every other line went in.
        if (refused) list.add(postedRecord(2003, 6, 1, "x", Variant::int32(99), "", 1, 0));
        if (refused)
            EXPECT_THROW(append(1001, 2003, 6, list), core::RuntimeError);
        else
            append(1001, 2003, 6, list);
        EXPECT_EQ(cacheSize(), ordinary) << refused;
    }
    // These are the accepted round's lines; the 20000 good ones of the refused round must be gone.
    EXPECT_EQ(posted().size(), 20000u);
}

// Lines go in by blocks: a list that ends in a part block keeps every line,
// in order, with its own values.
TEST_P(Posting, APartBlockAfterFullBlocksKeepsEveryLineInOrder) {
    core::KeyedRecordList list;
    constexpr int kLines = 257;
    // Even lines have a debit and no type, odd ones a type and a negative credit: i = 4 has debit
    // 5, i = 5 has type 3 and credit -6. A value that slipped into the next line would show.
    for (int i = 0; i < kLines; ++i)
        list.add(postedRecord(2003, 6, 1 + i % 30, QString("摘要%1").arg(i), i % 2 ? Variant::int32(1 + i % 3) : Variant(),
                              QString::number(1000 + i), i % 2 ? 0 : i + 1, i % 2 ? -(i + 1) : 0));
    append(1001, 2003, 6, list);
    const std::vector<PostedLine> lines = posted();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
    for (int i = 0; i < kLines; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i)].line;
        EXPECT_EQ(line.summary, QString("摘要%1").arg(i)) << i;
        EXPECT_EQ(line.settleCode, QString::number(1000 + i)) << i;
        EXPECT_EQ(line.settleTypeId.has_value(), i % 2 == 1) << i;
        EXPECT_EQ(line.debit, i % 2 ? 0 : i + 1) << i;
        EXPECT_EQ(line.credit, i % 2 ? -(i + 1) : 0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Posting, testing::kEngines, testing::engineName);

// A line's date is stored as QDate writes it in ISO form, for every day from
// the year 1 to 9999 (every 97th day, and the ends of both ranges), with and
// without a time of day; days beyond those years keep Qt's text.
TEST(PostedDate, IsTheIsoTextQDateGivesForEveryDay) {
    // Day 0 of the date values; 37791 days later is 2003-06-19.
    const QDate epoch(1899, 12, 30);
    const auto expected = [&](double days) {
        // floor and not a cast, so that the time counts forward from midnight before day 0 too:
        // -0.5 is noon on 1899-12-29.
        const double whole = std::floor(days);
        // Rounding can reach a full day: 0.999999 of a day is 86399.9 seconds, rounded to 86400,
        // and the result is the next date without a time.
        const int seconds = static_cast<int>(std::lround((days - whole) * 86400.0));
        const QDate date = epoch.addDays(static_cast<qint64>(whole));
        if (seconds == 0) return date.toString(Qt::ISODate);
        if (seconds >= 86400) return date.addDays(1).toString(Qt::ISODate);
        return date.toString(Qt::ISODate) + "T" + QTime(0, 0).addSecs(seconds).toString(Qt::ISODate);
    };
    const auto posted = [](double days) {
        core::KeyedRecord record = postedRecord(2003, 6, 1, "x", Variant(), "", 1, 0);
        record.set("FDate", Variant::date({days}));
        return LineData::lineOf(record, 1).date;
    };
    const double first = static_cast<double>(epoch.daysTo(QDate(1, 1, 1)));
    const double last = static_cast<double>(epoch.daysTo(QDate(9999, 12, 31)));
    std::vector<double> days;
    for (double d = first; d <= last; d += 97) days.push_back(d);
    // Both ends with the day beyond each, the days around day 0, and dates near the end of
    // February in century years: day 60 is 1900-02-28 and day 61 is 1900-03-01, since 1900 had no
    // 29th.
    for (double d : {first, first - 1, last, last + 1, 0.0, -1.0, 59.0, 60.0, 61.0, 37791.0, 36584.0, 73109.0})
        days.push_back(d);
    // The last value rounds up to midnight after 9999-12-31, so a date inside the range gives a
    // text beyond it.
    for (double d : {37791.5, 37791.25, 37791.999999, -0.5, first + 0.75, last + 0.9999999}) days.push_back(d);
    for (double d : days) EXPECT_EQ(posted(d), expected(d)) << d;
}

}  // namespace
}  // namespace brevantor::suite
