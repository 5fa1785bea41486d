// Currency amounts: rounding to four places with ties to even, the range, and
// the text form written into the amount columns.
#include "core/CurrencyAmount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using brevantor::core::currencyFromDouble;
using brevantor::core::currencyText;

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

// The shortcut for amounts of at most four places must give what the
// rounding of the shortest decimal text gives, for every kind of double:
// amounts of two and four places, values with more digits, ties, values
// around the shortcut's bound of 1E+11, and arbitrary bit patterns.
TEST(CurrencyAmount, TheShortcutAgreesWithTheDecimalText) {
    std::mt19937_64 random(20030619);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) {
        const auto whole = static_cast<std::int64_t>(random() % 2000000000000ll) - 1000000000000ll;
        values.push_back(static_cast<double>(whole) / 100.0);
        values.push_back(static_cast<double>(whole / 10) / 10000.0);
        values.push_back(static_cast<double>(whole) / 100000.0 + 0.000005);
        values.push_back(std::ldexp(static_cast<double>(random() % (1ull << 53)), -static_cast<int>(random() % 90)));
        std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    for (double bound : {1e11, 1e11 - 0.0001, 99999999999.9999, 99999999999.99995, 1e11 + 0.0001, 5e10 + 0.00005})
        values.push_back(bound);
    for (double v : values) {
        EXPECT_EQ(currencyFromDouble(v), brevantor::core::currencyFromDecimalText(v)) << std::hexfloat << v;
        EXPECT_EQ(currencyFromDouble(-v), brevantor::core::currencyFromDecimalText(-v)) << std::hexfloat << -v;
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
