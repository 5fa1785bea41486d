// Date reader and writer (see DateText.h for the accepted spellings).
#include "textforms/DateText.h"

#include "textforms/RegionalSettings.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace brevantor::textforms {

namespace {

// Days between 1970-01-01 and a civil date, proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, so a leap day ends the
    // shifted year and moves no later month.
    y -= m <= 2;
    // Division rounds toward zero, so a negative year is first moved down by 399; this keeps yoe
    // within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // (153 * k + 2) / 5 is the number of days before month k counted from March: 0, 31, 61 and so
    // on. 1970-01-01 gives era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 is
    // 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before the division by 365. On the last day of an era,
    // doe 146096, they leave 145999 / 365 = 399, where a bare division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

constexpr std::int64_t kDay0FromEpoch = -25569;  // 1899-12-30 counted from 1970-01-01

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12, as it indexes the table unchecked; scanDate therefore tests the month before it
// calls this.
int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}


// A small cursor over the text for the date grammar.
struct DateScanner {
    std::u16string_view text;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    bool take(char16_t c) {
        if (!atEnd() && text[pos] == c) { ++pos; return true; }
        return false;
    }
    // Reads between minDigits and maxDigits decimal digits.
    std::optional<int> digits(std::size_t minDigits, std::size_t maxDigits) {
        std::size_t count = 0;
        int value = 0;
        while (!atEnd() && count < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
            value = value * 10 + (text[pos] - u'0');
            ++pos;
            ++count;
        }
        // A failed read may leave pos advanced, so a caller must give up this scanner rather than
        // try another spelling with it.
        if (count < minDigits) return std::nullopt;
        // More digits than allowed means the field is too long.
        if (!atEnd() && text[pos] >= u'0' && text[pos] <= u'9') return std::nullopt;
        return value;
    }
};

// date := yyyy S M S d | yyyy 年 M 月 d 日; gives the day number.
std::optional<double> scanDate(DateScanner& s) {
    const auto year = s.digits(4, 4);
    if (!year || s.atEnd()) return std::nullopt;
    const char16_t sep = s.text[s.pos];
    const bool chinese = sep == u'年';
    // The first separator decides the rest: 2003-6/19 fails at the second one, and 年 demands 月 and
    // 日.
    if (!chinese && sep != regionalSettings().dateSeparator && sep != u'/' && sep != u'.') return std::nullopt;
    ++s.pos;
    const auto month = s.digits(1, 2);
    if (!month || !s.take(chinese ? u'月' : sep)) return std::nullopt;
    const auto day = s.digits(1, 2);
    if (!day || (chinese && !s.take(u'日'))) return std::nullopt;
    if (*year < 100 || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month))
        return std::nullopt;
    return dayNumberOf(*year, *month, *day);
}

// time := H : m (: s)?; gives the fraction of the day.
std::optional<double> scanTime(DateScanner& s) {
    const auto hour = s.digits(1, 2);
    const char16_t sep = regionalSettings().timeSeparator;
    if (!hour || !s.take(sep)) return std::nullopt;
    const auto minute = s.digits(1, 2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (s.take(sep)) {
        const auto sec = s.digits(1, 2);
        if (!sec) return std::nullopt;
        second = *sec;
    }
    if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
    // The sum is whole seconds, 86399 at most, so the fraction stays below 1 and cannot reach the
    // next day. 13:05 gives 47100 / 86400, about 0.545.
    return (*hour * 3600 + *minute * 60 + second) / 86400.0;
}

}  // namespace

bool isDayNumberInRange(double dayNumber) {
    // The lower bound lies almost a day below kFirstDayNumber because times before day 0 are
    // subtracted: 23:59:59 on 0100-01-01 is the smallest value.
    return std::isfinite(dayNumber) && dayNumber >= kFirstDayNumber - 86399.0 / 86400.0 &&
           dayNumber <= kLastDayNumber;
}

double dayNumberOf(int year, int month, int day) {
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               kDay0FromEpoch);
}

std::optional<double> readDate(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isValueBlank(text[begin])) ++begin;
    while (end > begin && isValueBlank(text[end - 1])) --end;
    const std::u16string_view core = text.substr(begin, end - begin);
    if (core.empty()) return std::nullopt;

    // A time alone: digits followed by the time separator within two places.
    DateScanner timeOnly{core};
    // A date cannot pass as a time: in 2003-6-19 the hour would be 20, and digits refuses a field
    // that has a further digit behind it.
    if (auto t = scanTime(timeOnly); t && timeOnly.atEnd()) return *t;

    DateScanner s{core};
    const auto day = scanDate(s);
    if (!day) return std::nullopt;
    if (s.atEnd()) return *day;
    // A blank must divide date and time, so 2003-6-19T13:05 fails. core has no blanks at its end,
    // so something must follow the ones skipped next.
    if (!isValueBlank(s.text[s.pos])) return std::nullopt;
    while (!s.atEnd() && isValueBlank(s.text[s.pos])) ++s.pos;
    const auto time = scanTime(s);
    if (!time || !s.atEnd()) return std::nullopt;
    // Before day 0 the whole part counts back while the time still counts forward.
    return *day < 0 ? *day - *time : *day + *time;
}

void calendarDateOf(std::int64_t wholeDayNumber, int& year, int& month, int& day) {
    civilFromDays(wholeDayNumber + kDay0FromEpoch, year, month, day);
}

std::u16string dateText(double dayNumber) {
    // trunc rounds toward zero, matching how readDate joins the parts: -1.25 splits into day -1
    // and 21600 seconds, 1899-12-29 6:00:00. floor would give day -2.
    double whole = std::trunc(dayNumber);
    long long seconds = std::llround(std::fabs(dayNumber - whole) * 86400.0);
    if (seconds >= 86400) {
        seconds = 0;
        whole += dayNumber < 0 ? -1 : 1;
    }
    int year = 0, month = 0, day = 0;
    civilFromDays(static_cast<std::int64_t>(whole) + kDay0FromEpoch, year, month, day);
    std::string out = std::to_string(year);
    if (out.size() < 4) out.insert(0, 4 - out.size(), '0');
    const char dateSep = static_cast<char>(regionalSettings().dateSeparator);
    const char timeSep = static_cast<char>(regionalSettings().timeSeparator);
    out += dateSep + std::to_string(month) + dateSep + std::to_string(day);
    if (seconds != 0) {
        auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        // Only minutes and seconds are padded: 47100 seconds become 13:05:00 and 32700 become
        // 9:05:00.
        out += ' ' + std::to_string(seconds / 3600) + timeSep + two(seconds / 60 % 60) + timeSep + two(seconds % 60);
    }
    return std::u16string(out.begin(), out.end());
}

}  // namespace brevantor::textforms
