// EvaluateFormula, the driver: tokenizes, then runs one pass per nesting
// level from the highest down. A pass pairs the "(" and ")" of its level in
// order, reduces each group (as a function call when a function name stands
// before it), lists the values in the replacement table, then replaces each
// group by one token holding its value's text form and category, and
// renumbers the tokens. The final reduction takes what is left.
//
// Decisions:
// - A formula that yields no token (empty, or only blanks and line breaks)
//   fails with the empty message.
// - A group value whose text form is longer than 255 characters cannot be
//   stored into a token; the evaluation fails with the empty message. Inside
//   a function argument and in the final reduction texts have no limit.
// - The tokenizer failing without a message (a token text beyond 255
//   characters) ends the evaluation as a failure too, with the empty message.
#include "formula/FormulaEvaluator.h"

#include <string>

namespace brevantor::formula {

namespace {

std::u16string decimal(std::int64_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

bool blankAfterTrim(const std::u16string& s) { return s.find_first_not_of(u' ') == std::u16string::npos; }

constexpr std::u16string_view kStartField = u"替换开始序号";
constexpr std::u16string_view kEndField = u"替换结束序号";
constexpr std::u16string_view kResultField = u"中间结果";

}  // namespace

void FormulaEvaluator::clearModuleState() {
    currentChar_.reset();
    currentLexeme_.clear();
    scanPos_ = 1;
    formulaText_.clear();
    operandStack_.clear();
    operatorStack_.clear();
    precedence_.reset();
    topOperator_.clear();
    formulaError_.clear();
}

FormulaResult FormulaEvaluator::EvaluateFormula(std::u16string_view formula, const FormulaRow& row) {
    clearModuleState();
    try {
        RecordTable replacements;
        replacements.declareField(std::u16string(kStartField), FieldKind::Int32);
        replacements.declareField(std::u16string(kEndField), FieldKind::Int32);
        replacements.declareField(std::u16string(kResultField), FieldKind::Value);

        std::optional<RecordTable> table = TokenizeFormula(formula, row);
        if (!table || !blankAfterTrim(formulaError_)) return FormulaResult::failure(formulaError_);
        RecordTable& tokens = *table;

        tokens.setSort(u"嵌套层次 desc");
        if (tokens.eof()) return FormulaResult::failure(formulaError_);  // no token at all
        std::int32_t level = tokens.readInt(kLevelColumn);

        while (level > 0) {
            // Collect and reduce the groups of this level.
            tokens.setFilter(u"");
            tokens.setSort(u"序号");
            std::int32_t opening = -1;
            std::int32_t closing = -1;
            std::int32_t categoryBefore = 0;
            for (tokens.moveFirst(); !tokens.eof(); tokens.moveNext()) {
                if (tokens.readInt(kLevelColumn) != level) continue;
                const std::int32_t seq = tokens.readInt(kSeqColumn);
                if (opening == -1 && closing == -1) {
                    opening = seq;
                    tokens.movePrevious();
                    categoryBefore = tokens.bof() ? 0 : tokens.readInt(kCategoryColumn);
                    tokens.moveNext();
                } else if (closing == -1) {
                    closing = seq;
                    RecordTable cursor = tokens.clone();
                    FormulaValue value;
                    if (category::isFunction(categoryBefore)) {
                        value = EvaluateFunctionCall(cursor, row, opening - 1, closing);
                        opening -= 1;
                    } else {
                        value = ReduceTokens(cursor, row, opening, closing);
                    }
                    if (value.isError()) return FormulaResult::failure(formulaError_);
                    replacements.appendRow({{kStartField, opening}, {kEndField, closing}, {kResultField, value}});
                    opening = -1;
                    closing = -1;
                }
            }

            // Replace, from the last group to the first.
            for (replacements.moveLast(); !replacements.bof(); replacements.movePrevious()) {
                const std::int32_t from = replacements.readInt(0);
                const std::int32_t to = replacements.readInt(1);
                const FormulaValue value = replacements.readValue(2);
                tokens.setFilter(u"序号=" + decimal(from));
                const std::int32_t cat = categoryOfKind(value.kind());
                if (cat != 0) tokens.write(kCategoryColumn, cat);
                tokens.write(kValueColumn, value);  // its text form; beyond 255 characters this fails
                tokens.write(kLevelColumn, 0);
                tokens.setFilter(u"序号 >" + decimal(from) + u" and 序号 <=" + decimal(to));
                for (; !tokens.eof(); tokens.moveNext()) tokens.deleteCurrent();
            }

            // Renumber 1, 2, 3, … in order.
            tokens.setFilter(u"");
            tokens.setSort(u"序号");
            std::int32_t next = 1;
            for (tokens.moveFirst(); !tokens.eof(); tokens.moveNext()) tokens.write(kSeqColumn, next++);

            for (replacements.moveFirst(); !replacements.eof(); replacements.moveNext()) replacements.deleteCurrent();
            --level;
        }

        tokens.setFilter(u"");
        RecordTable cursor = tokens.clone();
        FormulaValue value = ReduceTokens(cursor, row, 1, tokens.count());
        if (value.isError()) return FormulaResult::failure(formulaError_);
        return FormulaResult::success(std::move(value));
    } catch (const RecordTableError&) {
        return FormulaResult::failure(formulaError_);
    }
}

TokenizeResult FormulaEvaluator::tokenize(std::u16string_view formula, int columnCount) {
    clearModuleState();
    TokenizeResult result;
    const EmptyRow row(columnCount);
    std::optional<RecordTable> table = TokenizeFormula(formula, row);
    if (!table) {
        result.message = formulaError_;
        return result;
    }
    result.ok = true;
    result.tokens = listTokens(*table);
    return result;
}

FormulaResult EvaluateFormula(std::u16string_view formula, const FormulaRow& row) {
    FormulaEvaluator evaluator;
    return evaluator.EvaluateFormula(formula, row);
}

}  // namespace brevantor::formula
