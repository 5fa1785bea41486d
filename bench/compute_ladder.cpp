// The command line's compute of a prepared statement, stopped after a stage,
// so that what each stage adds can be timed as a whole process
// (bench/ladder.sh):
//
//     compute_ladder read DIR FILE       read and split every run (the pieces on the pool)
//     compute_ladder formulas DIR FILE   … and evaluate the standard scheme's six formulas over each run
//     compute_ladder lines DIR FILE      … and make the result lines into the grid: the whole computation
//                                        (StatementImport::computeFile, as "brevantor compute" runs it)
//
// Each prints one line: the stage, the rows read, and what the stage made of
// them (the formulas' failed cells; the lines with their debit and credit
// sums, as "brevantor compute --summary" gives them), so that the stages are
// seen to do their work and the last one to agree with the program. The
// threads are the process's pool (BREVANTOR_THREADS).
#include "core/MessageService.h"
#include "core/RecordSet.h"
#include "core/ThreadPool.h"
#include "core/UserSettings.h"
#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "grid/GridModel.h"
#include "host/HostContext.h"
#include "importrun/ResultTotals.h"
#include "importrun/StatementImport.h"
#include "statement/StatementBlockReader.h"
#include "suiteapi/ComponentRegistry.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace brevantor;

namespace {

// The standard scheme's six formulas, in the result grid's column order.
const std::array<const char16_t*, 6> kFormulas = {
    u"mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)",          u"Left(F5,Instr(1,F5,'-')-1)",
    u"Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))",   u"trim(F1)",
    u"IIF(cdbl(F6)>=0,F6,0)",                               u"IIF(cdbl(F6)<0,0-cdbl(F6),0)"};
const std::array<const char*, 6> kFields = {"日期", "结算方式", "结算号", "摘要", "借方金额", "贷方金额"};

core::RecordSet schemeRows() {
    core::RecordSet rows(QStringList{"FID", "FDesignname", "FColumnName", "FFormula"});
    for (int i = 0; i < 6; ++i)
        rows.appendRow({core::Variant::int32(i + 1), core::Variant::text("ladder"), core::Variant::text(kFields[i]),
                        core::Variant::text(QString::fromStdU16String(kFormulas[static_cast<std::size_t>(i)]))});
    return rows;
}

class MemorySettings : public core::UserSettings {
public:
    std::string loadUserSetting(const std::string&, const std::string&, const std::string& key,
                                const std::string& defaultValue) override {
        const auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void storeUserSetting(const std::string&, const std::string&, const std::string& key,
                          const std::string& value) override {
        values_[key] = value;
    }

private:
    std::map<std::string, std::string> values_;
};

class Silent : public core::MessageService {
public:
    int showMessage(const std::string&, int, const std::string&) override { return core::kButtonOk; }
    void reportError(const core::RuntimeError&) override {}
};

// The runs as the command line reads them: a piece a thread.
std::unique_ptr<statement::StatementBlockReader> openRuns(const std::string& directory, const std::string& file) {
    const unsigned threads = core::ThreadPool::shared().threadCount();
    auto reader = statement::StatementBlockReader::open(directory, file, (std::size_t(1) << 18) * threads);
    if (reader) reader->setPieces(threads);
    return reader;
}

int readAndEvaluate(const std::string& directory, const std::string& file, bool evaluate) {
    auto reader = openRuns(directory, file);
    if (!reader) {
        std::fprintf(stderr, "compute_ladder: the file is not read in runs\n");
        return 1;
    }
    std::array<formula::CompiledFormula, 6> compiled = {
        formula::CompiledFormula::compile(kFormulas[0], reader->columnCount()),
        formula::CompiledFormula::compile(kFormulas[1], reader->columnCount()),
        formula::CompiledFormula::compile(kFormulas[2], reader->columnCount()),
        formula::CompiledFormula::compile(kFormulas[3], reader->columnCount()),
        formula::CompiledFormula::compile(kFormulas[4], reader->columnCount()),
        formula::CompiledFormula::compile(kFormulas[5], reader->columnCount())};
    std::array<const formula::CompiledFormula*, 6> formulas{};
    for (std::size_t c = 0; c < formulas.size(); ++c) formulas[c] = &compiled[c];
    std::array<formula::CompiledColumn, 6> values;
    const unsigned threads = core::ThreadPool::shared().threadCount();
    statement::StatementTable block;
    std::size_t rows = 0, failed = 0;
    statement::StatementBlockReader::Status status;
    while ((status = reader->next(block)) == statement::StatementBlockReader::Status::Block) {
        rows += block.rowCount();
        if (!evaluate) continue;
        formula::evaluateColumns(formulas, block, 0, block.rowCount(), values, threads, core::ThreadPool::shared());
        for (const formula::CompiledColumn& column : values)
            for (std::size_t i = 0; i < column.size(); ++i) failed += column.failed(i);
    }
    if (status == statement::StatementBlockReader::Status::NeedsWholeFile) {
        std::fprintf(stderr, "compute_ladder: the file is not read in runs\n");
        return 1;
    }
    if (evaluate)
        std::printf("formulas rows=%zu failed=%zu\n", rows, failed);
    else
        std::printf("read rows=%zu\n", rows);
    return 0;
}

int computeLines(const std::string& directory, const std::string& file) {
    suiteapi::ComponentRegistry registry;
    Silent messages;
    host::HostContext context(registry, messages);
    grid::GridModel grid;
    importrun::StatementImport import(context, grid);
    MemorySettings settings;
    core::RecordSet scheme = schemeRows();
    import.computeFile(directory, file, &settings, scheme, "ladder");
    const importrun::ResultTotals totals = importrun::totalResultLines(grid);
    std::printf("lines rows=%d debit=%s credit=%s\n", totals.rows, importrun::sumText(totals.debit).toUtf8().constData(),
                importrun::sumText(totals.credit).toUtf8().constData());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: compute_ladder read|formulas|lines DIR FILE\n");
        return 2;
    }
    const std::string stage = argv[1], directory = std::string(argv[2]) + "/", file = argv[3];
    if (stage == "read" || stage == "formulas") return readAndEvaluate(directory, file, stage == "formulas");
    if (stage == "lines") return computeLines(directory, file);
    std::fprintf(stderr, "compute_ladder: no stage %s\n", stage.c_str());
    return 2;
}
