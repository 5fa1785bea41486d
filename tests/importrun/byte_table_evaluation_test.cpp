// A UTF-8 statement read whole keeps its bytes, and the formulas read its
// values widened once a pass: every result (kind, number, text, failure and
// message) is what the same file gives read as UTF-16, whatever the ranges
// and passes, and the texts of one fill stay valid while other columns are
// filled from the same table.
#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "formula/FormulaValue.h"
#include "textforms/Utf.h"
#include "statement/StatementReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace brevantor;

namespace {

// ASCII, two-, three- and four-byte characters (the last a surrogate pair
// that mid and left may cut), blanks to trim, nulls and numbers that fail.
std::string statementText(int lines) {
    static const char* const kTexts[] = {" 货款-12 ", "abc-7", "é-x", "\xF0\x9F\x98\x80-1", "", "  ", "北京华联,朝阳店"};
    static const char* const kAmounts[] = {"12.50", "-3", "x", "", "1e3"};
    std::string text;
    for (int line = 0; line < lines; ++line)
        text += std::to_string(20030601 + line % 28) + ",\"" + kTexts[line % 7] + "\"," +
                kAmounts[line % 5] + "," + kTexts[(line / 7) % 7] + "\n";
    return text;
}

std::string asUtf16Le(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : textforms::toUtf16(utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

statement::StatementTable tableOf(const std::string& bytes) {
    statement::StatementLayout layout;
    layout.fields = statement::FieldLayout::CsvDelimited;
    return statement::readStatementBytes(bytes, layout, "s.csv");
}

const std::vector<std::u16string> kFormulas = {
    u"trim(F1)", u"mid(F1,2,3)", u"left(F1,Instr(1,F1,'-')-1)", u"len(F1) & ':' & F3",
    u"IIF(cdbl(F2)>=0,F2,0)", u"F1 > F3", u"right(F3,2)", u"mid(F0,1,4)&'-'&mid(F0,5,2)",
};

std::vector<formula::CompiledColumn> evaluate(const statement::StatementTable& table, unsigned threads) {
    std::vector<formula::CompiledFormula> compiled;
    for (const std::u16string& f : kFormulas) compiled.push_back(formula::CompiledFormula::compile(f, table.columnCount()));
    std::vector<const formula::CompiledFormula*> formulas;
    for (const auto& f : compiled) formulas.push_back(&f);
    std::vector<formula::CompiledColumn> out(kFormulas.size());
    formula::evaluateColumns(formulas, table, 0, table.rowCount(), out, threads);
    return out;
}

// A result as comparable values: kind, number or text (the message of a failure).
std::vector<std::u16string> resultsOf(const std::vector<formula::CompiledColumn>& columns) {
    std::vector<std::u16string> results;
    for (const formula::CompiledColumn& column : columns)
        for (const formula::CompiledValue& cell : column.cells)
            results.push_back(std::u16string(1, static_cast<char16_t>(u'0' + static_cast<int>(cell.kind))) +
                              formula::valueText(formula::toFormulaValue(cell)) + u"|" + std::u16string(cell.text));
    return results;
}

}  // namespace

TEST(ByteTableEvaluation, GivesWhatTheUtf16TableGivesForEveryRangeAndPass) {
    const std::string mixed = statementText(3 * formula::kRowsPerPass + 77);
    std::string ascii = mixed;
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80) c = 'x';
    for (const std::string* file : {&mixed, static_cast<const std::string*>(&ascii)}) {
        const std::string& text = *file;
        const statement::StatementTable bytes = tableOf(text);
        const statement::StatementTable wide = tableOf(asUtf16Le(text));
        ASSERT_TRUE(bytes.holdsBytes());
        EXPECT_EQ(bytes.allAscii(), file == &ascii);
        ASSERT_FALSE(wide.holdsBytes());
        ASSERT_EQ(bytes.rowCount(), wide.rowCount());
        const std::vector<std::u16string> expected = resultsOf(evaluate(wide, 1));
        if (file == &mixed) {
            EXPECT_TRUE(expected[0].ends_with(u"货款-12|货款-12")) << "trim of the first line's text";
        }
        for (const unsigned threads : {1u, 2u, 3u})
            EXPECT_EQ(resultsOf(evaluate(bytes, threads)), expected) << threads << " ranges";
    }
}

TEST(ByteTableEvaluation, TextsOfAFillOutliveARefillOfOtherColumns) {
    const statement::StatementTable bytes = tableOf(statementText(2 * formula::kRowsPerPass + 5));
    std::vector<formula::CompiledColumn> columns = evaluate(bytes, 2);
    std::vector<std::u16string> before = resultsOf(columns);
    // Column 0 alone filled again from another file: the other columns'
    // texts, slices of the first file's widened fields, stay as they were.
    const statement::StatementTable other = tableOf(statementText(3 * formula::kRowsPerPass).replace(0, 0, "x,y\n"));
    const formula::CompiledFormula trim = formula::CompiledFormula::compile(kFormulas[0], other.columnCount());
    std::vector<const formula::CompiledFormula*> onlyFirst(kFormulas.size(), nullptr);
    onlyFirst[0] = &trim;
    formula::evaluateColumns(onlyFirst, other, 0, other.rowCount(), columns, 2);
    const std::vector<std::u16string> after = resultsOf(columns);
    const std::size_t firstColumn = columns[0].cells.size();
    ASSERT_EQ(after.size() - firstColumn, before.size() - (before.size() / kFormulas.size()));
    EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(firstColumn), after.end(),
                           before.begin() + static_cast<std::ptrdiff_t>(before.size() / kFormulas.size())));
    EXPECT_TRUE(after[0].ends_with(u"|y")) << "the refilled column reads the other file";
}
