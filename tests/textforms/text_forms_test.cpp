// The number and date readers and writers and the UTF conversions: what each
// accepts, and that every text form reads back to its value.
#include "textforms/DateText.h"
#include "textforms/NumberText.h"
#include "textforms/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace brevantor::textforms {

inline void PrintTo(const std::u16string& text, std::ostream* os) { *os << '"' << toUtf8(text) << '"'; }

namespace {

// A number keeps at most fifteen significant digits. 123456789012345 has exactly fifteen and stays
// plain, while 1e15 would need sixteen and goes to the exponent form. At the small end 0.0001 is
// plain and 0.00001 is not. The sum 0.1 + 0.2 is slightly above 0.3 as a double, and the rounding
// hides that. The largest double would round up to 1.79769313486232E+308, which is beyond the
// range, so its last digit is expected to stay 1.
TEST(NumberText, WritesFifteenDigitsWithoutTrailingZeros) {
    const std::pair<double, std::u16string> cases[] = {
        {50.95, u"50.95"}, {3, u"3"}, {-0.25, u"-0.25"}, {0, u"0"}, {-0.0, u"0"},
        {1.0 / 3, u"0.333333333333333"}, {2.0 / 3, u"0.666666666666667"}, {123456789012345, u"123456789012345"},
        {1e15, u"1E+15"}, {1234567890123456789.0, u"1.23456789012346E+18"}, {0.0001, u"0.0001"},
        {0.00001, u"1E-05"}, {-1.5e-7, u"-1.5E-07"}, {1e100, u"1E+100"}, {0.1 + 0.2, u"0.3"},
        {std::numeric_limits<double>::max(), u"1.79769313486231E+308"},  // the largest text that reads back
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(numberText(number), text) << number;
}

TEST(NumberText, EveryWrittenNumberReadsBackToItsFifteenDigitValue) {
    const double samples[] = {50.95, -0.25, 1.0 / 3, 1e15, 1.5e-7, 123456.789, 9.87654321e-300, 4.9e-324,
                              1.7976931348623e308, -2.5, 37791.5};
    for (double x : samples) {
        const auto back = readNumber(numberText(x));
        ASSERT_TRUE(back.has_value()) << toUtf8(numberText(x));
        // The texts are compared, not the doubles, because fifteen digits do not identify every
        // double: 1.0 / 3 comes back as 0.333333333333333, a slightly different number with the
        // same text.
        EXPECT_EQ(numberText(*back), numberText(x));
        // The tolerance scales with the sample. For 4.9e-324 the product underflows to zero, so
        // that sample has to come back exactly.
        EXPECT_NEAR(*back, x, std::fabs(x) * 1e-14);
    }
}

TEST(NumberText, ReadsTheDocumentedSpellings) {
    // Grouping commas are accepted in threes, and the yen sign on either side of the minus. 1e-400
    // underflows to 0 and is accepted, whereas 1e999 below overflows and is refused.
    const std::pair<std::u16string, double> accepted[] = {
        {u"50.95", 50.95}, {u" -3 ", -3}, {u"+.5", 0.5}, {u"12.", 12}, {u"1,234.50", 1234.5},
        {u"1,234,567", 1234567}, {u"¥1,000", 1000}, {u"-￥3", -3}, {u"￥-3", -3}, {u"1E+15", 1e15},
        {u"2.5e-3", 0.0025}, {u"\t7\u3000", 7}, {u"1e-400", 0}, {u"-0", 0},
    };
    for (const auto& [text, number] : accepted) {
        const auto read = readNumber(text);
        ASSERT_TRUE(read.has_value()) << toUtf8(text);
        EXPECT_DOUBLE_EQ(*read, number) << toUtf8(text);
    }
    const std::u16string rejected[] = {u"", u" ", u"-", u".", u"1,23", u"1234,567", u",123", u"1 000", u"0x10",
                                       u"1e", u"--1", u"+-1", u"Inf", u"NaN", u"1e999", u"12abc", u"$5", u"5-"};
    for (const auto& text : rejected) EXPECT_FALSE(readNumber(text).has_value()) << toUtf8(text);
}

TEST(DateText, WritesShortDateAndTimeOnlyWhenNotMidnight) {
    EXPECT_EQ(dateText(2), u"1900-1-1");
    // Day numbers count from 1899-12-30 as day 0, which makes 1900-1-1 day 2.
    EXPECT_EQ(dateText(0), u"1899-12-30");
    EXPECT_EQ(dateText(dayNumberOf(2003, 6, 19)), u"2003-6-19");
    EXPECT_EQ(dateText(dayNumberOf(2003, 6, 19) + 0.5), u"2003-6-19 12:00:00");
    EXPECT_EQ(dateText(dayNumberOf(2003, 6, 1) + (9 * 3600 + 5 * 60 + 7) / 86400.0), u"2003-6-1 9:05:07");
    // Before day 0 the whole part counts backwards but the fraction still runs forwards: -1.25 is
    // day -1, 1899-12-29, plus a quarter of a day, 6:00.
    EXPECT_EQ(dateText(-1.25), u"1899-12-29 6:00:00");
    EXPECT_EQ(dateText(dayNumberOf(100, 1, 1)), u"0100-1-1");
    // The fraction is 86399.99 seconds, which rounds to 86400 and so carries into the next day at
    // midnight, where no time is written.
    EXPECT_EQ(dateText(dayNumberOf(2003, 6, 19) + 0.9999999), u"2003-6-20");  // rounds to the second
    EXPECT_EQ(dayNumberOf(2003, 6, 19), 37791);
}

TEST(DateText, ReadsTheDocumentedSpellings) {
    const double june19 = dayNumberOf(2003, 6, 19);
    // 47100 is 13:05 in seconds, 13 * 3600 + 5 * 60. A time without a date reads as the bare
    // fraction, on day 0.
    const std::pair<std::u16string, double> accepted[] = {
        {u"2003-6-19", june19}, {u"2003-06-19", june19}, {u"2003/6/19", june19}, {u"2003.6.19", june19},
        {u"2003年6月19日", june19}, {u" 2003-6-19 ", june19}, {u"2003-6-19 13:05:00", june19 + 47100 / 86400.0},
        {u"2003-6-19  13:05", june19 + 47100 / 86400.0}, {u"13:05", 47100 / 86400.0},
        {u"1900/01/01", 2}, {u"2000-2-29", dayNumberOf(2000, 2, 29)}, {u"1899-12-29 06:00:00", -1.25},
    };
    for (const auto& [text, day] : accepted) {
        const auto read = readDate(text);
        ASSERT_TRUE(read.has_value()) << toUtf8(text);
        EXPECT_DOUBLE_EQ(*read, day) << toUtf8(text);
    }
    // 1900 is no leap year, so its 29 February is refused while that of 2000 is accepted. Mixed
    // separators, a missing 日 and a year below 100 are refused too.
    const std::u16string rejected[] = {u"", u"2003-2-29", u"1900-2-29", u"03-6-19", u"20030619", u"2003-6-19T13:05",
                                       u"24:00", u"2003-13-1", u"2003-6-0", u"2003-6/19", u"0099-1-1",
                                       u"2003-6-19 13:60", u"2003年6月19", u"abc"};
    for (const auto& text : rejected) EXPECT_FALSE(readDate(text).has_value()) << toUtf8(text);
}

TEST(DateText, WrittenDatesReadBack) {
    // -657434 and 2958465 are 0100-1-1 and 9999-12-31, the ends of the range, and 1.0 / 86400 is
    // one second past day 0.
    const double samples[] = {2, 37791, 37791.5, 37791 + 47107 / 86400.0, -1.25, -657434, 2958465,
                              2958465 + 86399 / 86400.0, 1.0 / 86400};
    for (double day : samples) {
        const auto back = readDate(dateText(day));
        ASSERT_TRUE(back.has_value()) << toUtf8(dateText(day));
        EXPECT_NEAR(*back, day, 1e-9) << toUtf8(dateText(day));
    }
}

TEST(Utf, InvalidInputBecomesReplacementCharacter) {
    // The literal is split because b is a hex digit and would otherwise become part of the \xE9
    // escape.
    EXPECT_EQ(toUtf16("a\xE9" "b"), u"a\uFFFDb");
    EXPECT_EQ(toUtf16("\xE6\x94\xAF\xE7\xA5\xA8"), u"支票");
    // The three bytes of the surrogate become one replacement character, not three.
    EXPECT_EQ(toUtf16("\xED\xA0\x80"), u"\uFFFD");           // an encoded surrogate
    EXPECT_EQ(toUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(toUtf16("\xE6\x94"), u"\uFFFD");               // cut short
    EXPECT_EQ(toUtf8(u"支票"), "\xE6\x94\xAF\xE7\xA5\xA8");
    // The lone surrogate is built from its code because a string literal may not name one. The x
    // after it must survive.
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace brevantor::textforms
