// Google Benchmark figures of the formula language and the statement reader
// on a generated bank statement (bench/generate_statement):
//   - nanoseconds per row of each of the six formulas of the standard scheme,
//     by the reference evaluator and by compiled evaluation (in bulk over a
//     block of rows, as the result computation runs it, one thread), and of
//     the six together, a step at a time over passes and row after row;
//   - reading the statement into a StatementTable, in MB/s, and reading it
//     from a file a run of lines at a time (as the command line does).
//   - formulas at the nesting limit and formulas as long as a command-line
//     argument may be, by the reference evaluator (one evaluation) and by
//     compilation (once per file), in milliseconds: the cost of the driver's
//     passes is the depth times the tokens, which the limit bounds.
// The statement is the file named by BREVANTOR_BENCH_STATEMENT, or 1,000,000
// rows made by the generator next to this program.
#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "formula/FormulaEvaluator.h"
#include "statement/StatementBlockReader.h"
#include "statement/StatementReader.h"
#include "statement/StatementRow.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace brevantor;

struct SchemeField {
    const char* name;
    const char16_t* formula;
};

// The standard scheme of the examples page.
constexpr SchemeField kStandardScheme[] = {
    {"date", u"mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)"},
    {"summary", u"trim(F1)"},
    {"settle_type", u"Left(F5,Instr(1,F5,'-')-1)"},
    {"settle_code", u"Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))"},
    {"debit", u"IIF(cdbl(F6)>=0,F6,0)"},
    {"credit", u"IIF(cdbl(F6)<0,0-cdbl(F6),0)"},
};

std::string statementBytes() {
    if (const char* path = std::getenv("BREVANTOR_BENCH_STATEMENT")) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const auto generator = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "generate_statement";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((generator.string() + " 1000000").c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + generator.string());
    std::string bytes;
    char buf[1 << 16];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0;) bytes.append(buf, n);
    return bytes;
}

const std::string& bytes() {
    static const std::string b = statementBytes();
    return b;
}

const statement::StatementTable& table() {
    static const statement::StatementTable t = statement::readStatementBytes(bytes(), {}, "statement.csv");
    return t;
}

// The reference evaluator, one row per iteration, cycling over the first
// 10,000 rows.
void BM_Reference(benchmark::State& state, const char16_t* formula) {
    const auto& t = table();
    formula::FormulaEvaluator evaluator;
    statement::StatementRow row(t, 0);
    const std::size_t cycle = std::min<std::size_t>(t.rowCount(), 10000);
    std::size_t r = 0;
    for (auto _ : state) {
        row.setRow(r);
        benchmark::DoNotOptimize(evaluator.EvaluateFormula(formula, row));
        if (++r == cycle) r = 0;
    }
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Compiled evaluation in bulk: one block of 65,536 rows per iteration into a
// column of results, as the result computation evaluates.
void BM_Compiled(benchmark::State& state, const char16_t* formula) {
    const auto& t = table();
    const formula::CompiledFormula compiled = formula::CompiledFormula::compile(formula, t.columnCount());
    formula::CompiledColumn column;
    const std::size_t block = std::min<std::size_t>(t.rowCount(), 65536);
    std::size_t first = 0;
    for (auto _ : state) {
        formula::evaluateRows(compiled, t, first, block, column);
        benchmark::DoNotOptimize(column.cells.data());
        first += block;
        if (first + block > t.rowCount()) first = 0;
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * block),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The six formulas of the standard scheme together in bulk, one block of
// 65,536 rows per iteration, as the result computation evaluates them: a
// field several formulas read is read and converted once a pass.
// The row after row road (the reference the pass road is held to) with
// `rowAfterRow`.
void BM_CompiledScheme(benchmark::State& state, bool rowAfterRow) {
    const auto& t = table();
    std::vector<formula::CompiledFormula> compiled;
    for (const SchemeField& field : kStandardScheme)
        compiled.push_back(formula::CompiledFormula::compile(field.formula, t.columnCount()));
    std::vector<const formula::CompiledFormula*> formulas;
    for (const formula::CompiledFormula& f : compiled) formulas.push_back(&f);
    std::vector<formula::CompiledColumn> columns(formulas.size());
    const std::size_t block = std::min<std::size_t>(t.rowCount(), 65536);
    std::size_t first = 0;
    for (auto _ : state) {
        const std::span<const formula::CompiledFormula* const> all(formulas);
        if (rowAfterRow)
            formula::evaluateColumnsRowAfterRow(all, t, first, block, std::span<formula::CompiledColumn>(columns));
        else
            formula::evaluateColumns(all, t, first, block, std::span<formula::CompiledColumn>(columns));
        benchmark::DoNotOptimize(columns.back().cells.data());
        first += block;
        if (first + block > t.rowCount()) first = 0;
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * block),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Reading the whole statement from memory into a StatementTable.
void BM_ReadStatement(benchmark::State& state) {
    const std::string& b = bytes();
    for (auto _ : state) {
        statement::StatementTable t = statement::readStatementBytes(b, {}, "statement.csv");
        benchmark::DoNotOptimize(t.rowCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.size()));
}

// The statement in a scratch directory with its Schema.ini (seven columns),
// for the readers that take a file; removed at exit.
struct PreparedDirectory {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("brevantor-bench-" + std::to_string(getpid()));
    PreparedDirectory() {
        std::filesystem::create_directories(path);
        std::ofstream(path / "statement.csv", std::ios::binary) << bytes();
        std::ofstream schema(path / "Schema.ini", std::ios::binary);
        schema << "[statement.csv]\nColNameHeader=False\nFormat=CSVDelimited\n";
        for (int c = 1; c <= 7; ++c) schema << "col" << c << "=F" << c << " char\n";
    }
    ~PreparedDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

std::string preparedDirectory() {
    static const PreparedDirectory directory;
    return directory.path.string() + "/";
}

// Reading the statement file a run of lines at a time (1 MB runs, one
// thread's worth), each run's table dropped for the next.
void BM_ReadStatementInRuns(benchmark::State& state) {
    const std::string directory = preparedDirectory();
    for (auto _ : state) {
        auto reader = statement::StatementBlockReader::open(directory, "statement.csv");
        if (!reader) throw std::runtime_error("the statement cannot be read in runs");
        statement::StatementTable block;
        std::size_t rows = 0;
        while (reader->next(block) == statement::StatementBlockReader::Status::Block) rows += block.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes().size()));
}

// Shapes of formulas that cost the most: nested `depth` deep, repeated to
// about `chars` characters (a command-line argument holds at most 128 KB).
std::u16string nested(const std::u16string& open, const std::u16string& inner, const std::u16string& close,
                      int depth, std::size_t chars) {
    std::u16string one;
    for (int i = 0; i < depth; ++i) one += open;
    one += inner;
    for (int i = 0; i < depth; ++i) one += close;
    std::u16string all = one;
    while (all.size() + one.size() + 1 <= chars) all += u"+" + one;
    return all;
}

struct NestedShape {
    const char* name;
    std::u16string formula;
};

std::vector<NestedShape> nestedShapes() {
    return {
        {"parentheses_100deep", nested(u"(", u"f0", u")", 100, 0)},
        {"mid_100deep", nested(u"mid(", u"f0", u",1,1)", 100, 0)},
        {"iif_100deep", nested(u"iif(1=1,", u"1", u",0)", 100, 0)},
        // At the limit for their length: depth × tokens near 1,000,000.
        {"parentheses_100deep_x49", nested(u"(", u"1", u")", 100, 9900)},
        {"parentheses_7deep_128KB", nested(u"(", u"1", u")", 7, 131000)},
        // One level, as many groups as 128 KB holds: the passes' replacements.
        {"groups_1deep_128KB", nested(u"(", u"1", u")", 1, 131000)},
    };
}

void BM_NestedReference(benchmark::State& state, const std::u16string& formula) {
    formula::FormulaEvaluator evaluator;
    const formula::EmptyRow row(1);
    for (auto _ : state) {
        const formula::FormulaResult result = evaluator.EvaluateFormula(formula, row);
        if (result.failed()) state.SkipWithError("refused");
        benchmark::DoNotOptimize(result);
    }
}

void BM_NestedCompile(benchmark::State& state, const std::u16string& formula) {
    for (auto _ : state) benchmark::DoNotOptimize(formula::CompiledFormula::compile(formula, 1));
}

int registerAll() {
    for (const NestedShape& shape : nestedShapes()) {
        benchmark::RegisterBenchmark((std::string("NestedReference/") + shape.name).c_str(), BM_NestedReference,
                                     shape.formula)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("NestedCompile/") + shape.name).c_str(), BM_NestedCompile,
                                     shape.formula)
            ->Unit(benchmark::kMillisecond);
    }
    for (const SchemeField& field : kStandardScheme) {
        benchmark::RegisterBenchmark((std::string("Reference/") + field.name).c_str(), BM_Reference, field.formula);
        benchmark::RegisterBenchmark((std::string("Compiled/") + field.name).c_str(), BM_Compiled, field.formula);
    }
    benchmark::RegisterBenchmark("CompiledScheme", BM_CompiledScheme, false);
    benchmark::RegisterBenchmark("CompiledSchemeRowAfterRow", BM_CompiledScheme, true);
    benchmark::RegisterBenchmark("ReadStatement", BM_ReadStatement)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("ReadStatementInRuns", BM_ReadStatementInRuns)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
    return 0;
}

const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
