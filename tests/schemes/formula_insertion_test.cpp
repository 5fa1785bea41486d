// Inserting list entries into the formula box at the caret or over the
// selection.
#include "schemes/FormulaInsertion.h"

#include <gtest/gtest.h>

namespace brevantor::schemes {
namespace {

// Pins the order of the function list, then runs a table of insertions, each giving the box
// before, the entry, its source list and the box expected after. A box state is its text, the
// start of the selection and the selection's length, so length 0 means a bare caret. The source
// matters because the two lists leave the caret in different places.
TEST(FunctionList, TwentyNineEntriesInOrder) {
    const QStringList& entries = functionListEntries();
    ASSERT_EQ(entries.size(), 29);
    EXPECT_EQ(entries.first(), "Mid('',start,len)");
    EXPECT_EQ(entries[7], "InStr(start,motherstring,string2)");
    EXPECT_EQ(entries[8], "IIF(Expression,Truepart,Falsepart)");
    EXPECT_EQ(entries[13], "CDate(Expression)");
    // Starts at index 14 and takes 15 entries, which reaches exactly the end of the 29.
    EXPECT_EQ(entries.mid(14, 15),
              (QStringList{"+", "-", "*", "/", ">", ">=", "<", "<=", "=", "<>", "&", ",", "''", "(", ")"}));
}

struct InsertionCase {
    // Becomes part of the test's name, so it must be unique in the table and use only ASCII
    // letters, digits and underscores.
    const char* name;
    FormulaBoxState before;
    const char* entry;
    InsertionSource source;
    FormulaBoxState after;
};

void PrintTo(const InsertionCase& c, std::ostream* os) { *os << c.name; }

class Insertion : public testing::TestWithParam<InsertionCase> {};

TEST_P(Insertion, GivesTheExpectedBox) {
    const InsertionCase& c = GetParam();
    EXPECT_EQ(insertListEntry(c.before, c.entry, c.source), c.after);
}

// Function entries leave the caret before the new text. A field put at a bare caret sends it to 0,
// while one replacing a selection leaves it behind the field: start 4 plus the two characters of
// F3 gives 6.
const InsertionCase kInsertions[] = {
    {"FunctionAtEndAppendsAndKeepsCaret", {"F1&", 3, 0}, "Mid('',start,len)", InsertionSource::FunctionList,
     {"F1&Mid('',start,len)", 3, 0}},
    {"FunctionInTheMiddle", {"F1F2", 2, 0}, "&", InsertionSource::FunctionList, {"F1&F2", 2, 0}},
    {"FieldAtCaretPutsCaretAtStart", {"mid(,1,2)", 4, 0}, "F3", InsertionSource::FieldList, {"mid(F3,1,2)", 0, 0}},
    {"FieldReplacesSelection", {"mid(X,1,2)", 4, 1}, "F3", InsertionSource::FieldList, {"mid(F3,1,2)", 6, 0}},
    {"FieldReplacesWholeSelectedText", {"Trim('')", 0, 8}, "F2", InsertionSource::FieldList, {"F2", 2, 0}},
    {"IntoEmptyBox", {"", 0, 0}, "(", InsertionSource::FunctionList, {"(", 0, 0}},
    {"CaretBeyondTextIsClamped", {"ab", 9, 0}, "F0", InsertionSource::FunctionList, {"abF0", 2, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Insertion, testing::ValuesIn(kInsertions),
                         [](const testing::TestParamInfo<InsertionCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace brevantor::schemes
