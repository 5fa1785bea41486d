// Conversion of numbers to currency amounts and their text form.
#include "core/CurrencyAmount.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace brevantor::core {

namespace {

constexpr std::uint64_t kMaxMagnitude = 9223372036854775807ull;  // ten-thousandths

// Splits the shortest scientific text of |value| ("1.2345e+03") into its
// digits and decimal exponent: value = 0.d1d2d3… × 10^(exponent).
bool decimalDigits(double magnitude, std::string& digits, int& exponent) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    if (ec != std::errc()) return false;
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const auto e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    digits.clear();
    for (char c : mantissa)
        if (c != '.') digits += c;
    return true;
}

}  // namespace

std::optional<std::int64_t> currencyFromDouble(double value) {
    // Most amounts are the double nearest to a decimal of at most four
    // places. Below 1E+11 the doubles are less than half a ten-thousandth
    // apart, so such a decimal is the only one of four places that reads as
    // the value, and it is also its shortest text: the amount is that
    // decimal, found without writing the text.
    if (std::fabs(value) < 1e11) {
        const double units = std::nearbyint(value * 10000.0);
        if (units / 10000.0 == value) return static_cast<std::int64_t>(units);
    }
    return currencyFromDecimalText(value);
}

std::optional<std::int64_t> currencyFromDecimalText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    if (value == 0) return 0;
    const bool negative = value < 0;
    std::string digits;
    int exponent = 0;
    if (!decimalDigits(std::fabs(value), digits, exponent)) return std::nullopt;

    // The amount in ten-thousandths is the digits shifted by exponent + 4;
    // the digits beyond that decide the rounding.
    const int kept = exponent + 4;  // number of leading digits that stay
    if (kept > 19) return std::nullopt;
    std::uint64_t units = 0;
    for (int i = 0; i < kept; ++i) {
        const int digit = i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] - '0' : 0;
        units = units * 10 + static_cast<std::uint64_t>(digit);
    }
    if (kept >= 0 && kept < static_cast<int>(digits.size())) {
        const std::string_view rest = std::string_view(digits).substr(static_cast<std::size_t>(kept));
        const int first = rest[0] - '0';
        const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string_view::npos;
        if (first > 5 || (first == 5 && (beyondHalf || (units & 1)))) ++units;
    } else if (kept < 0) {
        units = 0;  // far below half a ten-thousandth
    }
    if (units > kMaxMagnitude) return std::nullopt;
    return negative ? -static_cast<std::int64_t>(units) : static_cast<std::int64_t>(units);
}

std::u16string currencyText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // The magnitude of INT64_MIN does not fit an int64; currency never holds it,
    // but unsigned arithmetic keeps the conversion defined anyway.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    std::string text = std::to_string(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%04llu", static_cast<unsigned long long>(fraction));
        std::string f(buf);
        while (f.back() == '0') f.pop_back();
        text += f;
    }
    if (negative) text.insert(text.begin(), '-');
    return std::u16string(text.begin(), text.end());
}

}  // namespace brevantor::core
