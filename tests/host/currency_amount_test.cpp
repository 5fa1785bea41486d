// Currency amounts: rounding to four places with ties to even, the range, and
// the text form written into the amount columns.
#include "host/CurrencyAmount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using brevantor::host::currencyFromDouble;
using brevantor::host::currencyText;

TEST(CurrencyAmount, RoundsToFourPlacesTiesToEven) {
    struct Case { double value; std::int64_t expected; };
    const Case cases[] = {
        {0, 0},
        {1234.5, 12345000},
        {-50, -500000},
        {0.12345, 1234},      // a tie on the decimal text: to even
        {0.12355, 1236},      // a tie: to even, upwards
        {0.123451, 1235},     // above the tie
        {2.00005, 20000},
        {2.00015, 20002},
        {-0.00005, 0},        // a tie to the even zero
        {0.00004, 0},
        {1e-20, 0},
        {999999999999.99, 9999999999999900},
        {922337203685477.5, 9223372036854775000},  // the largest double below the limit is .5
    };
    for (const auto& c : cases) {
        auto amount = currencyFromDouble(c.value);
        ASSERT_TRUE(amount.has_value()) << c.value;
        EXPECT_EQ(*amount, c.expected) << c.value;
    }
}

TEST(CurrencyAmount, RefusesValuesOutsideTheRange) {
    const double outside[] = {922337203685477.625, 922337203685478.0, -922337203685478.0, 1e300, -1e20,
                              std::numeric_limits<double>::infinity(), std::nan("")};
    for (double v : outside) EXPECT_FALSE(currencyFromDouble(v).has_value()) << v;
}

TEST(CurrencyAmount, TextHasNoTrailingZerosOrGrouping) {
    struct Case { std::int64_t amount; const char16_t* text; };
    const Case cases[] = {
        {0, u"0"}, {12345000, u"1234.5"}, {-5000, u"-0.5"}, {1, u"0.0001"},
        {-500000, u"-50"}, {9223372036854775807, u"922337203685477.5807"},
        {-9223372036854775807 - 1, u"-922337203685477.5808"},
    };
    for (const auto& c : cases) EXPECT_EQ(currencyText(c.amount), c.text) << c.amount;
}
