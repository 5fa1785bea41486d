// The proposal of whole files: the options it sniffs, and the check of every
// row: a row past the sample that a formula would read wrongly leaves that
// field empty and names the row; rows that are no statement lines get a
// condition and are listed, however the rows are cut between threads.
#include "LayoutCorpus.h"

#include "formula/FormulaEvaluator.h"
#include "formula/FormulaRow.h"
#include "proposal/SchemeProposal.h"
#include "textforms/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace brevantor;
using proposal::SchemeProposal;

namespace {

// An empty result means that the field is not listed as unsure, which the tests below use as their
// check for a field without complaint. Only the first entry for the field is returned.
std::string reasonFor(const SchemeProposal& p, std::u16string_view field) {
    for (const auto& u : p.unsure)
        if (u.field == field) return textforms::toUtf8(u.reason);
    return {};
}

// `lines` lines of a two-column layout; cell(line, column) may replace a value.
std::string twoColumnFile(std::size_t lines, const std::function<std::string(std::size_t, int)>& replaced = {}) {
    std::string text = "交易日期,摘要,借方金额,贷方金额\r\n";
    for (std::size_t i = 0; i < lines; ++i) {
        // Days run from 01 to 28 and start again, so each is a valid day in May. Odd indexes fill
        // the debit and even ones the credit, which gives each line exactly one amount.
        std::string cells[] = {"2023-05-" + brevantor::testing::corpus::twoDigits(static_cast<int>(i % 28) + 1), "货款",
                               i % 2 ? "12.50" : "", i % 2 ? "" : "7.00"};
        for (int c = 0; c < 4; ++c) {
            // The callback gets the line's index counted from 0, while the proposal reports rows
            // counted from 1. An empty answer keeps the default, so a cell cannot be blanked this
            // way. The answer goes into the file as it is, and one that contains a comma has to
            // bring its own quotes.
            if (replaced) {
                const std::string r = replaced(i, c);
                if (!r.empty()) cells[c] = r;
            }
            text += (c ? "," : "") + cells[c];
        }
        text += "\r\n";
    }
    return text;
}

// A file's raw bytes and the options expected from them; format and encoding are in the spelling
// of formatText and encodingText.
struct SniffCase {
    const char* name;
    std::string bytes;
    std::string format, encoding;
    bool header;
    int skipLines;
};

class SniffedOptions : public ::testing::TestWithParam<SniffCase> {};

}  // namespace

// The file name is the same for each case, so differences between the results can come only from
// the bytes.
TEST_P(SniffedOptions, AreTheFilesOwn) {
    const SniffCase& c = GetParam();
    const SchemeProposal p = proposal::proposeScheme(c.bytes, "sniff.txt");
    EXPECT_EQ(proposal::formatText(p.options), c.format);
    EXPECT_EQ(proposal::encodingText(p.options.characterSet), c.encoding);
    EXPECT_EQ(p.options.header, c.header);
    EXPECT_EQ(p.options.skipLines, c.skipLines);
}

// skipLines counts blank lines too: two account lines and a blank one make 3. Commas inside texts
// and decimals must not outvote the semicolon, and a quoted tab must not add a column. UTF-16
// without a byte order mark has to be named, while with the mark "auto" is enough. Where the first
// line looks just like the data, as in the pipe file or the repeated x,y,z, no header is reported.
// An empty file still gets usable defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, SniffedOptions,
    ::testing::Values(
        SniffCase{"csv_with_preamble", "账号,6222\r\n户名:某公司\r\n\r\n日期,摘要,金额\r\n2023-05-02,货款,-1.00\r\n",
                  "csv", "auto", true, 3},
        SniffCase{"semicolon_comma_inside", "Datum;Text;Betrag\r\n02.05.2023;a, b;-1,00\r\n03.05.2023;c;2,00\r\n",
                  "delimited:;", "auto", true, 0},
        SniffCase{"pipe_no_header", "2023-05-02|x|1.00\n2023-05-03|y|2.00\n", "delimited:|", "auto", false, 0},
        SniffCase{"tab_quoted_separator", "a\tb\tc\n\"1\t2\"\t3\t4\n5\t6\t7\n", "tab", "auto", true, 0},
        SniffCase{"gb18030", brevantor::testing::corpus::recode("日期,摘要,金额\r\n2023-05-02,货款,1.00\r\n", "GB18030"), "csv",
                  "gb18030", true, 0},
        SniffCase{"utf16_without_mark",
                  brevantor::testing::corpus::recode("日期\t摘要\t金额\r\n2023-05-02\tinterest\t1.00\r\n", "UTF-16LE"), "tab",
                  "utf-16le", true, 0},
        SniffCase{"utf16_with_mark",
                  "\xFF\xFE" + brevantor::testing::corpus::recode("x,y,z\r\nx,y,z\r\n", "UTF-16LE"), "csv", "auto",
                  false, 0},
        SniffCase{"empty", "", "csv", "auto", false, 0},
        SniffCase{"fixed_width", "Bank\r\n\r\nDate        Text   Amount\r\n2023-05-02  fee    1.00\r\n", "fixed",
                  "auto", true, 2}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(ProposalCheck, ARowPastTheSampleThatAFormulaMisreadsLeavesTheFieldEmpty) {
    // The line at row 4500 writes its debit with a decimal comma, which the
    // proposed trim(F2) would read as no amount: the debit is not proposed,
    // the credit is.
    const std::size_t wrongRow = 4500;
    // Guards the test itself: if the sample ever grew to include this row, the formula would be
    // chosen with the odd value in view and the later check of all rows would go untested.
    ASSERT_GT(wrongRow, proposal::kSampleRows);
    const std::string file = twoColumnFile(5000, [&](std::size_t i, int c) {
        // Index 4499 is row 4500, with the title line not counted. The quotes keep the decimal
        // comma from splitting the cell in two.
        return i + 1 == wrongRow && c == 2 ? std::string("\"1.234,50\"") : std::string();
    });
    const SchemeProposal p = proposal::proposeScheme(file, "late.csv");
    EXPECT_TRUE(p.formulas[proposal::kDebit].empty());
    EXPECT_EQ(reasonFor(p, u"借方金额"), "公式在第4500行读出的值与文件不符");
    // The misread debit must not cost the other fields their formulas.
    EXPECT_EQ(p.formulas[proposal::kCredit], u"trim(F3)");
    EXPECT_EQ(p.formulas[proposal::kDate], u"trim(F0)");
}

// 2023/5/9 is a real date that the dashed form cannot read. A condition built on the dashed form
// would silently drop this genuine line, so neither a date formula nor a condition may be
// proposed, and both fields have to give a reason. Index 4700 is reported as row 4701.
TEST(ProposalCheck, ADateInAnotherFormIsNeitherLeftOutNorMisread) {
    const std::string file = twoColumnFile(5000, [](std::size_t i, int c) {
        return i == 4700 && c == 0 ? std::string("2023/5/9") : std::string();
    });
    const SchemeProposal p = proposal::proposeScheme(file, "mixed.csv");
    EXPECT_TRUE(p.formulas[proposal::kDate].empty());
    EXPECT_EQ(reasonFor(p, u"日期"), "公式在第4701行读出的值与文件不符");
    EXPECT_TRUE(p.condition.empty());
    EXPECT_FALSE(reasonFor(p, u"行条件").empty());
}

TEST(ProposalCheck, DayAndMonthThatCannotBeToldApartAreNotGuessed) {
    std::string file = "Date,Description,Amount\r\n";
    // The second number stops at 12, so each line is valid as month first and as day first.
    for (int d = 1; d <= 12; ++d) file += "05/" + brevantor::testing::corpus::twoDigits(d) + "/2023,fee,-1.00\r\n";
    const SchemeProposal p = proposal::proposeScheme(file, "ambiguous.csv");
    EXPECT_TRUE(p.formulas[proposal::kDate].empty());
    EXPECT_EQ(reasonFor(p, u"日期"), "日期中的日和月无法区分(没有一行的日大于12)");
    // The amount is still split although the date is given up. For -1.00 the first character is
    // the minus, so mid from place 2 gives 1.00; an amount without a minus gives '0'.
    EXPECT_EQ(p.formulas[proposal::kDebit], u"iif(left(trim(F2),1)='-',mid(trim(F2),2,255),'0')");
}

TEST(ProposalCheck, RowsThatAreNoLinesGetAConditionAndAreListed) {
    // Page subtotals with the titles repeated after them, through a file
    // long enough to be checked on several threads, and a 合计 line.
    std::string file = "账号:6222\r\n\r\n交易日期,摘要,借方金额,贷方金额\r\n";
    // Rows that are no statement lines, counted from 1 after the title line, in file order. The
    // preamble and the first title line are not counted.
    std::vector<std::size_t> expected;
    std::size_t row = 0;
    for (int i = 0; i < 60000; ++i) {
        // The first break comes after 1000 lines, as rows 1001 and 1002; the next is rows 2003 and
        // 2004. 59 breaks of two rows and the total line make 119 rows to leave out.
        if (i && i % 1000 == 0) {
            file += "本页小计,,\"1,000.00\",\r\n交易日期,摘要,借方金额,贷方金额\r\n";
            expected.push_back(++row);
            expected.push_back(++row);
        }
        file += "2023-05-" + brevantor::testing::corpus::twoDigits(i % 28 + 1) + ",利息,," + std::to_string(i % 90 + 10) +
                ".00\r\n";
        ++row;
    }
    file += "合计,,\"59,000.00\",\r\n";
    expected.push_back(++row);
    const SchemeProposal first = proposal::proposeScheme(file, "pages.csv");
    // For 2023-05-02 the first character is found among the digits, giving True, and places 5 and
    // 8 are both '-', which together make 'True--'. The added 'x' gives an empty cell a first
    // character that is not a digit, so it comes out False.
    EXPECT_EQ(first.condition,
              u"cstr(instr(1,'0123456789',left(trim(F0)&'x',1))>0)&mid(trim(F0),5,1)&mid(trim(F0),8,1)='True--'");
    // It names what a date is, not this file's year and month: it holds for
    // the bank's next files.
    for (const auto& [date, holds] : {std::pair{u"1999-12-31", true}, std::pair{u"2031-01-09", true},
                                      std::pair{u"交易日期", false}, std::pair{u"", false}}) {
        const formula::VectorRow dated({std::u16string(date), u"利息", std::nullopt, u"1.00"});
        const formula::FormulaResult r = formula::EvaluateFormula(first.condition, dated);
        ASSERT_FALSE(r.failed());
        EXPECT_EQ(r.value.asBoolean(), holds) << textforms::toUtf8(date);
    }
    // Compares the order as well as the rows, so parts checked on different threads have to be
    // joined in file order.
    EXPECT_EQ(first.leftOut, expected);
    EXPECT_TRUE(first.unsure.empty() || reasonFor(first, u"行条件").empty());
    // A second run over the same bytes must give the same proposal, whichever thread finishes
    // first.
    const SchemeProposal again = proposal::proposeScheme(file, "pages.csv");
    EXPECT_EQ(again.formulas, first.formulas);
    EXPECT_EQ(again.leftOut, first.leftOut);
}

namespace {

// Lines whose 借方金额 column holds money received when `namesSwapped`: the
// balance grows by it.
std::string withBalance(bool namesSwapped) {
    std::string text = "交易日期,摘要,借方金额,贷方金额,余额\r\n";
    std::int64_t balance = 100000;
    for (int i = 0; i < 30; ++i) {
        // Every third line, starting with the first, pays out 150 + i and the others receive 20 +
        // i. The balance goes from 100000 to 99850 and then to 99871.
        const std::int64_t out = i % 3 ? 0 : 150 + i, in = i % 3 ? 20 + i : 0;
        balance += in - out;
        const std::int64_t first = namesSwapped ? in : out, second = namesSwapped ? out : in;
        text += "2023-05-" + brevantor::testing::corpus::twoDigits(i % 28 + 1) + ",货款," +
                (first ? std::to_string(first) + ".00" : "") + "," + (second ? std::to_string(second) + ".00" : "") +
                "," + std::to_string(balance) + ".00\r\n";
    }
    return text;
}

}  // namespace

// When the balance contradicts the titles, both sides are left empty instead of being exchanged,
// and the reason says why. The unswapped file shows that the same check lets correct titles
// through.
TEST(ProposalCheck, TheBalanceDecidesAgainstHeaderWordsThatNameTheWrongSides) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "the balance grows by the debit column" : "the balance agrees");
        const SchemeProposal p = proposal::proposeScheme(withBalance(swapped), "sides.csv");
        EXPECT_EQ(p.formulas[proposal::kDebit].empty(), swapped);
        EXPECT_EQ(p.formulas[proposal::kCredit].empty(), swapped);
        EXPECT_EQ(reasonFor(p, u"借方金额"), swapped ? "余额的增减与借贷方向相反" : "");
    }
}

TEST(ProposalCheck, WithoutAHeaderLineTheOneColumnOfWordsIsTheSummary) {
    struct Case {
        const char* name;
        std::string file;
        std::u16string summary;
        std::string reason;
    };
    // In the first file the third column holds one text and one blank and does not compete with
    // F1. In the second, company names fill that column on both lines, so two columns could be the
    // summary and neither is picked.
    const Case cases[] = {
        {"one column of words", "20230502,货款,支票-5,12.50\r\n20230503,利息,,-3.00\r\n", u"F1", ""},
        {"a counterparty beside it", "20230502,货款,岚溪公司,12.50\r\n20230503,利息,青禾公司,-3.00\r\n", u"",
         "没有列题头，有不止一列文字可作摘要"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SchemeProposal p = proposal::proposeScheme(c.file, "plain.csv");
        // Both cases depend on this: with a header line the column titles could decide, and the
        // count of word columns would not be what is tested.
        EXPECT_FALSE(p.options.header);
        EXPECT_EQ(p.formulas[proposal::kSummary], c.summary);
        EXPECT_EQ(reasonFor(p, u"摘要"), c.reason);
    }
}
