// Hostile formulas give their value or a failure with its message, never a
// crash, a hang or unbounded recursion: odd characters, long formulas and
// deep nesting; the texts of tests/fixtures/bad/formula/ (bytes as a scheme
// store may hold them: invalid UTF-8, GB18030, a NUL, a lone byte-order mark);
// formulas at the ends of the number and date ranges. Also two evaluators
// running at once on two threads.
#include "TestSupport.h"

#include "formula/CompiledFormula.h"

#include <fstream>
#include <thread>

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
        EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(textforms::toUtf16(fixtureBytes(c.file)), row), c.expected)) << c.file;
}

struct RangeCase {
    const char16_t* formula;
    Expected expected;
};

class BadFormulaRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BadFormulaRange, GivesItsValueOrFailsQuietly) {
    const VectorRow row({u"1e400", u"-1.7976931348623157e308", u"99999999999999999999"});
    FormulaEvaluator evaluator;
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(GetParam().formula, row), GetParam().expected));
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

std::u16string repeat(std::u16string_view piece, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(BadInput, OddCharactersAreRejectedOrKept) {
    const VectorRow row({u"x"});
    FormulaEvaluator evaluator;
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(std::u16string(1, u'\0'), row),
                         failure(std::u16string(u"\0为非法字符!", 7))));
    const std::u16string lone(1, char16_t(0xDC00));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(lone, row), failure(lone + u"为非法字符!")));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"'" + lone + u"'&f0", row), value("String", lone + u"x")));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"\U0001F600", row), failure(u"\xD83D为非法字符!")));
}

TEST(BadInput, LongFormulasGiveAResult) {
    const VectorRow row({u"x"});
    FormulaEvaluator evaluator;
    // 100,000 characters: a long sum, a long name, a long blank run.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"1" + repeat(u"+1", 49'999) + u"+", row), failure()));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"0" + repeat(u"+1", 49'999), row), value("Double", u"49999")));
    const std::u16string name(100'000, u'a');
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(name, row), failure(name + u"非法,标识符只能为域名!")));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(std::u16string(100'000, u' ') + u"f0", row), value("String", u"x")));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"'" + std::u16string(100'000, u'q'), row), failure(u"'号不成对!")));
    // 10,000 operators in a row.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"1" + repeat(u"+", 10'000) + u"1", row), failure()));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"1" + repeat(u"<", 10'000) + u"1", row),
                         failure(u"'<'和'<'之间不存在优先关系!")));
    // Many groups in one pass and a long chain of joins.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"(f0)" + repeat(u"&(f0)", 9'999), row),
                         value("String", std::u16string(10'000, u'x'))));
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"len(f0" + repeat(u"&f0", 29'999) + u")", row), value("Double", u"30000")));
}

// Nesting: every level is a pass of the driver over all tokens, so depth
// times length is bounded. Up to 100 levels a formula gives its value; one
// level more, or ten thousand, is refused at once with the limit named, by
// both evaluators; a formula of more than 10,000 tokens may nest less deep.
TEST(BadInput, NestingBeyondTheLimitIsRefusedNamingIt) {
    const VectorRow row({u"x"});
    const std::u16string longSum = u"0" + repeat(u"+1", 100'000);  // 200,001 tokens: four levels
    const std::u16string refused100 = u"括号嵌套超过了100层,公式无法计算!";
    const struct {
        std::u16string formula;
        Expected expected;
    } cases[] = {
        {repeat(u"(", 100) + u"f0" + repeat(u")", 100), value("String", u"x")},
        {repeat(u"(", 101) + u"f0" + repeat(u")", 101), failure(refused100)},
        // 20,001 tokens: at most 49 levels.
        {repeat(u"(", 10'000) + u"f0" + repeat(u")", 10'000), failure(u"括号嵌套超过了49层,公式无法计算!")},
        {repeat(u"(", 10'000) + u"f0" + repeat(u")", 9'999), failure(u"括号不匹配!")},  // the balance first
        {repeat(u"mid(", 100) + u"f0" + repeat(u",1,1)", 100), value("String", u"x")},
        {repeat(u"mid(", 4'000) + u"f0" + repeat(u",1,1)", 4'000), failure(u"括号嵌套超过了35层,公式无法计算!")},
        {repeat(u"iif(1=1,", 100) + u"f0" + repeat(u",0)", 100), value("String", u"x")},
        {repeat(u"iif(1=1,", 10'000) + u"f0" + repeat(u",0)", 10'000), failure(u"括号嵌套超过了11层,公式无法计算!")},
        {repeat(u"len(", 100) + u"f0" + repeat(u")", 100), value("Double", u"1")},
        {repeat(u"len(", 101) + u"f0" + repeat(u")", 101), failure(refused100)},
        {u"((((" + longSum + u"))))", value("Double", u"100000")},
        {u"(((((" + longSum + u")))))", failure(u"括号嵌套超过了4层,公式无法计算!")},
    };
    FormulaEvaluator evaluator;
    for (const auto& c : cases) {
        const std::string shown = textforms::toUtf8(c.formula.substr(0, 40));
        EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(c.formula, row), c.expected)) << shown;
        EXPECT_TRUE(resultIs(CompiledFormula::compile(c.formula, 1).evaluate(row), c.expected)) << shown;
    }
}

TEST(BadInput, EvaluatorsOnTwoThreadsDoNotMeet) {
    // Each thread alternates a success and a failure; shared state would mix
    // messages or values between them.
    auto work = [](std::u16string good, std::u16string bad, std::u16string expected, std::u16string message,
                   bool* allRight) {
        FormulaEvaluator evaluator;
        const VectorRow row({u"abc", u"12"});
        for (int i = 0; i < 300; ++i) {
            const FormulaResult ok = evaluator.EvaluateFormula(good, row);
            const FormulaResult no = evaluator.EvaluateFormula(bad, row);
            if (ok.failed() || valueText(ok.value) != expected || !no.failed() || no.message != message)
                *allRight = false;
        }
    };
    bool firstRight = true, secondRight = true;
    std::thread first(work, u"mid(f0,2,1)&(f1&'x')", u"1<2<3", u"b12x", u"'<'和'<'之间不存在优先关系!", &firstRight);
    std::thread second(work, u"cdbl(f1)*(2+3)", u"mid(f0,1)", u"60", u"函数mid的参数数目不对!", &secondRight);
    first.join();
    second.join();
    EXPECT_TRUE(firstRight);
    EXPECT_TRUE(secondRight);
}

}  // namespace
}  // namespace brevantor::formula
