// RecordTable: fields, append, read and write by kind, delete, the filter and
// sort expressions the formula language uses, cursor moves, and clones that
// share rows but not their filter, sort or position.
#include "TestSupport.h"

#include "formula/RecordTable.h"

namespace brevantor::formula {
namespace {

// Checks the table of tokens and names that formulas are evaluated on, mainly through a ten-row
// token table rebuilt before each test. A test sets a filter or sort, which puts the cursor on the
// first visible row, and then reads, writes or deletes at that cursor. The helper seqs() walks the
// visible rows and lists their sequence numbers, so one comparison covers both which rows are seen
// and their order. The last two tests build tables of their own, for declared fields and for
// rejected input.
class TokenLikeTable : public ::testing::Test {
protected:
    // Ten rows: 序号 1..10, 嵌套层次 alternating 0, 1, 2, 值 "t1".."t10".
    void SetUp() override {
        table = makeTokenTable();
        for (int i = 1; i <= 10; ++i) {
            const std::string text = "t" + std::to_string(i);
            // The level is i % 3, so rows 1, 4, 7 and 10 have level 1, rows 2, 5 and 8 level 2,
            // and rows 3, 6 and 9 level 0.
            table.appendRow({{kSeqField, i}, {kCategoryField, 1000 + i},
                             {kValueField, std::u16string(text.begin(), text.end())}, {kLevelField, i % 3}});
        }
    }
    std::vector<std::int32_t> seqs(RecordTable& t) {
        std::vector<std::int32_t> out;
        // The walk leaves the cursor past the last row, so a caller must move it or set a filter
        // or sort before reading again.
        for (t.moveFirst(); !t.eof(); t.moveNext()) out.push_back(t.readInt(kSeqColumn));
        return out;
    }
    RecordTable table;
};

TEST_F(TokenLikeTable, FiltersOfTheFormulaLanguage) {
    table.setFilter(u"序号=7");
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{7}));
    table.setFilter(u"序号 >3 and 序号 <=7");
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{4, 5, 6, 7}));
    table.setFilter(u"值='t10'");
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{10}));
    // With no row visible, the cursor is at both ends at once.
    table.setFilter(u"序号=11");
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.count(), 0);
    // Rows 1, 2, 4 and 5 pass the first two conditions, row 3 fails them with level 0, and row 10
    // comes in through the last one.
    table.setFilter(u"嵌套层次 <> 0 and 序号 < 6 or 序号 >= 10");
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{1, 2, 4, 5, 10}));
    table.setFilter(u"");
    EXPECT_EQ(table.count(), 10);
}

TEST_F(TokenLikeTable, SortsAndCurrentRowIsFirstVisible) {
    table.setSort(u"序号 desc");
    EXPECT_EQ(table.readInt(kSeqColumn), 10);
    table.setSort(u"嵌套层次 desc");
    EXPECT_EQ(table.readInt(kLevelColumn), 2);
    // The four rows tie on level and come in the order they were appended, so the earlier
    // descending sort by number has been replaced, not refined.
    table.setFilter(u"嵌套层次=1");  // the filter keeps the sort
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{1, 4, 7, 10}));
    // A direction belongs to its own key only: levels rise 0, 1, 2 while the numbers fall within
    // each level, as in 9, 6, 3 for level 0.
    table.setSort(u"嵌套层次, 序号 DESC");
    table.setFilter(u"");
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{9, 6, 3, 10, 7, 4, 1, 8, 5, 2}));
    table.setSort(u"序号");
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(TokenLikeTable, MovesAndEnds) {
    table.setFilter(u"序号 >8");
    table.moveLast();
    EXPECT_EQ(table.readInt(kSeqColumn), 10);
    table.moveNext();
    EXPECT_TRUE(table.eof());
    EXPECT_THROW(table.readInt(kSeqColumn), RecordTableError);
    table.moveFirst();
    // Stepping back from row 9, the first visible one, reaches the beginning, and one step forward
    // returns to row 9.
    table.movePrevious();
    EXPECT_TRUE(table.bof());
    table.moveNext();
    EXPECT_EQ(table.readInt(kSeqColumn), 9);
}

TEST_F(TokenLikeTable, WritesTakeEffectAndIndexFollows) {
    table.setFilter(u"序号=3");
    // The write changes the very field the filter tests. Setting the same filter again must find
    // nothing under 3, and the row must turn up under 30.
    table.write(kSeqColumn, 30);
    table.setFilter(u"序号=3");
    EXPECT_TRUE(table.eof());
    table.setFilter(u"序号 >=30");
    EXPECT_EQ(table.readText(kValueColumn), u"t3");
    // Writing a value into a text field stores its text form, into an
    // integer field the whole number.
    table.write(kValueField, FormulaValue::boolean(true));
    table.write(kLevelField, FormulaValue::number(2.5));
    EXPECT_EQ(table.readText(kValueColumn), u"True");
    EXPECT_EQ(table.readInt(kLevelColumn), 2);
    // A text of 256 characters is refused before anything is stored, so the field keeps its former
    // value.
    EXPECT_THROW(table.write(kValueField, std::u16string(256, u'x')), RecordTableError);
    EXPECT_EQ(table.readText(kValueColumn), u"True");
}

TEST_F(TokenLikeTable, DeleteInsideAFilterUntilNoneIsLeft) {
    table.setFilter(u"序号 >3 and 序号 <=7");
    while (!table.eof()) {
        // Deleting does not advance the cursor; moveNext does. If both moved on, rows 5 and 7
        // would be skipped.
        table.deleteCurrent();
        table.moveNext();
    }
    table.setFilter(u"");
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{1, 2, 3, 8, 9, 10}));
    table.setFilter(u"序号=5");
    EXPECT_TRUE(table.eof());
    // rowCount() ignores the filter, which shows no row here, and counts the six that remain.
    EXPECT_EQ(table.rowCount(), 6);
}

TEST_F(TokenLikeTable, ClonesShareRowsButNotTheirCursor) {
    table.setFilter(u"序号 >5");
    RecordTable other = table.clone();
    EXPECT_EQ(other.count(), 10);  // no filter
    EXPECT_EQ(other.readInt(kSeqColumn), 1);
    other.appendRow({{kSeqField, 11}, {kCategoryField, 3004}, {kValueField, u"#"}, {kLevelField, 0}});
    EXPECT_EQ(table.count(), 6);   // the appended row matches this filter and is seen
    other.setFilter(u"序号=8");
    other.write(kValueColumn, u"changed");
    table.setFilter(u"序号=8");
    EXPECT_EQ(table.readText(kValueColumn), u"changed");
    // Eleven rows less this one leaves ten, seen through the other cursor too.
    table.deleteCurrent();
    other.setFilter(u"");
    EXPECT_EQ(other.count(), 10);
    table.setFilter(u"序号 >5");
    EXPECT_EQ(seqs(table), (std::vector<std::int32_t>{6, 7, 9, 10, 11}));
}

TEST(RecordTable, FieldsValuesAndNameTables) {
    RecordTable names;
    names.declareField(u"名字", FieldKind::Text);
    for (const char16_t* n : {u"f0", u"f1", u"f2"}) names.appendRow({{u"名字", std::u16string(n)}});
    names.setFilter(u"名字='f2'");
    EXPECT_EQ(names.count(), 1);
    names.setFilter(u"名字='f3'");
    EXPECT_TRUE(names.eof());
    EXPECT_EQ(names.fieldCount(), 1);
    EXPECT_EQ(names.fieldName(0), u"名字");
    EXPECT_EQ(names.fieldIndex(u"值"), -1);

    RecordTable values;
    values.declareField(u"项", FieldKind::Text);
    values.declareField(u"中间结果", FieldKind::Value);
    values.appendRow({{u"项", u"+"}, {u"中间结果", FormulaValue::integer(-2)}});
    values.appendRow({{u"项", u"it's"}, {u"中间结果", FormulaValue::date(37791)}});
    values.setFilter(u"项='+'");
    EXPECT_EQ(values.readValue(1), FormulaValue::integer(-2));  // kept with its kind
    // A doubled quote inside a literal stands for one quote, so this finds it's.
    values.setFilter(u"项='it''s'");
    EXPECT_EQ(values.readValue(1).kind(), ValueKind::Date);
    EXPECT_EQ(values.readText(1), u"2003-6-19");
}

TEST(RecordTable, RejectsWhatItCannotDo) {
    RecordTable table = makeTokenTable();
    const char16_t* bad[] = {u"序号", u"序号=", u"序号=='1'", u"值='open", u"序号=1 and", u"序号=1 xor 序号=2",
                             u"无此字段=1"};
    // The table has no rows, so a bad expression must be caught when it is set and not when a row
    // is tested.
    for (const char16_t* expression : bad)
        EXPECT_THROW(table.setFilter(expression), RecordTableError) << textforms::toUtf8(expression);
    EXPECT_THROW(table.setSort(u"序号 desc 值"), RecordTableError);
    EXPECT_THROW(table.setSort(u"无此字段"), RecordTableError);
    EXPECT_THROW(table.appendRow({{u"无此字段", 1}}), RecordTableError);
    // The refused append has left no partial row behind.
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_THROW(table.deleteCurrent(), RecordTableError);
}

}  // namespace
}  // namespace brevantor::formula
