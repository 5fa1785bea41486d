// The hostile formula texts of tests/fixtures/bad/formula/ (bytes as a scheme
// store may hold them: invalid UTF-8, GB18030, a NUL, a lone byte-order mark)
// and formulas at the ends of the number and date ranges: each gives its
// value or a failure with its message, never a crash. (Long formulas and deep
// nesting are in BadInput_test.cpp.)
#include "TestSupport.h"

#include <fstream>

namespace brevantor::formula {
namespace {

std::string fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(BREVANTOR_FIXTURES) + "/bad/formula/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr char16_t kReplacement = 0xFFFD;

TEST(BadFormulaBytes, StoredBytesDecodeAndEvaluate) {
    // A formula reaches the evaluator through the UTF-8 decoding at the edge;
    // bytes that do not decode become U+FFFD, one for each broken sequence.
    struct Case {
        const char* file;
        Expected expected;
    };
    const Case cases[] = {
        {"invalid_utf8.txt", value("String", u"20" + std::u16string(1, kReplacement) + u"(")},
        // "货款" in GB18030 is four bytes of which none starts a UTF-8 sequence that completes.
        {"gb18030.txt", value("String", u"20" + std::u16string(4, kReplacement))},
        // Inside quotes a NUL is a character of the text.
        {"nul.txt", value("String", std::u16string(u"20030602\0", 9))},
        // A byte-order mark alone is an invisible character, not a formula.
        {"lone_bom.txt", failure(u"\uFEFF为非法字符!")},
    };
    const VectorRow row({u"20030602"});
    FormulaEvaluator evaluator;
    for (const Case& c : cases)
        EXPECT_TRUE(resultIs(evaluator.evaluate(toUtf16(fixtureBytes(c.file)), row), c.expected)) << c.file;
}

struct RangeCase {
    const char16_t* formula;
    Expected expected;
};

class BadFormulaRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BadFormulaRange, GivesItsValueOrFailsQuietly) {
    const VectorRow row({u"1e400", u"-1.7976931348623157e308", u"99999999999999999999"});
    FormulaEvaluator evaluator;
    EXPECT_TRUE(resultIs(evaluator.evaluate(GetParam().formula, row), GetParam().expected));
}

// Numbers: a literal takes at most 255 digits; a number text or a result beyond
// the range of a double fails without a message.
INSTANTIATE_TEST_SUITE_P(HugeNumbers, BadFormulaRange,
    ::testing::Values(
        RangeCase{u"999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                  u"999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                  u"999999999999999999999999999999999999999999999999999999999999999999999999999",
                  value("Double", u"1E+255")},
        RangeCase{u"cdbl(f0)", failure()},
        RangeCase{u"cdbl(f1)", value("Double", u"-1.79769313486231E+308")},
        RangeCase{u"cdbl(f1)*2", failure()},
        RangeCase{u"cdbl(f1)-cdbl('1e300')", failure()},
        RangeCase{u"cdbl('1e308')*10", failure()},
        RangeCase{u"cdbl('1e-400')", value("Double", u"0")},
        RangeCase{u"1/0", failure()},
        RangeCase{u"0/0", failure()},
        RangeCase{u"clng(f2)", value("Double", u"1E+20")},
        RangeCase{u"mid('abc',clng(f2),1)", failure()},
        RangeCase{u"left('abc',99999999999)", failure()},
        RangeCase{u"mid('abc',2147483647,2147483647)", value("String", u"")},
        RangeCase{u"right('abc',2147483647)", value("String", u"abc")},
        RangeCase{u"cbool(cdbl(f1)*cdbl(f1))", failure()}));

// Dates: only 0100-01-01 to 9999-12-31 23:59:59 are dates, as texts, as day
// numbers and as results of date arithmetic.
INSTANTIATE_TEST_SUITE_P(DatesOutOfRange, BadFormulaRange,
    ::testing::Values(
        RangeCase{u"cdate('9999-12-31 23:59:59')", value("Date", u"9999-12-31 23:59:59")},
        RangeCase{u"cdate('10000-1-1')", failure()},
        RangeCase{u"cdate('0100-1-1')", value("Date", u"0100-1-1")},
        RangeCase{u"cdate('0099-12-31')", failure()},
        RangeCase{u"cdate('0000-00-00')", failure()},
        RangeCase{u"cdate(0-657434)", value("Date", u"0100-1-1")},
        RangeCase{u"cdate(0-657435)", failure()},
        RangeCase{u"cdate(2958466)", failure()},
        RangeCase{u"cdate(2958465.99999999)", failure()},
        RangeCase{u"cdate(f0)", failure()},
        RangeCase{u"cdate('9999-12-31')+cdate('9999-12-31')", failure()},
        RangeCase{u"cstr(cdate('0100-1-1')+cdate('0100-1-1'))", failure()},
        RangeCase{u"cdate('0100-1-1')-cdate('9999-12-31')", value("Double", u"-3615899")},
        RangeCase{u"cdate('9999-12-31')+1", failure(u"'1'和'9999-12-31'的类型不匹配!")}));

}  // namespace
}  // namespace brevantor::formula
