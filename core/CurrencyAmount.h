// Currency amounts of the import run: fixed point with four decimal places,
// held as a 64-bit count of ten-thousandths, within ±922337203685477.5807.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brevantor::core {

// The amount nearest to value, ties to the even neighbour, or nothing when the
// value lies outside the currency range (or is not finite).
//
// The rounding works on the shortest decimal text that reads back as the same
// double, not on the binary value: 0.12345 becomes 0.1234 (a tie, to even),
// as a cashier reading the statement would round it, although the double
// nearest to 0.12345 lies a hair above it.
std::optional<std::int64_t> currencyFromDouble(double value);

// The same, always through the shortest decimal text (currencyFromDouble
// takes a shortcut where the result is known to be the same).
std::optional<std::int64_t> currencyFromDecimalText(double value);

// The text form of an amount: no grouping separators, no trailing zeros,
// "0" for zero (1234.5000 is "1234.5", -0.5 is "-0.5").
std::u16string currencyText(std::int64_t tenThousandths);

}  // namespace brevantor::core
