// ReduceTokens: the operator-precedence reduction of one range of tokens with
// an operand stack and an operator stack, driven by the relation table. The
// end marker "#" stands right after the range while the walk runs: appended
// when the range reaches the last token ("delete" mode), otherwise written
// over the token there and put back afterwards ("update" mode).
#include "formula/FormulaEvaluator.h"

#include "textforms/DateText.h"
#include "textforms/NumberText.h"
#include "formula/detail/Operators.h"
#include "formula/detail/ValueConversions.h"

#include <string>

namespace brevantor::formula {

namespace {

// Evaluates a range of tokens by shifting and reducing on two stacks. ReduceTokens puts "#" at the
// bottom of the operator stack, fetches each token by its 序号 through a filter, pushes operands as
// values and compares other tokens with topOperator_ to choose between shifting, matching and
// reducing. topOperator_ mirrors the text of the operator stack's top, so pushes and pops must go
// through PushStack and PopStack. Failures come back as an error value, with formulaError_ set for
// mismatched kinds and missing relations.
std::u16string decimal(std::int64_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// One number comparison on one field, the shape that RecordTable answers from its index when 序号 is
// an Int32 field.
std::u16string seqFilter(std::int64_t seq) { return u"序号=" + decimal(seq); }

constexpr std::u16string_view kEndSymbol = u"#";

}  // namespace

// Leaves topOperator_ as it was, so "#" must be pushed before the first comparison.
void FormulaEvaluator::NewReductionStacks() {
    operandStack_.clear();
    operatorStack_.clear();
}

void FormulaEvaluator::PushStack(std::u16string_view name, FormulaValue value) {
    if (name == kOperandStackName) {
        operandStack_.push_back(std::move(value));
    } else if (name == kOperatorStackName) {
        // Taken before value is moved from on the next line.
        topOperator_ = valueText(value);
        operatorStack_.push_back(std::move(value));
    }
}

FormulaValue FormulaEvaluator::PopStack(std::u16string_view name) {
    std::vector<FormulaValue>* stack = name == kOperandStackName    ? &operandStack_
                                       : name == kOperatorStackName ? &operatorStack_
                                                                    : nullptr;
    // An empty stack gives an error value, which is how ReduceTokens notices a missing operand.
    if (!stack || stack->empty()) return FormulaValue::error();
    FormulaValue top = std::move(stack->back());
    stack->pop_back();
    if (stack == &operatorStack_) topOperator_ = operatorStack_.empty() ? u"" : valueText(operatorStack_.back());
    return top;
}

std::u16string_view FormulaEvaluator::LookupPrecedence(std::u16string_view stackSymbol, std::u16string_view incoming) {
    // Built at the first lookup and kept for later ones.
    if (!precedence_) precedence_ = BuildPrecedenceTable();
    return precedence_->lookup(stackSymbol, incoming);
}

// The value an operand token stands for, by its category.
FormulaValue FormulaEvaluator::operandOf(std::int32_t category, const std::u16string& text) const {
    // A literal that cannot be read gets a default instead of an error: 0 for numbers, 1 January
    // 1900 for dates, false for any boolean text other than "true" in whatever ASCII case.
    switch (category) {
        case category::kWholeLiteral:
        case category::kNumber: return FormulaValue::number(textforms::readNumber(text).value_or(0.0));
        case category::kBoolean: return FormulaValue::boolean(lowerAscii(text) == u"true");
        case category::kDate: return FormulaValue::date(textforms::readDate(text).value_or(textforms::dayNumberOf(1900, 1, 1)));
        default: return FormulaValue::text(text);
    }
}

// The cursor of tokens serves as working state, so the caller's filter and position are not kept.
FormulaValue FormulaEvaluator::ReduceTokens(RecordTable& tokens, const FormulaRow& row, std::int32_t start,
                                            std::int32_t end) {
    try {
        NewReductionStacks();
        PushStack(kOperatorStackName, FormulaValue::text(std::u16string(kEndSymbol)));

        // Place the end marker at end + 1.
        const bool deleteMode = end == tokens.rowCount();
        // Relies on tokens numbered from 1 without gaps: with 5 tokens, end 5 appends a row 6,
        // while end 3 borrows row 4. Widening comes before the addition, so the sum cannot
        // overflow.
        const std::int64_t markerSeq = static_cast<std::int64_t>(end) + 1;
        std::int32_t savedCategory = 0, savedLevel = 0;
        std::u16string savedValue;
        if (deleteMode) {
            tokens.appendRow({{kSeqField, static_cast<std::int32_t>(markerSeq)},
                              {kCategoryField, category::kEndMarker},
                              {kValueField, std::u16string(kEndSymbol)},
                              {kLevelField, 0}});
        } else {
            tokens.setFilter(seqFilter(markerSeq));
            if (tokens.eof()) return FormulaValue::error();
            // Saved before the writes below replace these three columns. 序号 is not written, so the
            // same filter can find the row again.
            savedCategory = tokens.readInt(kCategoryColumn);
            savedValue = tokens.readText(kValueColumn);
            savedLevel = tokens.readInt(kLevelColumn);
            tokens.write(kCategoryColumn, category::kEndMarker);
            tokens.write(kValueColumn, std::u16string(kEndSymbol));
            tokens.write(kLevelColumn, 0);
        }

        // The walk, token by token, until "#" meets "#".
        bool finished = false;
        for (std::int64_t seq = start; !finished; ++seq) {
            tokens.setFilter(seqFilter(seq));
            if (tokens.eof()) return FormulaValue::error();
            const std::int32_t cat = tokens.readInt(kCategoryColumn);
            std::u16string text = tokens.readText(kValueColumn);

            if (category::isOperand(cat)) {
                PushStack(kOperandStackName, operandOf(cat, text));
                continue;
            }
            if (cat == category::kField) {
                // "f3" or "F3": the column at the position written after the letter.
                std::int64_t position = 0;
                // Stops once position exceeds the field count, so a long run of digits cannot
                // overflow. With 4 fields, "f12" builds 1, then 12, and is refused below.
                for (std::size_t i = 1; i < text.size() && position <= row.fieldCount(); ++i) {
                    if (text[i] < u'0' || text[i] > u'9') return FormulaValue::error();
                    position = position * 10 + (text[i] - u'0');
                }
                // A lone letter has no position; accepted positions run from 0 to fieldCount() -
                // 1.
                if (text.size() < 2 || position >= row.fieldCount()) return FormulaValue::error();
                const auto field = row.field(static_cast<int>(position));
                PushStack(kOperandStackName, FormulaValue::text(field ? std::u16string(*field) : std::u16string()));
                continue;
            }

            // Any other token is an operator symbol (a "," or a function
            // name then finds no relation).
            const std::u16string& incoming = text;
            // One incoming token can cause several reductions before it is shifted or matched.
            for (;;) {
                if (incoming == kEndSymbol && topOperator_ == kEndSymbol) {
                    finished = true;
                    break;
                }
                const std::u16string_view relation = LookupPrecedence(topOperator_, incoming);
                if (relation == u">") {
                    // The right operand was pushed last, so it comes off first.
                    FormulaValue right = PopStack(kOperandStackName);
                    if (right.isError()) return right;
                    FormulaValue left = PopStack(kOperandStackName);
                    if (left.isError()) return left;
                    if (left.kind() != right.kind()) {
                        formulaError_ = u"'" + valueText(right) + u"'和'" + valueText(left) + u"'的类型不匹配!";
                        return FormulaValue::error();
                    }
                    const auto op = symbolOf(topOperator_);
                    if (!op) return FormulaValue::error();
                    FormulaValue result = applyOperator(*op, std::move(left), std::move(right));
                    if (result.isError()) return result;
                    PushStack(kOperandStackName, std::move(result));
                    // Popping resets topOperator_ to the operator below, which the same incoming
                    // token meets next. If "*" relates to "+" as ">", 2*3+4 first leaves 6 as an
                    // operand and then compares "+" with "#".
                    PopStack(kOperatorStackName);
                    continue;
                }
                if (relation == u"=") {
                    // The "(" is popped and its ")" is not pushed, so only the value between them
                    // remains, as an operand.
                    PopStack(kOperatorStackName);
                    break;
                }
                if (relation == u"<") {
                    PushStack(kOperatorStackName, FormulaValue::text(incoming));
                    break;
                }
                formulaError_ = u"'" + topOperator_ + u"'和'" + incoming + u"'之间不存在优先关系!";
                return FormulaValue::error();
            }
        }

        // The last operand standing is the result; any below it are dropped.
        FormulaValue result = PopStack(kOperandStackName);
        // A range without operands ends here, with the error value of an empty stack.
        if (result.isError()) return result;

        // Undo the marker.
        if (deleteMode) {
            tokens.setFilter(u"");
            // Sorting by 序号 puts the marker, which has the highest number, last, so that moveLast
            // stands on it.
            tokens.setSort(u"序号");
            tokens.moveLast();
            tokens.deleteCurrent();
            // Rebuilds the view without the deleted row and returns to the first token; the sort
            // stays set.
            tokens.setFilter(u"");
        } else {
            tokens.setFilter(seqFilter(markerSeq));
            tokens.write(kCategoryColumn, savedCategory);
            tokens.write(kValueColumn, std::move(savedValue));
            tokens.write(kLevelColumn, savedLevel);
        }
        return result;
    } catch (const RecordTableError&) {
        // A table that cannot do what the walk asks; formulaError_ unchanged.
        return FormulaValue::error();
    }
}

}  // namespace brevantor::formula
