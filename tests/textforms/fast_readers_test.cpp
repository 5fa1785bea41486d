// The fast number and date readers against readNumber and readDate, which
// they must match on every text.
#include "textforms/DateText.h"
#include "textforms/FastReaders.h"
#include "textforms/NumberText.h"
#include "textforms/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace brevantor::textforms {
namespace {

// The fast number reading against readNumber on plain decimals of every
// length and on spellings it leaves to readNumber.
TEST(FastReaders, FastNumberReadingMatchesReadNumber) {
    std::mt19937_64 rng(3);
    std::vector<std::u16string> texts = {u"", u"-", u".", u"-0", u"0", u"12.", u".5", u"-.5", u" 1", u"1 ", u"+1",
                                         u"1,234.5", u"1e5", u"007.10", u"123456789012345", u"1234567890123456",
                                         u"0.000000000000001", u"9999999999.99999", u"99999999999999.99",
                                         u"1.2.3", u"1..2", u"--1", u"1-", u"-0.0", u"00000000000000000001",
                                         u"123456789012345678901234567890", u"1.5\u00A0", u"\uFF11"};
    for (int i = 0; i < 20000; ++i) {
        std::string s = rng() % 3 ? "" : "-";
        const int whole = 1 + static_cast<int>(rng() % 16);
        for (int d = 0; d < whole; ++d) s += static_cast<char>('0' + rng() % 10);
        if (rng() % 4) {
            s += '.';
            for (int d = static_cast<int>(rng() % 12); d > 0; --d) s += static_cast<char>('0' + rng() % 10);
        }
        texts.push_back(toUtf16(s));
    }
    for (const std::u16string& t : texts) {
        const auto expected = readNumber(t);
        const auto got = readNumberFast(t);
        ASSERT_EQ(expected.has_value(), got.has_value()) << toUtf8(t);
        if (expected) {
            ASSERT_TRUE(*expected == *got && std::signbit(*expected) == std::signbit(*got)) << toUtf8(t);
        }
    }
}

// The fast date reading against readDate: every spelling of the fast shape
// with each separator, days that exist and days that do not, and texts of
// other shapes it leaves to readDate.
TEST(FastReaders, FastDateReadingMatchesReadDate) {
    std::vector<std::u16string> texts = {u"", u"2003-06-19 ", u" 2003-06-19", u"2003-6-19", u"2003-06-19 13:05",
                                         u"13:05", u"2003年06月19日", u"2003-06/19", u"2003x06x19", u"20030619",
                                         u"a003-06-19", u"2003-0a-19", u"2003--6-19", u"2003-06-1\u00A0"};
    for (const char16_t sep : {u'-', u'/', u'.', u'x'})
        for (const int year : {99, 100, 1899, 1900, 1999, 2000, 2003, 2004, 2100, 9999})
            for (int month = 0; month <= 13; ++month)
                for (const int day : {0, 1, 19, 28, 29, 30, 31, 32}) {
                    char text[40];  // room for any int, as the compiler checks
                    std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", year, static_cast<char>(sep), month,
                                  static_cast<char>(sep), day);
                    texts.push_back(toUtf16(text));
                }
    for (const std::u16string& t : texts) {
        const auto expected = readDate(t);
        const auto got = readDateFast(t);
        ASSERT_EQ(expected.has_value(), got.has_value()) << toUtf8(t);
        if (expected) {
            ASSERT_EQ(*expected, *got) << toUtf8(t);
        }
    }
}

}  // namespace
}  // namespace brevantor::textforms
