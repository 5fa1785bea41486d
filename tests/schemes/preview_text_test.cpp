// Preview texts by target field: dates, amounts, texts and other names.
#include "schemes/detail/PreviewText.h"

#include "core/RuntimeError.h"

#include <gtest/gtest.h>

namespace brevantor::schemes {
namespace {

using formula::FormulaValue;

// Follows the path of a preview cell: the target field's name selects a format, and the format
// decides how a formula's value is turned into text. The tests go through that path for dates,
// amounts, the row condition and plain texts, and call the grouping of scaled amounts directly.
// Values that cannot be converted get a fixed fallback or an empty text, but an amount too large
// for the currency range throws.
QString preview(const char* field, const FormulaValue& value) {
    return previewText(previewFormatFor(QString::fromUtf8(field)), value);
}

TEST(PreviewFormat, ByExactFieldName) {
    EXPECT_EQ(previewFormatFor(QString::fromUtf8("日期")), PreviewFormat::Date);
    for (const char* text : {"结算方式", "结算号", "摘要"})
        EXPECT_EQ(previewFormatFor(QString::fromUtf8(text)), PreviewFormat::Text) << text;
    EXPECT_EQ(previewFormatFor(QString::fromUtf8("借方金额")), PreviewFormat::Amount);
    EXPECT_EQ(previewFormatFor(QString::fromUtf8("贷方金额")), PreviewFormat::Amount);
    // The name is not trimmed: one leading blank is enough to lose the date format.
    EXPECT_EQ(previewFormatFor(QString::fromUtf8(" 日期")), PreviewFormat::None);
    EXPECT_EQ(previewAlignment(PreviewFormat::Date), grid::GridHAlign::Left);
    EXPECT_EQ(previewAlignment(PreviewFormat::Text), grid::GridHAlign::Left);
    EXPECT_EQ(previewAlignment(PreviewFormat::Amount), grid::GridHAlign::Right);
}

TEST(PreviewText, Dates) {
    EXPECT_EQ(preview("日期", FormulaValue::text(u"2003-6-19")), "2003-06-19");
    EXPECT_EQ(preview("日期", FormulaValue::text(u" 2003/06/01 ")), "2003-06-01");
    EXPECT_EQ(preview("日期", FormulaValue::date(37791.75)), "2003-06-19");  // the time is not shown
    // The whole part counts days from 1899-12-30 and the fraction is only the time of day, so
    // -1.25 is one day before, not two. Rounding down would give 1899-12-28.
    EXPECT_EQ(preview("日期", FormulaValue::date(-1.25)), "1899-12-29");
    EXPECT_EQ(preview("日期", FormulaValue::text(u"abc")), "1900-01-01");
    EXPECT_EQ(preview("日期", FormulaValue::number(37791)), "1900-01-01");  // a number is no date
}

TEST(PreviewText, Amounts) {
    EXPECT_EQ(preview("借方金额", FormulaValue::number(1234.5)), "1,234.5000");
    EXPECT_EQ(preview("贷方金额", FormulaValue::text(u"abc")), "0.0000");
    // Blanks and grouping commas are accepted in the text, and the fraction .123456 is rounded to
    // four places.
    EXPECT_EQ(preview("贷方金额", FormulaValue::text(u" -1,234,567.123456 ")), "-1,234,567.1235");
    EXPECT_EQ(preview("借方金额", FormulaValue::number(0.00005)), "0.0000");  // a tie goes to even
    // In ten-thousandths this is 1.5, whose even neighbour is 2; the 0.5 of the case above goes to
    // 0.
    EXPECT_EQ(preview("借方金额", FormulaValue::number(0.00015)), "0.0002");
    // True counts as -1, as in Visual Basic.
    EXPECT_EQ(preview("借方金额", FormulaValue::boolean(true)), "-1.0000");
    EXPECT_EQ(preview("借方金额", FormulaValue::integer(-7)), "-7.0000");
    EXPECT_EQ(preview("借方金额", FormulaValue::date(2)), "0.0000");
    EXPECT_EQ(preview("借方金额", FormulaValue::text(u"¥999")), "999.0000");
}

// The row condition as the computation reads it: whether the row is a
// statement line, nothing for what is no truth value.
TEST(PreviewText, TheRowConditionAsYesOrNo) {
    EXPECT_EQ(previewFormatFor(QString::fromUtf8("行条件")), PreviewFormat::Condition);
    struct Case {
        FormulaValue value;
        const char* shown;
    };
    // Any number other than zero is a yes, hence -2.5. An empty result is distinct from a no: it
    // marks a text such as a totals label that cannot be read as a condition.
    const Case cases[] = {
        {FormulaValue::boolean(true), "是"},    {FormulaValue::boolean(false), "否"},
        {FormulaValue::number(0), "否"},        {FormulaValue::number(-2.5), "是"},
        {FormulaValue::text(u"TRUE"), "是"},    {FormulaValue::text(u"0"), "否"},
        {FormulaValue::text(u"合计"), ""},      {FormulaValue::text(u""), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preview("行条件", c.value), QString::fromUtf8(c.shown)) << formula::valueText(c.value).size();
}

TEST(PreviewText, AmountOutsideTheCurrencyRangeFails) {
    // Amounts are held as 64-bit counts of ten-thousandths, at most about 9.22e18. 1e15 would need
    // 1e19, while the next value still fits with 9,223,372,036,854,770,000.
    EXPECT_THROW(preview("借方金额", FormulaValue::number(1e15)), core::RuntimeError);
    EXPECT_EQ(preview("借方金额", FormulaValue::number(922337203685477.0)), "922,337,203,685,477.0000");
}

TEST(PreviewText, TextsAreCutTo255Characters) {
    const std::u16string long300(300, u'汉');
    EXPECT_EQ(preview("摘要", FormulaValue::text(long300)).size(), 255);
    EXPECT_EQ(preview("结算号", FormulaValue::number(50.95)), "50.95");
    EXPECT_EQ(preview("结算方式", FormulaValue::boolean(false)), "False");
}

TEST(PreviewText, OtherFieldNamesShowNothing) { EXPECT_EQ(preview("其他", FormulaValue::text(u"x")), ""); }

// The argument is the amount times 10,000, so -5000 is -0.5000; the sign must survive although the
// whole part is zero. 9999990000 and 10000000000 lie on either side of the point where a second
// comma appears.
TEST(GroupedAmountText, Grouping) {
    EXPECT_EQ(groupedAmountText(0), "0.0000");
    EXPECT_EQ(groupedAmountText(-5000), "-0.5000");
    EXPECT_EQ(groupedAmountText(9999990000), "999,999.0000");
    EXPECT_EQ(groupedAmountText(10000000000), "1,000,000.0000");
    EXPECT_EQ(groupedAmountText(INT64_MIN + 1), "-922,337,203,685,477.5807");
}

}  // namespace
}  // namespace brevantor::schemes
