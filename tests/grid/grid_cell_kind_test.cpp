// What each cell kind makes of an entered text: the shown form, the decimal
// rounding of number cells (halves to even) and the bounds of every kind.
#include "grid/GridCellKind.h"

#include <gtest/gtest.h>

namespace grid = brevantor::grid;
using namespace brevantor::grid;

namespace {

// A refused entry still gives a text: the rows with OutOfRange or NotOfKind expect an empty shown
// form beside the status.
struct EntryCase {
    const char* name;
    grid::GridCellKind kind;
    const char16_t* entered;
    grid::GridEntryStatus status;
    const char16_t* shown;
};

class GridEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(GridEntryTest, EntersAsTheKindShows) {
    const EntryCase& c = GetParam();
    // The view finds its length at the terminating zero, so an entered text cannot hold a zero
    // character; the literals behind it live as long as the program.
    const grid::GridEntry entry = enterGridText(c.kind, QStringView(c.entered));
    EXPECT_EQ(entry.status, c.status);
    EXPECT_EQ(entry.shown, QString::fromUtf16(c.shown));
}

// These stand above the table because objects in one file are initialised in the order they are
// written, and the table copies them.
const grid::GridCellKind kAmount = GridCellKind::resultAmount();
const grid::GridCellKind kDate = GridCellKind::resultDate();
const grid::GridCellKind kWhole = GridCellKind::wholeNumber();
using S = grid::GridEntryStatus;

// Halves are judged in hundredths for amounts: 2.675 is 267.5 and goes to the even 268, 2.665 is
// 266.5 and goes to 266, and -0.135 is -13.5 and goes to -14. 0.12500001 lies above the half, so
// it goes up to 0.13 although 0.125 goes down to 0.12. 999999999999.995 would round to
// 1000000000000.00, past the bound. The date 1899-12-30 is held though it lies before 1990, and
// shows as blank; 2003-2-29 is no date, since 2003 is no leap year.
const EntryCase kEntryCases[] = {
    // number with two decimals: decimal rounding, halves to even
    {"amount_plain", kAmount, u"1234.5", S::Held, u"1234.50"},
    {"amount_grouped", kAmount, u" 1,234.50 ", S::Held, u"1234.50"},
    {"amount_currency_symbol", kAmount, u"¥-3", S::Held, u"-3.00"},
    {"amount_zero", kAmount, u"0", S::Held, u"0.00"},
    {"amount_negative_rounds_to_zero", kAmount, u"-0.004", S::Held, u"0.00"},
    {"amount_half_to_even_up", kAmount, u"2.675", S::Held, u"2.68"},
    {"amount_half_to_even_down", kAmount, u"2.665", S::Held, u"2.66"},
    {"amount_half_to_even_small", kAmount, u"0.125", S::Held, u"0.12"},
    {"amount_half_negative", kAmount, u"-0.135", S::Held, u"-0.14"},
    {"amount_above_half", kAmount, u"0.12500001", S::Held, u"0.13"},
    {"amount_exponent", kAmount, u"1.5E+3", S::Held, u"1500.00"},
    {"amount_tiny", kAmount, u"1E-300", S::Held, u"0.00"},
    {"amount_upper_bound", kAmount, u"999999999999.99", S::Held, u"999999999999.99"},
    {"amount_lower_bound", kAmount, u"-999999999999.99", S::Held, u"-999999999999.99"},
    {"amount_rounds_past_bound", kAmount, u"999999999999.995", S::OutOfRange, u""},
    {"amount_beyond_bound", kAmount, u"1000000000000", S::OutOfRange, u""},
    {"amount_far_beyond", kAmount, u"1E+300", S::OutOfRange, u""},
    {"amount_not_numeric", kAmount, u"abc", S::NotOfKind, u""},
    {"amount_empty", kAmount, u"", S::Held, u""},
    // whole number: halves to even
    {"whole_half_down", kWhole, u"2.5", S::Held, u"2"},
    {"whole_half_up", kWhole, u"3.5", S::Held, u"4"},
    {"whole_negative_half", kWhole, u"-2.5", S::Held, u"-2"},
    {"whole_bound", kWhole, u"2147483647", S::Held, u"2147483647"},
    {"whole_beyond", kWhole, u"2147483648", S::OutOfRange, u""},
    {"whole_lower_bound", kWhole, u"-2147483648", S::Held, u"-2147483648"},
    // date: shown in the short form yyyy-M-d without time; 1990-01-01 .. 2100-12-31
    {"date_short_form", kDate, u"2003-6-1", S::Held, u"2003-6-1"},
    {"date_zero_padded", kDate, u"2003-06-01", S::Held, u"2003-6-1"},
    {"date_time_dropped", kDate, u"2003-6-1 13:05:00", S::Held, u"2003-6-1"},
    {"date_other_separator", kDate, u"2003/06/19", S::Held, u"2003-6-19"},
    {"date_first_day", kDate, u"1990-1-1", S::Held, u"1990-1-1"},
    {"date_last_day", kDate, u"2100-12-31", S::Held, u"2100-12-31"},
    {"date_before_range", kDate, u"1989-12-31", S::OutOfRange, u""},
    {"date_after_range", kDate, u"2101-1-1", S::OutOfRange, u""},
    {"date_zero_date", kDate, u"1899-12-30", S::Held, u""},
    {"date_unreadable", kDate, u"2003-2-29", S::NotOfKind, u""},
    {"date_number", kDate, u"37791", S::NotOfKind, u""},
    // text
    {"text_kept", grid::GridCellKind::resultText(), u" 00123 ", S::Held, u" 00123 "},
    {"text_unlimited", grid::GridCellKind::text(), u"abc", S::Held, u"abc"},
    {"text_cut", grid::GridCellKind::text(3), u"摘要内容", S::Held, u"摘要内"},
};

// The case name becomes the end of the test's name, so a new row needs a name that is unique here
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, GridEntryTest, ::testing::ValuesIn(kEntryCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GridCellKind, ResultTextTakes255Characters) {
    // The character is one UTF-16 unit but three bytes in UTF-8, so the limit of 255 shows here to
    // count QString units and not bytes.
    const QString long300(300, QChar(u'字'));
    EXPECT_EQ(grid::enterGridText(grid::GridCellKind::resultText(), long300).shown, long300.left(255));
}

// The result is the value times ten to the given number of decimals, as an integer: 0.3 with two
// decimals gives 30.
TEST(GridCellKind, ScaleHalfEvenWorksOnTheDecimalForm) {
    EXPECT_EQ(grid::scaleHalfEven(0.1 + 0.2, 2), 30);  // 0.30000000000000004 is 0.3 in 15 digits
    // Scaled, this is -123456.5, a tie that goes to the even -123456. A double cannot hold
    // -1234.565 exactly, so only the decimal form makes it a tie.
    EXPECT_EQ(grid::scaleHalfEven(-1234.565, 2), -123456);
    // A value far below one half rounds to a plain 0; it is not reported as a failure.
    EXPECT_EQ(grid::scaleHalfEven(5e-17, 0), 0);
    // Scaled by 100 this would be 1e22, while a signed 64-bit integer ends near 9.2e18, so there
    // is no result.
    EXPECT_EQ(grid::scaleHalfEven(1e20, 2), std::nullopt);  // beyond 64 bits
    EXPECT_EQ(grid::scaleHalfEven(std::numeric_limits<double>::infinity(), 2), std::nullopt);
    EXPECT_EQ(grid::scaleHalfEven(std::numeric_limits<double>::quiet_NaN(), 2), std::nullopt);
}

}  // namespace
