// MT940 statements into their entry table: the parts of the :61: line, the
// narrative forms, several messages in envelopes and after header blocks,
// and the refusals of files that are cut off or hold no number where an
// amount stands. Accounts, names and references are invented.
#include "conversion/Mt940Kind.h"
#include "conversion/TextTableKinds.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brevantor::conversion {
namespace {

const char* const kHeader = "起息日,记账日,借贷,金额,币种,交易类型,客户参考号,银行参考号,摘要,账号,对账单号,冲正\r\n";

// One message around the given entry lines.
std::string message(const std::string& entries, const std::string& account = "6222000011112222") {
    return ":20:STMT0001\r\n:25:" + account + "\r\n:28C:00017/001\r\n:60F:C231229CNY1000,00\r\n" + entries +
           ":62F:C240102CNY1500,00\r\n-\r\n";
}

class Mt940 : public statement::testing::ScratchDirectory {
protected:
    // The converted text, or the refusal's message.
    std::string converted(const std::string& bytes, const std::string& name = "stmt.sta") {
        write(name, bytes);
        try {
            const std::string text = Mt940Kind().convert(path(), name, "");
            return read(text);
        } catch (const ConversionError& e) {
            return e.description();
        }
    }
    // The text's one entry line after the header.
    std::string entryLine(const std::string& entries) {
        const std::string text = converted(message(entries));
        if (text.rfind(kHeader, 0) != 0) return text;
        return text.substr(std::string(kHeader).size());
    }
};

TEST_F(Mt940, TheEntryLineInItsForms) {
    const struct {
        const char* line;
        const char* row;
    } cases[] = {
        // Both dates, a credit, a decimal comma, both references.
        {":61:2312291229C500,NTRFINV-2023-88//BK77120\r\n",
         "2023-12-29,2023-12-29,贷,500,CNY,NTRF,INV-2023-88,BK77120,,6222000011112222,00017/001,"},
        // The entry date in the next year, and in the year before.
        {":61:2312310102D12,5NMSCNONREF\r\n",
         "2023-12-31,2024-01-02,借,12.5,CNY,NMSC,NONREF,,,6222000011112222,00017/001,"},
        {":61:2401021229C0012,05NTRFREF1\r\n",
         "2024-01-02,2023-12-29,贷,12.05,CNY,NTRF,REF1,,,6222000011112222,00017/001,"},
        // No entry date: booked on the value date.
        {":61:240102D0,50S103REF2//B2\r\n",
         "2024-01-02,2024-01-02,借,0.50,CNY,S103,REF2,B2,,6222000011112222,00017/001,"},
        // A funds code after C or D is no reversal; after RC or RD it is.
        {":61:240102CR7,NTRFREF3\r\n", "2024-01-02,2024-01-02,贷,7,CNY,NTRF,REF3,,,6222000011112222,00017/001,"},
        {":61:240102DR7,NTRFREF3\r\n", "2024-01-02,2024-01-02,借,7,CNY,NTRF,REF3,,,6222000011112222,00017/001,"},
        {":61:240102RCR7,NTRFREF3\r\n", "2024-01-02,2024-01-02,借,7,CNY,NTRF,REF3,,,6222000011112222,00017/001,是"},
        {":61:2401020102RD7,NTRFREF3\r\n",
         "2024-01-02,2024-01-02,贷,7,CNY,NTRF,REF3,,,6222000011112222,00017/001,是"},
        // Supplementary details on the second line, before the narrative.
        {":61:240102C9,NCHGREF4//B4\r\nFEE JAN\r\n:86:SERVICE CHARGE\r\n",
         "2024-01-02,2024-01-02,贷,9,CNY,NCHG,REF4,B4,FEE JAN SERVICE CHARGE,6222000011112222,00017/001,"},
    };
    for (const auto& c : cases) EXPECT_EQ(entryLine(c.line), std::string(c.row) + "\r\n") << c.line;
}

TEST_F(Mt940, NarrativesFreeAndStructured) {
    const std::string full(65, 'A');
    const struct {
        std::string field;
        std::string narrative;
    } cases[] = {
        // Free text: lines joined with a blank, except after a full line.
        {":86:PAYMENT FOR\r\nINVOICE 42\r\n", "PAYMENT FOR INVOICE 42"},
        {":86:" + full + "\r\nBC\r\n", full + "BC"},
        // Structured: the purpose subfields joined as written, a line
        // broken inside a subfield joined without a break.
        {":86:166?00GUTSCHRIFT?100001?20RECHNUNG 4711 VO?21M 02.01.2024?30BANKDEFF?31DE0012\r\n"
         "34?32MUSTER HANDEL GMBH\r\n",
         "RECHNUNG 4711 VOM 02.01.2024"},
        {":86:166?00GUTSCHR\r\nIFT?32NAME\r\n", "GUTSCHRIFT"},  // no purpose: the booking text
        // Quotes and commas survive the comma-separated text.
        {":86:a \"b\", c\r\n", "\"a \"\"b\"\", c\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entryLine(":61:240102C1,NTRFR\r\n" + c.field),
                  "2024-01-02,2024-01-02,贷,1,CNY,NTRF,R,," + c.narrative + ",6222000011112222,00017/001,\r\n")
            << c.field;
}

TEST_F(Mt940, SeveralMessagesInEnvelopesAndAfterHeaderBlocks) {
    const std::string bytes =
        "ABNANL2A\r\n940\r\nABNANL2A\r\n" + message(":61:240102C1,NTRFA1\r\n:86:ONE\r\n", "111") +
        "{1:F01TESTCNSHAXXX0000000000}{2:O9400000240102TESTCNSHAXXX00000000002401020000N}{4:\r\n"
        ":20:STMT0002\r\n:25:222\r\n:28C:5\r\n:60M:D240102USD3,00\r\n"
        ":61:240102D2,NTRFA2\r\n:61:240102C3,NTRFA3\r\n:86:THREE\r\n:62M:C240102USD1,00\r\n-}{5:{CHK:0123456789AB}}\r\n"
        // A message without the closing "-", ended by the next :20:.
        ":20:STMT0003\n:25:333\n:28C:6\n:60F:C240102EUR0,\n:61:240102C4,NTRFA4\n:62F:C240102EUR4,\n"
        ":20:STMT0004\n:25:444\n:28C:7\n:60F:C240102EUR0,\n:62F:C240102EUR0,\n";
    EXPECT_EQ(converted(bytes), std::string(kHeader) +
                                    "2024-01-02,2024-01-02,贷,1,CNY,NTRF,A1,,ONE,111,00017/001,\r\n"
                                    "2024-01-02,2024-01-02,借,2,USD,NTRF,A2,,,222,5,\r\n"
                                    "2024-01-02,2024-01-02,贷,3,USD,NTRF,A3,,THREE,222,5,\r\n"
                                    "2024-01-02,2024-01-02,贷,4,EUR,NTRF,A4,,,333,6,\r\n");
}

TEST_F(Mt940, NarrativeInGbkBytesBecomesUtf8) {
    // "货款" in GBK.
    EXPECT_EQ(entryLine(":61:240102C1,NTRFR\r\n:86:\xBB\xF5\xBF\xEE\r\n"),
              "2024-01-02,2024-01-02,贷,1,CNY,NTRF,R,,货款,6222000011112222,00017/001,\r\n");
}

TEST_F(Mt940, RefusalsNameTheLineAndLeaveNothingBehind) {
    const std::string file = "stmt.sta";
    const struct {
        std::string bytes;
        std::string refusal;
    } cases[] = {
        {message(":61:240102C1X,5NTRFR\r\n"), "第5行的金额1X,5不是数字!"},
        {message(":61:240102C15NTRFR\r\n"), "第5行的金额15不是数字!"},
        {message(":61:240102C1,5\r\n"), "第5行的交易行(:61:)格式不正确!"},
        {message(":61:240102X1,5NTRFR\r\n"), "第5行的交易行(:61:)格式不正确!"},
        {message(":61:240231C1,5NTRFR\r\n"), "第5行的日期240231不是有效日期!"},
        // Cut off inside the entries: no closing balance.
        {":20:S\r\n:25:1\r\n:28C:1\r\n:60F:C240102CNY0,\r\n:61:240102C1,NTRFR\r\n:86:CUT",
         "第1行开始的报文不完整,缺少期末余额(:62F:),文件可能被截断!"},
        {":20:S\r\n:25:1\r\n:61:240102C1,NTRFR\r\n-\r\n:20:T\r\n:62F:C240102CNY0,\r\n",
         "第1行开始的报文不完整,缺少期末余额(:62F:),文件可能被截断!"},
        {":25:1\r\n:62F:C240102CNY0,\r\n", "第1行的字段:25:不在任何报文(:20:)之中!"},
    };
    for (const auto& c : cases) {
        write("stmt.sta.csv", "earlier");
        EXPECT_EQ(converted(c.bytes, file), "MT940对账单" + path() + file + c.refusal) << c.bytes;
        EXPECT_EQ(read("stmt.sta.csv"), "earlier");  // the last converted text stays as it was
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_)) ++files;
        EXPECT_EQ(files, 2u) << "no temporary file left";
    }
    EXPECT_EQ(converted("hello\r\n", "x.sta"), "文件" + path() + "x.sta不是有效的MT940对账单,无法打开!");
}

TEST_F(Mt940, ToldByFirstBytesOrNameAndTakenBeforeWorkbooks) {
    const TextTableKinds& kinds = TextTableKinds::standard();
    const struct {
        const char* name;
        std::string firstBytes;
        bool mt940;
    } cases[] = {
        {"a.txt", ":20:X\r\n", true},
        {"a.txt", "\xEF\xBB\xBF\r\n:20:X", true},
        {"a.xls", "{1:F01TEST}", true},
        {"a.txt", "ABNANL2A\r\n940\r\n", true},
        {"a.STA", "", true},
        {"a.mt940", "", true},
        {"a.txt", "日期,金额\r\n", false},
        {"a.txt", "ABNANL2A\r\n941\r\n", false},
        {"a.txt", ":2O:X", false},
    };
    for (const auto& c : cases) {
        const TextTableKind* kind = kinds.kindOf(c.name, c.firstBytes);
        EXPECT_EQ(kind && kind->noun() == "MT940对账单", c.mt940) << c.name << " " << c.firstBytes;
    }
}

TEST_F(Mt940, OneTableAndNoOther) {
    write("s.sta", message(""));
    const Mt940Kind kind;
    EXPECT_EQ(kind.tables(path() + "s.sta"), std::vector<std::string>{"对账单"});
    EXPECT_EQ(kind.convert(path(), "s.sta", "对账单"), "s.sta.csv");
    EXPECT_EQ(read("s.sta.csv"), kHeader);
    try {
        kind.convert(path(), "s.sta", "Sheet2");
        FAIL() << "a table the file does not have";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.description(), "MT940对账单" + path() + "s.sta中没有表Sheet2!");
    }
}

}  // namespace
}  // namespace brevantor::conversion
