// ReduceTokens and its parts on a token table built by the tokenizer: the end
// marker in both modes, operand conversion of stored tokens, the stacks, and
// the relation table.
#include "TestSupport.h"

#include "textforms/DateText.h"

namespace brevantor::formula {
namespace {

// Tests how a range of tokens is reduced to one value, on tables made by the tokenizer. A test
// tokenizes a formula, clones the table as a working cursor and passes it to ReduceTokens with the
// first and last sequence number. The clone shares its rows with the original, so what the walk
// writes, such as the end marker, can be checked through the original table. The stacks, the
// precedence relations and a whole function call are also tried directly on the evaluator.
class ReductionTest : public ::testing::Test {
protected:
    RecordTable tokenize(std::u16string_view formula) {
        auto table = evaluator.TokenizeFormula(formula, row);
        // ASSERT cannot be used in a function that returns a value, so a failure is only recorded
        // and an empty token table is returned, which keeps the optional from being read while
        // empty.
        EXPECT_TRUE(table.has_value()) << textforms::toUtf8(evaluator.formulaError());
        return table ? std::move(*table) : makeTokenTable();
    }
    // Overwrites the token with 序号 seq (as a pass would store a value).
    static void store(RecordTable& tokens, std::int32_t seq, std::int32_t category, std::u16string text) {
        // The filter puts the cursor on the wanted row, and both writes go there. It tests only
        // the sequence number, so changing category and text does not hide the row.
        tokens.setFilter(u"序号=" + textforms::toUtf16(std::to_string(seq)));
        tokens.write(kCategoryColumn, category);
        tokens.write(kValueColumn, std::move(text));
    }
    FormulaEvaluator evaluator;
    VectorRow row{{u"120", u"ab"}};
};

TEST_F(ReductionTest, MarkerAppendedAndRemovedWhenRangeReachesLastToken) {
    RecordTable tokens = tokenize(u"2+3*4");
    const auto before = listTokens(tokens);
    RecordTable cursor = tokens.clone();
    // Token 5 is the last, so there is no next token to overwrite and the marker needs a row of
    // its own. The product is taken first: 3*4 is 12, plus 2 is 14. Five rows afterwards show that
    // the marker is gone.
    EXPECT_EQ(evaluator.ReduceTokens(cursor, row, 1, 5), FormulaValue::number(14));
    tokens.setFilter(u"");
    EXPECT_EQ(listTokens(tokens), before);
    EXPECT_EQ(tokens.rowCount(), 5);
}

TEST_F(ReductionTest, MarkerOverwritesNextTokenAndPutsItBack) {
    RecordTable tokens = tokenize(u"(1+2)*f1");
    const auto before = listTokens(tokens);
    RecordTable cursor = tokens.clone();
    // The range ends at the closing parenthesis, token 5, so the marker takes the place of the *
    // in token 6. The list compared below shows that the * is back.
    EXPECT_EQ(evaluator.ReduceTokens(cursor, row, 1, 5), FormulaValue::number(3));
    tokens.setFilter(u"");
    EXPECT_EQ(listTokens(tokens), before);
}

TEST_F(ReductionTest, MarkerIsVisibleThroughOtherCursorsWhileTheWalkRuns) {
    // A "(" left open meets the marker: the walk fails and leaves the
    // marker where it stands.
    RecordTable tokens = tokenize(u"(1+2)");
    RecordTable cursor = tokens.clone();
    // The range stops before the closing parenthesis, token 5, which is the one the marker
    // replaces.
    EXPECT_TRUE(evaluator.ReduceTokens(cursor, row, 1, 4).isError());
    EXPECT_EQ(evaluator.formulaError(), u"'('和'#'之间不存在优先关系!");
    tokens.setFilter(u"序号=5");
    EXPECT_EQ(tokens.readInt(kCategoryColumn), category::kEndMarker);
    EXPECT_EQ(tokens.readText(kValueColumn), u"#");
}

TEST_F(ReductionTest, EmptyRangeFailsWithoutMessage) {
    RecordTable tokens = tokenize(u"f0,f1");
    RecordTable cursor = tokens.clone();
    // The first number is greater than the last, so there is nothing to reduce. Failure shows in
    // the value alone, since the message stays empty.
    EXPECT_TRUE(evaluator.ReduceTokens(cursor, row, 2, 1).isError());
    EXPECT_EQ(evaluator.formulaError(), u"");
}

TEST_F(ReductionTest, StoredOperandsReadBackByCategory) {
    struct Case {
        std::int32_t category;
        std::u16string text;
        FormulaValue expected;
    };
    // Text that does not fit its category gives a fallback and no error: yes becomes False, an
    // unreadable date 1 January 1900, and abc the number 0.
    const Case cases[] = {
        {category::kBoolean, u"True", FormulaValue::boolean(true)},
        {category::kBoolean, u"TRUE", FormulaValue::boolean(true)},
        {category::kBoolean, u"yes", FormulaValue::boolean(false)},
        {category::kDate, u"2003-6-19 12:00:00", FormulaValue::date(37791.5)},
        {category::kDate, u"not a date", FormulaValue::date(textforms::dayNumberOf(1900, 1, 1))},
        {category::kNumber, u"1E+15", FormulaValue::number(1e15)},
        {category::kNumber, u"abc", FormulaValue::number(0)},
        {category::kText, u"007", FormulaValue::text(u"007")},
    };
    for (const auto& c : cases) {
        RecordTable tokens = tokenize(u"1");
        // The single token 1 only provides a row, whose category and text are replaced before it
        // is reduced.
        store(tokens, 1, c.category, c.text);
        RecordTable cursor = tokens.clone();
        EXPECT_EQ(evaluator.ReduceTokens(cursor, row, 1, 1), c.expected) << textforms::toUtf8(c.text);
    }
}

TEST_F(ReductionTest, FieldReferenceReadsColumnByPosition) {
    RecordTable tokens = tokenize(u"F1&f0");
    RecordTable cursor = tokens.clone();
    // Columns count from 0 and the F may have either case, so F1 is ab and f0 is 120.
    EXPECT_EQ(evaluator.ReduceTokens(cursor, row, 1, 3), FormulaValue::text(u"ab120"));
}

TEST_F(ReductionTest, StacksNumberTheirEntriesAndTrackTopOperator) {
    evaluator.NewReductionStacks();
    evaluator.PushStack(kOperatorStackName, FormulaValue::text(u"#"));
    evaluator.PushStack(kOperatorStackName, FormulaValue::text(u"+"));
    EXPECT_EQ(evaluator.topOperator(), u"+");
    evaluator.PushStack(u"其他", FormulaValue::number(1));  // no such stack: nothing happens
    evaluator.PushStack(kOperandStackName, FormulaValue::number(1));
    // Two operators and one operand show that the push to an unknown name reached neither stack.
    EXPECT_EQ(evaluator.operatorDepth(), 2u);
    EXPECT_EQ(evaluator.operandDepth(), 1u);
    EXPECT_EQ(evaluator.PopStack(kOperatorStackName), FormulaValue::text(u"+"));
    EXPECT_EQ(evaluator.topOperator(), u"#");
    EXPECT_EQ(evaluator.PopStack(kOperandStackName), FormulaValue::number(1));
    // Popping an empty stack gives an error value and does not throw.
    EXPECT_TRUE(evaluator.PopStack(kOperandStackName).isError());
}

TEST(PrecedenceTableTest, RelationsOfTheTable) {
    FormulaEvaluator evaluator;
    struct Case {
        const char16_t* stack;
        const char16_t* incoming;
        const char16_t* relation;
    };
    // The relation is between the operator on the stack and the incoming one. With + on the stack,
    // * gives < and so is worked out first, while a second + gives >, so equal operators go from
    // left to right. An empty relation means the two may not meet: comparisons cannot be chained,
    // and & cannot stand beside + without parentheses.
    const Case cases[] = {
        {u"+", u"*", u"<"}, {u"*", u"+", u">"}, {u"+", u"+", u">"}, {u"-", u"/", u"<"}, {u"/", u"/", u">"},
        {u"<", u"<", u""}, {u"=", u"<>", u""}, {u"<", u"&", u"<"}, {u"&", u"<", u">"}, {u"&", u"&", u">"},
        {u"&", u"+", u""}, {u"+", u"&", u""}, {u"(", u")", u"="}, {u"(", u"#", u""}, {u"#", u")", u""},
        {u"#", u"(", u"<"}, {u")", u"(", u""}, {u")", u"*", u">"}, {u"#", u"#", u"="}, {u"+", u"#", u">"},
        {u"#", u",", u""}, {u"(", u"mid", u""}, {u"項", u"+", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluator.LookupPrecedence(c.stack, c.incoming), std::u16string_view(c.relation))
            << textforms::toUtf8(c.stack) << " " << textforms::toUtf8(c.incoming);
}

TEST(FunctionCall, ChecksCommasBeforeReducingArguments) {
    FormulaEvaluator evaluator;
    const VectorRow row({u"abcdef"});
    auto tokens = evaluator.TokenizeFormula(u"mid(f0,2,3)", row);
    ASSERT_TRUE(tokens.has_value());
    RecordTable cursor = tokens->clone();
    // The range runs from the function name to its closing parenthesis. Positions count from 1, so
    // three characters from the second of abcdef are bcd.
    EXPECT_EQ(evaluator.EvaluateFunctionCall(cursor, row, 1, 8), FormulaValue::text(u"bcd"));
    tokens->setFilter(u"");
    EXPECT_EQ(tokens->rowCount(), 8);  // arguments' markers all put back
    // The last argument is token 7, so its end marker falls on token 8, the closing parenthesis.
    tokens->setFilter(u"序号=8");
    EXPECT_EQ(tokens->readText(kValueColumn), u")");
}

}  // namespace
}  // namespace brevantor::formula
