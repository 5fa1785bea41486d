// Conversions between the kinds of formula values.
#include "formula/detail/ValueConversions.h"

#include "textforms/DateText.h"
#include "textforms/NumberText.h"

#include <cmath>

namespace brevantor::formula {

// Works from the floor, so negatives need no case of their own: -2.5 has floor -3 and diff 0.5,
// and as -3 is odd the result is -2.
double roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    // fmod keeps the sign of floor, so an odd negative gives -1; comparing with 0 covers both
    // signs.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<double> toNumber(const FormulaValue& value) {
    switch (value.kind()) {
        case ValueKind::Double: return value.asNumber();
        case ValueKind::Integer: return static_cast<double>(value.asInteger());
        case ValueKind::String: return textforms::readNumber(value.asText());
        case ValueKind::Boolean: return value.asBoolean() ? -1.0 : 0.0;
        case ValueKind::Date: return value.asDayNumber();
        case ValueKind::Error: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::int32_t> toWholeNumber(const FormulaValue& value) {
    const auto number = toNumber(value);
    // NaN has to stop here: it would pass both range comparisons below, and casting it to an
    // integer is undefined.
    if (!number || !std::isfinite(*number)) return std::nullopt;
    const double rounded = roundHalfEven(*number);
    // Tested after rounding, so 2147483647.4 is still accepted while 2147483647.5 rounds to
    // 2147483648 and fails.
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::u16string lowerAscii(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

std::optional<bool> toBoolean(const FormulaValue& value) {
    if (value.kind() == ValueKind::Boolean) return value.asBoolean();
    if (value.kind() == ValueKind::String) {
        // The two words are tried before toNumber, which takes a text only as a number.
        const std::u16string lower = lowerAscii(value.asText());
        if (lower == u"true") return true;
        if (lower == u"false") return false;
    }
    const auto number = toNumber(value);
    if (!number) return std::nullopt;
    return *number != 0;
}

std::optional<double> toDate(const FormulaValue& value) {
    // A text returns here whatever readDate gives; it is not retried as a day number.
    if (value.kind() == ValueKind::String) return textforms::readDate(value.asText());
    const auto number = toNumber(value);
    if (!number || !textforms::isDayNumberInRange(*number)) return std::nullopt;
    return *number;
}

}  // namespace brevantor::formula
