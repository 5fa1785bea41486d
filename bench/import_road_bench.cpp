// The import dialog's 引入 over a result grid of a million lines: the look for
// lines already posted, then the posting, through StatementImport (the
// posting takes the lines the look checked) against the same look followed
// by a posting that checks every line again. The suite is a stand-in whose
// look and posting only read every line of their source, so the figures are
// the component's own work.
//   build/bench/import_road_bench --benchmark_repetitions=5
#include "core/MessageService.h"
#include "grid/GridModel.h"
#include "host/HostContext.h"
#include "importrun/PostResults.h"
#include "importrun/ResultGrid.h"
#include "importrun/StatementImport.h"
#include "suiteapi/BankNoteReview.h"
#include "suiteapi/BankStatementServer.h"
#include "suiteapi/CMData.h"
#include "suiteapi/ComponentRegistry.h"
#include "suiteapi/ProgIds.h"
#include "suiteapi/SettTypeInfo.h"
#include "suiteapi/ShareProps.h"
#include "suiteapi/SystemProfile.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

using namespace brevantor;

namespace {

// Sizes the grid, the fill below and the item count of both benchmarks, so items per second means
// grid lines per second.
constexpr int kLines = 1000000;

// Reads every line of a source, as a server binding them would.
std::size_t readEvery(suiteapi::PostingLineSource& lines) {
    // The sum has no meaning of its own. It gives the loop a result, which the callers hand to
    // DoNotOptimize so that the compiler cannot drop the reads.
    std::size_t sum = 0;
    for (std::size_t i = 0; i < lines.lineCount(); ++i) sum += static_cast<std::size_t>(lines.line(i).debit);
    return sum;
}

// Answers 6 to every Item, whatever is asked, and a year of 12 periods; 6 is also the period of
// kJune.
class Profile : public suiteapi::SystemProfile {
public:
    core::Variant Item(const QString&, const QString&) override { return core::Variant::int32(6); }
    std::int32_t GLGetPeriodCount() override { return 12; }
    void Refresh() override {}
};

class GLData : public suiteapi::GLData {
public:
    std::shared_ptr<suiteapi::SystemProfile> SystemProfile() override { return profile_; }

private:
    std::shared_ptr<Profile> profile_ = std::make_shared<Profile>();
};

// June 2003: day numbers 37773 to 37802.
class CMData : public suiteapi::CMData {
public:
    // The overload with two arguments gives the first day of the period and the one with three the
    // last, whatever period is asked for. The grid's dates, 2003-6-1 to 2003-6-30, all lie between
    // them.
    core::Date IEPeriodToDate(std::int32_t, std::int32_t) override { return {37773}; }
    core::Date IEPeriodToDate(std::int32_t, std::int32_t, std::int16_t) override { return {37802}; }
};

// The settlement types by name and id. The names must cover every type text the grid is filled
// with: there it is 支票 or empty.
class SettTypes : public suiteapi::SettTypeInfo {
public:
    core::RecordSet GetList(const QString&) override {
        core::RecordSet set(QStringList{"FName", "FItemID"});
        set.appendRow({core::Variant::text("支票"), core::Variant::int32(11)});
        set.appendRow({core::Variant::text("电汇"), core::Variant::int32(12)});
        return set;
    }
};

// Only AppendFrom reads its lines. Append leaves its record list untouched, so a posting sent
// through it would show no reading cost.
class BankNotes : public suiteapi::BankNoteUpdate {
public:
    void Append(const QString&, std::int32_t, std::int32_t, std::int32_t, const QString&, core::KeyedRecordList&,
                std::int16_t) override {}
    void AppendFrom(const QString&, std::int32_t, std::int32_t, std::int32_t, const QString&,
                    suiteapi::PostingLineSource& lines, std::int16_t) override {
        benchmark::DoNotOptimize(readEvery(lines));
    }
};

// Every look answers with an empty list, meaning that no line is posted already. FindPostedFrom
// still reads the whole source first, so a look bears the cost of producing each line.
class Review : public suiteapi::BankNoteReview {
public:
    std::vector<suiteapi::PostedMatch> AppendChecked(const QString&, std::int32_t, std::int32_t, std::int32_t,
                                                     const QString&, core::KeyedRecordList&, suiteapi::PostedLines,
                                                     bool) override {
        return {};
    }
    std::vector<suiteapi::PostedMatch> FindPosted(const QString&, std::int32_t,
                                                  const core::KeyedRecordList&) override {
        return {};
    }
    std::vector<suiteapi::PostedMatch> FindPostedFrom(const QString&, std::int32_t,
                                                      suiteapi::PostingLineSource& lines) override {
        benchmark::DoNotOptimize(readEvery(lines));
        return {};
    }
};

class Props : public suiteapi::ShareProps {
public:
    suiteapi::SharedProperty GetProperty(std::int32_t, const QString&) override {
        return {core::Variant::text("store=bench"), nullptr};
    }
};

// Answers every message with OK at once, so no run waits for a user. Errors reported here are
// dropped; a posting that fails shows only in the outcome's status, which both benchmarks check.
class Silent : public core::MessageService {
public:
    int showMessage(const std::string&, int, const std::string&) override { return core::kButtonOk; }
    void reportError(const core::RuntimeError&) override {}
};

// The suite, and a result grid of kLines lines that pass every check.
struct Import {
    // The context is built from the registry and the messages, so both are declared before it:
    // members are destroyed in reverse order, and the context goes first.
    suiteapi::ComponentRegistry registry;
    Silent messages;
    std::unique_ptr<host::HostContext> context;
    grid::GridModel grid;

    Import() {
        registry.registerClass(suiteapi::progid::kGLData, [] { return std::make_shared<GLData>(); });
        registry.registerClass(suiteapi::progid::kCMData, [] { return std::make_shared<CMData>(); });
        registry.registerClass(suiteapi::progid::kSettTypeInfo, [] { return std::make_shared<SettTypes>(); });
        registry.registerClass(suiteapi::progid::kBankNoteUpdate, [] { return std::make_shared<BankNotes>(); });
        registry.registerClass(suiteapi::progid::kBankNoteReview, [] { return std::make_shared<Review>(); });
        registry.registerClass(suiteapi::progid::kShareProps, [] { return std::make_shared<Props>(); });
        context = std::make_unique<host::HostContext>(registry, messages);

        importrun::setupResultGrid(grid);
        grid.setMaxRows(kLines);
        std::vector<QString> dates, summaries, types, codes, debits, credits;
        for (int i = 0; i < kLines; ++i) {
            dates.push_back(QStringLiteral("2003-6-%1").arg(1 + i % 30));
            summaries.push_back(QStringLiteral("货款%1").arg(i % 17));
            types.push_back(i % 3 ? QStringLiteral("支票") : QString());
            codes.push_back(QString::number(i));
            debits.push_back(i % 2 ? QStringLiteral("%1.50").arg(i % 1000 + 1) : QStringLiteral("0"));
            credits.push_back(i % 2 ? QStringLiteral("0") : QStringLiteral("%1.25").arg(i % 700 + 1));
        }
        // The order of this list decides the grid columns, from 1 for the dates to 6 for the
        // credits, each filled from row 1 down. A change in the order puts texts under the wrong
        // column.
        int col = 1;
        for (const auto* texts : {&dates, &summaries, &types, &codes, &debits, &credits})
            grid.setColumnTexts(col++, 1, std::span<const QString>(*texts));
    }
};

// Year and period must match the June 2003 dates in the grid and the day range CMData gives.
const importrun::PostingTarget kJune{1001, 2003, 6, "2003年6期", "出纳"};

Import& import() {
    // Built on the first call and kept for the whole process. Both benchmarks call this before
    // their timed loop, so filling the grid is in neither figure, and both work on the same lines.
    static Import shared;
    return shared;
}

// The road: the posting takes the lines the look checked.
void BM_LookThenPost(benchmark::State& state) {
    Import& in = import();
    importrun::StatementImport road(*in.context, in.grid);
    for (auto _ : state) {
        // The look has to come first in each iteration, on the same StatementImport, because the
        // posting takes over the lines it checked.
        benchmark::DoNotOptimize(road.findPosted(kJune));
        const importrun::PostingOutcome outcome = road.post(kJune);
        // A posting that stops early would look fast, so any other status marks the run as an
        // error.
        if (outcome.status != importrun::PostingOutcome::Status::Posted) state.SkipWithError("not posted");
    }
    // A line counts once per iteration, although it goes through both the look and the posting.
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The same look, then a posting that checks every line again.
void BM_LookThenPostCheckingAgain(benchmark::State& state) {
    Import& in = import();
    importrun::StatementImport road(*in.context, in.grid);
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.findPosted(kJune));
        // The free function gets the context and the grid but not `road`, so it has no access to
        // what the look checked. The look is the same as above, which leaves the second check as
        // the difference between the two figures.
        const importrun::PostingOutcome outcome = importrun::postResultLines(*in.context, in.grid, kJune);
        if (outcome.status != importrun::PostingOutcome::Status::Posted) state.SkipWithError("not posted");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_LookThenPost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookThenPostCheckingAgain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
