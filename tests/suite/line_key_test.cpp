// The key a posted line is stored with: the same for the same fields on
// every build, since stores keep the keys and later imports look lines up by
// them. Each case's key is the one stores already hold for those fields;
// the texts run through lengths that end on and off the hash's word.
#include "suite/detail/LineKey.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace brevantor::suite {
namespace {

struct KeyCase {
    const char* name;
    std::string date;
    QString summary;
    std::optional<std::int32_t> settleTypeId;
    QString settleCode;
    std::int64_t debit, credit;
    std::int64_t key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LineKeyOf : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LineKeyOf, IsTheKeyStoresHold) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(lineKey(c.date, c.summary, c.settleTypeId, c.settleCode, c.debit, c.credit), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineKeyOf,
    ::testing::Values(
        KeyCase{"empty_texts", "2003-06-01", "", std::nullopt, "", 0, 0, 6559064727157875519LL},
        KeyCase{"one_unit", "2003-06-01", "x", 1, "5", 10000, 0, -5576710419990692077LL},
        KeyCase{"three_units", "2003-06-30", "货款甲", 2, "123", 0, -500000, 3629357126525743398LL},
        KeyCase{"four_units", "2003-06-30", "水电费用", 3, "1234", 922337203685477580, 0, 7402521439475716651LL},
        KeyCase{"five_units", "2003-06-19", "  房租 ", std::nullopt, "12345", 1, 0, -2723118534478847060LL},
        KeyCase{"nine_units", "2003-06-19", "北京华联商厦朝阳店", 7, "汇兑-25950", 0, -1, -256127426026167480LL},
        KeyCase{"surrogates", "2003-06-19", QString::fromUtf8("\xF0\x9F\x98\x80票"), 9, "x", 5, 0, -8448576235252435595LL},
        KeyCase{"date_with_time", "2003-06-20T12:30:00", "午后", std::nullopt, "", 0, 922337203685477580, -2920170798923819444LL},
        KeyCase{"long_text", "2003-06-01", QString(1001, QChar(u'款')), 1, "77", 1, 0, -3857812022314849818LL}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace brevantor::suite
