// The fast number and date readers: a plain decimal read as its digits over
// a power of ten, an ISO date read digit by digit; everything else through
// readNumber and readDate.
#include "textforms/FastReaders.h"

#include "textforms/DateText.h"
#include "textforms/NumberText.h"
#include "textforms/RegionalSettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace brevantor::textforms {

std::optional<double> readNumberFast(std::u16string_view s) {
    bool plain = false;
    return readNumberFast(s, plain);
}

std::optional<double> readNumberFast(std::u16string_view s, bool& plain) {
    double number = 0;
    if (!readNumberInto(s, number, plain)) return std::nullopt;
    return number;
}

bool readNumberInto(std::u16string_view s, double& out, bool& plain) {
    plain = false;
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const std::size_t n = s.size();
    const bool negative = n && s[0] == u'-';
    std::size_t i = negative ? 1 : 0;
    // One loop over digits and at most one point: its exit is the only
    // branch that depends on the text's length.
    std::uint64_t digits = 0;  // wraps past 19 digits, which then are no plain decimal
    std::size_t count = 0, whole = 0;
    bool point = false;
    for (; i < n; ++i) {
        const unsigned digit = static_cast<unsigned>(s[i]) - u'0';
        if (digit <= 9) {
            digits = digits * 10 + digit;
            ++count;
        } else if (s[i] == u'.' && !point) {
            point = true;
            whole = count;
        } else {
            break;
        }
    }
    if (!point) whole = count;
    if (i != n || whole == 0 || count > 15) {  // any other spelling
        const std::optional<double> number = readNumber(s);
        out = number.value_or(0);
        return number.has_value();
    }
    plain = true;
    const double value = static_cast<double>(digits) / kPow10[count - whole];  // both exact: one rounding
    out = value == 0 ? 0.0 : negative ? -value : value;  // no negative zero
    return true;
}

std::optional<double> readDateFast(std::u16string_view t) {
    if (t.size() == 10 && (t[4] == regionalSettings().dateSeparator || t[4] == u'/' || t[4] == u'.') && t[7] == t[4]) {
        // The eight digits of yyyy-MM-dd, checked together: a character
        // below '0' wraps around to a large value, so the largest of them is
        // below 10 exactly when all are digits.
        const auto d = [&t](std::size_t i) { return static_cast<unsigned>(t[i]) - u'0'; };
        const unsigned d0 = d(0), d1 = d(1), d2 = d(2), d3 = d(3), d5 = d(5), d6 = d(6), d8 = d(8), d9 = d(9);
        if (std::max({d0, d1, d2, d3, d5, d6, d8, d9}) < 10) {
            const int year = static_cast<int>(d0 * 1000 + d1 * 100 + d2 * 10 + d3);
            const int month = static_cast<int>(d5 * 10 + d6), day = static_cast<int>(d8 * 10 + d9);
            if (year < 100 || month < 1 || month > 12 || day < 1) return std::nullopt;
            static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            if (day > (month == 2 && leap ? 29 : kDays[month - 1])) return std::nullopt;
            return dayNumberOf(year, month, day);
        }
    }
    return readDate(t);
}

}  // namespace brevantor::textforms
