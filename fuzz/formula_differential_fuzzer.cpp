// libFuzzer target: the compiled evaluator against the reference evaluator.
// The input is the formula and the row's fields, separated by NUL bytes:
//     formula \0 field0 \0 field1 …
// each as UTF-8; a field of the single byte 0x01 is null. The row has as many
// columns as fields (at most 16). Any difference of kind, value, text form
// or message between the reference and the compiled evaluator aborts: one
// row at a time, and in bulk over a table of the row, its fields turned by
// one place after another and a row of nulls, both a step at a time over
// the rows together and row after row, the rows repeated so that a pass
// holds rows that fail at different steps.
#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "formula/FormulaEvaluator.h"
#include "formula/FormulaResult.h"
#include "textforms/Utf.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brevantor::formula;

using Fields = std::vector<std::optional<std::u16string>>;

class RowsTable {
public:
    RowsTable(int columns, std::vector<Fields> rows) : columns_(columns), rows_(std::move(rows)) {}
    int columnCount() const { return columns_; }
    std::size_t rowCount() const { return rows_.size(); }
    std::optional<std::u16string_view> value(std::size_t row, int column) const {
        const auto& cell = rows_[row][static_cast<std::size_t>(column)];
        if (!cell) return std::nullopt;
        return std::u16string_view(*cell);
    }

private:
    int columns_;
    std::vector<Fields> rows_;
};

FormulaResult resultOf(const CompiledColumn& column, std::size_t r) {
    return column.failed(r) ? FormulaResult::failure(std::u16string(column.message(r)))
                            : FormulaResult::success(toFormulaValue(column.cells[r]));
}

[[noreturn]] void differ(const std::u16string& formula, const FormulaResult& reference, const FormulaResult& compiled,
                         const char* path) {
    auto show = [](const FormulaResult& r) {
        return r.failed() ? "failure \"" + brevantor::textforms::toUtf8(r.message) + "\""
                          : std::string(typeName(r.value.kind())) + " \"" + brevantor::textforms::toUtf8(valueText(r.value)) + "\"";
    };
    std::fprintf(stderr, "difference (%s) on \"%s\": reference %s, compiled %s\n", path, brevantor::textforms::toUtf8(formula).c_str(),
                 show(reference).c_str(), show(compiled).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t nul = input.find('\0', start);
        parts.push_back(input.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
        if (nul == std::string_view::npos) break;
        start = nul + 1;
    }
    if (parts.size() > 17) parts.resize(17);
    const std::u16string formula = brevantor::textforms::toUtf16(parts[0]);
    Fields fields;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "\x01") fields.emplace_back(std::nullopt);
        else fields.emplace_back(brevantor::textforms::toUtf16(parts[i]));
    }
    const int columns = static_cast<int>(fields.size());
    const VectorRow row(fields);

    FormulaEvaluator reference;
    const FormulaResult expected = reference.EvaluateFormula(formula, row);
    const CompiledFormula compiled = CompiledFormula::compile(formula, row.fieldCount());
    const FormulaResult one = compiled.evaluate(row);
    if (!sameResult(expected, one)) differ(formula, expected, one, "one row");

    // The row, each turn of its fields and a row of nulls, three times over.
    std::vector<Fields> variants{fields};
    for (int turn = 1; turn < columns; ++turn) {
        Fields turned(fields.size());
        for (std::size_t c = 0; c < fields.size(); ++c)
            turned[c] = fields[(c + static_cast<std::size_t>(turn)) % fields.size()];
        variants.push_back(std::move(turned));
    }
    if (columns > 0) variants.emplace_back(fields.size());
    std::vector<FormulaResult> wanted{expected};
    for (std::size_t v = 1; v < variants.size(); ++v)
        wanted.push_back(reference.EvaluateFormula(formula, VectorRow(variants[v])));
    std::vector<Fields> rows;
    for (int copy = 0; copy < 3; ++copy) rows.insert(rows.end(), variants.begin(), variants.end());
    const RowsTable table(columns, std::move(rows));
    const CompiledFormula* const formulas[] = {&compiled};
    CompiledColumn passes, rowAfterRow;
    evaluateColumns(formulas, table, 0, table.rowCount(), std::span<CompiledColumn>(&passes, 1));
    evaluateColumnsRowAfterRow(formulas, table, 0, table.rowCount(), std::span<CompiledColumn>(&rowAfterRow, 1));
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const FormulaResult& want = wanted[r % variants.size()];
        const FormulaResult stepped = resultOf(passes, r);
        if (!sameResult(want, stepped)) differ(formula, want, stepped, "a step at a time");
        const FormulaResult rowByRow = resultOf(rowAfterRow, r);
        if (!sameResult(want, rowByRow)) differ(formula, want, rowByRow, "row after row");
    }
    return 0;
}
