// libFuzzer target: the compiled evaluator against the reference evaluator.
// The input is the formula and the row's fields, separated by NUL bytes:
//     formula \0 field0 \0 field1 …
// each as UTF-8; a field of the single byte 0x01 is null. The row has as many
// columns as fields (at most 16). Any difference of kind, value, text form
// or message between the two, one row at a time or in bulk, aborts.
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
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brevantor::formula;

class OneRowTable {
public:
    explicit OneRowTable(const VectorRow& row) : row_(row) {}
    int columnCount() const { return row_.fieldCount(); }
    std::optional<std::u16string_view> value(std::size_t, int column) const { return row_.field(column); }

private:
    const VectorRow& row_;
};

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
    std::vector<std::optional<std::u16string>> fields;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "\x01") fields.emplace_back(std::nullopt);
        else fields.emplace_back(brevantor::textforms::toUtf16(parts[i]));
    }
    const VectorRow row(std::move(fields));

    FormulaEvaluator reference;
    const FormulaResult expected = reference.EvaluateFormula(formula, row);
    const CompiledFormula compiled = CompiledFormula::compile(formula, row.fieldCount());
    const FormulaResult one = compiled.evaluate(row);
    if (!sameResult(expected, one)) differ(formula, expected, one, "one row");

    const OneRowTable table(row);
    CompiledColumn column;
    evaluateRows(compiled, table, 0, 1, column);
    const FormulaResult bulk = column.failed(0) ? FormulaResult::failure(std::u16string(column.message(0)))
                                                : FormulaResult::success(toFormulaValue(column.cells[0]));
    if (!sameResult(expected, bulk)) differ(formula, expected, bulk, "bulk");
    return 0;
}
