// The date and amount forms: which texts each reads (and which it must not
// take for a date or an amount), and the formulas built for them, evaluated
// by the component's evaluator, giving what the form reads and never failing
// on a row that holds something else.
#include "formula/FormulaEvaluator.h"
#include "formula/FormulaRow.h"
#include "proposal/AmountForms.h"
#include "proposal/DateForms.h"
#include "textforms/DateText.h"
#include "textforms/NumberText.h"
#include "textforms/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>

using namespace brevantor;
using proposal::AmountCell;
using proposal::CalendarDate;
using proposal::DateForm;
using proposal::DateShape;
using proposal::DecimalMark;
using proposal::OutMark;

namespace {

// One text put to one form. The name becomes part of the generated test's name, so it has to be
// unique within the list and made of letters, digits and underscores.
struct DateCase {
    const char* name;
    std::u16string text;
    DateForm form;
    // No date means that the form must refuse the text, even where another form would read it.
    std::optional<CalendarDate> date;
};

class DateFormCase : public ::testing::TestWithParam<DateCase> {};

// The row has the one cell, so a formula under test can refer to it only as F0. A failed
// evaluation is recorded without stopping the test, and the result's value is returned all the
// same, so callers check its kind before they use it.
formula::FormulaValue evaluate(const std::u16string& formula, const std::u16string& cell) {
    const formula::VectorRow row({cell});
    const formula::FormulaResult r = formula::EvaluateFormula(formula, row);
    EXPECT_FALSE(r.failed()) << "on \"" << textforms::toUtf8(cell) << "\"";
    return r.value;
}

}  // namespace

// Checks the C++ reader and the formula built for the same form against one expected day, so that
// the two cannot drift apart. The formula's text may be spelled in any way that
// textforms::readDate takes for that day, because day numbers are compared and not strings.
TEST_P(DateFormCase, ReadsAndItsFormulaGivesTheSameDay) {
    const DateCase& c = GetParam();
    const auto date = proposal::readDateAs(c.text, c.form);
    // This has to be an assertion that stops the test: below it both optionals are dereferenced on
    // the strength of one check.
    ASSERT_EQ(date.has_value(), c.date.has_value());
    // A text the form refuses ends here, so its formula is not evaluated. The test of rows that
    // hold no date covers formulas on foreign texts.
    if (!date) return;
    EXPECT_EQ(*date, *c.date);
    const formula::FormulaValue v = evaluate(proposal::dateFormula(0, c.form), c.text);
    ASSERT_EQ(v.kind(), formula::ValueKind::String);
    EXPECT_EQ(textforms::readDate(v.asText()), proposal::dayNumberOfDate(*c.date));
}

// The refusals mark where each form ends. 12345678 would be month 56, 20230229 is a day that 2023
// does not have, and 25/05/2023 read month first would be month 25. 1899-12-30 is a real day but
// still refused. YearFirst does not accept a time after the date, while YearFirstWithTime also
// reads a bare date, though not one joined to its time by a T. With the third member of the form
// true, MAY is read and May is not.
INSTANTIATE_TEST_SUITE_P(
    Forms, DateFormCase,
    ::testing::Values(
        DateCase{"iso", u"2023-05-02", {DateShape::YearFirst, u'-'}, CalendarDate{2023, 5, 2}},
        DateCase{"short_slash", u"2023/5/2", {DateShape::YearFirst, u'/'}, CalendarDate{2023, 5, 2}},
        DateCase{"chinese", u"2023年05月02日", {DateShape::YearFirst, u'年'}, CalendarDate{2023, 5, 2}},
        DateCase{"dots", u" 2023.05.02 ", {DateShape::YearFirst, u'.'}, CalendarDate{2023, 5, 2}},
        DateCase{"iso_time", u"2023-05-02 10:11:12", {DateShape::YearFirstWithTime, u'-'}, CalendarDate{2023, 5, 2}},
        DateCase{"iso_time_not_plain", u"2023-05-02 10:11:12", {DateShape::YearFirst, u'-'}, std::nullopt},
        DateCase{"time_form_reads_plain", u"2023-05-02", {DateShape::YearFirstWithTime, u'-'}, CalendarDate{2023, 5, 2}},
        DateCase{"eight_digits", u"20230502", {DateShape::EightDigits}, CalendarDate{2023, 5, 2}},
        DateCase{"eight_digits_time", u"20230502 10:11", {DateShape::EightDigits}, CalendarDate{2023, 5, 2}},
        DateCase{"serial_number", u"12345678", {DateShape::EightDigits}, std::nullopt},
        DateCase{"february_29_of_2023", u"20230229", {DateShape::EightDigits}, std::nullopt},
        DateCase{"day_first", u"25/05/2023", {DateShape::DayMonthYear, u'/'}, CalendarDate{2023, 5, 25}},
        DateCase{"day_first_short", u"2/5/2023", {DateShape::DayMonthYear, u'/'}, CalendarDate{2023, 5, 2}},
        DateCase{"month_first", u"05/25/2023", {DateShape::MonthDayYear, u'/'}, CalendarDate{2023, 5, 25}},
        DateCase{"month_first_refuses_day_first", u"25/05/2023", {DateShape::MonthDayYear, u'/'}, std::nullopt},
        DateCase{"german", u"02.05.2023", {DateShape::DayMonthYear, u'.'}, CalendarDate{2023, 5, 2}},
        DateCase{"german_short_year", u"02.05.23", {DateShape::DayMonthShortYear, u'.'}, CalendarDate{2023, 5, 2}},
        DateCase{"month_name", u"02 May 2023", {DateShape::DayMonthName, u' '}, CalendarDate{2023, 5, 2}},
        DateCase{"month_name_upper", u"02-MAY-2023", {DateShape::DayMonthName, u'-', true}, CalendarDate{2023, 5, 2}},
        DateCase{"month_name_case_kept", u"02-May-2023", {DateShape::DayMonthName, u'-', true}, std::nullopt},
        DateCase{"december", u"31 Dec 2023", {DateShape::DayMonthName, u' '}, CalendarDate{2023, 12, 31}},
        DateCase{"year_out_of_grid", u"1899-12-30", {DateShape::YearFirst, u'-'}, std::nullopt},
        DateCase{"t_separated_time", u"2023-05-02T10:11", {DateShape::YearFirstWithTime, u'-'}, std::nullopt}),
    [](const auto& testInfo) { return testInfo.param.name; });

// 05/02/2023 is 5 February or 2 May, and a single cell cannot tell which. Both shapes must
// therefore be offered, leaving the choice to whoever sees more rows.
TEST(DateForms, DayAndMonthBothReadWhereNeitherIsAboveTwelve) {
    const auto forms = proposal::dateFormsOf(u"05/02/2023");
    // Compares the shape alone, so the separator that a form carries plays no part in the match.
    const auto has = [&](DateShape shape) {
        return std::any_of(forms.begin(), forms.end(), [&](const DateForm& f) { return f.shape == shape; });
    };
    EXPECT_TRUE(has(DateShape::DayMonthYear));
    EXPECT_TRUE(has(DateShape::MonthDayYear));
    EXPECT_TRUE(proposal::dateFormsOf(u"合计").empty());
}

// Crosses six forms with texts found in title, subtotal and blank rows. A lone separator and an
// empty cell are the hard ones, since a formula that cuts a text at its separators finds nothing
// on either side.
TEST(DateForms, FormulasNeverFailOnRowsThatHoldNoDate) {
    for (const DateForm form : {DateForm{DateShape::YearFirstWithTime, u'-'}, DateForm{DateShape::EightDigits},
                                DateForm{DateShape::DayMonthYear, u'/'}, DateForm{DateShape::MonthDayYear, u'.'},
                                DateForm{DateShape::DayMonthShortYear, u'.'}, DateForm{DateShape::DayMonthName, u' '}})
        for (const std::u16string cell : {u"", u"合计", u"-", u"/", u"本页小计 12", u"交易日期"}) {
            // The check that the formula did not fail sits inside evaluate; what follows looks
            // only at the value.
            const formula::FormulaValue v = evaluate(proposal::dateFormula(0, form), cell);
            // A formula may give any kind of value here, even a text, as long as that text does
            // not read as a date. The kind is tested first because asText is meant for strings.
            EXPECT_FALSE(v.kind() == formula::ValueKind::String && textforms::readDate(v.asText()))
                << textforms::toUtf8(cell);
        }
}

namespace {

struct AmountCase {
    const char* name;
    std::u16string text;
    DecimalMark mark;
    std::optional<std::int64_t> units;  // nothing: not an amount; 0 with empty
    bool empty, minus, parentheses;
    std::u16string suffix;
};

class AmountFormCase : public ::testing::TestWithParam<AmountCase> {};

}  // namespace

// Compares each part of the reading on its own, so that a mark that is lost shows up even when the
// number is right.
TEST_P(AmountFormCase, Reads) {
    const AmountCase& c = GetParam();
    const auto cell = proposal::readAmountCell(c.text, c.mark);
    ASSERT_EQ(cell.has_value(), c.units.has_value());
    if (!cell) return;
    EXPECT_EQ(cell->empty, c.empty);
    // For an empty cell only the flags and the suffix count; its units are left unchecked.
    if (!c.empty) {
        EXPECT_EQ(cell->units, *c.units);
    }
    EXPECT_EQ(cell->minus, c.minus);
    EXPECT_EQ(cell->parentheses, c.parentheses);
    EXPECT_EQ(cell->suffix, c.suffix);
}

// The decimal mark decides what the other mark may do. With Dot, 1.234,56 is refused instead of
// being read as a small number, and 1.234 is refused for its three decimals, which could just as
// well be a thousands group. 1,2345.00 fails on a group of four digits. 2023.05 looks like a year
// and month but is a valid amount of 20230500 units. Dashes alone count as an empty amount, not as
// text.
INSTANTIATE_TEST_SUITE_P(
    Forms, AmountFormCase,
    ::testing::Values(AmountCase{"grouped", u"1,234.50", DecimalMark::Dot, 12345000, false, false, false, u""},
                      AmountCase{"plain", u" 1234.50 ", DecimalMark::Dot, 12345000, false, false, false, u""},
                      AmountCase{"yen", u"¥1,234.50", DecimalMark::Dot, 12345000, false, false, false, u""},
                      AmountCase{"minus", u"-0.05", DecimalMark::Dot, 500, false, true, false, u""},
                      AmountCase{"parentheses", u"(1,234.50)", DecimalMark::Dot, 12345000, false, false, true, u""},
                      AmountCase{"suffix", u"1,234.50 DR", DecimalMark::Dot, 12345000, false, false, false, u"DR"},
                      AmountCase{"suffix_close", u"1,234.50Cr", DecimalMark::Dot, 12345000, false, false, false, u"Cr"},
                      AmountCase{"dash", u"-", DecimalMark::Dot, 0, true, false, false, u""},
                      AmountCase{"dashes", u"----", DecimalMark::Dot, 0, true, false, false, u""},
                      AmountCase{"nothing", u"", DecimalMark::Comma, 0, true, false, false, u""},
                      AmountCase{"comma", u"-1.234.567,89", DecimalMark::Comma, 12345678900, false, true, false, u""},
                      AmountCase{"comma_read_as_dot", u"1.234,56", DecimalMark::Dot, std::nullopt, false, false, false, u""},
                      AmountCase{"no_decimals", u"1234", DecimalMark::Dot, 12340000, false, false, false, u""},
                      AmountCase{"one_decimal", u"12,345.5", DecimalMark::Dot, 123455000, false, false, false, u""},
                      AmountCase{"three_decimals", u"1.234", DecimalMark::Dot, std::nullopt, false, false, false, u""},
                      AmountCase{"bad_grouping", u"1,2345.00", DecimalMark::Dot, std::nullopt, false, false, false, u""},
                      AmountCase{"two_decimals", u"2023.05", DecimalMark::Dot, 20230500, false, false, false, u""},
                      AmountCase{"text", u"货款", DecimalMark::Dot, std::nullopt, false, false, false, u""}),
    [](const auto& testInfo) { return testInfo.param.name; });

namespace {

// The amount the result grid reads from a formula's text.
std::int64_t gridUnits(const formula::FormulaValue& v) {
    // No case expects a negative amount, so -1 makes a formula that gives something other than
    // text fail the comparison.
    if (v.kind() != formula::ValueKind::String) return -1;
    const auto number = textforms::readNumber(v.asText());
    // The cast cuts off decimals, so half a unit is added away from zero first: 0.05 * 10000 may
    // land just below 500 and would otherwise become 499. A text that holds no number counts as 0.
    return number ? static_cast<std::int64_t>(*number * 10000 + (*number < 0 ? -0.5 : 0.5)) : 0;
}

// One cell of a single signed amount column and the two amounts it should split into, in
// ten-thousandths as above. At least one of the two is 0 in each case.
struct SplitCase {
    const char* name;
    std::u16string cell;
    DecimalMark mark;
    OutMark outMark;
    std::int64_t out, in;  // what money out and money in read
};

class AmountSplitCase : public ::testing::TestWithParam<SplitCase> {};

}  // namespace

TEST_P(AmountSplitCase, FormulasGiveMoneyOutAndInWithoutTheirMarks) {
    const SplitCase& c = GetParam();
    // The first argument is the expression for the cell's text, which the built formulas embed; F0
    // matches the single cell that evaluate provides.
    const proposal::AmountFormulas f = proposal::amountFormulas(u"trim(F0)", c.mark, c.outMark);
    const formula::FormulaValue isOut = evaluate(f.out, c.cell);
    // f.out is a yes or no question about the cell, and asBoolean below depends on that kind.
    ASSERT_EQ(isOut.kind(), formula::ValueKind::Boolean);
    // Only the formula for the side that f.out chose is evaluated, and the other side counts as 0.
    // What outAmount gives for money in, or inAmount for money out, is not tested.
    const std::int64_t out = isOut.asBoolean() ? gridUnits(evaluate(f.outAmount, c.cell)) : 0;
    const std::int64_t in = isOut.asBoolean() ? 0 : gridUnits(evaluate(f.inAmount, c.cell));
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(in, c.in);
}

// A lone "(" is the shortest text that starts like a negative amount: cutting off both parentheses
// leaves nothing, and the formulas must give 0 without failing. With Suffix, DR makes the amount
// money out, while CR or no suffix at all leaves it money in. The Comma cases need their grouping
// dots dropped and the comma turned into a decimal mark, so 12.345,67 DR becomes 123456700 units
// out.
INSTANTIATE_TEST_SUITE_P(
    Marks, AmountSplitCase,
    ::testing::Values(SplitCase{"minus_out", u"-1,234.50", DecimalMark::Dot, OutMark::Minus, 12345000, 0},
                      SplitCase{"minus_in", u"1,234.50", DecimalMark::Dot, OutMark::Minus, 0, 12345000},
                      SplitCase{"minus_empty", u"", DecimalMark::Dot, OutMark::Minus, 0, 0},
                      SplitCase{"parentheses_out", u"(1,234.50)", DecimalMark::Dot, OutMark::Parentheses, 12345000, 0},
                      SplitCase{"parentheses_short", u"(", DecimalMark::Dot, OutMark::Parentheses, 0, 0},
                      SplitCase{"suffix_out", u"1,234.50 DR", DecimalMark::Dot, OutMark::Suffix, 12345000, 0},
                      SplitCase{"suffix_in", u"1,234.50 CR", DecimalMark::Dot, OutMark::Suffix, 0, 12345000},
                      SplitCase{"suffix_in_unmarked", u"7.00", DecimalMark::Dot, OutMark::Suffix, 0, 70000},
                      SplitCase{"comma_out", u"-1.234.567,89", DecimalMark::Comma, OutMark::Minus, 12345678900, 0},
                      SplitCase{"comma_in", u"0,05", DecimalMark::Comma, OutMark::Minus, 0, 500},
                      SplitCase{"comma_empty", u"", DecimalMark::Comma, OutMark::Minus, 0, 0},
                      SplitCase{"comma_suffix", u"12.345,67 DR", DecimalMark::Comma, OutMark::Suffix, 123456700, 0}),
    [](const auto& testInfo) { return testInfo.param.name; });
