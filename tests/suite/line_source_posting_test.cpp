// Posting from a source of lines (AppendFrom, AppendCheckedFrom,
// FindPostedFrom) against posting the list of the same records, on both
// engines: every road stores the same rows, finds the same lines already
// posted and reports the same count; a source that fails while its lines go
// in, or a line the database refuses, keeps nothing.
#include "HeldLine.h"
#include "SuiteFixture.h"

#include "suite/DemoData.h"
#include "suite/detail/CheckedLine.h"
#include "suite/detail/SuiteError.h"
#include "suite/detail/UnmatchedLineSource.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace brevantor::suite {
namespace {

using core::Variant;
using testing::Engine;

using brevantor::testing::HeldLine;

// The lines as records of a list, built field by field as the import run
// builds them.
core::KeyedRecordList recordsOf(const std::vector<HeldLine>& lines) {
    core::KeyedRecordList records;
    for (const HeldLine& l : lines) {
        core::KeyedRecord record;
        record.set("FDate", Variant::date({l.date}));
        record.set("FExp", Variant::text(l.summary));
        record.set("FSettleTypeID", l.settleTypeId ? Variant::int32(*l.settleTypeId) : Variant());
        record.set("FSettleCode", Variant::text(l.settleCode));
        record.set("FDebit", Variant::currency({l.debit}));
        record.set("FCredit", Variant::currency({l.credit}));
        record.set("FSource", Variant::int16(static_cast<std::int16_t>(l.source)));
        records.add(record);
    }
    return records;
}

// The lines as a source that counts how often each line is read; it can
// throw at the nth reading of one line, or give another settlement type
// there (one the store does not know, so the database refuses the row).
class HeldLineSource : public suiteapi::PostingLineSource {
public:
    explicit HeldLineSource(std::vector<HeldLine> lines) : lines_(std::move(lines)) {}
    std::size_t lineCount() const override { return lines_.size(); }
    suiteapi::PostingLine line(std::size_t place) override {
        const HeldLine& l = lines_.at(place);
        const int reading = ++readings_[place];
        if (failAt == place && failOnReading == reading) throw core::RuntimeError(5, "test", "读不出这一行");
        suiteapi::PostingLine line{l.date, l.summary, l.settleTypeId, l.settleCode, l.debit, l.credit, l.source};
        if (unknownTypeAt == place && failOnReading == reading) line.settleTypeId = 99;
        return line;
    }
    std::optional<std::size_t> failAt, unknownTypeAt;
    int failOnReading = 0;

private:
    std::vector<HeldLine> lines_;
    std::map<std::size_t, int> readings_;
};

double june(int day, double dayPart = 0) { return core::dateOf(2003, 6, day).days + dayPart; }

// n lines of every kind of value the store keeps: with and without a
// settlement type, a time of day, empty, long, quoted and not well-formed
// UTF-16 texts, debit or credit, negative amounts.
std::vector<HeldLine> variedLines(int n, const QString& tag = "") {
    std::vector<HeldLine> lines;
    for (int i = 0; i < n; ++i) {
        HeldLine l;
        l.date = june(1 + i % 30, i % 7 == 3 ? 0.5 + 30.0 / 1440 : 0);
        l.summary = i % 11 == 5 ? QString() : tag + QString("摘要 '%1' “甲”").arg(i);
        if (i % 13 == 7) l.summary = QString(300 + i, QChar(u'款'));
        if (i % 17 == 9) l.summary = tag + QString(QChar(0xd800)) + "半个";
        if (i % 3) l.settleTypeId = 1 + i % 3;
        l.settleCode = i % 5 == 0 ? QString() : QString::number(1000 + i);
        l.debit = i % 2 ? 0 : (i + 1) * 12345;
        l.credit = i % 2 ? -(i + 1) * 10000 : 0;
        lines.push_back(l);
    }
    return lines;
}

// A store's postings and lines as texts, without the moments they went in.
QStringList rowsOf(Store& store) {
    QStringList rows;
    QSqlQuery postings = store.run(
        "SELECT id, user_name, account, year, period, line_count, debit_total, credit_total FROM postings ORDER BY id");
    while (postings.next()) {
        QStringList row;
        for (int c = 0; c < 8; ++c) row << postings.value(c).toString();
        rows << "posting " + row.join('|');
    }
    QSqlQuery lines = store.run(
        "SELECT posting, FDate, FExp, FSettleTypeID, FSettleCode, FDebit, FCredit, FSource, line_key"
        " FROM statement_lines ORDER BY id");
    while (lines.next()) {
        QStringList row;
        for (int c = 0; c < 9; ++c) row << (lines.value(c).isNull() ? "null" : lines.value(c).toString());
        rows << row.join('|');
    }
    return rows;
}

// The key each line goes in with.
std::int64_t keyOf(const HeldLine& l) {
    return checkedLine({l.date, l.summary, l.settleTypeId, l.settleCode, l.debit, l.credit, l.source}, 1).key();
}

// The stored lines' keys in id order.
std::vector<std::int64_t> storedKeys(Store& store) {
    std::vector<std::int64_t> keys;
    QSqlQuery query = store.run("SELECT line_key FROM statement_lines ORDER BY id");
    while (query.next()) keys.push_back(query.value(0).isNull() ? 0 : query.value(0).toLongLong());
    return keys;
}

std::size_t linesIn(const QStringList& rows) {
    std::size_t lines = 0;
    for (const QString& row : rows) lines += row.startsWith("posting ") ? 0 : 1;
    return lines;
}

enum class Road { Append, Refuse, Skip, Post, SkipDryRun, Find };

const char* roadName(Road road) {
    switch (road) {
        case Road::Append: return "Append";
        case Road::Refuse: return "Refuse";
        case Road::Skip: return "Skip";
        case Road::Post: return "Post";
        case Road::SkipDryRun: return "SkipDryRun";
        case Road::Find: return "Find";
    }
    return "";
}

struct LineSet {
    const char* name;
    std::vector<HeldLine> lines;
    std::vector<std::size_t> postedBefore;  // places of lines the account holds already
};

std::vector<LineSet> lineSets() {
    std::vector<LineSet> sets;
    sets.push_back({"Empty", {}, {}});
    sets.push_back({"OneLine", variedLines(1), {}});
    sets.push_back({"OneFullBlock", variedLines(100), {}});
    sets.push_back({"BlocksAndAPart", variedLines(257), {}});
    std::vector<HeldLine> repeated = variedLines(150);
    repeated[140] = repeated[10];  // a line twice in the list, held once
    repeated[141] = repeated[11];  // and one held never
    std::vector<std::size_t> half;
    for (std::size_t i = 0; i < 75; ++i) half.push_back(i * 2);
    sets.push_back({"HalfAlreadyPosted", repeated, half});
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < 120; ++i) all.push_back(i);
    sets.push_back({"AllAlreadyPosted", variedLines(120, "全"), all});
    return sets;
}

// A second embedded suite over a store of its own on the same engine.
struct SecondSuite {
    explicit SecondSuite(Engine engine) : testStore(engine) {
        suite->registerWith(registry);
        props = suite->logOn(testStore.url(), {}, StoreOpening::CreateIfMissing);
        addDemoData(suite->processSession().store);
    }
    testing::TestStore testStore;
    std::shared_ptr<EmbeddedSuite> suite = EmbeddedSuite::create();
    suiteapi::ComponentRegistry registry;
    QString props;
};

// A store with the demo data on the engine of the parameter's first part;
// the second is the case.
template <class Case>
class DemoStoreTest : public testing::SuiteFixture, public ::testing::WithParamInterface<std::tuple<Engine, Case>> {
protected:
    Engine engine() const override { return std::get<0>(this->GetParam()); }
    void SetUp() override {
        SuiteFixture::SetUp();
        if (skipped()) return;
        addDemoData(store());
    }
};

class LineSourcePosting : public DemoStoreTest<Road> {};

// The list road in this fixture's store, the source road in a second one:
// the same rows, matches and count.
TEST_P(LineSourcePosting, StoresWhatTheListOfTheSameRecordsStores) {
    const Road road = std::get<1>(GetParam());
    SecondSuite second(engine());
    auto listUpdate = create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate);
    auto listReview = create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview);
    auto sourceUpdate = second.registry.create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate);
    auto sourceReview = second.registry.create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview);
    const auto postedOf = [](const std::vector<suiteapi::PostedMatch>& matches) {
        QStringList texts;
        for (const auto& m : matches) texts << QString("%1@%2").arg(m.place).arg(m.posting);
        return texts;
    };
    const suiteapi::PostedLines modes[] = {suiteapi::PostedLines::Refuse, suiteapi::PostedLines::Refuse,
                                           suiteapi::PostedLines::Skip,   suiteapi::PostedLines::Post,
                                           suiteapi::PostedLines::Skip,   suiteapi::PostedLines::Refuse};
    const suiteapi::PostedLines mode = modes[static_cast<int>(road)];
    const bool keep = road != Road::SkipDryRun;

    for (const LineSet& set : lineSets()) {
        SCOPED_TRACE(set.name);
        std::vector<HeldLine> before;
        for (std::size_t place : set.postedBefore) before.push_back(set.lines[place]);
        if (!before.empty()) {
            core::KeyedRecordList held = recordsOf(before);
            listUpdate->Append(props, 1001, 2003, 6, "王五", held, 1);
            core::KeyedRecordList again = recordsOf(before);
            sourceUpdate->Append(second.props, 1001, 2003, 6, "王五", again, 1);
        }

        core::KeyedRecordList list = recordsOf(set.lines);
        HeldLineSource source(set.lines);
        std::vector<suiteapi::PostedMatch> listFound, sourceFound;
        std::size_t listCount = 0, sourceCount = 0;
        if (road == Road::Append) {
            listUpdate->Append(props, 1001, 2003, 6, "王五", list, 1);
            sourceUpdate->AppendFrom(second.props, 1001, 2003, 6, "王五", source, 1);
        } else if (road == Road::Find) {
            listFound = listReview->FindPosted(props, 1001, list);
            sourceFound = sourceReview->FindPostedFrom(second.props, 1001, source);
        } else {
            listFound = listReview->AppendChecked(props, 1001, 2003, 6, "王五", list, mode, keep);
            sourceFound = sourceReview->AppendCheckedFrom(second.props, 1001, 2003, 6, "王五", source, mode, keep);
        }
        listCount = list.count();
        sourceCount = source.lineCount() - (mode == suiteapi::PostedLines::Skip ? sourceFound.size() : 0);

        EXPECT_EQ(postedOf(sourceFound), postedOf(listFound));
        EXPECT_EQ(sourceCount, listCount);
        const QStringList listRows = rowsOf(store());
        const QStringList sourceRows = rowsOf(second.suite->processSession().store);
        EXPECT_EQ(sourceRows, listRows);

        // What each road must have kept, so that the comparison is never of
        // two empty stores by mistake.
        const std::size_t n = set.lines.size();
        std::size_t added = 0;
        if (road == Road::Append || road == Road::Post) added = n;
        if (road == Road::Refuse) added = listFound.empty() ? n : 0;
        if (road == Road::Skip) added = n - listFound.size();
        EXPECT_EQ(linesIn(sourceRows), before.size() + added);
        // Keys computed once for the look and the posting still belong to
        // the lines they went in with, skipped lines or not.
        std::vector<std::int64_t> keys;
        for (const HeldLine& l : before) keys.push_back(keyOf(l));
        if (added > 0) {
            std::size_t next = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (road == Road::Skip && next < sourceFound.size() && sourceFound[next].place == i) {
                    ++next;
                    continue;
                }
                keys.push_back(keyOf(set.lines[i]));
            }
        }
        EXPECT_EQ(storedKeys(second.suite->processSession().store), keys);
        if (!set.postedBefore.empty() && road != Road::Append && road != Road::Post) {
            EXPECT_FALSE(sourceFound.empty());
        }

        for (Store* s : {&store(), &second.suite->processSession().store})
            s->write([&] {
                s->run("DELETE FROM statement_lines");
                s->run("DELETE FROM postings");
            });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LineSourcePosting,
    ::testing::Combine(testing::kEngines, ::testing::Values(Road::Append, Road::Refuse, Road::Skip, Road::Post,
                                                            Road::SkipDryRun, Road::Find)),
    [](const auto& testCase) {
        return testing::engineName({std::get<0>(testCase.param), testCase.index}) + "_" + roadName(std::get<1>(testCase.param));
    });

struct StreamFailure {
    const char* name;
    bool checked;  // AppendCheckedFrom, else AppendFrom
    std::size_t place;
    // Which reading of the line fails. Lines go in in one walk (a posting
    // from a source, a checked one into an account without postings): the
    // first, as it goes in. After a look for lines already posted (lookFirst)
    // the first is the look's and the second goes in.
    int reading;
    bool databaseRefuses;  // the line names a settlement type the store does not know, else the source throws
    int number;            // the error's number
    bool lookFirst = false;  // the account has postings: the checked posting looks among them first
    // A later line the source throws at, on the same reading: a line refused
    // comes before an unknown settlement type met earlier.
    std::optional<std::size_t> throwsLaterAt = std::nullopt;
};

class FailingSource : public DemoStoreTest<StreamFailure> {};

// Lines of earlier postings stay as they were, and nothing of the failed
// posting is kept: neither its row nor any line of the blocks before the
// failing one.
TEST_P(FailingSource, KeepsNothingOfThePosting) {
    const StreamFailure& c = std::get<1>(GetParam());
    // Earlier lines of another account, or of the same one so that the
    // checked posting looks among them first (and posts those it finds too).
    core::KeyedRecordList earlier = recordsOf(variedLines(30));
    create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
        ->Append(props, c.lookFirst ? 1001 : 1002, 2003, 6, "王五", earlier, 1);
    const QStringList before = rowsOf(store());

    HeldLineSource source(variedLines(300));
    source.failOnReading = c.reading;
    (c.databaseRefuses ? source.unknownTypeAt : source.failAt) = c.place;
    if (c.throwsLaterAt) source.failAt = c.throwsLaterAt;
    try {
        if (c.checked)
            create<suiteapi::BankNoteReview>(suiteapi::progid::kBankNoteReview)
                ->AppendCheckedFrom(props, 1001, 2003, 6, "王五", source,
                                    c.lookFirst ? suiteapi::PostedLines::Post : suiteapi::PostedLines::Refuse, true);
        else
            create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
                ->AppendFrom(props, 1001, 2003, 6, "王五", source, 1);
        FAIL() << "posted";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.number(), c.number) << e.description();
    }
    EXPECT_EQ(rowsOf(store()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Posting, FailingSource,
    ::testing::Combine(
        testing::kEngines,
        ::testing::Values(StreamFailure{"ThrowsInTheFirstBlock", false, 5, 1, false, 5},
                          StreamFailure{"ThrowsInTheSecondBlock", false, 150, 1, false, 5},
                          StreamFailure{"ThrowsAtTheLastLine", false, 299, 1, false, 5},
                          StreamFailure{"UnknownTypeInTheThirdBlock", false, 230, 1, true, kNotFound},
                          StreamFailure{"CheckedThrowsInTheSecondBlock", true, 150, 1, false, 5},
                          StreamFailure{"CheckedUnknownTypeAtTheLastLine", true, 299, 1, true, kNotFound},
                          StreamFailure{"UnknownTypeThenALineRefused", false, 50, 1, true, 5, false, 250},
                          StreamFailure{"CheckedUnknownTypeThenALineRefused", true, 120, 1, true, 5, false, 199},
                          StreamFailure{"LookedThrowsBeforeAnythingIsWritten", true, 5, 1, false, 5, true},
                          StreamFailure{"LookedThrowsInTheSecondBlock", true, 150, 2, false, 5, true},
                          StreamFailure{"LookedDatabaseRefusesTheLastLine", true, 299, 2, true, kStoreFailed, true})),
    [](const auto& testCase) {
        return testing::engineName({std::get<0>(testCase.param), testCase.index}) + "_" + std::get<1>(testCase.param).name;
    });

// The lines without the matched places, read in order, again from the start
// and out of order.
TEST(UnmatchedLines, AreTheOtherLinesInTheirOrder) {
    const struct {
        std::vector<std::size_t> matched;
    } cases[] = {{{}}, {{0}}, {{4}}, {{0, 1, 2}}, {{1, 3, 4}}, {{0, 2, 4}}, {{0, 1, 2, 3, 4}}};
    std::vector<HeldLine> lines;
    for (int i = 0; i < 5; ++i) lines.push_back({june(1), QString::number(i), {}, {}, 1, 0, 2});
    for (const auto& c : cases) {
        HeldLineSource all(lines);
        std::vector<suiteapi::PostedMatch> matches;
        std::vector<QString> expected;
        for (std::size_t p : c.matched) matches.push_back({p, 1, {}});
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (std::find(c.matched.begin(), c.matched.end(), i) == c.matched.end())
                expected.push_back(QString::number(i));
        UnmatchedLineSource kept(all, matches);
        ASSERT_EQ(kept.lineCount(), expected.size());
        for (int round = 0; round < 2; ++round)
            for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(kept.line(k).summary, expected[k]) << k;
        for (std::size_t k = expected.size(); k-- > 0;) EXPECT_EQ(kept.line(k).summary, expected[k]) << k;
    }
}

}  // namespace
}  // namespace brevantor::suite
