// Cell kinds of the spreadsheet grid and what each makes of an entered text.
//
// A cell shows text, always in its kind's form: entering a text into a cell
// runs it through the cell's kind, which either keeps it in that kind's shown
// form or leaves the cell empty. So what a cell shows is exactly what reading
// it back gives, and what the posting of the result lines takes. A date or
// number cell's shown form is made from its value alone (gridValueText), so
// the grid may keep the value in place of the text.
//
//   text          kept as given, cut to the kind's maximum length (0: no limit)
//   date          a text that reads as a date is shown in the system's short
//                 form yyyy-M-d (2003-6-1) with the kind's separator, without
//                 the time of day; the zero date, a
//                 text that is no date and a date outside the kind's range
//                 leave the cell empty (which reads back as the zero date)
//   number        a text that reads as a number is rounded to the kind's
//                 decimals, halves to the even neighbour, and shown with exactly
//                 that many decimals ("1234.50"); a value outside the kind's
//                 range after rounding is refused: the cell becomes empty and the
//                 entry reports OutOfRange, so that no amount is silently changed
//                 (clamping would post an amount the file never had)
//   whole number  as number with no decimals
//
// The rounding works on the number's 15-significant-digit decimal form (how
// the system writes numbers as text), so "2.675" rounds to 2.68 although the
// nearest double lies just below 2.675.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace brevantor::grid {

enum class GridCellType { Text, Date, Number, WholeNumber };

// What became of an entered text.
enum class GridEntryStatus {
    Held,        // the cell shows the text in its kind's form ("" included)
    NotOfKind,   // the text does not read as the kind's value; the cell is empty
    OutOfRange,  // a value of the kind but outside its range; the cell is empty
    OutsideGrid, // the cell does not exist; nothing was written
};

struct GridCellKind {
    GridCellType type = GridCellType::Text;
    int maxLength = 0;                  // text: at most this many characters, 0 = no limit
    QChar dateSeparator = u'-';         // date
    QDate minDate;                      // date: null = no lower bound
    QDate maxDate;                      // date: null = no upper bound
    int decimals = 0;                   // number: 0..6 decimal places
    std::int64_t minScaled = 0;         // number: bounds in units of 10^-decimals
    std::int64_t maxScaled = 0;

    static GridCellKind text(int maxLength = 0);
    static GridCellKind date(QDate minDate, QDate maxDate, QChar separator = u'-');
    // Bounds are taken at `decimals` places through their 15-digit form, so
    // 999999999999.99 is exact.
    static GridCellKind number(int decimals, double minimum, double maximum);
    static GridCellKind wholeNumber(std::int32_t minimum = INT32_MIN, std::int32_t maximum = INT32_MAX);

    // The kinds of the result grid's columns.
    static GridCellKind resultDate();    // 1990-01-01 .. 2100-12-31, "-"
    static GridCellKind resultText();    // at most 255 characters
    static GridCellKind resultAmount();  // two decimals, -999999999999.99 .. 999999999999.99

    bool isNumber() const { return type == GridCellType::Number || type == GridCellType::WholeNumber; }
    friend bool operator==(const GridCellKind&, const GridCellKind&) = default;
};

struct GridEntry {
    GridEntryStatus status = GridEntryStatus::Held;
    QString shown;  // the cell's text afterwards
};

// Runs an entered text through the kind.
GridEntry enterGridText(const GridCellKind& kind, QStringView text);

// What an entry into a date or number column stands for, as a whole number:
// a number in units of the kind's last decimal place ("-1234.50" at two
// decimals is -123450), a date as its day number from 1899-12-30. Empty when
// the cell becomes empty. gridValueText gives the text the cell then shows,
// exactly the `shown` of the same entry through enterGridText.
struct GridValueEntry {
    GridEntryStatus status = GridEntryStatus::Held;
    std::optional<std::int64_t> value;
};

// Runs an entered text through a date or number kind, as enterGridText does.
GridValueEntry enterGridValue(const GridCellKind& kind, QStringView text);

// The entry of a text that reads as the day number `dayNumber` (NaN: a text
// that is no date) into a date column, as enterGridText enters that text.
GridValueEntry enterGridDay(const GridCellKind& kind, double dayNumber);

// The entry of an amount's currency text (core::currencyText of
// `tenThousandths`) into a number column, as enterGridText enters that text.
GridValueEntry enterGridAmount(const GridCellKind& kind, std::int64_t tenThousandths);
// An amount in ten-thousandths in units of the number kind's last decimal,
// as entering its currency text scales it (halves to even), where that is
// known from its digits alone: a number kind of at most six decimals and an
// amount below 10^14 ten-thousandths; nullopt otherwise. Not checked against
// the kind's bounds.
std::optional<std::int64_t> scaledCurrencyAmount(const GridCellKind& kind, std::int64_t tenThousandths);

// The text a date or number cell holding `value` shows.
QString gridValueText(const GridCellKind& kind, std::int64_t value);

// The value scaled by 10^decimals and rounded half to even, taken from the
// value's 15-significant-digit decimal form; nullopt when it does not fit in
// 64 bits or is not finite. Exposed for tests.
std::optional<std::int64_t> scaleHalfEven(double value, int decimals);

}  // namespace brevantor::grid
