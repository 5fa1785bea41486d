// Operator semantics on numbers, 16-bit whole numbers, texts, booleans and
// dates.
//
// Decision: "/" on two booleans or two 16-bit whole numbers divides their
// numbers (true as -1, false as 0) and gives a number ("Double"), stored with
// category 1002 like every number; dividing by false or 0 fails.
#include "formula/detail/Operators.h"

#include "textforms/DateText.h"
#include "textforms/NumberText.h"

#include <cmath>
#include <cstdint>

namespace brevantor::formula {

namespace {

bool isComparison(Symbol op) {
    return op == Symbol::Greater || op == Symbol::GreaterEqual || op == Symbol::Less || op == Symbol::LessEqual ||
           op == Symbol::Equal || op == Symbol::NotEqual;
}

// Both number paths fall through to this for operators that aren't arithmetic. Doubles compare
// exactly, with no tolerance: 0.1 + 0.2 = 0.3 gives false.
template <typename T>
FormulaValue compare(Symbol op, const T& l, const T& r) {
    switch (op) {
        case Symbol::Greater: return FormulaValue::boolean(l > r);
        case Symbol::GreaterEqual: return FormulaValue::boolean(l >= r);
        case Symbol::Less: return FormulaValue::boolean(l < r);
        case Symbol::LessEqual: return FormulaValue::boolean(l <= r);
        case Symbol::Equal: return FormulaValue::boolean(l == r);
        case Symbol::NotEqual: return FormulaValue::boolean(l != r);
        default: return FormulaValue::error();
    }
}

// Turns an infinite or NaN result into the error marker, so 1e308 * 10 fails instead of carrying
// infinity into later steps.
FormulaValue finiteNumber(double v) { return std::isfinite(v) ? FormulaValue::number(v) : FormulaValue::error(); }

// "+", "-", "*", "/" and the comparisons on two doubles.
FormulaValue numberOperation(Symbol op, double l, double r) {
    switch (op) {
        case Symbol::Plus: return finiteNumber(l + r);
        case Symbol::Minus: return finiteNumber(l - r);
        case Symbol::Times: return finiteNumber(l * r);
        // Zero is tested before dividing; negative zero equals 0 and fails too.
        case Symbol::Divide: return r == 0 ? FormulaValue::error() : finiteNumber(l / r);
        default: return compare(op, l, r);
    }
}

// "+", "-", "*" give a 16-bit whole number again (overflow fails); "/" a number.
FormulaValue wholeOperation(Symbol op, std::int32_t l, std::int32_t r) {
    // Operands come from int16 values or from -1 and 0, so the 32-bit result can't overflow: the
    // largest product, -32768 * -32768, is 1073741824.
    std::int32_t result = 0;
    switch (op) {
        case Symbol::Plus: result = l + r; break;
        case Symbol::Minus: result = l - r; break;
        case Symbol::Times: result = l * r; break;
        // The cast makes this a floating division: 7 / 2 gives 3.5, not 3.
        case Symbol::Divide: return r == 0 ? FormulaValue::error() : finiteNumber(static_cast<double>(l) / r);
        default: return compare(op, l, r);
    }
    // Checked before narrowing, so 200 * 200 = 40000 fails rather than wrapping to a negative
    // number.
    if (result < INT16_MIN || result > INT16_MAX) return FormulaValue::error();
    return FormulaValue::integer(static_cast<std::int16_t>(result));
}

// The left operand is taken by value so that a text's buffer can be moved and appended to; other
// kinds go through valueText, so true & false gives "TrueFalse".
FormulaValue joinTexts(FormulaValue left, const FormulaValue& right) {
    std::u16string text = left.kind() == ValueKind::String ? std::move(left.asText()) : valueText(left);
    text += valueText(right);
    return FormulaValue::text(std::move(text));
}

}  // namespace

// Kinds must match exactly, with no conversion: true + true is the Integer -2, and adding the
// Double 1 to that fails. Since the kinds are equal, testing left alone for the error marker
// covers both.
FormulaValue applyOperator(Symbol op, FormulaValue left, FormulaValue right) {
    if (left.kind() != right.kind() || left.isError()) return FormulaValue::error();
    // Handled ahead of the switch because joining works the same way for every kind.
    if (op == Symbol::Concat) return joinTexts(std::move(left), right);
    if (!isComparison(op) && op != Symbol::Plus && op != Symbol::Minus && op != Symbol::Times &&
        op != Symbol::Divide)
        return FormulaValue::error();

    switch (left.kind()) {
        case ValueKind::Double: return numberOperation(op, left.asNumber(), right.asNumber());
        case ValueKind::Integer: return wholeOperation(op, left.asInteger(), right.asInteger());
        case ValueKind::Boolean:
            // With true as -1, true > false is false, and true * true is the Integer 1.
            return wholeOperation(op, left.asBoolean() ? -1 : 0, right.asBoolean() ? -1 : 0);
        case ValueKind::String: {
            // "+" must be caught before the numeric reading below: "1" + "2" is "12", while "-",
            // "*" and "/" work on the numbers read from both texts.
            if (op == Symbol::Plus) return joinTexts(std::move(left), right);
            // Digits get no special treatment, so "10" < "9" is true.
            if (isComparison(op)) return compare(op, left.asText(), right.asText());  // code-unit order
            const auto l = textforms::readNumber(left.asText());
            const auto r = textforms::readNumber(right.asText());
            if (!l || !r) return FormulaValue::error();
            return numberOperation(op, *l, *r);
        }
        case ValueKind::Date: {
            const double l = left.asDayNumber();
            const double r = right.asDayNumber();
            if (op == Symbol::Plus) {
                const double sum = l + r;
                // A sum of dates stays a Date and must pass the range test, which keeps
                // out-of-range day numbers from arising here.
                return textforms::isDayNumberInRange(sum) ? FormulaValue::date(sum) : FormulaValue::error();
            }
            // Comparisons of dates also end up here, as plain day numbers.
            return numberOperation(op, l, r);  // "-" gives the days between, "*" "/" numbers
        }
        case ValueKind::Error: break;
    }
    return FormulaValue::error();
}

}  // namespace brevantor::formula
