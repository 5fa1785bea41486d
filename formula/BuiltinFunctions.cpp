// The built-in functions. A character is one 16-bit unit of a text.
//
// Decisions:
// - instr with an empty search text finds it at the start position (1 for
//   instr(1,'abc','')), and gives 0 like any search when the start lies
//   beyond the end of the text.
// - Positions and counts are converted to 32-bit whole numbers; one beyond
//   that range fails the call like any conversion that cannot be made. A
//   count within range but beyond the text simply takes the rest of it.
#include "formula/BuiltinFunctions.h"

#include "formula/TokenTable.h"
#include "formula/detail/ValueConversions.h"

namespace brevantor::formula {

namespace {

FormulaValue textValue(std::u16string_view s) { return FormulaValue::text(std::u16string(s)); }

FormulaValue mid(const FormulaValue& text, const FormulaValue& start, const FormulaValue& count) {
    const std::u16string s = valueText(text);
    const auto from = toWholeNumber(start);
    const auto length = toWholeNumber(count);
    if (!from || !length || *from < 1 || *length < 0) return FormulaValue::error();
    const auto begin = static_cast<std::size_t>(*from - 1);
    if (begin >= s.size()) return FormulaValue::text(u"");
    return FormulaValue::text(s.substr(begin, static_cast<std::size_t>(*length)));
}

FormulaValue left(const FormulaValue& text, const FormulaValue& count) {
    const std::u16string s = valueText(text);
    const auto n = toWholeNumber(count);
    if (!n || *n < 0) return FormulaValue::error();
    return FormulaValue::text(s.substr(0, static_cast<std::size_t>(*n)));
}

FormulaValue right(const FormulaValue& text, const FormulaValue& count) {
    const std::u16string s = valueText(text);
    const auto n = toWholeNumber(count);
    if (!n || *n < 0) return FormulaValue::error();
    const auto take = std::min(s.size(), static_cast<std::size_t>(*n));
    return FormulaValue::text(s.substr(s.size() - take));
}

FormulaValue instr(const FormulaValue& start, const FormulaValue& text, const FormulaValue& search) {
    const auto from = toWholeNumber(start);
    if (!from || *from < 1) return FormulaValue::error();
    const std::u16string s = valueText(text);
    const std::u16string needle = valueText(search);
    const auto begin = static_cast<std::size_t>(*from - 1);
    if (begin >= s.size()) return FormulaValue::number(0);
    const std::size_t at = s.find(needle, begin);
    return FormulaValue::number(at == std::u16string::npos ? 0.0 : static_cast<double>(at + 1));
}

}  // namespace

const BuiltinFunction* builtinFunction(std::int32_t category) {
    for (const auto& f : kBuiltinFunctions)
        if (f.category == category) return &f;
    return nullptr;
}

FormulaValue applyBuiltinFunction(std::int32_t category, std::span<const FormulaValue> a) {
    const BuiltinFunction* function = builtinFunction(category);
    if (!function || a.size() != static_cast<std::size_t>(function->commas + 1)) return FormulaValue::error();
    switch (category) {
        case category::kMid: return mid(a[0], a[1], a[2]);
        case category::kLeft: return left(a[0], a[1]);
        case category::kRight: return right(a[0], a[1]);
        case category::kTrim: return textValue(builtinTrim(valueText(a[0])));
        case category::kLtrim: return textValue(builtinLtrim(valueText(a[0])));
        case category::kRtrim: return textValue(builtinRtrim(valueText(a[0])));
        case category::kLen: return FormulaValue::number(static_cast<double>(valueText(a[0]).size()));
        case category::kInstr: return instr(a[0], a[1], a[2]);
        case category::kIif: {
            const auto condition = toBoolean(a[0]);
            if (!condition) return FormulaValue::error();
            return *condition ? a[1] : a[2];
        }
        case category::kClng:  // exactly as cdbl: no rounding, no 32-bit range check
        case category::kCdbl: {
            const auto n = toNumber(a[0]);
            return n ? FormulaValue::number(*n) : FormulaValue::error();
        }
        case category::kCstr: return FormulaValue::text(valueText(a[0]));
        case category::kCbool: {
            const auto b = toBoolean(a[0]);
            return b ? FormulaValue::boolean(*b) : FormulaValue::error();
        }
        case category::kCdate: {
            const auto d = toDate(a[0]);
            return d ? FormulaValue::date(*d) : FormulaValue::error();
        }
        default: return FormulaValue::error();
    }
}

}  // namespace brevantor::formula
