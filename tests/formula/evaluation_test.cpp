// Formulas evaluated end to end through FormulaEvaluator: the driver's
// passes, the reduction, the operators on every kind, and the built-in
// functions, each case with the exact value kind and text or failure message.
#include "TestSupport.h"

namespace brevantor::formula {
namespace {

// One table entry. The cases are built by position, so changing the order of the members, or
// putting a new one anywhere but last, would mean editing all four tables below.
struct EvalCase {
    // Ends up as the last part of the test's full name, so it may hold only letters, digits and
    // underscores and must be unique within its table. Two tables may share a name, as
    // WorkedExample does, because the prefix Driver or Reduction keeps them apart.
    const char* name;
    // Parentheses here can change the result as well as the grouping. In (1/3)*3 the group's value
    // goes back into the formula as text with 15 digits, so 0.333333333333333 times 3 gives
    // 0.999999999999999, while 1/3*3 stays in one reduction and gives 1.
    std::u16string formula;
    // Column texts by position: f0 is the first entry, so a row of four columns answers to f0
    // through f3 and f4 fails. An entry of std::nullopt reads as empty text. Columns are text even
    // when they look like numbers: with 120 in f0, f0>100 is a kind mismatch, while cdbl(f0)>100
    // is True.
    Fields row;
    // The kind counts as much as the text. '1'+'2' is the String 12, (1<2)+(1<2) is the Integer -2
    // because True counts as -1, and 2+3*4 is the Double 14. Mismatch messages name the right
    // operand first, so 1+'a' reports 'a' before '1'.
    Expected expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EvalCase. Without it, a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own. It ties the single test body below to the four tables, each of
// which instantiates it under its own prefix.
class Evaluation : public ::testing::TestWithParam<EvalCase> {};

// Runs once per table entry. For left(f0,2) & (f1 & 'x') with the columns 20030619 and ab, the
// call gives 20, the group gives abx, and joining the two gives the String 20abx.
TEST_P(Evaluation, GivesItsValueOrMessage) {
    const EvalCase& c = GetParam();
    // A new evaluator for each case keeps the cases independent, so they can run in any order or
    // singly under a filter. Reuse of one evaluator is tested separately in EvaluatorState.
    FormulaEvaluator evaluator;
    // The temporary row lives to the end of the full expression, so it outlasts both the
    // evaluation and the comparison. The formula is converted to UTF-8 because the message is a
    // stream of char, and many formulas would be hard to recognise from the case name alone.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(c.formula, VectorRow(c.row)), c.expected)) << textforms::toUtf8(c.formula);
}

// Passed as the last argument of each instantiation. Without it GoogleTest would number the cases,
// and adding one in the middle of a table would rename all those after it.
std::string caseName(const ::testing::TestParamInfo<EvalCase>& testCase) { return testCase.param.name; }

// For formulas that name no column. With no entries even f0 lies beyond the row, so a case that
// reads a column needs a row of its own.
const Fields kNoRow{};

// The driver: passes per nesting level, replacement, renumbering.
INSTANTIATE_TEST_SUITE_P(Driver, Evaluation, ::testing::Values(
    EvalCase{"WorkedExample", u"left(f0,2) & (f1 & 'x')", {u"20030619", u"ab"}, value("String", u"20abx")},
    EvalCase{"NoParenthesesNoPass", u"f0 & f1", {u"a", u"b"}, value("String", u"ab")},
    EvalCase{"SingleGroup", u"(f0)", {u"abc"}, value("String", u"abc")},
    EvalCase{"TwoPasses", u"len(mid(f0,1,2))", {u"abcdef"}, value("Double", u"2")},
    EvalCase{"PassCrossesAsText", u"(1/3)*3", kNoRow, value("Double", u"0.999999999999999")},
    EvalCase{"NoPassKeepsPrecision", u"1/3*3", kNoRow, value("Double", u"1")},
    EvalCase{"GroupAfterFieldIsPlain", u"f0(f1)", {u"a", u"b"}, value("String", u"b")},
    EvalCase{"TwoGroupsOneLevel", u"(f0)&(f1)", {u"a", u"b"}, value("String", u"ab")},
    EvalCase{"NestedGroupLevels", u"((1+2)*(3+4))-1", kNoRow, value("Double", u"20")},
    EvalCase{"ImpossibleCallEmptyMessage", u"mid(f0,0,2)", {u"abc"}, failure()},
    EvalCase{"FirstFailureKeepsItsMessage", u"mid(f0,1) & (1<2<3)", {u"abc"}, failure(u"函数mid的参数数目不对!")},
    EvalCase{"FirstGroupFailsFirst", u"(1<2<3) & mid(f0,1)", {u"abc"}, failure(u"'<'和'<'之间不存在优先关系!")},
    EvalCase{"StoredBooleanReadsBack", u"(2<1)=(3<1)", kNoRow, value("Boolean", u"True")},
    EvalCase{"StoredDateReadsBack", u"(cdate('2003-6-19 13:05:00'))>(cdate('2003-6-19'))", kNoRow,
             value("Boolean", u"True")},
    EvalCase{"EmptyFormula", u"", kNoRow, failure()},
    EvalCase{"OnlyLineBreaks", u"\r\n\n  \r", kNoRow, failure()},
    EvalCase{"FieldNamesAnyCase", u"F3&f3", {u"a", u"b", u"c", u"d"}, value("String", u"dd")},
    EvalCase{"LeadingZeroNamesNoColumn", u"f03", {u"a", u"b", u"c", u"d"}, failure(u"f03非法,标识符只能为域名!")},
    EvalCase{"ColumnBeyondRow", u"f4", {u"a", u"b", u"c", u"d"}, failure(u"f4非法,标识符只能为域名!")},
    EvalCase{"TokenizerMessage", u"f0 + 'abc", {u"a"}, failure(u"'号不成对!")}),
    caseName);

// The reduction over one range.
INSTANTIATE_TEST_SUITE_P(Reduction, Evaluation, ::testing::Values(
    EvalCase{"WorkedExample", u"2+3*4", kNoRow, value("Double", u"14")},
    EvalCase{"Group", u"(1+2)", kNoRow, value("Double", u"3")},
    EvalCase{"AdjacentOperandsLastStands", u"f0 '-' f1", {u"a", u"b"}, value("String", u"b")},
    EvalCase{"AdjacentNumbers", u"1 2+3", kNoRow, value("Double", u"5")},
    EvalCase{"LeadingMinus", u"-5", kNoRow, failure()},
    EvalCase{"TrailingOperator", u"1+", kNoRow, failure()},
    EvalCase{"OperatorAlone", u"+", kNoRow, failure()},
    EvalCase{"ZeroMinus", u"0-5", kNoRow, value("Double", u"-5")},
    EvalCase{"EmptyArgument", u"mid(,1,2)", kNoRow, failure()},
    EvalCase{"EmptyGroup", u"()", kNoRow, failure()},
    EvalCase{"StrayClose", u")f0(", {u"a"}, failure(u"'#'和')'之间不存在优先关系!")},
    EvalCase{"CommaOutsideCall", u"1,2", kNoRow, failure(u"'#'和','之间不存在优先关系!")},
    EvalCase{"FunctionNameWithoutCall", u"len", kNoRow, failure(u"'#'和'len'之间不存在优先关系!")},
    EvalCase{"NullColumnIsEmptyText", u"f1=''", {u"x", std::nullopt}, value("Boolean", u"True")},
    EvalCase{"FieldIsAlwaysText", u"f0>100", {u"120"}, failure(u"'100'和'120'的类型不匹配!")},
    EvalCase{"ConvertedFieldCompares", u"cdbl(f0)>100", {u"120"}, value("Boolean", u"True")}),
    caseName);

// Operators on every kind.
INSTANTIATE_TEST_SUITE_P(Operators, Evaluation, ::testing::Values(
    EvalCase{"TimesBeforePlus", u"2*3+4", kNoRow, value("Double", u"10")},
    EvalCase{"MinusLeftAssociative", u"8-2-2", kNoRow, value("Double", u"4")},
    EvalCase{"DivideLeftAssociative", u"8/2/2", kNoRow, value("Double", u"2")},
    EvalCase{"DecimalLiteral", u"50.95*2", kNoRow, value("Double", u"101.9")},
    EvalCase{"TextPlusJoins", u"'ab'+'cd'", kNoRow, value("String", u"abcd")},
    EvalCase{"TextConcat", u"'ab'&'cd'", kNoRow, value("String", u"abcd")},
    EvalCase{"TextPlusNeverConverts", u"'1'+'2'", kNoRow, value("String", u"12")},
    EvalCase{"TextMinusConverts", u"'10'-'3'", kNoRow, value("Double", u"7")},
    EvalCase{"TextTimesNotNumber", u"'a'*'b'", kNoRow, failure()},
    EvalCase{"TextDivideConverts", u"'1,000'/'8'", kNoRow, value("Double", u"125")},
    EvalCase{"NumbersConcat", u"1&2", kNoRow, value("String", u"12")},
    EvalCase{"ConcatChecksKinds", u"'a'&1", kNoRow, failure(u"'1'和'a'的类型不匹配!")},
    EvalCase{"PlusMismatchNamesRightFirst", u"1+'a'", kNoRow, failure(u"'a'和'1'的类型不匹配!")},
    EvalCase{"PlusThenConcatNoRelation", u"1+2&'x'", kNoRow, failure(u"'+'和'&'之间不存在优先关系!")},
    EvalCase{"ConcatThenPlusNoRelation", u"'a'&1+2", kNoRow, failure(u"'&'和'+'之间不存在优先关系!")},
    EvalCase{"ComparisonsNonAssociative", u"1<2<3", kNoRow, failure(u"'<'和'<'之间不存在优先关系!")},
    EvalCase{"EqualsChainRejected", u"1<2=2<3", kNoRow, failure(u"'<'和'='之间不存在优先关系!")},
    EvalCase{"ParenthesisedComparisons", u"(1<2)=(2<3)", kNoRow, value("Boolean", u"True")},
    EvalCase{"ConcatBindsTighterThanCompare", u"'a'&'b'='ab'", kNoRow, value("Boolean", u"True")},
    EvalCase{"CodeUnitOrder", u"'B'<'a'", kNoRow, value("Boolean", u"True")},
    EvalCase{"TextLess", u"'abc'<'abd'", kNoRow, value("Boolean", u"True")},
    EvalCase{"PrefixIsSmaller", u"'ab'<'abc'", kNoRow, value("Boolean", u"True")},
    EvalCase{"CaseSensitive", u"'a'='A'", kNoRow, value("Boolean", u"False")},
    EvalCase{"FieldEqualsText", u"f0='ABC'", {u"ABC"}, value("Boolean", u"True")},
    EvalCase{"FieldEqualsNumber", u"f0=100", {u"100"}, failure(u"'100'和'100'的类型不匹配!")},
    EvalCase{"DivideByZero", u"1/0", kNoRow, failure()},
    EvalCase{"ZeroByZero", u"0/0", kNoRow, failure()},
    EvalCase{"Overflow", u"cdbl('1E+308')*10", kNoRow, failure()},
    EvalCase{"TrueLessThanFalse", u"(1<2)<(2<1)", kNoRow, value("Boolean", u"True")},
    EvalCase{"TruePlusTrue", u"(1<2)+(1<2)", kNoRow, value("Integer", u"-2")},
    EvalCase{"BooleanMinus", u"(2<1)-(1<2)", kNoRow, value("Integer", u"1")},
    EvalCase{"BooleanTimes", u"(1<2)*(1<2)", kNoRow, value("Integer", u"1")},
    EvalCase{"BooleanDivideIsNumber", u"(1<2)/(1<2)", kNoRow, value("Double", u"1")},
    EvalCase{"BooleanDivideByFalse", u"(1<2)/(2<1)", kNoRow, failure()},
    EvalCase{"IntegerMeetsBoolean", u"(1<2)+(1<2)+(1<2)", kNoRow, failure(u"'True'和'-2'的类型不匹配!")},
    EvalCase{"BooleansConcat", u"(1<2)&(2<1)", kNoRow, value("String", u"TrueFalse")},
    EvalCase{"NegativeText", u"cstr(0-0.25)", kNoRow, value("String", u"-0.25")},
    EvalCase{"LargeNumberExponentForm", u"99999999999*99999999999", kNoRow, value("Double", u"9.9999999998E+21")},
    EvalCase{"LargeNumberCrossesPass", u"(99999999999*99999999999)/99999999999", kNoRow,
             value("Double", u"99999999999")},
    EvalCase{"DateMinusDate", u"cdate('2003-6-19')-cdate('2003-6-1')", kNoRow, value("Double", u"18")},
    EvalCase{"DatePlusDate", u"cdate('2003-6-19')+cdate('1899-12-31 12:00')", kNoRow,
             value("Date", u"2003-6-20 12:00:00")},
    EvalCase{"DateCompare", u"cdate('2003-6-19')>cdate('2003-6-1')", kNoRow, value("Boolean", u"True")},
    EvalCase{"DatesConcat", u"cdate('2003-6-19')&cdate('2003/06/19 13:05')", kNoRow,
             value("String", u"2003-6-192003-6-19 13:05:00")},
    EvalCase{"DateAndTextMismatch", u"cdate('2003-6-19')&'x'", kNoRow, failure(u"'x'和'2003-6-19'的类型不匹配!")},
    EvalCase{"DateSumOutOfRange", u"cdate('9999-12-31')+cdate('9999-12-31')", kNoRow, failure()}),
    caseName);

// The built-in functions.
INSTANTIATE_TEST_SUITE_P(Functions, Evaluation, ::testing::Values(
    EvalCase{"Mid", u"mid('abcdef',3,2)", kNoRow, value("String", u"cd")},
    EvalCase{"Left", u"left('abcdef',2)", kNoRow, value("String", u"ab")},
    EvalCase{"Right", u"right('abcdef',2)", kNoRow, value("String", u"ef")},
    EvalCase{"Trim", u"trim('     abcdef     ')", kNoRow, value("String", u"abcdef")},
    EvalCase{"Ltrim", u"ltrim('     abcdef     ')", kNoRow, value("String", u"abcdef     ")},
    EvalCase{"Rtrim", u"rtrim('     abcdef     ')", kNoRow, value("String", u"     abcdef")},
    EvalCase{"TrimSpacesOnly", u"len(trim(f0))", {u"\u3000a\u3000"}, value("Double", u"3")},
    EvalCase{"Len", u"len('abcdef')", kNoRow, value("Double", u"6")},
    EvalCase{"LenOfNumber", u"len(3.5)", kNoRow, value("Double", u"3")},
    EvalCase{"LenCountsUnits", u"len(f0)", {u"支票-5"}, value("Double", u"4")},
    EvalCase{"Instr", u"instr(1,'abcdef','cd')", kNoRow, value("Double", u"3")},
    EvalCase{"InstrFromStart", u"instr(5,'abcdefcd','cd')", kNoRow, value("Double", u"7")},
    EvalCase{"InstrCaseCounts", u"instr(1,'abc','C')", kNoRow, value("Double", u"0")},
    EvalCase{"InstrEmptySearch", u"instr(2,'abc','')", kNoRow, value("Double", u"2")},
    EvalCase{"InstrStartBeyondEnd", u"instr(4,'abc','')", kNoRow, value("Double", u"0")},
    EvalCase{"InstrStartBelowOne", u"instr(0,'abc','a')", kNoRow, failure()},
    EvalCase{"IifTrue", u"iif(3>1,3,1)", kNoRow, value("Double", u"3")},
    EvalCase{"IifFalse", u"iif(3<1,3,1)", kNoRow, value("Double", u"1")},
    EvalCase{"IifReducesBothBranches", u"iif(1>0,f0,1/0)", {u"x"}, failure()},
    EvalCase{"IifKeepsKind", u"iif(1<2,1<2,'x')", kNoRow, value("Boolean", u"True")},
    EvalCase{"ClngText", u"clng('50')", kNoRow, value("Double", u"50")},
    EvalCase{"ClngDoesNotRound", u"clng('2.5')", kNoRow, value("Double", u"2.5")},
    EvalCase{"ClngBoolean", u"clng(1<2)", kNoRow, value("Double", u"-1")},
    EvalCase{"Cdbl", u"cdbl('50.95')", kNoRow, value("Double", u"50.95")},
    EvalCase{"CdblCurrencyText", u"cdbl(f0)", {u" ¥1,234.50 "}, value("Double", u"1234.5")},
    EvalCase{"CdblNotNumber", u"cdbl('abc')", kNoRow, failure()},
    EvalCase{"Cstr", u"cstr(50.95)", kNoRow, value("String", u"50.95")},
    EvalCase{"CboolText", u"cbool('true')", kNoRow, value("Boolean", u"True")},
    EvalCase{"CboolAnyCase", u"cbool('FALSE')", kNoRow, value("Boolean", u"False")},
    EvalCase{"CboolNumberText", u"cbool('2')", kNoRow, value("Boolean", u"True")},
    EvalCase{"CboolZero", u"cbool(0)", kNoRow, value("Boolean", u"False")},
    EvalCase{"CboolOtherText", u"cbool('yes')", kNoRow, failure()},
    EvalCase{"Cdate", u"cdate('1999/01/01')", kNoRow, value("Date", u"1999-1-1")},
    EvalCase{"CdateOfDayNumber", u"cdate(37791.5)", kNoRow, value("Date", u"2003-6-19 12:00:00")},
    EvalCase{"CdateInvalid", u"cdate('2003-2-29')", kNoRow, failure()},
    EvalCase{"MidHalfToEvenUp", u"mid(f0,1.5,2)", {u"abcdef"}, value("String", u"bc")},
    EvalCase{"MidHalfToEvenDown", u"mid(f0,2.5,2)", {u"abcdef"}, value("String", u"bc")},
    EvalCase{"MidBeyondEnd", u"mid('abc',5,2)", kNoRow, value("String", u"")},
    EvalCase{"MidStartZero", u"mid(f0,0,2)", {u"abc"}, failure()},
    EvalCase{"MidNegativeCount", u"mid(f0,1,0-1)", {u"abc"}, failure()},
    EvalCase{"MidCountBeyond32Bits", u"mid(f0,1,9999999999)", {u"abc"}, failure()},
    EvalCase{"LeftLongerThanText", u"left('abc',10)", kNoRow, value("String", u"abc")},
    EvalCase{"LeftNegative", u"left(f0,0-1)", {u"abc"}, failure()},
    EvalCase{"LeftMinusLiteral", u"left(f0,-1)", {u"abc"}, failure()},
    EvalCase{"MidArgumentCount", u"mid(f0,1)", {u"abc"}, failure(u"函数mid的参数数目不对!")},
    EvalCase{"InstrArgumentCount", u"instr(f0,'-')", {u"abc"}, failure(u"函数instr的参数数目不对!")},
    EvalCase{"LenArgumentCount", u"len(f0,f1)", {u"a", u"b"}, failure(u"函数len的参数数目不对!")},
    EvalCase{"CboolArgumentCount", u"cbool(f0,f1)", {u"a", u"b"}, failure(u"函数cbool的参数数目不对!")},
    EvalCase{"UpperCaseNamesNested", u"Left(F5,Instr(1,F5,'-')-1)", {u"", u"", u"", u"", u"", u"支票-5"},
             value("String", u"支票")},
    EvalCase{"LenOfNothing", u"len()", kNoRow, failure()}),
    caseName);

// Texts longer than a token holds: only storing a group's value is limited.
TEST(LongTexts, LimitOnlyWhereAValueIsStoredIntoAToken) {
    // The parentheses pick the constructor that takes a count; braces would make a text of two
    // units. At 200 units the column fits the 255-unit limit alone, but joined to itself it does
    // not.
    const VectorRow row({std::u16string(200, u'x')});
    FormulaEvaluator evaluator;
    // Without parentheses no group's value has to be stored, so all 400 units come back.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"f0&f0", row), value("String", std::u16string(400, u'x'))));
    // The long text is only an argument, used up while the call is reduced. What gets stored for
    // the call is its result, the three characters 400.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"len(f0&f0)", row), value("Double", u"400")));
    // The same join as a plain group does have to be stored as one token, and 400 units do not
    // fit.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"(f0&f0)", row), failure()));
    // A quoted literal is a token too, so the limit applies even with no group. Together with the
    // next check this fixes the boundary: 256 units between the quotes fail and 255 pass.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"'" + std::u16string(256, u'y') + u"'", row), failure()));
    // Taking the length proves that the longest literal arrives whole and is not cut short.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"len('" + std::u16string(255, u'y') + u"')", row), value("Double", u"255")));
}

// The trims drop exactly the U+0020 blanks at their ends, however many,
// before and after texts of every length (the blanks are looked at several
// at a time), and keep other white space.
TEST(Trims, DropExactlyTheBlanksAtTheirEnds) {
    // No core may begin or end with U+0020, since the expected texts below rely on the core
    // surviving every trim unchanged. The fourth has blanks inside, an ideographic space and a tab
    // at its end, all of which must stay. The empty core stands for a text made of blanks alone.
    const std::u16string cores[] = {u"", u"a", u"a b", u"货 款 \u3000x\t", u"0123456789 abcdef"};
    FormulaEvaluator evaluator;
    for (const std::u16string& core : cores) {
        // Both counts run from 0 to 19, so that full blocks, remainders and no blanks at all occur
        // at either end. If eight were looked at together, for example, 19 would be two blocks and
        // three left over.
        for (std::size_t lead = 0; lead <= 19; ++lead) {
            for (std::size_t trail = 0; trail <= 19; ++trail) {
                const std::u16string text = std::u16string(lead, u' ') + core + std::u16string(trail, u' ');
                // With an empty core the leading and trailing blanks are one run, and a trim from
                // either side removes all of it. For lead 2 and trail 3 the text is five blanks
                // and ltrim must give empty text, not the three trailing ones.
                const std::u16string left = core.empty() ? u"" : core + std::u16string(trail, u' ');
                const std::u16string right = core.empty() ? u"" : std::u16string(lead, u' ') + core;
                // The text goes in as a column, so the three formulas stay constant while only the
                // data varies.
                const VectorRow row({text});
                // ASSERT stops at the first mismatch; with 2000 texts and three trims each, one
                // defect could otherwise print thousands of failures. The two counts are added
                // because blanks are hard to count in printed text.
                ASSERT_TRUE(resultIs(evaluator.EvaluateFormula(u"ltrim(f0)", row), value("String", left))) << lead << " " << trail;
                ASSERT_TRUE(resultIs(evaluator.EvaluateFormula(u"rtrim(f0)", row), value("String", right))) << lead << " " << trail;
                ASSERT_TRUE(resultIs(evaluator.EvaluateFormula(u"trim(f0)", row), value("String", core))) << lead << " " << trail;
            }
        }
    }
}

// The evaluator clears its state at every evaluation: a failure leaves
// nothing behind for the next formula.
TEST(EvaluatorState, EachEvaluationStartsAfresh) {
    // Shared by the next four checks on purpose, and their order matters: two failures come first
    // so that there is something to leave behind.
    FormulaEvaluator evaluator;
    const VectorRow row({u"abc"});
    // Stops in the middle of a reduction, with operands and operators still pending and a message
    // set.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"1<2<3", row), failure(u"'<'和'<'之间不存在优先关系!")));
    // This failure has no message of its own, so one left over from the line above would show up
    // here.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"mid(f0,0,2)", row), failure()));
    // Needs a pass for the group, 1+2 giving 3, and then a reduction, 3*3 giving 9. Operands or
    // operators left from the failures would disturb either step.
    EXPECT_TRUE(resultIs(evaluator.EvaluateFormula(u"(1+2)*3", row), value("Double", u"9")));
    // Has to follow the successful evaluation directly, since it checks that success also leaves
    // the message empty.
    EXPECT_EQ(evaluator.formulaError(), u"");
    // The free function takes the same arguments without an evaluator object, and is held to the
    // same kind and text.
    EXPECT_TRUE(resultIs(EvaluateFormula(u"f0&'!'", row), value("String", u"abc!")));
}

}  // namespace
}  // namespace brevantor::formula
