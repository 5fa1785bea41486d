// The preview pass over a whole file: the same texts whether one thread or
// many evaluate it, failing rows empty, and the lowest overflowing row's
// failure reported.
#include "schemes/detail/FormulaPreview.h"

#include "core/RuntimeError.h"
#include "statement/StatementReader.h"

#include <gtest/gtest.h>

#include <string>

namespace brevantor::schemes {
namespace {

// Builds small statement tables from CSV text in memory and runs whole preview passes over them.
// The passes are compared between one and eight threads, and the two kinds of failure are kept
// apart: a formula that fails on a row leaves that text empty, while an amount beyond the currency
// range throws out of the pass.
statement::StatementTable tableOf(const std::string& csv, int columns) {
    statement::StatementLayout layout;
    // The name's digit is a single character, so this serves at most nine columns. Names start at
    // F1, yet formulas count from F0: F0 reads the first column.
    for (int i = 1; i <= columns; ++i) layout.columns.push_back({u"F" + std::u16string(1, char16_t(u'0' + i)), 0});
    return statement::readStatementBytes(csv, layout, "test.txt");
}

std::string manyRows(int rows) {
    std::string csv;
    // Every seventh row, starting with row 0, has no dash in its second column, so both branches
    // of the formula below are chosen. Row 8 is "2003-6-9,8-x" and yields "8"; row 7 is
    // "2003-6-8,7" and yields its date.
    for (int i = 0; i < rows; ++i)
        csv += "2003-6-" + std::to_string(i % 28 + 1) + "," + std::to_string(i) + (i % 7 ? "-x" : "") + "\n";
    return csv;
}

TEST(FormulaPreview, ManyThreadsGiveTheTextsOfOne) {
    const statement::StatementTable table = tableOf(manyRows(10000), 2);
    for (const char* field : {"日期", "借方金额", "结算号"}) {
        const QString name = QString::fromUtf8(field);
        const QString formula = QStringLiteral("iif(instr(1,F1,'-')>0,left(F1,instr(1,F1,'-')-1),F0)");
        std::vector<QString> one, many;
        FormulaPreview(formula, name, 1).computeRows(table, 0, table.rowCount(), one);
        FormulaPreview(formula, name, 8).computeRows(table, 0, table.rowCount(), many);
        // Without this size check two empty results would compare equal.
        ASSERT_EQ(one.size(), 10000u);
        EXPECT_EQ(one, many) << field;
    }
}

// "none" has no dash, so Instr gives 0 and Left is asked for -1 characters, which fails. Each call
// replaces the contents of texts, and a start at the row count gives no texts at all.
TEST(FormulaPreview, FailingRowsAreEmptyAndRowsAreClipped) {
    const statement::StatementTable table = tableOf("a-b,1\nnone,2\n", 2);
    std::vector<QString> texts;
    FormulaPreview preview(QStringLiteral("Left(F0,Instr(1,F0,'-')-1)"), QString::fromUtf8("结算方式"));
    preview.computeRows(table, 0, 100, texts);
    EXPECT_EQ(texts, (std::vector<QString>{"a", ""}));
    preview.computeRows(table, 1, 100, texts);
    EXPECT_EQ(texts, std::vector<QString>{""});
    preview.computeRows(table, 2, 100, texts);
    EXPECT_TRUE(texts.empty());
}

TEST(FormulaPreview, AmountOutsideTheCurrencyRangeStopsThePass) {
    std::string csv;
    for (int i = 0; i < 5000; ++i) csv += (i == 4000 ? "1e20" : std::to_string(i)) + "\n";
    const statement::StatementTable table = tableOf(csv, 1);
    std::vector<QString> texts;
    for (unsigned threads : {1u, 8u})
        EXPECT_THROW(FormulaPreview(QStringLiteral("F0"), QString::fromUtf8("贷方金额"), threads)
                         .computeRows(table, 0, table.rowCount(), texts),
                     core::RuntimeError);
    // Stops just short of row 4000, which holds 1e20, so the same table now passes.
    FormulaPreview(QStringLiteral("F0"), QString::fromUtf8("贷方金额"), 8).computeRows(table, 0, 4000, texts);
    EXPECT_EQ(texts.back(), "3,999.0000");
}

}  // namespace
}  // namespace brevantor::schemes
