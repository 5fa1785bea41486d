// Reading the date forms of bank statements, and their formulas.
#include "proposal/DateForms.h"

#include "formula/BuiltinFunctions.h"

#include "proposal/detail/FormulaTexts.h"
#include "textforms/DateText.h"

#include <array>

namespace brevantor::proposal {

namespace {

// Kept in lower case so that one table serves both spellings: readDayMonthName lowers the three
// letters it found before it compares them. The index plus one is the month.
constexpr std::array<std::u16string_view, 12> kMonthNames = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                             u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A run of 1..most digits at pos; its value, pos moved past it.
std::optional<int> digitsAt(std::u16string_view s, std::size_t& pos, std::size_t least, std::size_t most) {
    // On failure pos stays where it was, since it moves only once the whole run is accepted.
    std::size_t n = 0;
    int value = 0;
    while (pos + n < s.size() && isDigit(s[pos + n]) && n < most) value = value * 10 + (s[pos + n++] - u'0');
    // A run longer than most is refused, not cut short: with most 2, "2023" gives nothing instead
    // of 20. This is what keeps a four-digit year from reading as a two-digit one.
    if (n < least || (pos + n < s.size() && isDigit(s[pos + n]))) return std::nullopt;
    pos += n;
    return value;
}

// At least hours and minutes are needed: "9" ends in part 0 and fails, "9:05" ends in part 1 and
// passes.
bool isTimeText(std::u16string_view s) {
    // H:mm or H:mm:ss, one or two digits each.
    std::size_t pos = 0;
    for (int part = 0; part < 3; ++part) {
        if (!digitsAt(s, pos, 1, 2)) return false;
        if (pos == s.size()) return part >= 1;
        if (s[pos++] != u':') return false;
    }
    // Reached when a colon follows the third part, as in "9:05:30:".
    return false;
}

// The last gate of every reader. The range test comes first, then the date goes to a day number
// and back: a day its month does not have, such as 2023-02-30, cannot come back unchanged and is
// refused.
std::optional<CalendarDate> checked(int year, int month, int day) {
    if (year < 1990 || year > 2100 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const double number = textforms::dayNumberOf(year, month, day);
    int y = 0, m = 0, d = 0;
    textforms::calendarDateOf(static_cast<std::int64_t>(number), y, m, d);
    if (y != year || m != month || d != day) return std::nullopt;
    return CalendarDate{year, month, day};
}

// What follows a date: nothing, or (with a time allowed) blanks and a time.
bool restIs(std::u16string_view s, std::size_t pos, bool withTime) {
    // With withTime set the time is required, not optional, so a bare date fails here. Callers
    // that take both ask twice, once with false and once with true.
    if (pos == s.size()) return !withTime;
    if (!withTime || s[pos] != u' ') return false;
    while (pos < s.size() && s[pos] == u' ') ++pos;
    return isTimeText(s.substr(pos));
}

// The separator given is the one after the year. For u'年' the month must end in 月 and the day in
// 日; for the others the same character stands in both places and nothing closes the day. With
// withTime set, a text without a time reads as well.
std::optional<CalendarDate> readYearFirst(std::u16string_view s, char16_t separator, bool withTime) {
    std::size_t pos = 0;
    const auto year = digitsAt(s, pos, 4, 4);
    if (!year) return std::nullopt;
    const bool chinese = separator == u'年';
    // The bounds test must stay before s[pos++], which both checks the separator and steps past
    // it.
    if (pos >= s.size() || s[pos++] != separator) return std::nullopt;
    const auto month = digitsAt(s, pos, 1, 2);
    if (!month || pos >= s.size() || s[pos++] != (chinese ? u'月' : separator)) return std::nullopt;
    const auto day = digitsAt(s, pos, 1, 2);
    if (!day) return std::nullopt;
    if (chinese && (pos >= s.size() || s[pos++] != u'日')) return std::nullopt;
    if (!restIs(s, pos, false) && !(withTime && restIs(s, pos, true))) return std::nullopt;
    return checked(*year, *month, *day);
}

// Exactly eight digits: with a ninth, neither call of restIs succeeds, because what follows the
// date has to be the end or a blank.
std::optional<CalendarDate> readEightDigits(std::u16string_view s) {
    std::size_t pos = 0;
    if (s.size() < 8) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i)
        if (!isDigit(s[i])) return std::nullopt;
    pos = 8;
    if (!restIs(s, pos, false) && !restIs(s, pos, true)) return std::nullopt;
    // Takes the parts by position: in 20230502 offsets 0, 4 and 6 give 2023, 5 and 2.
    auto number = [&](std::size_t from, std::size_t n) {
        int v = 0;
        for (std::size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - u'0');
        return v;
    };
    return checked(number(0, 4), number(4, 2), number(6, 2));
}

// first S second S year, the year of yearDigits digits, a time allowed after it.
std::optional<CalendarDate> readPartsFirst(std::u16string_view s, char16_t separator, bool dayFirst,
                                           std::size_t yearDigits) {
    std::size_t pos = 0;
    const auto first = digitsAt(s, pos, 1, 2);
    if (!first || pos >= s.size() || s[pos++] != separator) return std::nullopt;
    const auto second = digitsAt(s, pos, 1, 2);
    if (!second || pos >= s.size() || s[pos++] != separator) return std::nullopt;
    const auto year = digitsAt(s, pos, yearDigits, yearDigits);
    if (!year || (!restIs(s, pos, false) && !restIs(s, pos, true))) return std::nullopt;
    // A two-digit year falls in 2000 to 2099, which dateFormula mirrors by writing '20' before it.
    const int fullYear = yearDigits == 2 ? 2000 + *year : *year;
    // Only the order of the arguments separates the two readings: 02/05/2023 is 2 May or 5
    // February. 25/05/2023 reads only with the day first, as checked refuses month 25.
    return dayFirst ? checked(fullYear, *second, *first) : checked(fullYear, *first, *second);
}

// Expects day, month name and year with the same separator between them. The name may be longer
// than three letters ("September"), but the letters after the third are not compared.
std::optional<CalendarDate> readDayMonthName(std::u16string_view s, char16_t separator, bool upper) {
    std::size_t pos = 0;
    const auto day = digitsAt(s, pos, 1, 2);
    if (!day || pos >= s.size() || s[pos++] != separator) return std::nullopt;
    const std::size_t nameStart = pos;
    while (pos < s.size() && s[pos] != separator) ++pos;
    const std::u16string_view name = s.substr(nameStart, pos - nameStart);
    // A name cut off by the end of the text has no year after it, so it fails before pos steps
    // past the separator.
    if (name.size() < 3 || pos >= s.size()) return std::nullopt;
    ++pos;
    // The formula looks the first three letters up in one spelling.
    std::u16string key(name.substr(0, 3));
    for (std::size_t i = 0; i < 3; ++i) {
        const char16_t c = key[i];
        const bool isUpper = c >= u'A' && c <= u'Z', isLower = c >= u'a' && c <= u'z';
        if (!isUpper && !isLower) return std::nullopt;
        // With upper set all three letters must be capitals, otherwise only the first: "MAY" and
        // "May" each read in one form, and "may" in neither.
        const bool wantUpper = upper || i == 0;
        if (isUpper != wantUpper) return std::nullopt;
        if (isUpper) key[i] = static_cast<char16_t>(c - u'A' + u'a');
    }
    // Zero stands for no match, which is free because months count from 1.
    int month = 0;
    for (std::size_t m = 0; m < kMonthNames.size(); ++m)
        if (kMonthNames[m] == key) month = static_cast<int>(m) + 1;
    if (month == 0) return std::nullopt;
    const auto year = digitsAt(s, pos, 4, 4);
    if (!year || (!restIs(s, pos, false) && !restIs(s, pos, true))) return std::nullopt;
    return checked(*year, month, *day);
}

}  // namespace

// Trims first, as dateFormula does through trimmedField, so the readers can demand that the text
// is used up to its end. A change to what a reader accepts needs the matching change in
// dateFormula, because checkEveryRow compares the two on the rows.
std::optional<CalendarDate> readDateAs(std::u16string_view text, const DateForm& form) {
    const std::u16string_view s = formula::builtinTrim(text);
    switch (form.shape) {
    case DateShape::YearFirst: return readYearFirst(s, form.separator, false);
    case DateShape::YearFirstWithTime: return readYearFirst(s, form.separator, true);
    case DateShape::EightDigits: return readEightDigits(s);
    case DateShape::DayMonthYear: return readPartsFirst(s, form.separator, true, 4);
    case DateShape::MonthDayYear: return readPartsFirst(s, form.separator, false, 4);
    case DateShape::DayMonthShortYear: return readPartsFirst(s, form.separator, true, 2);
    case DateShape::DayMonthName: return readDayMonthName(s, form.separator, form.upperMonth);
    }
    return std::nullopt;
}

// Tries every candidate and keeps those that read the text, in candidate order. "2023-05-02" gives
// YearFirst and YearFirstWithTime, "02/05/2023" gives both day and month orders, and a text that
// is no date gives an empty list.
std::vector<DateForm> dateFormsOf(std::u16string_view text) {
    std::vector<DateForm> candidates;
    for (char16_t sep : {u'-', u'/', u'.', u'年'}) {
        candidates.push_back({DateShape::YearFirst, sep, false});
        candidates.push_back({DateShape::YearFirstWithTime, sep, false});
    }
    // The reader ignores this separator, but DateForm's equality does not, so the form is always
    // built with the same one here.
    candidates.push_back({DateShape::EightDigits, u'-', false});
    for (char16_t sep : {u'/', u'.', u'-'}) {
        candidates.push_back({DateShape::DayMonthYear, sep, false});
        candidates.push_back({DateShape::MonthDayYear, sep, false});
        candidates.push_back({DateShape::DayMonthShortYear, sep, false});
    }
    for (char16_t sep : {u' ', u'-'})
        for (bool upper : {false, true}) candidates.push_back({DateShape::DayMonthName, sep, upper});
    std::vector<DateForm> forms;
    for (const DateForm& form : candidates)
        if (readDateAs(text, form)) forms.push_back(form);
    return forms;
}

// Builds formula text by nesting: each piece below is an expression pasted into the next. For
// 02/05/2023, p1 is 3 and p2 is 6, so first is "02", second is "05" and year4 is "2023"; day first
// then gives "2023-05-02".
std::u16string dateFormula(int c, const DateForm& form) {
    const std::u16string t = trimmedField(c);
    const std::u16string sep = quoted(std::u16string(1, form.separator));
    // The positions of the first and the second separator (0 when missing),
    // and the three parts between them, safe on any text.
    const std::u16string p1 = u"instr(1," + t + u"," + sep + u")";
    // The search starts one past the first separator. If there was none it starts at 1 and finds
    // none again, so p2 is 0 too.
    const std::u16string p2 = u"instr(" + p1 + u"+1," + t + u"," + sep + u")";
    const std::u16string first = u"left(" + t + u",iif(" + p1 + u">0," + p1 + u"-1,0))";
    // The iif keeps the length from going below zero when the second separator is missing: p2 is
    // then 0, not greater than p1, and the part is empty.
    const std::u16string second = u"mid(" + t + u"," + p1 + u"+1,iif(" + p2 + u">" + p1 + u"," + p2 + u"-" + p1 +
                                  u"-1,0))";
    const std::u16string year4 = u"mid(" + t + u"," + p2 + u"+1,4)";
    switch (form.shape) {
    case DateShape::YearFirst: return t;
    case DateShape::YearFirstWithTime:
        // Cuts before the first blank, or keeps the whole length when there is none, so rows with
        // and without a time share one formula. In "2023-05-02 10:15" the blank is at 11 and ten
        // characters stay.
        return u"left(" + t + u",iif(instr(1," + t + u",' ')>0,instr(1," + t + u",' ')-1,len(" + t + u")))";
    case DateShape::EightDigits:
        return u"mid(" + t + u",1,4)&'-'&mid(" + t + u",5,2)&'-'&mid(" + t + u",7,2)";
    case DateShape::DayMonthYear: return year4 + u"&'-'&" + second + u"&'-'&" + first;
    case DateShape::MonthDayYear: return year4 + u"&'-'&" + first + u"&'-'&" + second;
    case DateShape::DayMonthShortYear:
        return u"'20'&mid(" + t + u"," + p2 + u"+1,2)&'-'&" + second + u"&'-'&" + first;
    case DateShape::DayMonthName: {
        const std::u16string names =
            form.upperMonth ? u"'JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC'" : u"'JanFebMarAprMayJunJulAugSepOctNovDec'";
        // Each name takes three characters, so the position gives the month: "May" starts at 13,
        // and (13+2)/3 is 5. The list's spelling follows upperMonth, as the reader's does.
        const std::u16string month = u"cstr((instr(1," + names + u",mid(" + t + u"," + p1 + u"+1,3))+2)/3)";
        return year4 + u"&'-'&" + month + u"&'-'&" + first;
    }
    }
    // An empty formula, for a shape outside the enum; checkEveryRow skips empty formulas.
    return {};
}

double dayNumberOfDate(const CalendarDate& date) { return textforms::dayNumberOf(date.year, date.month, date.day); }

}  // namespace brevantor::proposal
