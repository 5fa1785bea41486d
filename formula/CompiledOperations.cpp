// Run-time operations of compiled evaluation. Texts taken apart (mid, left,
// right, the trims, iif's choice) stay views of their argument; only joined
// texts and the text forms of numbers and dates are written into the arena.
#include "formula/CompiledOperations.h"

#include "formula/BuiltinFunctions.h"
#include "textforms/DateText.h"
#include "textforms/NumberText.h"
#include "textforms/RegionalSettings.h"
#include "formula/TokenTable.h"
#include "formula/detail/ValueConversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace brevantor::formula::compiled {

namespace {

constexpr std::u16string_view kTrue = u"True";
constexpr std::u16string_view kFalse = u"False";

// The flag tells the caller whether the view dies with the arena's next reset and must be copied
// out to be kept. An empty text has no units to lose, so it is reported as not in the arena.
std::u16string_view intoArena(const std::u16string& text, TextArena& arena, bool& inArena) {
    inArena = !text.empty();
    return arena.copy(text);
}

bool isComparison(Symbol op) {
    return op == Symbol::Greater || op == Symbol::GreaterEqual || op == Symbol::Less || op == Symbol::LessEqual ||
           op == Symbol::Equal || op == Symbol::NotEqual;
}

// Gives false, with the result untouched, for a symbol that is no comparison. wholeOperation
// relies on this: it sends here whatever is not arithmetic, without checking it first.
template <typename T>
bool compare(Symbol op, const T& l, const T& r, CompiledValue& out) {
    bool b = false;
    switch (op) {
        case Symbol::Greater: b = l > r; break;
        case Symbol::GreaterEqual: b = l >= r; break;
        case Symbol::Less: b = l < r; break;
        case Symbol::LessEqual: b = l <= r; break;
        case Symbol::Equal: b = l == r; break;
        case Symbol::NotEqual: b = l != r; break;
        default: return false;
    }
    out.setBoolean(b);
    return true;
}

// Overflow to infinity and NaN both count as failure, and then the result is left as it was.
bool finiteNumber(double v, CompiledValue& out) {
    if (!std::isfinite(v)) return false;
    out.setNumber(v);
    return true;
}

// Works in 32 bits on operands that are 16-bit integers or a Boolean's -1 and 0, so no step can
// overflow: the largest product, -32768 * -32768, is 1073741824. Plus, Minus and Times give an
// Integer, Divide a Double, and a comparison a Boolean.
bool wholeOperation(Symbol op, std::int32_t l, std::int32_t r, CompiledValue& out) {
    std::int32_t result = 0;
    switch (op) {
        case Symbol::Plus: result = l + r; break;
        case Symbol::Minus: result = l - r; break;
        case Symbol::Times: result = l * r; break;
        // The cast comes before the division, so 7 / 2 is 3.5 and not 3. The result is a Double
        // even when it is whole, and a zero divisor fails before anything is divided.
        case Symbol::Divide: return r != 0 && finiteNumber(static_cast<double>(l) / r, out);
        default: return compare(op, l, r, out);
    }
    // A result outside 16 bits fails rather than wrapping in the cast below or widening to a
    // Double: 200 * 200 = 40000 is a failure.
    if (result < INT16_MIN || result > INT16_MAX) return false;
    out.setInteger(static_cast<std::int16_t>(result));
    return true;
}

// The text of L followed by the text of R, whatever their kinds: their text
// forms joined as joinStrings joins two texts.
void joinTexts(const CompiledValue& left, const CompiledValue& right, TextArena& arena, CompiledValue& out) {
    // Each side keeps its own flag, since one text may lie in the arena while the other is a view
    // of a field or a constant.
    bool leftInArena = false, rightInArena = false;
    CompiledValue l, r;
    l.setText(textOf(left, arena, leftInArena), leftInArena);
    r.setText(textOf(right, arena, rightInArena), rightInArena);
    joinStrings(l, r, arena, out);
}

// Whether a text, with A-Z lower-cased, equals a lower-case word.
bool equalsLowered(std::u16string_view text, std::u16string_view word) {
    // Equal lengths are also what keeps word[i] within bounds in the loop. Nothing is trimmed, so
    // a text with a blank before the word does not match.
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

// The view points at one of three places: the value's own text, the constants for True and False,
// or the arena. Only the last, or a String already there, sets the flag. An Error has the empty
// text.
std::u16string_view textOfOther(const CompiledValue& value, TextArena& arena, bool& inArena) {
    inArena = false;
    switch (value.kind) {
        case ValueKind::String: inArena = value.inArena; return value.text;
        case ValueKind::Boolean: return value.boolean ? kTrue : kFalse;
        case ValueKind::Double: return intoArena(textforms::numberText(value.number), arena, inArena);
        case ValueKind::Integer: {
            // The longest 16-bit integer, -32768, takes six characters. to_chars writes no
            // terminator, so the length comes from the end pointer, and the copy widens each ASCII
            // character to one unit.
            char buf[8];
            const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<int>(value.integer)).ptr;
            char16_t* p = arena.allocate(static_cast<std::size_t>(end - buf));
            std::copy(buf, end, p);
            inArena = true;
            return {p, static_cast<std::size_t>(end - buf)};
        }
        case ValueKind::Date:
            // A day number outside the range of dates is written as a plain number instead of
            // failing.
            return intoArena(textforms::isDayNumberInRange(value.number) ? textforms::dateText(value.number) : textforms::numberText(value.number),
                             arena, inArena);
        case ValueKind::Error: break;
    }
    return {};
}

std::optional<double> toNumber(const CompiledValue& value) {
    switch (value.kind) {
        case ValueKind::Double: return value.number;
        case ValueKind::Integer: return static_cast<double>(value.integer);
        case ValueKind::String: {
            double number = 0;
            bool plain = false;
            if (!textforms::readNumberInto(value.text, number, plain)) return std::nullopt;
            return number;
        }
        case ValueKind::Boolean: return value.boolean ? -1.0 : 0.0;
        case ValueKind::Date: return value.number;
        case ValueKind::Error: return std::nullopt;
    }
    return std::nullopt;
}

// The range is checked after rounding, so 2147483647.4 becomes 2147483647 and passes. Both checks
// must precede the cast, because casting NaN, an infinity or a value beyond 32 bits is undefined.
std::optional<std::int32_t> toWholeNumberSlow(const CompiledValue& value) {
    const auto number = toNumber(value);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    const double rounded = roundHalfEven(*number);
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// The words are tried before the number, in any mix of ASCII case. Any other text must read as a
// number, and every number but 0 is true, so 0.5 is true as well.
std::optional<bool> toBoolean(const CompiledValue& value) {
    if (value.kind == ValueKind::Boolean) return value.boolean;
    if (value.kind == ValueKind::String) {
        if (equalsLowered(value.text, u"true")) return true;
        if (equalsLowered(value.text, u"false")) return false;
    }
    const auto number = toNumber(value);
    if (!number) return std::nullopt;
    return *number != 0;
}

// A text is read only as a date and never falls back to toNumber. The other kinds use their number
// as the day number, which for the Boolean True is -1, and must pass the range check.
std::optional<double> toDate(const CompiledValue& value) {
    if (value.kind == ValueKind::String) return textforms::readDate(value.text);
    const auto number = toNumber(value);
    if (!number || !textforms::isDayNumberInRange(*number)) return std::nullopt;
    return *number;
}

// Gives false when the operation fails. Both operands must have the same kind, even for Concat, so
// nothing is converted here to make kinds match, and the switch below needs to look only at the
// left one.
bool applyOperator(Symbol op, const CompiledValue& left, const CompiledValue& right, TextArena& arena,
                   CompiledValue& out) {
    if (left.kind != right.kind || left.kind == ValueKind::Error) return false;
    if (op == Symbol::Concat) {
        joinTexts(left, right, arena, out);
        return true;
    }
    if (!isComparison(op) && op != Symbol::Plus && op != Symbol::Minus && op != Symbol::Times &&
        op != Symbol::Divide)
        return false;

    switch (left.kind) {
        case ValueKind::Double: return numberOperation(op, left.number, right.number, out);
        case ValueKind::Integer: return wholeOperation(op, left.integer, right.integer, out);
        // True counts as -1, so True + True is the Integer -2, and True > False is false because
        // -1 > 0 is.
        case ValueKind::Boolean: return wholeOperation(op, left.boolean ? -1 : 0, right.boolean ? -1 : 0, out);
        case ValueKind::String: {
            // For two texts Plus joins, so "1" + "2" is "12". Minus, Times and Divide read both
            // texts as numbers and fail if either cannot be read.
            if (op == Symbol::Plus) {
                joinTexts(left, right, arena, out);
                return true;
            }
            if (isComparison(op)) return compare(op, left.text, right.text, out);  // code-unit order
            const auto l = textforms::readNumberFast(left.text);
            const auto r = textforms::readNumberFast(right.text);
            if (!l || !r) return false;
            return numberOperation(op, *l, *r, out);
        }
        case ValueKind::Date: {
            // Only a sum stays a Date, and it must still be a day number in range. The other
            // operators work on the bare day numbers.
            if (op == Symbol::Plus) {
                const double sum = left.number + right.number;
                if (!textforms::isDayNumberInRange(sum)) return false;
                out.setDate(sum);
                return true;
            }
            return numberOperation(op, left.number, right.number, out);
        }
        case ValueKind::Error: break;
    }
    return false;
}

// The caller must pass as many argument pointers as the function takes, three for mid, instr and
// iif, since no count comes along to check. False means a failed conversion or position, or a
// category that is not a function.
bool applyFunction(std::int32_t functionCategory, const CompiledValue* const* a, TextArena& arena, CompiledValue& out) {
    bool inArena = false;
    switch (functionCategory) {
        case category::kMid: return midOf(*a[0], *a[1], *a[2], arena, out);
        case category::kLeft: return leftOf(*a[0], *a[1], arena, out);
        case category::kRight: return rightOf(*a[0], *a[1], arena, out);
        case category::kTrim: trimOf(*a[0], arena, out); return true;
        case category::kLtrim: {
            // Trimming only narrows the view, so the flag of the whole text still holds for the
            // part.
            const std::u16string_view s = textOf(*a[0], arena, inArena);
            out.setText(builtinLtrim(s), inArena);
            return true;
        }
        case category::kRtrim: {
            const std::u16string_view s = textOf(*a[0], arena, inArena);
            out.setText(builtinRtrim(s), inArena);
            return true;
        }
        case category::kLen: lenOf(*a[0], arena, out); return true;
        case category::kInstr: return instrOf(*a[0], *a[1], *a[2], arena, out);
        case category::kIif: return iifOf(*a[0], *a[1], *a[2], out);
        case category::kClng:  // exactly as cdbl
        case category::kCdbl: return toNumberOf(*a[0], out);
        case category::kCstr: {
            const std::u16string_view s = textOf(*a[0], arena, inArena);
            out.setText(s, inArena);
            return true;
        }
        case category::kCbool: {
            const auto b = toBoolean(*a[0]);
            if (!b) return false;
            out.setBoolean(*b);
            return true;
        }
        case category::kCdate: {
            const auto d = toDate(*a[0]);
            if (!d) return false;
            out.setDate(*d);
            return true;
        }
        default: return false;
    }
}

// Gives the double that remains when the value is written with 15 significant digits and read
// back. 0.1 + 0.2, held as 0.30000000000000004, fits none of the scales, is written as
// 3.00000000000000e-01 and comes back as 0.3.
double numberThroughText(double value) {
    if (!std::isfinite(value)) return 0;  // "NaN" and "Infinity" read as no number, hence 0
    if (value == 0) return 0;             // "0", also for -0
    // A value that is the nearest double to a decimal of at most 15
    // significant digits (r / 10^k, r whole below 1E+15) is written as that
    // decimal and read back as itself. Whole numbers and amounts with a few
    // decimals are found so without writing any text.
    // Rounding to a whole number by adding and taking away 1.5 * 2^52 gives
    // nearbyint's result (ties to even) for magnitudes below 2^51 without a
    // call; 1E+15 lies below that.
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static constexpr double kRounder = 6755399441055744.0;  // 1.5 * 2^52
    for (const double scale : kPow10) {
        const double scaled = value * scale;
        if (!(std::fabs(scaled) < 1e15)) break;  // then |nearbyint(scaled)| >= 1E+15 too
        volatile double shifted = scaled + kRounder;  // kept from being folded away
        const double r = shifted - kRounder;
        // Rounding can lift a value just under the limit up to it: 999999999999999.6 becomes
        // 1E+15, which has sixteen digits, so the shortcut no longer applies.
        if (std::fabs(r) >= 1e15) break;
        // Both r and the scale are exact doubles, so the quotient is the double nearest to that
        // decimal, and equality proves the value survives. 12.34 fails with 12 / 1 and 123 / 10
        // and matches with 1234 / 100.
        if (r / scale == value) return value;
    }
    // Otherwise: rounded to 15 significant digits and read back. The written
    // form (plain or with exponent) denotes the same decimal, so reading the
    // scientific form gives the same double.
    char buf[64];
    // Precision 14 counts the digits after the point; with the one before it that makes 15.
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    double back = 0;
    const auto [ptr, ec] = std::from_chars(buf, written.ptr, back);
    // The largest doubles round up past the range of a double; their text is
    // the largest fifteen-digit one that reads back (see numberText).
    if (ec == std::errc::result_out_of_range && std::fabs(value) > 1e308)
        return value < 0 ? -1.79769313486231e308 : 1.79769313486231e308;
    if (ec != std::errc() || ptr != written.ptr || !std::isfinite(back)) return 0;  // beyond a double: 0
    // A negative zero compares equal to 0 and so leaves as plain 0.
    return back == 0 ? 0 : back;
}

// Gives the value as it is after being written into a token and read again. An Integer comes out
// as a Double, so no result has kind Integer. Only an Error and an overlong text fail.
bool throughToken(const CompiledValue& value, CompiledValue& out) {
    switch (value.kind) {
        case ValueKind::Double:
            out = value.sameThroughText ? value : CompiledValue::ofNumber(numberThroughText(value.number));
            return true;
        case ValueKind::Integer: out.setNumber(static_cast<double>(value.integer)); return true;
        case ValueKind::String:
            // A text of exactly the limit passes; a longer one fails and is not cut.
            if (value.text.size() > static_cast<std::size_t>(kTokenTextLimit)) return false;
            out = value;
            return true;
        case ValueKind::Boolean: out = value; return true;
        case ValueKind::Date: {
            const std::u16string text = valueText(FormulaValue::date(value.number));
            // A date whose text cannot be read back becomes 1 January 1900 instead of failing.
            out.setDate(textforms::readDate(text).value_or(textforms::dayNumberOf(1900, 1, 1)));
            return true;
        }
        case ValueKind::Error: break;
    }
    return false;
}

// The right operand is named first, as the parameters are ordered: 5 on the right and True on the
// left give '5' before 'True'. The flags of the two texts can be ignored because both are copied
// into the message, which itself lives in the arena until its next reset.
std::u16string_view typeMismatchMessage(const CompiledValue& right, const CompiledValue& left, TextArena& arena) {
    bool ignored = false;
    std::u16string message = u"'";
    message += textOf(right, arena, ignored);
    message += u"'和'";
    message += textOf(left, arena, ignored);
    message += u"'的类型不匹配!";
    return arena.copy(message);
}

}  // namespace brevantor::formula::compiled
