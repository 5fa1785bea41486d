// The texts a cashier sees in Excel for the cells of a workbook, as the
// conversion to comma-separated text writes them: numbers as their shortest
// decimal text, dates and times by their number format as yyyy-MM-dd and
// yyyy-MM-dd H:mm:ss (a time alone as H:mm:ss), booleans as True/False.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevantor::conversion {

/// What a number format shows of a cell's number.
enum class NumberShown {
    Number,    // the number itself
    Date,      // yyyy-MM-dd
    DateTime,  // yyyy-MM-dd H:mm:ss
    Time,      // H:mm:ss
};

/// A built-in number format id (0 … 163): the date ids 14–17, 22 and those
/// of the Chinese locale (27–31, 36, 50–58), the time ids 18–21, 32–35,
/// 45–47; any other shows the number.
NumberShown shownByBuiltinFormat(int id);

/// A format code: dates where it has y, d or an m that is not minutes, times
/// where it has h or s; text in quotes, after a backslash and in brackets
/// (colours, conditions, locales) does not count, except an elapsed-time
/// bracket such as [h].
NumberShown shownByFormatCode(std::string_view code);

/// The shortest decimal text that reads back as value, never in exponent
/// form ("12.5", "0.0000001", "100000000000000000000").
std::string numberText(double value);

/// A number (a text as the workbook stores it) as shown, std::nullopt when
/// the text is not a number. A date serial counts days from 1899-12-30
/// (with Excel's day 60, 1900-02-29, and the days before it as Excel numbers
/// them), or from 1904-01-01 in a 1904 workbook; a time is rounded to the
/// second.
std::optional<std::string> shownNumber(std::string_view stored, NumberShown shown, bool date1904 = false);

/// An ISO 8601 date-time text as a workbook may store it ("2003-06-01",
/// "2003-06-01T09:30:00", with a fraction of a second or a "Z" after it) in
/// the system's form; std::nullopt when it is no such text or names no real
/// day or time of day (month 13, 2003-02-29, 25:61:61).
std::optional<std::string> shownIsoDate(std::string_view iso);

/// Decodes the "_xHHHH_" escapes with which workbooks store control
/// characters in strings; "_x005F_" escapes an underscore, and a pair of
/// escaped surrogates is the one character they stand for (a lone one is
/// U+FFFD). std::nullopt when an escape stands for NUL, which no text file
/// may hold.
std::optional<std::string> unescapeWorkbookText(std::string_view text);

}  // namespace brevantor::conversion
