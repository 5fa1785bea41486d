// EvaluateFunctionCall: one call of a built-in function whose argument list
// holds no parentheses any more. Splits the list at its commas, checks their
// number, reduces every argument (all of them, iif's too) and applies the
// function.
#include "formula/FormulaEvaluator.h"

#include "formula/BuiltinFunctions.h"

#include <string>

namespace brevantor::formula {

namespace {

std::u16string seqFilter(std::int64_t seq) {
    const std::string digits = std::to_string(seq);
    return u"序号=" + std::u16string(digits.begin(), digits.end());
}

constexpr std::u16string_view kStartField = u"替换开始序号";
constexpr std::u16string_view kEndField = u"替换结束序号";
constexpr std::u16string_view kResultField = u"中间结果";

}  // namespace

FormulaValue FormulaEvaluator::EvaluateFunctionCall(RecordTable& tokens, const FormulaRow& row, std::int32_t nameSeq,
                                                    std::int32_t closeSeq) {
    try {
        RecordTable arguments;
        arguments.declareField(std::u16string(kStartField), FieldKind::Int32);
        arguments.declareField(std::u16string(kEndField), FieldKind::Int32);
        arguments.declareField(std::u16string(kResultField), FieldKind::Value);

        std::vector<std::int32_t> commas;
        for (std::int64_t seq = nameSeq; seq <= closeSeq; ++seq) {
            tokens.setFilter(seqFilter(seq));
            if (!tokens.eof() && tokens.readInt(kCategoryColumn) == category::kComma)
                commas.push_back(static_cast<std::int32_t>(seq));
        }

        tokens.setFilter(seqFilter(nameSeq));
        const std::int32_t functionCategory = tokens.readInt(kCategoryColumn);
        const std::u16string name = tokens.readText(kValueColumn);
        const BuiltinFunction* function = builtinFunction(functionCategory);
        if (!function) return FormulaValue::error();
        if (commas.size() != static_cast<std::size_t>(function->commas)) {
            formulaError_ = u"函数" + name + u"的参数数目不对!";
            return FormulaValue::error();
        }

        // One range per argument: after "(" or a comma up to before the next
        // comma or the ")".
        std::int32_t first = nameSeq + 2;
        for (std::size_t i = 0; i <= commas.size(); ++i) {
            const std::int32_t last = i < commas.size() ? commas[i] - 1 : closeSeq - 1;
            arguments.appendRow({{kStartField, first}, {kEndField, last}, {kResultField, FormulaValue::text(u"")}});
            if (i < commas.size()) first = commas[i] + 1;
        }

        std::vector<FormulaValue> values;
        for (arguments.moveFirst(); !arguments.eof(); arguments.moveNext()) {
            FormulaValue value = ReduceTokens(tokens, row, arguments.readInt(0), arguments.readInt(1));
            if (value.isError()) return value;
            arguments.write(2, value);
            values.push_back(std::move(value));
        }
        return applyBuiltinFunction(functionCategory, values);
    } catch (const RecordTableError&) {
        return FormulaValue::error();
    }
}

}  // namespace brevantor::formula
