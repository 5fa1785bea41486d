// What the compiled program computes at run time, on CompiledValues: the
// eleven operators, the fourteen functions, the conversions between kinds,
// the text form of a value, and the round trip of a group's value through a
// token (its text form read back by its category). Each mirrors its
// counterpart of the reference evaluator (Operators.cpp, BuiltinFunctions.cpp,
// ValueConversions.cpp, the driver's replacement and the reduction's operand
// reading) and is held to it by the differential test and the fuzzer; texts
// are views wherever the reference takes a part of a text.
#pragma once

#include "formula/CompiledValue.h"
#include "formula/PrecedenceTable.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace brevantor::formula::compiled {

/// The text form of a value (valueText); `inArena` tells where it lies.
std::u16string_view textOf(const CompiledValue& value, TextArena& arena, bool& inArena);

std::optional<double> toNumber(const CompiledValue& value);
std::optional<std::int32_t> toWholeNumber(const CompiledValue& value);
std::optional<bool> toBoolean(const CompiledValue& value);
std::optional<double> toDate(const CompiledValue& value);

/// L op R for two values of the same kind; false when the operation fails
/// (without a message).
bool applyOperator(Symbol op, const CompiledValue& left, const CompiledValue& right, TextArena& arena,
                   CompiledValue& out);

/// A built-in function of a category on its arguments (as many as it takes);
/// false when a conversion or a position fails (without a message).
bool applyFunction(std::int32_t category, const CompiledValue* args, TextArena& arena, CompiledValue& out);

/// The value a group's value becomes once stored into a token and read back
/// as an operand: a number through its text form, an Integer as a number, a
/// date through its date text; false when its text does not fit a token.
bool throughToken(const CompiledValue& value, CompiledValue& out);

/// readNumber(numberText(v)), without the texts: what a number becomes
/// through a token.
double numberThroughText(double value);

/// readNumber with a fast path for plain decimals ("-1234.56": an optional
/// "-", digits, an optional point and digits, 15 digits at most), which are
/// read exactly as the digits over a power of ten, one correctly rounded
/// division, so the nearest double as readNumber gives it.
std::optional<double> readNumberFast(std::u16string_view text);

/// The type message "'R'和'L'的类型不匹配!" in the arena.
std::u16string_view typeMismatchMessage(const CompiledValue& right, const CompiledValue& left, TextArena& arena);

}  // namespace brevantor::formula::compiled
