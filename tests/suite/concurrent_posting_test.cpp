// Eight processes that open the same new store and post into the same
// account and period at the same moment all succeed, each told the right
// count, while two more edit schemes, and contend for one name in two letter
// cases: every line is there once, each posting's lines together and in
// order, each scheme whole, each contended name taken once; on both engines.
#include "ChildProcesses.h"
#include "SuiteFixture.h"

#include "suite/DemoData.h"
#include "suite/LineData.h"
#include "suite/detail/SchemeData.h"
#include "suite/detail/StoreCheck.h"
#include "suite/detail/SuiteError.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/ProgIds.h"

#include <map>
#include <set>

namespace brevantor::suite {
namespace {

constexpr int kPosters = 8;
constexpr int kPostings = 4;          // per poster
constexpr int kLinesPerPosting = 500;  // 2,000 lines per poster; bench/stress_posting.sh posts 10,000
constexpr int kEditors = 2;
constexpr int kEditRounds = 15;

struct Suite {
    std::shared_ptr<EmbeddedSuite> suite = EmbeddedSuite::create();
    suiteapi::ComponentRegistry registry;
    QString props;
    explicit Suite(const QString& url) {
        suite->registerWith(registry);
        props = suite->logOn(url, {}, StoreOpening::CreateIfMissing);
    }
};

// Opens the store (all children race to create it), adds the demo data, posts.
int post(const QString& url, int poster) {
    Suite s(url);
    addDemoData(s.suite->processSession().store);
    for (int p = 0; p < kPostings; ++p) {
        core::KeyedRecordList list;
        for (int i = 0; i < kLinesPerPosting; ++i)
            list.add(testing::postedRecord(2003, 6, 1 + i % 30, QString("进程%1-%2-%3").arg(poster).arg(p).arg(i),
                                           core::Variant(), "", i + 1, 0));
        s.registry.create<suiteapi::BankNoteUpdate>(suiteapi::progid::kBankNoteUpdate)
            ->Append(s.props, 1001, 2003, 6, QString("出纳%1").arg(poster), list, 1);
        if (list.count() != static_cast<std::size_t>(kLinesPerPosting)) return 2;
    }
    return 0;
}

// Makes, changes, copies and deletes schemes of its own, and tries to take
// "Shared N" (editor 0) or "SHARED N" (editor 1) in each round.
int editSchemes(const QString& url, int editor) {
    Suite s(url);
    auto update = s.registry.create<suiteapi::ImportUpdate>(suiteapi::progid::kImportUpdate);
    for (int round = 0; round < kEditRounds; ++round) {
        const QString own = QString("编辑%1-%2").arg(editor).arg(round);
        update->InsertImportSet(s.props, own);
        update->UpdateFormula(s.props, own, "摘要", QString("trim(F%1)").arg(round));
        update->SaveAsImportSet(s.props, own, own + "副本");
        if (round % 2) update->DeleteImportSet(s.props, own);
        try {
            update->InsertImportSet(s.props, QString(editor ? "SHARED %1" : "Shared %1").arg(round));
        } catch (const core::RuntimeError& e) {
            // Losing the name to the other editor is the one refusal allowed.
            if (e.number() != kRefused || e.description().find("已经存在") == std::string::npos) throw;
        }
    }
    return 0;
}

class ConcurrentPosting : public ::testing::TestWithParam<testing::Engine> {
protected:
    void SetUp() override { BREVANTOR_SKIP_WITHOUT(testStore); }
    testing::TestStore testStore{GetParam()};
};

TEST_P(ConcurrentPosting, EveryLineIsThereOnceAndSchemeEditsStayWhole) {
    const QString url = testStore.url();
    testing::ChildProcesses children;
    for (int poster = 0; poster < kPosters; ++poster) children.spawn([&, poster] { return post(url, poster); });
    for (int editor = 0; editor < kEditors; ++editor)
        children.spawn([&, editor] { return editSchemes(url, editor); });
    children.go();
    for (int status : children.wait()) EXPECT_EQ(status, 0);

    Store store(StoreUrl::parse(url));
    EXPECT_EQ(integrityProblems(store), QStringList());
    const std::vector<PostedLine> lines = LineData(store).lines({1001, 2003, 6});
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kPosters * kPostings * kLinesPerPosting));
    std::set<QString> summaries;
    std::set<std::int64_t> finished;
    std::int64_t current = 0;
    int place = 0;
    for (const PostedLine& line : lines) {
        EXPECT_TRUE(summaries.insert(line.line.summary).second) << "twice: " << line.line.summary.toStdString();
        if (line.posting != current) {  // each posting's lines together, in list order
            EXPECT_TRUE(finished.insert(line.posting).second) << "posting " << line.posting << " split";
            current = line.posting;
            place = 0;
        }
        EXPECT_EQ(line.line.debit, ++place) << "posting " << line.posting;
        EXPECT_EQ(line.user, line.line.summary.section('-', 0, 0).replace("进程", "出纳"));
    }
    EXPECT_EQ(finished.size(), static_cast<std::size_t>(kPosters * kPostings));

    // Schemes: the demo scheme once, each editor's own as edited, each
    // contended name taken by exactly one editor.
    std::map<QString, int> rowsOf;
    std::map<QString, QString> summaryFormula;
    core::RecordSet set = SchemeData(store).importSet();
    for (set.moveFirst(); !set.atEnd(); set.moveNext()) {
        const QString name = set.field("FDesignname").asText();
        ++rowsOf[name];
        if (set.field("FColumnName").asText() == "摘要") summaryFormula[name] = set.field("FFormula").asText();
    }
    EXPECT_EQ(rowsOf.count("工行标准"), 1u);
    for (int editor = 0; editor < kEditors; ++editor)
        for (int round = 0; round < kEditRounds; ++round) {
            const QString own = QString("编辑%1-%2").arg(editor).arg(round);
            EXPECT_EQ(rowsOf.count(own), round % 2 ? 0u : 1u) << own.toStdString();
            EXPECT_EQ(summaryFormula[own + "副本"], QString("trim(F%1)").arg(round));
        }
    for (int round = 0; round < kEditRounds; ++round) {
        const int taken = static_cast<int>(rowsOf.count(QString("Shared %1").arg(round)) +
                                           rowsOf.count(QString("SHARED %1").arg(round)));
        EXPECT_EQ(taken, 1) << "round " << round;
    }
    for (const auto& [name, rows] : rowsOf) EXPECT_EQ(rows, 6) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentPosting, testing::kEngines, testing::engineName);

}  // namespace
}  // namespace brevantor::suite
