// Entry rules of the grid's cell kinds; see GridCellKind.h.
#include "grid/GridCellKind.h"

#include "core/CurrencyAmount.h"
#include "core/TextViews.h"
#include "textforms/DateText.h"
#include "textforms/NumberText.h"

#include <cmath>
#include <type_traits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace brevantor::grid {

namespace {

// Turns a text entered into a grid cell into the text the cell then shows, or refuses it with a
// status and an empty text. enterGridText picks the path by the kind's type: text is cut to
// length, dates go through a day number, numbers through scaleHalfEven. A number is handled as a
// 64-bit integer in units of its last decimal place, so range checks and output involve no binary
// fractions. The factory functions put number bounds through the same scaling, which makes a bound
// and an entered value directly comparable.
constexpr std::int64_t kPow10[] = {1,
                                   10,
                                   100,
                                   1000,
                                   10000,
                                   100000,
                                   1000000,
                                   10000000,
                                   100000000,
                                   1000000000,
                                   10000000000,
                                   100000000000,
                                   1000000000000,
                                   10000000000000,
                                   100000000000000,
                                   1000000000000000,
                                   10000000000000000,
                                   100000000000000000,
                                   1000000000000000000};

// Day 0 of the day numbers that readDate returns; day 37791 is 2003-06-19.
const QDate kDayZero(1899, 12, 30);

// Writes the decimal digits of v, at least `width` of them, before `end`;
// gives where they begin. Cells' texts are made each time they are read, so
// without QString::number's conversions.
char16_t* digitsBefore(char16_t* end, std::uint64_t v, int width = 1) {
    char16_t* p = end;
    do {
        *--p = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
        --width;
    } while (v != 0 || width > 0);
    return p;
}

// "-1234.50" from -123450 at two decimals.
QString scaledText(std::int64_t scaled, int decimals) {
    const bool negative = scaled < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled) : scaled;
    const std::uint64_t unit = static_cast<std::uint64_t>(kPow10[decimals]);
    char16_t buffer[32];  // a sign, 20 digits and a point at most
    char16_t* const end = buffer + std::size(buffer);
    char16_t* p = end;
    if (decimals > 0) {
        p = digitsBefore(p, magnitude % unit, decimals);
        *--p = u'.';
    }
    p = digitsBefore(p, magnitude / unit);
    if (negative) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

// "2003-6-1" from the day number 37773: the system's short date form,
// yyyy-M-d, which fits the date column's width.
QString dayText(const GridCellKind& kind, std::int64_t day) {
    const QChar sep = kind.dateSeparator;
    if (day < textforms::kFirstDayNumber || day > static_cast<std::int64_t>(textforms::kLastDayNumber)) {
        // Years before 100 and after 9999, as the calendar of QDate counts them.
        const QDate date = kDayZero.addDays(day);
        return QString::number(date.year()).rightJustified(4, u'0') + sep + QString::number(date.month()) + sep +
               QString::number(date.day());
    }
    int year = 0, month = 0, dayOfMonth = 0;
    textforms::calendarDateOf(day, year, month, dayOfMonth);
    char16_t buffer[16];
    char16_t* const end = buffer + std::size(buffer);
    char16_t* p = digitsBefore(end, static_cast<std::uint64_t>(dayOfMonth));
    *--p = sep.unicode();
    p = digitsBefore(p, static_cast<std::uint64_t>(month));
    *--p = sep.unicode();
    p = digitsBefore(p, static_cast<std::uint64_t>(year), 4);
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

GridValueEntry enterNumber(const GridCellKind& kind, QStringView text) {
    if (text.isEmpty()) return {};
    const std::optional<double> value = textforms::readNumber(core::u16View(text));
    if (!value) return {GridEntryStatus::NotOfKind, std::nullopt};
    const std::optional<std::int64_t> scaled = scaleHalfEven(*value, kind.decimals);
    if (!scaled || *scaled < kind.minScaled || *scaled > kind.maxScaled)
        return {GridEntryStatus::OutOfRange, std::nullopt};
    return {GridEntryStatus::Held, scaled};
}

GridValueEntry enterDate(const GridCellKind& kind, QStringView text) {
    if (text.isEmpty()) return {};
    const std::optional<double> days = textforms::readDate(core::u16View(text));
    return enterGridDay(kind, days.value_or(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace

std::optional<std::int64_t> scaleHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 6) return std::nullopt;
    // Zero of either sign ends here, so below this line digits has a nonzero first digit and is at
    // least 10^14.
    if (value == 0) return 0;
    // d.dddddddddddddde±XX: the 15 significant digits as one integer.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::int64_t digits = 0;
    const char* p = buffer;
    // Takes the digits and skips the decimal mark, whatever the locale makes it. 2.675 prints as
    // 2.67500000000000e+00, so digits becomes 267500000000000 and, at two decimals, shift is 0 -
    // 14 + 2 = -12.
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
    if (*p != 'e') return std::nullopt;
    // |value| * 10^decimals == digits * 10^shift
    const int shift = std::atoi(p + 1) - 14 + decimals;
    std::int64_t result = 0;
    if (shift >= 0) {
        // The test on shift also guards the table index, and the division checks the product
        // before it is formed.
        if (shift > 18 || digits > INT64_MAX / kPow10[shift]) return std::nullopt;
        result = digits * kPow10[shift];
    } else if (-shift <= 18) {
        const std::int64_t unit = kPow10[-shift];
        result = digits / unit;
        const std::int64_t rest = digits % unit;
        // A tie goes to the even neighbour: 2.675 leaves 267 and a rest of exactly half the unit,
        // so it becomes 268, while 2.665 stays at 266.
        if (2 * rest > unit || (2 * rest == unit && (result & 1) != 0)) ++result;
    }  // else: below half of the last place (digits < 10^15), rounds to 0
    return value < 0 ? -result : result;
}

GridCellKind GridCellKind::text(int maxLength) {
    GridCellKind kind;
    kind.type = GridCellType::Text;
    kind.maxLength = maxLength > 0 ? maxLength : 0;
    return kind;
}

GridCellKind GridCellKind::date(QDate minDate, QDate maxDate, QChar separator) {
    GridCellKind kind;
    kind.type = GridCellType::Date;
    kind.minDate = minDate;
    kind.maxDate = maxDate;
    kind.dateSeparator = separator;
    return kind;
}

GridCellKind GridCellKind::number(int decimals, double minimum, double maximum) {
    GridCellKind kind;
    kind.type = GridCellType::Number;
    kind.decimals = decimals < 0 ? 0 : decimals > 6 ? 6 : decimals;
    // A bound that is not finite or does not fit 64 bits at these decimals becomes the widest
    // 64-bit value, which in effect leaves that side open.
    kind.minScaled = scaleHalfEven(minimum, kind.decimals).value_or(INT64_MIN);
    kind.maxScaled = scaleHalfEven(maximum, kind.decimals).value_or(INT64_MAX);
    return kind;
}

GridCellKind GridCellKind::wholeNumber(std::int32_t minimum, std::int32_t maximum) {
    GridCellKind kind;
    kind.type = GridCellType::WholeNumber;
    // decimals stays 0 here, so the scaled bounds are the whole numbers themselves.
    kind.minScaled = minimum;
    kind.maxScaled = maximum;
    return kind;
}

GridCellKind GridCellKind::resultDate() { return date(QDate(1990, 1, 1), QDate(2100, 12, 31), u'-'); }
GridCellKind GridCellKind::resultText() { return text(255); }
GridCellKind GridCellKind::resultAmount() { return number(2, -999999999999.99, 999999999999.99); }

GridEntry enterGridText(const GridCellKind& kind, QStringView text) {
    if (kind.type == GridCellType::Text) {
        if (kind.maxLength > 0 && text.size() > kind.maxLength) text = text.first(kind.maxLength);
        return {GridEntryStatus::Held, text.toString()};
    }
    // Dates and numbers show their value: the text comes from it, so what a
    // cell kept as a value shows is this very text.
    const GridValueEntry entry = enterGridValue(kind, text);
    return {entry.status, entry.value ? gridValueText(kind, *entry.value) : QString()};
}

GridValueEntry enterGridValue(const GridCellKind& kind, QStringView text) {
    switch (kind.type) {
    case GridCellType::Date: return enterDate(kind, text);
    case GridCellType::Number:
    case GridCellType::WholeNumber: return enterNumber(kind, text);
    case GridCellType::Text: break;
    }
    return {GridEntryStatus::NotOfKind, std::nullopt};
}

GridValueEntry enterGridDay(const GridCellKind& kind, double dayNumber) {
    if (std::isnan(dayNumber)) return {GridEntryStatus::NotOfKind, std::nullopt};
    // The day part only: a date cell shows no time of day. Day numbers before
    // the zero date carry the time as a positive fraction, so truncate.
    const double day = std::trunc(dayNumber);
    if (day == 0) return {};  // the zero date: no date
    if (std::fabs(day) > 3.0e6) return {GridEntryStatus::OutOfRange, std::nullopt};
    // Compared as day numbers, as the dates compare, without making one.
    const qint64 julianDay = kDayZero.toJulianDay() + static_cast<qint64>(day);
    if ((kind.minDate.isValid() && julianDay < kind.minDate.toJulianDay()) ||
        (kind.maxDate.isValid() && julianDay > kind.maxDate.toJulianDay()))
        return {GridEntryStatus::OutOfRange, std::nullopt};
    return {GridEntryStatus::Held, static_cast<std::int64_t>(day)};
}

namespace {

// scaledCurrencyAmount, here where enterGridAmount can take it in without a
// call (the exported function may not be, being open to interposition).
inline std::optional<std::int64_t> scaledAmount(const GridCellKind& kind, std::int64_t tenThousandths) {
    // Below 10^14 ten-thousandths the currency text has at most 14 digits;
    // it reads as the double nearest to it, whose 15-digit form, from which
    // the kind scales and rounds, is that decimal again. So rounding the
    // amount's own digits gives the entry's value exactly.
    constexpr std::int64_t kBound = 100000000000000;
    if (!kind.isNumber() || kind.decimals < 0 || kind.decimals > 6 || tenThousandths <= -kBound ||
        tenThousandths >= kBound)
        return std::nullopt;
    const std::int64_t magnitude = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    std::int64_t scaled = 0;
    if (kind.decimals >= 4) {
        scaled = magnitude * kPow10[kind.decimals - 4];
    } else {
        // Each unit written out, so that the division is by a constant
        // (a multiplication) rather than by a number read at run time.
        const auto roundedBy = [magnitude](auto unit) {
            std::int64_t whole = magnitude / unit;
            const std::int64_t rest = magnitude % unit;
            if (2 * rest > unit || (2 * rest == unit && (whole & 1) != 0)) ++whole;  // half to even
            return whole;
        };
        switch (kind.decimals) {
        case 0: scaled = roundedBy(std::integral_constant<std::int64_t, 10000>{}); break;
        case 1: scaled = roundedBy(std::integral_constant<std::int64_t, 1000>{}); break;
        case 2: scaled = roundedBy(std::integral_constant<std::int64_t, 100>{}); break;
        default: scaled = roundedBy(std::integral_constant<std::int64_t, 10>{}); break;
        }
    }
    return tenThousandths < 0 ? -scaled : scaled;
}

}  // namespace

std::optional<std::int64_t> scaledCurrencyAmount(const GridCellKind& kind, std::int64_t tenThousandths) {
    return scaledAmount(kind, tenThousandths);
}

GridValueEntry enterGridAmount(const GridCellKind& kind, std::int64_t tenThousandths) {
    const std::optional<std::int64_t> scaled = scaledAmount(kind, tenThousandths);
    if (!scaled) return enterGridValue(kind, QString::fromStdU16String(core::currencyText(tenThousandths)));
    if (*scaled < kind.minScaled || *scaled > kind.maxScaled) return {GridEntryStatus::OutOfRange, std::nullopt};
    return {GridEntryStatus::Held, *scaled};
}

QString gridValueText(const GridCellKind& kind, std::int64_t value) {
    return kind.type == GridCellType::Date ? dayText(kind, value) : scaledText(value, kind.decimals);
}

}  // namespace brevantor::grid
