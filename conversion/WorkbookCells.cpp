// Cell texts of workbooks; see WorkbookCells.h.
#include "conversion/detail/WorkbookCells.h"

#include "textforms/Utf.h"

#include <array>
#include <charconv>
#include <cmath>

namespace brevantor::conversion {

namespace {

// Turns stored cell values into the text a reader of the sheet would expect. A number format, by
// id or by code, is first reduced to number, date, time or both; a stored number is then written
// by that choice, with serial days turned into calendar dates. ISO dates and escaped characters
// have their own paths. Where input cannot be read, the result is an empty optional rather than a
// throw, so the refusal is left to the caller, who knows the sheet and cell.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Civil date of a day count from 1970-01-01 (Howard Hinnant's algorithm).
void civilFromDays(long long z, int& year, unsigned& month, unsigned& day) {
    // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last and cannot
    // shift the months before it.
    z += 719468;
    // An era is 400 years, or 146097 days. Division truncates toward zero, so negative counts are
    // lowered first to round down.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era, 0
    // to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March as 0; each run of five from there has 153 days, which the formula
    // spreads as 31, 30, 31, 30, 31.
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    year = static_cast<int>(y + (month <= 2));
}

// Digits by hand: a sheet of dates formats hundreds of thousands of them.
void appendDigits(std::string& out, long long value, int width) {
    // Room for the 19 digits of the largest long long. The value must not be negative, since the
    // loop makes no sign.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    // Pads up to width but never cuts: 7 at width 2 gives 07, 123 gives 123.
    for (int i = n; i < width; ++i) out += '0';
    while (n) out += digits[--n];
}

std::string dateText(int year, unsigned month, unsigned day) {
    std::string text;
    appendDigits(text, year, 4);
    text += '-';
    appendDigits(text, month, 2);
    text += '-';
    appendDigits(text, day, 2);
    return text;
}

// seconds within a day (0 … 86399): H:mm:ss
std::string timeText(long long seconds) {
    std::string text;
    appendDigits(text, seconds / 3600, 1);
    text += ':';
    appendDigits(text, seconds / 60 % 60, 2);
    text += ':';
    appendDigits(text, seconds % 60, 2);
    return text;
}

// Counting from 1899-12-30 makes serials from 61 on come out right with no correction: 61 is
// 1900-03-01, and 25569 is 1970-01-01.
constexpr long long kDaysFrom1970To1899_12_30 = -25569;
constexpr long long kDaysFrom1899_12_30To1904_01_01 = 1462;

}  // namespace

NumberShown shownByBuiltinFormat(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return NumberShown::Date;
    if (id == 22) return NumberShown::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47)) return NumberShown::Time;
    return NumberShown::Number;
}

NumberShown shownByFormatCode(std::string_view code) {
    bool date = false, time = false, minutesOrMonths = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = lower(code[i]);
        // Quoted text is shown literally, so its letters must not count as date parts. An unclosed
        // quote ends the scan with what was found before it.
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown as it is (or is padding)
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Elapsed forms such as [h] or [mm] count as time; a colour such as [Red] or a locale
            // such as [$-409] is passed over.
            if (!inside.empty() && (lower(inside[0]) == 'h' || lower(inside[0]) == 'm' || lower(inside[0]) == 's'))
                time = true;
            i = close;
        } else if (c == ';') {
            break;  // the first section decides
        } else if (c == 'y' || c == 'd') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
        } else if (c == 'm') {
            // Cannot be settled yet, as the deciding letter may follow: mm:ss meets m before s.
            minutesOrMonths = true;
        }
    }
    // m is minutes next to h or s, months otherwise.
    if (minutesOrMonths && !time) date = true;
    if (date && time) return NumberShown::DateTime;
    if (date) return NumberShown::Date;
    if (time) return NumberShown::Time;
    return NumberShown::Number;
}

std::string numberText(double value) {
    if (value == 0) return "0";  // also -0
    // Fixed notation of the largest double takes 309 digits and the tiniest ones under 350
    // characters, so 400 is enough. Without a precision, to_chars gives the shortest digits that
    // read back as the same value: 0.1 stays 0.1.
    std::array<char, 400> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc()) return std::to_string(value);
    return std::string(text.data(), end);
}

std::optional<std::string> shownNumber(std::string_view stored, NumberShown shown, bool date1904) {
    double value = 0;
    while (!stored.empty() && (stored.front() == ' ' || stored.front() == '+')) stored.remove_prefix(1);
    while (!stored.empty() && stored.back() == ' ') stored.remove_suffix(1);
    // from_chars ignores the locale, but takes neither leading blanks nor a plus sign, which is
    // why they are stripped above.
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // The whole text must be used up, so 12abc is refused, as is empty text. Infinity and NaN do
    // parse, hence the finite test.
    if (error != std::errc() || end != stored.data() + stored.size() || !std::isfinite(value)) return std::nullopt;
    if (shown == NumberShown::Number) return numberText(value);
    // Dates beyond Excel's range (9999-12-31) or before its start are shown
    // as the number they are.
    if (value < 0 || value >= 2958466) return numberText(value);
    // Rounds to whole seconds before splitting off the day, so the carry reaches the date:
    // 45000.999999 becomes day 45001 at 0:00:00.
    auto totalSeconds = static_cast<long long>(std::llround(value * 86400.0));
    long long days = totalSeconds / 86400;
    const long long seconds = totalSeconds % 86400;
    // Tested again because rounding can push the last half second of 9999-12-31 into the next day.
    if (days >= 2958466) return numberText(value);
    if (shown == NumberShown::Time) return timeText(seconds);
    std::string date;
    if (date1904) {
        // The 1904 count starts after February 1900, so it needs none of the corrections below.
        days += kDaysFrom1899_12_30To1904_01_01;
    } else if (days == 60) {
        date = "1900-02-29";  // the day Excel counts that never was
    } else if (days < 60 && days > 0) {
        // Day 1 becomes 2 days after 1899-12-30, which is 1900-01-01, and day 59 becomes
        // 1900-02-28.
        ++days;  // Excel counts 1900-01-01 as day 1
    }
    if (date.empty()) {
        int year;
        unsigned month, day;
        civilFromDays(days + kDaysFrom1970To1899_12_30, year, month, day);
        date = dateText(year, month, day);
    }
    if (shown == NumberShown::Date) return date;
    return date + " " + timeText(seconds);
}

std::optional<std::string> shownIsoDate(std::string_view iso) {
    // Fixed-width digits only: sscanf would take signs and blanks too.
    const auto digits = [&](std::size_t at, std::size_t count, int& value) {
        if (at + count > iso.size()) return false;
        value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (iso[i] < '0' || iso[i] > '9') return false;
            value = value * 10 + (iso[i] - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length is tested before iso[4] and iso[7] are read; digits checks its own range.
    if (!digits(0, 4, year) || iso.size() < 10 || iso[4] != '-' || !digits(5, 2, month) || iso[7] != '-' ||
        !digits(8, 2, day))
        return std::nullopt;
    // February is given 29 days here; the leap test below turns 29 away in other years, so
    // 1900-02-29 is refused in this form.
    static constexpr std::array<int, 12> kDaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > kDaysInMonth[static_cast<std::size_t>(month - 1)] ||
        (month == 2 && day == 29 && !leap))
        return std::nullopt;
    const std::string date = dateText(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    if (iso.size() == 10) return date;
    if (iso[10] != 'T' || !digits(11, 2, hour) || iso.size() < 19 || iso[13] != ':' || !digits(14, 2, minute) ||
        iso[16] != ':' || !digits(17, 2, second))
        return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    std::size_t end = 19;
    if (end < iso.size() && iso[end] == '.') {
        ++end;
        const std::size_t fraction = end;
        while (end < iso.size() && iso[end] >= '0' && iso[end] <= '9') ++end;
        // A point needs at least one digit after it. The fraction is dropped, not rounded.
        if (end == fraction) return std::nullopt;
    }
    if (end < iso.size() && iso[end] == 'Z') ++end;
    // Anything left over refuses the text, including an offset such as +08:00.
    if (end != iso.size()) return std::nullopt;
    return date + " " + timeText(hour * 3600LL + minute * 60LL + second);
}

std::optional<std::string> unescapeWorkbookText(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    // The escape at i, if there is one: its 16-bit unit.
    const auto escapeAt = [&](std::size_t i, char16_t& unit) {
        if (text[i] != '_' || i + 6 >= text.size() || text[i + 1] != 'x' || text[i + 6] != '_') return false;
        unsigned code = 0;
        const auto [end, error] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
        // All four characters must be hex digits; otherwise the text stays as written, as with
        // _x12G4_.
        if (error != std::errc() || end != text.data() + i + 6) return false;
        unit = static_cast<char16_t>(code);
        return true;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = 0;
        if (!escapeAt(i, unit)) {
            out += text[i];
            continue;
        }
        // A NUL makes the whole text unusable, so the caller can refuse the cell.
        if (unit == 0) return std::nullopt;
        std::u16string units(1, unit);
        // Skips to the closing underscore, and the loop steps past it. What follows is not joined
        // to it again: _x005F_x0041_ gives the literal _x0041_.
        i += 6;
        char16_t low = 0;
        // Characters beyond U+FFFF are escaped as two units. Both must reach toUtf8 together:
        // _xD83D__xDE00_ is one character, U+1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && escapeAt(i + 1, low) && low >= 0xDC00 &&
            low <= 0xDFFF) {
            units += low;
            // Seven, not six, because i stood on the last character of the first escape.
            i += 7;
        }
        out += textforms::toUtf8(units);
    }
    return out;
}

}  // namespace brevantor::conversion
