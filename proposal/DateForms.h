// The forms in which banks write a statement line's date, read as a
// calendar date, and the formula that turns a column in that form into a
// date text the result grid reads ("2023-5-2"). A form reads only texts
// that are wholly in it, and only years 1990 to 2100 (what the date column
// of the result grid holds), so that a serial number or an amount is never
// taken for a date.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::proposal {

enum class DateShape {
    YearFirst,          // 2023-05-02, 2023/5/2, 2023.05.02, 2023年05月02日
    YearFirstWithTime,  // the same, some or all followed by a blank and a time
    EightDigits,        // 20230502, optionally followed by a blank and a time
    DayMonthYear,       // 02/05/2023 (the separator of the form)
    MonthDayYear,       // 05/02/2023
    DayMonthShortYear,  // 02.05.23 (years 2000 to 2099)
    DayMonthName,       // 02 May 2023, 02-MAY-2023
};

struct DateForm {
    DateShape shape = DateShape::YearFirst;
    char16_t separator = u'-';  // between the parts where the shape has one
    bool upperMonth = false;    // DayMonthName: "MAY" rather than "May"

    bool operator==(const DateForm&) const = default;
};

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CalendarDate&) const = default;
};

/// The date text reads as in form, blanks around it ignored.
std::optional<CalendarDate> readDateAs(std::u16string_view text, const DateForm& form);

/// Every form the text reads in (both orders of day and month where both
/// read it).
std::vector<DateForm> dateFormsOf(std::u16string_view text);

/// The formula that gives a date text of column `column` in form.
std::u16string dateFormula(int column, const DateForm& form);

/// The day number of the date (days from 1899-12-30).
double dayNumberOfDate(const CalendarDate& date);

}  // namespace brevantor::proposal
