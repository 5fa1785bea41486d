// TokenizeFormula: categories, texts, sequence numbers and nesting levels of
// the tokens, and the four lexical messages.
#include "TestSupport.h"

namespace brevantor::formula {
namespace {

// Checks how formula text is split into tokens, mostly through a list of named cases that run
// through one parameterized test. Each case gives a formula, a column count, and either the tokens
// or the message expected; tokens() numbers the expected tokens and fails() builds the cases that
// must be refused. The test calls tokenize(), which needs only the column count. A separate test
// calls TokenizeFormula with a real row and checks the state of the returned table and of the
// stored error message.
struct TokenCase {
    const char* name;
    std::u16string formula;
    // Names run from f0 to one below this count: with 3 columns f2 is the last valid name and f3
    // is refused.
    int columns;
    std::vector<Token> tokens;  // numbered from 1 in order
    std::u16string message;     // when tokenizing fails
    // The message cannot stand in for this flag, because a literal of 256 characters is refused
    // with an empty message.
    bool ok = true;
};

// GoogleTest finds this overload through the namespace of TokenCase and prints the case name when
// a test fails. Without it, the struct would be shown as raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

// Tokens written as (category, text, level); 序号 are 1, 2, 3, … in order.
std::vector<Token> tokens(std::initializer_list<std::tuple<std::int32_t, std::u16string, std::int32_t>> list) {
    std::vector<Token> out;
    std::int32_t seq = 1;
    // Numbering here keeps the case list free of sequence numbers and makes a gap or repeat in the
    // tokenizer's own numbers show up as a mismatch.
    for (const auto& [category, text, level] : list) out.push_back({seq++, category, text, level});
    return out;
}

TokenCase fails(const char* name, std::u16string formula, int columns, std::u16string message) {
    // The token list stays empty, since a refused formula is compared by its message only.
    return {name, std::move(formula), columns, {}, std::move(message), false};
}

class Tokenizer : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokenizer, GivesItsTokensOrMessage) {
    const TokenCase& c = GetParam();
    // A new evaluator for each case keeps an earlier error from affecting the next one.
    FormulaEvaluator evaluator;
    const TokenizeResult result = evaluator.tokenize(c.formula, c.columns);
    if (c.ok) {
        ASSERT_TRUE(result.ok) << textforms::toUtf8(result.message);
        // This has to stop the test when the sizes differ, because the loop below indexes both
        // lists by the expected length.
        ASSERT_EQ(result.tokens.size(), c.tokens.size());
        for (std::size_t i = 0; i < c.tokens.size(); ++i) {
            EXPECT_EQ(result.tokens[i].seq, c.tokens[i].seq) << "token " << i + 1;
            EXPECT_EQ(result.tokens[i].category, c.tokens[i].category) << "token " << i + 1;
            EXPECT_EQ(result.tokens[i].value, c.tokens[i].value) << "token " << i + 1;
            // Both parentheses of a pair carry the same depth and other tokens carry 0. An opening
            // one counts itself first, and a closing one is recorded before the depth drops. So in
            // )f0( the closing one gets 0, the depth falls to -1, and the opening one brings it
            // back to 0.
            EXPECT_EQ(result.tokens[i].level, c.tokens[i].level) << "token " << i + 1;
        }
    } else {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
    }
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores. Strings with a NUL are built with an explicit length, as in the five
// characters of the tab case, because construction from a plain literal would stop at the NUL.
// Function names come back in lower case, while field names keep the case they were written in.
// Blanks separate tokens, so > = gives two operators where >= gives one.
INSTANTIATE_TEST_SUITE_P(Cases, Tokenizer, ::testing::Values(
    TokenCase{"MidCall", u"mid(F0,1,2)", 1,
              tokens({{2, u"mid", 0}, {3002, u"(", 1}, {1, u"F0", 0}, {3001, u",", 0}, {1001, u"1", 0},
                      {3001, u",", 0}, {1001, u"2", 0}, {3003, u")", 1}}), {}},
    TokenCase{"FunctionNameAnyCase", u"MID(f0,1,2)", 1,
              tokens({{2, u"mid", 0}, {3002, u"(", 1}, {1, u"f0", 0}, {3001, u",", 0}, {1001, u"1", 0},
                      {3001, u",", 0}, {1001, u"2", 0}, {3003, u")", 1}}), {}},
    TokenCase{"FunctionNameWithoutParenthesis", u"Cdate", 0, tokens({{15, u"cdate", 0}}), {}},
    TokenCase{"TwoCharacterOperator", u"f1>=f2", 3, tokens({{1, u"f1", 0}, {2006, u">=", 0}, {1, u"f2", 0}}), {}},
    TokenCase{"BlankSplitsOperator", u"f1 > = f2", 3,
              tokens({{1, u"f1", 0}, {2005, u">", 0}, {2009, u"=", 0}, {1, u"f2", 0}}), {}},
    TokenCase{"NotEqual", u"f1<>f2", 3, tokens({{1, u"f1", 0}, {2010, u"<>", 0}, {1, u"f2", 0}}), {}},
    TokenCase{"EqualThenGreater", u"f1=>f2", 3,
              tokens({{1, u"f1", 0}, {2009, u"=", 0}, {2005, u">", 0}, {1, u"f2", 0}}), {}},
    TokenCase{"DoubleEqualsIsTwoTokens", u"1==1", 0,
              tokens({{1001, u"1", 0}, {2009, u"=", 0}, {2009, u"=", 0}, {1001, u"1", 0}}), {}},
    TokenCase{"GreaterLessIsTwoTokens", u"1><1", 0,
              tokens({{1001, u"1", 0}, {2005, u">", 0}, {2007, u"<", 0}, {1001, u"1", 0}}), {}},
    TokenCase{"LessAtEnd", u"1<", 0, tokens({{1001, u"1", 0}, {2007, u"<", 0}}), {}},
    TokenCase{"AllSingleOperators", u"+-*/&,", 0,
              tokens({{2001, u"+", 0}, {2002, u"-", 0}, {2003, u"*", 0}, {2004, u"/", 0}, {2011, u"&", 0},
                      {3001, u",", 0}}), {}},
    TokenCase{"NestingLevels", u"((f0)+(f1))", 2,
              tokens({{3002, u"(", 1}, {3002, u"(", 2}, {1, u"f0", 0}, {3003, u")", 2}, {2001, u"+", 0},
                      {3002, u"(", 2}, {1, u"f1", 0}, {3003, u")", 2}, {3003, u")", 1}}), {}},
    TokenCase{"OnlyFinalBalanceCounts", u")f0(", 1, tokens({{3003, u")", 0}, {1, u"f0", 0}, {3002, u"(", 0}}), {}},
    TokenCase{"WholeNumber", u"12", 0, tokens({{1001, u"12", 0}}), {}},
    TokenCase{"DecimalNumber", u"12.5", 0, tokens({{1002, u"12.5", 0}}), {}},
    TokenCase{"EmptyLiteral", u"''", 0, tokens({{1003, u"", 0}}), {}},
    TokenCase{"LiteralKeepsBlanks", u"'a b'", 0, tokens({{1003, u"a b", 0}}), {}},
    TokenCase{"ParenthesisInLiteral", u"'('", 0, tokens({{1003, u"(", 0}}), {}},
    TokenCase{"LiteralKeepsTabAndNul", std::u16string(u"'\t\0x'", 5), 0,
              tokens({{1003, std::u16string(u"\t\0x", 3), 0}}), {}},
    TokenCase{"BlanksAndLineBreaksSkipped", u"  f0 \r\n", 1, tokens({{1, u"f0", 0}}), {}},
    TokenCase{"NoOrderCheck", u"F0 '-' F1", 2, tokens({{1, u"F0", 0}, {1003, u"-", 0}, {1, u"F1", 0}}), {}},
    fails("UnknownName", u"abc", 3, u"abc非法,标识符只能为域名!"),
    fails("ColumnBeyondRow", u"f3", 3, u"f3非法,标识符只能为域名!"),
    fails("NameShownAsWritten", u"F0+Xyz", 3, u"Xyz非法,标识符只能为域名!"),
    fails("NoBooleanLiterals", u"true", 3, u"true非法,标识符只能为域名!"),
    fails("SecondPoint", u"1.5.3", 0, u".为非法字符!"),
    fails("PointWithoutDigitAtEnd", u"12.", 0, u".为非法字符!"),
    fails("PointWithoutDigitBeforeOperator", u"12.+3", 0, u".为非法字符!"),
    fails("LeadingPoint", u".5", 0, u".为非法字符!"),
    fails("Underscore", u"f1_2", 2, u"_为非法字符!"),
    fails("Tab", u"f0\t+f0", 1, u"\t为非法字符!"),
    fails("ChineseCharacter", u"f0&金额", 1, u"金为非法字符!"),
    fails("LetterOutsideAsciiRange", u"é", 1, u"é为非法字符!"),
    fails("Nul", std::u16string(u"1+\0", 3), 0, std::u16string(u"\0为非法字符!", 7)),
    fails("UnclosedLiteral", u"'abc", 0, u"'号不成对!"),
    fails("MoreOpening", u"((f0)", 1, u"括号不匹配!"),
    fails("MoreClosing", u"(f0))", 1, u"括号不匹配!"),
    fails("LiteralTooLongForToken", u"'" + std::u16string(256, u'a') + u"'", 0, u"")),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TokenizerState, TableComesBackUnfilteredInSequenceOrderWithNoError) {
    FormulaEvaluator evaluator;
    const VectorRow row({u"a", u"b"});
    // A failure first, so that the message must be cleared by the success.
    EXPECT_FALSE(evaluator.TokenizeFormula(u"'x", row).has_value());
    // The message stays in the evaluator after the call, and the same evaluator is used again
    // below to show that success clears it.
    EXPECT_EQ(evaluator.formulaError(), u"'号不成对!");
    auto table = evaluator.TokenizeFormula(u"(f0 & f1)", row);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(evaluator.formulaError(), u"");
    EXPECT_EQ(table->count(), 5);
    // No move comes before this read: the table must arrive with its cursor already on the first
    // token.
    EXPECT_EQ(table->readInt(kSeqColumn), 1);
    table->moveLast();
    EXPECT_EQ(table->readInt(kSeqColumn), 5);
    // The last of the five tokens is the closing parenthesis, which has the level of the opening
    // one.
    EXPECT_EQ(table->readInt(kLevelColumn), 1);
}

}  // namespace
}  // namespace brevantor::formula
