// What the compiled program computes at run time, on CompiledValues: the
// eleven operators, the fourteen functions, the conversions between kinds,
// the text form of a value, and the round trip of a group's value through a
// token (its text form read back by its category). Each mirrors its
// counterpart of the reference evaluator (Operators.cpp, BuiltinFunctions.cpp,
// ValueConversions.cpp, the driver's replacement and the reduction's operand
// reading) and is held to it by the differential test and the fuzzer; texts
// are views wherever the reference takes a part of a text.
#pragma once

#include "formula/BuiltinFunctions.h"
#include "formula/CompiledValue.h"
#include "formula/PrecedenceTable.h"
#include "textforms/FastReaders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brevantor::formula::compiled {

std::u16string_view textOfOther(const CompiledValue& value, TextArena& arena, bool& inArena);

/// The text form of a value (valueText); `inArena` tells where it lies. A
/// text is its own form, taken here without a call.
inline std::u16string_view textOf(const CompiledValue& value, TextArena& arena, bool& inArena) {
    if (value.kind == ValueKind::String) {
        inArena = value.inArena;
        return value.text;
    }
    return textOfOther(value, arena, inArena);
}

std::optional<double> toNumber(const CompiledValue& value);
std::optional<std::int32_t> toWholeNumberSlow(const CompiledValue& value);

/// The whole number of a value (rounded half to even). Positions and counts
/// are mostly whole doubles already: those are taken without rounding (a
/// whole double in range converts to itself; NaN fails the range test).
inline std::optional<std::int32_t> toWholeNumber(const CompiledValue& value) {
    if (value.kind == ValueKind::Double && value.number >= -2147483648.0 && value.number <= 2147483647.0) {
        const auto whole = static_cast<std::int32_t>(value.number);
        if (static_cast<double>(whole) == value.number) return whole;
    }
    return toWholeNumberSlow(value);
}

/// toWholeNumber with the answer in `out` and whether there is one as the
/// result, which stays in registers (an optional<int32_t> of the hot path
/// went through memory in pieces and stalled the loads reading it back).
inline bool wholeNumberOf(const CompiledValue& value, std::int32_t& out) {
    if (value.kind == ValueKind::Double && value.number >= -2147483648.0 && value.number <= 2147483647.0) {
        const auto whole = static_cast<std::int32_t>(value.number);
        if (static_cast<double>(whole) == value.number) {
            out = whole;
            return true;
        }
    }
    const std::optional<std::int32_t> slow = toWholeNumberSlow(value);
    out = slow.value_or(0);
    return slow.has_value();
}
std::optional<bool> toBoolean(const CompiledValue& value);
std::optional<double> toDate(const CompiledValue& value);

/// L & R for two texts, as applyOperator joins them: a text that is the
/// arena's last allocation grows in place, so a chain of "&" copies each part
/// once. Inline for the run loop.
inline void joinStrings(const CompiledValue& left, const CompiledValue& right, TextArena& arena, CompiledValue& out) {
    const std::u16string_view l = left.text, r = right.text;
    if (r.empty()) {
        out.setText(l, left.inArena);
        return;
    }
    if (l.empty()) {
        out.setText(r, right.inArena);
        return;
    }
    if (left.inArena && arena.extend(l.data(), l.size(), r.size())) {
        std::char_traits<char16_t>::copy(const_cast<char16_t*>(l.data()) + l.size(), r.data(), r.size());
        out.setText({l.data(), l.size() + r.size()}, true);
        return;
    }
    char16_t* p = arena.allocate(l.size() + r.size());
    std::char_traits<char16_t>::copy(p, l.data(), l.size());
    std::char_traits<char16_t>::copy(p + l.size(), r.data(), r.size());
    out.setText({p, l.size() + r.size()}, true);
}

/// parts[0] & parts[1] & … for texts, as the chain of joinStrings from the
/// left gives it: the one part that is not empty is the value itself (the
/// first part when all are empty); more are copied once, side by side, into
/// the arena.
inline void joinAll(const CompiledValue* registers, const std::int32_t* parts, std::size_t count, TextArena& arena,
                    CompiledValue& out) {
    std::size_t total = 0, filled = 0, only = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t n = registers[parts[i]].text.size();
        total += n;
        if (n) {
            ++filled;
            only = i;
        }
    }
    if (filled <= 1) {
        const CompiledValue& value = registers[parts[filled ? only : 0]];
        out.setText(value.text, value.inArena);
        return;
    }
    char16_t* const joined = arena.allocate(total);
    char16_t* p = joined;
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string_view text = registers[parts[i]].text;
        std::char_traits<char16_t>::copy(p, text.data(), text.size());
        p += text.size();
    }
    out.setText({joined, total}, true);
}

/// L op R for two numbers, op an arithmetic or comparison operator; false
/// when the result is not a finite number (or op is neither).
inline bool numberOperation(Symbol op, double l, double r, CompiledValue& out) {
    double v = 0;
    switch (op) {
        case Symbol::Plus: v = l + r; break;
        case Symbol::Minus: v = l - r; break;
        case Symbol::Times: v = l * r; break;
        case Symbol::Divide:
            if (r == 0) return false;
            v = l / r;
            break;
        case Symbol::Greater: out.setBoolean(l > r); return true;
        case Symbol::GreaterEqual: out.setBoolean(l >= r); return true;
        case Symbol::Less: out.setBoolean(l < r); return true;
        case Symbol::LessEqual: out.setBoolean(l <= r); return true;
        case Symbol::Equal: out.setBoolean(l == r); return true;
        case Symbol::NotEqual: out.setBoolean(l != r); return true;
        default: return false;
    }
    if (!std::isfinite(v)) return false;
    out.setNumber(v);
    return true;
}

/// Whether the result v of an operation on two numbers is known to come back
/// from its text form as itself: when it is one of the operands that is
/// known to (x + 0, x * 1, x - 0), or such an operand's negation other than
/// -0 (0 - x). Bit for bit, so that -0 never counts.
inline bool keepsTextForm(double v, const CompiledValue& l, const CompiledValue& r) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    constexpr std::uint64_t kSign = std::uint64_t(1) << 63;
    const auto sameAs = [bits](const CompiledValue& x) {
        if (!x.sameThroughText) return false;
        const auto xb = std::bit_cast<std::uint64_t>(x.number);
        return bits == xb || (x.number != 0 && bits == (xb ^ kSign));
    };
    return sameAs(l) || sameAs(r);
}

// The functions the run loop calls in place, each as applyFunction computes
// it (applyFunction calls these). Texts taken apart stay views.

inline bool midWith(const CompiledValue& text, std::int32_t from, std::int32_t length, TextArena& arena,
                    CompiledValue& out) {
    bool inArena = false;
    const std::u16string_view s = textOf(text, arena, inArena);
    if (from < 1 || length < 0) return false;
    const auto begin = static_cast<std::size_t>(from - 1);
    if (begin >= s.size()) out.setText({}, false);
    else out.setText(s.substr(begin, static_cast<std::size_t>(length)), inArena);
    return true;
}

inline bool midOf(const CompiledValue& text, const CompiledValue& start, const CompiledValue& count, TextArena& arena,
                  CompiledValue& out) {
    std::int32_t from = 0, length = 0;
    if (!wholeNumberOf(start, from) || !wholeNumberOf(count, length)) return false;
    return midWith(text, from, length, arena, out);
}

inline bool leftWith(const CompiledValue& text, std::int32_t n, TextArena& arena, CompiledValue& out) {
    bool inArena = false;
    const std::u16string_view s = textOf(text, arena, inArena);
    if (n < 0) return false;
    out.setText(s.substr(0, static_cast<std::size_t>(n)), inArena);
    return true;
}

inline bool leftOf(const CompiledValue& text, const CompiledValue& count, TextArena& arena, CompiledValue& out) {
    std::int32_t n = 0;
    return wholeNumberOf(count, n) && leftWith(text, n, arena, out);
}

inline bool rightWith(const CompiledValue& text, std::int32_t n, TextArena& arena, CompiledValue& out) {
    bool inArena = false;
    const std::u16string_view s = textOf(text, arena, inArena);
    if (n < 0) return false;
    const auto take = std::min(s.size(), static_cast<std::size_t>(n));
    out.setText(s.substr(s.size() - take), inArena);
    return true;
}

inline bool rightOf(const CompiledValue& text, const CompiledValue& count, TextArena& arena, CompiledValue& out) {
    std::int32_t n = 0;
    return wholeNumberOf(count, n) && rightWith(text, n, arena, out);
}

inline void trimOf(const CompiledValue& text, TextArena& arena, CompiledValue& out) {
    bool inArena = false;
    const std::u16string_view s = textOf(text, arena, inArena);
    out.setText(builtinTrim(s), inArena);
}

/// len and instr give whole numbers far below 10^15, which come back from
/// their text form as themselves.
inline void lenOf(const CompiledValue& text, TextArena& arena, CompiledValue& out) {
    bool inArena = false;
    out.setNumber(static_cast<double>(textOf(text, arena, inArena).size()), true);
}

inline bool instrWith(std::int32_t from, const CompiledValue& text, const CompiledValue& sought, TextArena& arena,
                      CompiledValue& out) {
    if (from < 1) return false;
    bool inArena = false, soughtInArena = false;
    const std::u16string_view s = textOf(text, arena, inArena);
    const std::u16string_view needle = textOf(sought, arena, soughtInArena);
    const auto begin = static_cast<std::size_t>(from - 1);
    if (begin >= s.size()) {
        out.setNumber(0, true);
        return true;
    }
    const std::size_t at = s.find(needle, begin);
    out.setNumber(at == std::u16string_view::npos ? 0.0 : static_cast<double>(at + 1), true);
    return true;
}

inline bool instrOf(const CompiledValue& start, const CompiledValue& text, const CompiledValue& sought,
                    TextArena& arena, CompiledValue& out) {
    std::int32_t from = 0;
    return wholeNumberOf(start, from) && instrWith(from, text, sought, arena, out);
}

inline bool iifOf(const CompiledValue& condition, const CompiledValue& yes, const CompiledValue& no,
                  CompiledValue& out) {
    bool b = false;
    if (condition.kind == ValueKind::Boolean) {
        b = condition.boolean;
    } else {
        const auto converted = toBoolean(condition);
        if (!converted) return false;
        b = *converted;
    }
    out.setFrom(b ? yes : no);
    return true;
}

/// cdbl (and clng, which is the same): a plain decimal text keeps its value
/// through a token.
inline bool toNumberOf(const CompiledValue& value, CompiledValue& out) {
    if (value.kind == ValueKind::String) {
        bool plain = false;
        double n = 0;
        if (!textforms::readNumberInto(value.text, n, plain)) return false;
        out.setNumber(n, plain);
        return true;
    }
    const auto n = toNumber(value);
    if (!n) return false;
    out.setNumber(*n);
    return true;
}

/// L op R for two values of the same kind; false when the operation fails
/// (without a message).
bool applyOperator(Symbol op, const CompiledValue& left, const CompiledValue& right, TextArena& arena,
                   CompiledValue& out);

/// A built-in function of a category on its arguments (as many as it takes,
/// args[i] pointing at the i-th); false when a conversion or a position fails
/// (without a message). `out` is none of the arguments.
bool applyFunction(std::int32_t category, const CompiledValue* const* args, TextArena& arena, CompiledValue& out);

/// The value a group's value becomes once stored into a token and read back
/// as an operand: a number through its text form, an Integer as a number, a
/// date through its date text; false when its text does not fit a token.
bool throughToken(const CompiledValue& value, CompiledValue& out);

/// readNumber(numberText(v)), without the texts: what a number becomes
/// through a token.
double numberThroughText(double value);

/// The type message "'R'和'L'的类型不匹配!" in the arena.
std::u16string_view typeMismatchMessage(const CompiledValue& right, const CompiledValue& left, TextArena& arena);

}  // namespace brevantor::formula::compiled
