// The one date reader and the one date writer of the system. Dates are day
// numbers counted from 1899-12-30 (day 0) with the time of day as fraction,
// so 1900-01-01 is day 2 and 2003-06-19 12:00 is 37791.5. Before day 0 the
// whole part counts back and the fraction still adds the time: -1.25 is
// 1899-12-29 06:00:00. The formula language's date tokens, cdate, and the
// grid's date cells all go through these functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevantor::textforms {

/// Smallest and largest day numbers a date may take: 0100-01-01 and
/// 9999-12-31 23:59:59.
inline constexpr double kFirstDayNumber = -657434.0;
inline constexpr double kLastDayNumber = 2958465.0 + 86399.0 / 86400.0;

/// Whether a day number denotes a date (finite and within the range above).
bool isDayNumberInRange(double dayNumber);

/// Reads a date text. Accepted spellings (blanks around are ignored):
///
///     text := date | date blank+ time | time
///     date := yyyy S M S d        S one of "-", "/", "." (the same twice),
///                                 yyyy four digits (0100..9999),
///                                 M and d one or two digits
///           | yyyy "年" M "月" d "日"
///     time := H ":" m (":" s)?    H 0..23, m and s 0..59, one or two digits
///
/// So "2003-6-19", "2003-06-19", "1999/01/01", "2003.6.19", "2003年6月19日",
/// "2003-6-19 13:05:00", "13:05" are dates (a time alone is on day 0);
/// "2003-2-29", "03-6-19", "20030619", "2003-6-19T13:05", "24:00" are not.
/// Returns the day number.
std::optional<double> readDate(std::u16string_view text);

/// Writes a day number in the regional short date form "yyyy-M-d"
/// (2003-6-19), followed by a blank and the time "H:mm:ss" (13:05:00) when
/// the time, rounded to the second, is not midnight. The day number must be
/// in range (isDayNumberInRange); readDate reads the text back to the same
/// day number rounded to the second.
std::u16string dateText(double dayNumber);

/// The day number of a calendar date (no range check).
double dayNumberOf(int year, int month, int day);

/// The calendar date (proleptic Gregorian) of a whole day number, counted
/// from 1899-12-30 as day 0 (no range check).
void calendarDateOf(std::int64_t wholeDayNumber, int& year, int& month, int& day);

}  // namespace brevantor::textforms
