// The fourteen built-in functions: their names and categories, the number of
// commas a call must contain, and what each computes from its argument values.
#pragma once

#include "formula/FormulaValue.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace brevantor::formula {

struct BuiltinFunction {
    std::int32_t category;   // 2 .. 15
    std::u16string_view name;  // lower-case
    int commas;              // commas in a call: arguments - 1
};

/// In the order of the function-name table: mid, left, right, trim, ltrim,
/// rtrim, len, instr, iif, clng, cdbl, cstr, cbool, cdate.
inline constexpr std::array<BuiltinFunction, 14> kBuiltinFunctions = {{
    {2, u"mid", 2}, {3, u"left", 1}, {4, u"right", 1}, {5, u"trim", 0}, {6, u"ltrim", 0},
    {7, u"rtrim", 0}, {8, u"len", 0}, {9, u"instr", 2}, {10, u"iif", 2}, {11, u"clng", 0},
    {12, u"cdbl", 0}, {13, u"cstr", 0}, {14, u"cbool", 0}, {15, u"cdate", 0},
}};

/// The function of a category, or nullptr.
const BuiltinFunction* builtinFunction(std::int32_t category);

/// Applies the function of a category to its argument values (as many as its
/// commas + 1). Gives the error marker, without a message, when a conversion
/// or a position fails.
FormulaValue applyBuiltinFunction(std::int32_t category, std::span<const FormulaValue> arguments);

/// The built-in ltrim: the text without its leading blanks (U+0020 only).
/// Part of the language's definition, apart from the dialogs' trimming of
/// names and formulas (core/SpaceTrim.h), which the formula layer does not see.
inline std::u16string_view builtinLtrim(std::u16string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.substr(i);
}

/// The built-in rtrim: the text without its trailing blanks (U+0020 only).
inline std::u16string_view builtinRtrim(std::u16string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.substr(0, n);
}

/// The built-in trim: rtrim of ltrim.
inline std::u16string_view builtinTrim(std::u16string_view s) { return builtinRtrim(builtinLtrim(s)); }

}  // namespace brevantor::formula
