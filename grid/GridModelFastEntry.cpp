// Fast entry of plain decimals and yyyy-M-d dates; see GridModelFastEntry.h.
//
// Numbers: a plain decimal of at most 15 digits reads as the double nearest
// to it, whose 15-digit form, from which the column scales and rounds, is
// that decimal again; so scaling and rounding the decimal's own digits gives
// the column's value exactly.
#include "grid/GridModelFastEntry.h"

#include <QDate>

#include <cmath>
#include <cstdint>

namespace brevantor::grid {

namespace {

constexpr std::int64_t kPow10[] = {1,          10,          100,          1000,          10000,          100000,
                                   1000000,    10000000,    100000000,    1000000000,    10000000000,
                                   100000000000, 1000000000000, 10000000000000, 100000000000000, 1000000000000000};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Writes the decimal digits of v (at least `width` of them) at p; gives the
// end. Two digits a step from the right, once the count is known.
char16_t* writeDigits(char16_t* p, std::uint64_t v, int width = 1) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int n = 1;
    for (std::uint64_t rest = v; rest >= 10; rest /= 10) ++n;
    if (n < width) n = width;
    char16_t* const end = p + n;
    char16_t* q = end;
    while (v >= 100) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        q -= 2;
        q[0] = static_cast<char16_t>(kPairs[pair]);
        q[1] = static_cast<char16_t>(kPairs[pair + 1]);
    }
    if (v >= 10) {
        const auto pair = static_cast<std::size_t>(v) * 2;
        q -= 2;
        q[0] = static_cast<char16_t>(kPairs[pair]);
        q[1] = static_cast<char16_t>(kPairs[pair + 1]);
    } else {
        *--q = static_cast<char16_t>(u'0' + v);
    }
    while (q > p) *--q = u'0';  // the leading zeros of the width
    return end;
}

// The shown form of a value scaled by 10^decimals: "-1234.50".
QStringView writeScaled(std::int64_t scaled, int decimals, FastEntryBuffer& buffer) {
    char16_t* out = buffer.units;
    const std::uint64_t magnitude = scaled < 0 ? static_cast<std::uint64_t>(-scaled) : static_cast<std::uint64_t>(scaled);
    const auto unit = static_cast<std::uint64_t>(kPow10[decimals]);
    if (scaled < 0) *out++ = u'-';
    out = writeDigits(out, magnitude / unit);
    if (decimals > 0) {
        *out++ = u'.';
        out = writeDigits(out, magnitude % unit, decimals);
    }
    return QStringView(buffer.units, out - buffer.units);
}

// The value a plain decimal entered into a number column holds (scaled to
// the column's decimals, rounded half to even), and whether the text is
// already in the form the column shows; false when the text is not such a
// decimal or its value lies outside the column's range.
bool scanNumber(const GridCellKind& kind, QStringView text, std::int64_t& scaled, bool& shownForm) {
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin;
    const bool negative = p != end && *p == u'-';
    if (negative) ++p;
    const char16_t* const wholeBegin = p;
    // More than 15 digits never take this road: they are refused before
    // they could overflow digits (the slow road enters them).
    std::int64_t digits = 0;
    int count = 0, decimals = 0;
    for (; p != end && *p >= u'0' && *p <= u'9'; ++p, ++count) {
        if (count == 15) return false;
        digits = digits * 10 + (*p - u'0');
    }
    const int whole = count;
    const bool point = p != end && *p == u'.';
    if (point)
        for (++p; p != end && *p >= u'0' && *p <= u'9'; ++p, ++count, ++decimals) {
            if (count == 15) return false;
            digits = digits * 10 + (*p - u'0');
        }
    if (p != end || whole == 0 || kind.decimals < 0 || kind.decimals > 6) return false;

    if (decimals <= kind.decimals) {
        if (__builtin_mul_overflow(digits, kPow10[kind.decimals - decimals], &scaled)) return false;
    } else {
        const std::int64_t unit = kPow10[decimals - kind.decimals];
        scaled = digits / unit;
        const std::int64_t rest = digits % unit;
        if (2 * rest > unit || (2 * rest == unit && (scaled & 1) != 0)) ++scaled;  // half to even
    }
    if (negative) scaled = -scaled;
    if (scaled < kind.minScaled || scaled > kind.maxScaled) return false;

    // A text already in the shown form (the result computation writes its
    // amounts so: no leading zero, exactly the column's decimals, no "-0")
    // is shown as it stands; it is what the digits of the value write again.
    shownForm = decimals == kind.decimals && point == (kind.decimals > 0) && (whole == 1 || *wholeBegin != u'0') &&
                !(negative && scaled == 0);
    return true;
}

bool enterNumberFast(const GridCellKind& kind, QStringView text, FastEntryBuffer& buffer, QStringView& shown) {
    std::int64_t scaled = 0;
    bool shownForm = false;
    if (!scanNumber(kind, text, scaled, shownForm)) return false;
    shown = shownForm ? text : writeScaled(scaled, kind.decimals, buffer);
    return true;
}

// Day number of a proleptic Gregorian date (year >= 1), as QDate counts it.
std::int64_t julianDay(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const std::int64_t y = std::int64_t(year) + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Whether a day (as QDate counts them) lies within the column's dates;
// compared as day numbers, so no QDate is built per cell.
bool withinDateRange(const GridCellKind& kind, std::int64_t julianDay) {
    return !(kind.minDate.isValid() && julianDay < kind.minDate.toJulianDay()) &&
           !(kind.maxDate.isValid() && julianDay > kind.maxDate.toJulianDay());
}

// The fields of "yyyy-M-d" with one or two digits for M and d, as readDate
// reads them; false for any other spelling. `shortForm` tells whether M and
// d are written without a leading zero.
bool readDateFields(QStringView text, int& year, int& month, int& day, bool& shortForm) {
    const qsizetype size = text.size();
    if (size < 8 || size > 10 || text[4] != u'-') return false;
    year = 0;
    for (int k = 0; k < 4; ++k) {
        if (!isDigit(text[k])) return false;
        year = year * 10 + (text[k].unicode() - u'0');
    }
    qsizetype at = 5;
    const auto field = [&](int& value) {
        const qsizetype begin = at;
        value = 0;
        while (at < size && at - begin < 2 && isDigit(text[at])) value = value * 10 + (text[at++].unicode() - u'0');
        return at > begin;
    };
    if (!field(month) || at >= size || text[at] != u'-') return false;
    const bool monthShort = text[5] != u'0';
    const qsizetype dayBegin = ++at;
    if (!field(day) || at != size) return false;
    shortForm = monthShort && text[dayBegin] != u'0';
    return true;
}

// The calendar date a yyyy-M-d text entered into a date column holds, and
// whether the text is already the column's form; false when the text is not
// of that spelling, is no date or the zero date, or lies outside the range.
bool scanDate(const GridCellKind& kind, QStringView text, int& year, int& month, int& day, bool& shownForm) {
    bool shortForm = false;
    if (!readDateFields(text, year, month, day, shortForm)) return false;
    if (year < 100 || (year == 1899 && month == 12 && day == 30)) return false;  // no date, or the zero date
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    if (!withinDateRange(kind, julianDay(year, month, day))) return false;
    shownForm = kind.dateSeparator == u'-' && shortForm;
    return true;
}

bool enterDateFast(const GridCellKind& kind, QStringView text, FastEntryBuffer& buffer, QStringView& shown) {
    int year = 0, month = 0, day = 0;
    bool shownForm = false;
    if (!scanDate(kind, text, year, month, day, shownForm)) return false;
    if (shownForm) {
        shown = text;
        return true;
    }
    char16_t* p = buffer.units;
    p = writeDigits(p, static_cast<std::uint64_t>(year), 4);
    *p++ = kind.dateSeparator.unicode();
    p = writeDigits(p, static_cast<std::uint64_t>(month));
    *p++ = kind.dateSeparator.unicode();
    p = writeDigits(p, static_cast<std::uint64_t>(day));
    shown = QStringView(buffer.units, p - buffer.units);
    return true;
}

constexpr std::int64_t kJulianDayOfZeroDate = 2415019;  // 1899-12-30

}  // namespace

bool shownAmountText(const GridCellKind& kind, std::int64_t tenThousandths, FastEntryBuffer& buffer,
                     QStringView& shown) {
    const std::optional<std::int64_t> scaled = scaledCurrencyAmount(kind, tenThousandths);
    if (!scaled || *scaled < kind.minScaled || *scaled > kind.maxScaled) return false;
    shown = writeScaled(*scaled, kind.decimals, buffer);
    return true;
}

bool isShownAmountText(const GridCellKind& kind, QStringView text, std::int64_t tenThousandths) {
    if (kind.type != GridCellType::Number && kind.type != GridCellType::WholeNumber) return false;
    if (kind.decimals < 0 || kind.decimals > 4) return false;  // more than the amount's own four
    constexpr std::int64_t kBound = 100000000000000;           // as in scaledCurrencyAmount
    if (tenThousandths <= -kBound || tenThousandths >= kBound) return false;
    const char16_t* const p = text.utf16();
    const qsizetype n = text.size();
    const qsizetype whole = n > 0 && p[0] == u'-' ? 1 : 0;  // where the whole part begins
    if (whole == 1 && tenThousandths >= 0) return false;    // "-0.00" shows as "0.00"
    qsizetype point = whole;
    while (point < n && p[point] >= u'0' && p[point] <= u'9') ++point;
    const qsizetype wholeDigits = point - whole;
    if (wholeDigits == 0 || (p[whole] == u'0' && wholeDigits > 1)) return false;  // none, or a leading zero
    if (kind.decimals == 0) {
        if (point != n) return false;
    } else {
        if (point + 1 + kind.decimals != n || p[point] != u'.') return false;
        for (qsizetype i = point + 1; i < n; ++i)
            if (p[i] < u'0' || p[i] > u'9') return false;
    }
    // Exactly `decimals` decimals: the amount scales without rounding (and
    // one that would round is not the amount this text spells).
    const std::int64_t unit = kPow10[4 - kind.decimals];
    if (tenThousandths % unit != 0) return false;
    const std::int64_t scaled = tenThousandths / unit;
    return scaled >= kind.minScaled && scaled <= kind.maxScaled;
}

bool isShownDateText(const GridCellKind& kind, QStringView text, double serial) {
    if (kind.type != GridCellType::Date || kind.dateSeparator != u'-') return false;
    int year = 0, month = 0, day = 0;
    bool shortForm = false;
    if (!readDateFields(text, year, month, day, shortForm) || !shortForm) return false;
    if (serial == 0 || serial != std::floor(serial)) return false;
    return withinDateRange(kind, static_cast<std::int64_t>(serial) + kJulianDayOfZeroDate);
}

bool enterGridTextFast(const GridCellKind& kind, QStringView text, FastEntryBuffer& buffer, QStringView& shown) {
    if (text.isEmpty()) return false;
    switch (kind.type) {
    case GridCellType::Number:
    case GridCellType::WholeNumber: return enterNumberFast(kind, text, buffer, shown);
    case GridCellType::Date: return enterDateFast(kind, text, buffer, shown);
    case GridCellType::Text: break;
    }
    return false;
}

bool enterGridValueFast(const GridCellKind& kind, QStringView text, std::int64_t& value) {
    if (text.isEmpty()) return false;
    bool shownForm = false;
    switch (kind.type) {
    case GridCellType::Number:
    case GridCellType::WholeNumber: return scanNumber(kind, text, value, shownForm);
    case GridCellType::Date: {
        int year = 0, month = 0, day = 0;
        if (!scanDate(kind, text, year, month, day, shownForm)) return false;
        value = julianDay(year, month, day) - kJulianDayOfZeroDate;
        return true;
    }
    case GridCellType::Text: break;
    }
    return false;
}

}  // namespace brevantor::grid
