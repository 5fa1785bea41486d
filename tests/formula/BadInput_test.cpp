// Hostile formula texts give a result or a failure: no crash, no hang, no
// unbounded recursion. Also two evaluators running at once on two threads.
#include "TestSupport.h"

#include <thread>

namespace brevantor::formula {
namespace {

// Joins the given number of copies end to end, so repeat(u"+1", 3) is "+1+1+1". A count of zero or
// less gives an empty text.
std::u16string repeat(std::u16string_view piece, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(BadInput, OddCharactersAreRejectedOrKept) {
    const VectorRow row({u"x"});
    FormulaEvaluator evaluator;
    // The length 7 counts the NUL and the six characters after it. Without an explicit length, the
    // conversion from a pointer would stop at the NUL and expect an empty message.
    EXPECT_TRUE(resultIs(evaluator.evaluate(std::u16string(1, u'\0'), row),
                         failure(std::u16string(u"\0为非法字符!", 7))));
    // A low surrogate without its partner is not valid UTF-16. Outside quotes it is refused and
    // repeated in the message; between quotes it is ordinary text and reaches the result
    // unchanged.
    const std::u16string lone(1, char16_t(0xDC00));
    EXPECT_TRUE(resultIs(evaluator.evaluate(lone, row), failure(lone + u"为非法字符!")));
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"'" + lone + u"'&f0", row), value("String", lone + u"x")));
    // This character is the UTF-16 pair D83D DE00. The message names just the first unit, so the
    // expected text ends up holding half a pair.
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"\U0001F600", row), failure(u"\xD83D为非法字符!")));
}

TEST(BadInput, LongFormulasGiveAResult) {
    const VectorRow row({u"x"});
    FormulaEvaluator evaluator;
    // 100,000 characters: a long sum, a long name, a long blank run.
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"1" + repeat(u"+1", 49'999) + u"+", row), failure()));
    // Starting from 0 makes the sum equal the number of repeats, 49,999. The formula above has one
    // more '+' with nothing to its right, so it fails.
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"0" + repeat(u"+1", 49'999), row), value("Double", u"49999")));
    // No column has this name, and the message must repeat all 100,000 characters of it uncut.
    const std::u16string name(100'000, u'a');
    EXPECT_TRUE(resultIs(evaluator.evaluate(name, row), failure(name + u"非法,标识符只能为域名!")));
    EXPECT_TRUE(resultIs(evaluator.evaluate(std::u16string(100'000, u' ') + u"f0", row), value("String", u"x")));
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"'" + std::u16string(100'000, u'q'), row), failure(u"'号不成对!")));
    // 10,000 operators in a row.
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"1" + repeat(u"+", 10'000) + u"1", row), failure()));
    // Two neighbouring '<' have no precedence relation, so this run fails with a message naming
    // the pair, unlike the run of '+' above.
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"1" + repeat(u"<", 10'000) + u"1", row),
                         failure(u"'<'和'<'之间不存在优先关系!")));
    // Many groups in one pass and a long chain of joins.
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"(f0)" + repeat(u"&(f0)", 9'999), row),
                         value("String", std::u16string(10'000, u'x'))));
    // One f0 plus 29,999 more join 30,000 fields of one character, hence the length.
    EXPECT_TRUE(resultIs(evaluator.evaluate(u"len(f0" + repeat(u"&f0", 29'999) + u")", row), value("Double", u"30000")));
}

TEST(BadInput, TenThousandNestedParentheses) {
    const VectorRow row({u"x"});
    FormulaEvaluator evaluator;
    const int depth = 10'000;
    EXPECT_TRUE(resultIs(evaluator.evaluate(repeat(u"(", depth) + u"f0" + repeat(u")", depth), row),
                         value("String", u"x")));
    // One closing parenthesis fewer must be reported as a mismatch, even at this depth.
    EXPECT_TRUE(resultIs(evaluator.evaluate(repeat(u"(", depth) + u"f0" + repeat(u")", depth - 1), row),
                         failure(u"括号不匹配!")));
    // The innermost call gives len('x') = 1. Each call around it measures the text "1", so the
    // value stays 1 through all 2,000 levels.
    EXPECT_TRUE(resultIs(evaluator.evaluate(repeat(u"len(", 2'000) + u"f0" + repeat(u")", 2'000), row),
                         value("Double", u"1")));
}

TEST(BadInput, EvaluatorsOnTwoThreadsDoNotMeet) {
    // Each thread alternates a success and a failure; shared state would mix
    // messages or values between them.
    auto work = [](std::u16string good, std::u16string bad, std::u16string expected, std::u16string message,
                   bool* allRight) {
        // Evaluator and row are local to the thread, so only state hidden behind the evaluator
        // could link the two threads.
        FormulaEvaluator evaluator;
        const VectorRow row({u"abc", u"12"});
        for (int i = 0; i < 300; ++i) {
            const FormulaResult ok = evaluator.evaluate(good, row);
            const FormulaResult no = evaluator.evaluate(bad, row);
            // The flag is only ever cleared, so one wrong round out of 300 is remembered until the
            // end.
            if (ok.failed() || valueText(ok.value) != expected || !no.failed() || no.message != message)
                *allRight = false;
        }
    };
    bool firstRight = true, secondRight = true;
    // mid('abc',2,1) is "b" and '12'&'x' is "12x", giving "b12x". The other thread computes
    // 12*(2+3) = 60. Values and messages differ between the threads, so a mix-up shows.
    std::thread first(work, u"mid(f0,2,1)&(f1&'x')", u"1<2<3", u"b12x", u"'<'和'<'之间不存在优先关系!", &firstRight);
    std::thread second(work, u"cdbl(f1)*(2+3)", u"mid(f0,1)", u"60", u"函数mid的参数数目不对!", &secondRight);
    // Both joins must come before the flags are read: the threads write through pointers to these
    // locals, and destroying a std::thread that is still joinable ends the process.
    first.join();
    second.join();
    EXPECT_TRUE(firstRight);
    EXPECT_TRUE(secondRight);
}

}  // namespace
}  // namespace brevantor::formula
