// Web pages saved as ".xls" into the text the workbooks become: the largest
// table as the statement, spans filled as merged cells are, the page's
// encoding (GBK bytes under a gb2312 declaration), entities and blanks,
// the table chosen, and a page without a table. Names and numbers are
// invented.
#include "conversion/detail/HtmlTableKind.h"
#include "conversion/TextTableKinds.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

namespace brevantor::conversion {
namespace {

// A bank's page: a title table and a summary table before the statement.
const std::string kPage =
    "<div>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
    "<TABLE border=0><TR><TD colspan=4>\xBD\xBB\xD2\xD7\xC3\xF7\xCF\xB8</TD></TR></TABLE>\r\n"  // 交易明细
    "<table><tr><td>\xD5\xCB\xBA\xC5</td><td style='mso-number-format:\"\\@\"'>6222000011112222333</td></tr></table>\r\n"  // 账号
    "<table\r\n border=1><caption>\xC3\xF7\xCF\xB8</caption>\r\n"  // 明细
    "<tr><th rowspan=2>\xC8\xD5\xC6\xDA</th><th colspan=2>\xBD\xF0\xB6\xEE</th><th rowspan=2>Note</th></tr>\r\n"  // 日期, 金额
    "<tr><th>\xBD\xE8</th><th>\xB4\xFB</th></tr>\r\n"  // 借, 贷
    "<TR><TD rowspan=2>2024-01-02</TD><TD>&nbsp;1,200.00&nbsp;</TD><TD></TD><TD>a<br>b &amp; c</TD></TR>\r\n"
    "<tr><td></td><td>30.5</td><td>\x88\xD2</td></tr>\r\n"  // 堃, a character of GBK beyond GB2312
    "</table></div>\r\n";

class HtmlTables : public statement::testing::ScratchDirectory {
protected:
    std::string converted(const std::string& bytes, const std::string& table = "", const std::string& name = "a.xls") {
        write(name, bytes);
        try {
            return read(HtmlTableKind().convert(path(), name, table));
        } catch (const ConversionError& e) {
            return e.description();
        }
    }
};

TEST_F(HtmlTables, TheLargestTableAsThePageShowsIt) {
    EXPECT_EQ(converted(kPage),
              "日期,金额,金额,Note\r\n"
              "日期,借,贷,Note\r\n"
              "2024-01-02,\"1,200.00\",,a b & c\r\n"
              "2024-01-02,,30.5,堃\r\n");
}

TEST_F(HtmlTables, TablesByNumberAndCaption) {
    write("a.xls", kPage);
    EXPECT_EQ(HtmlTableKind().tables(path() + "a.xls"), (std::vector<std::string>{"表1", "表2", "表3 明细"}));
    const struct {
        const char* table;
        std::string text;
    } cases[] = {
        {"表1", "交易明细,交易明细,交易明细,交易明细\r\n"},
        {"2", "账号,6222000011112222333\r\n"},
        {"表3 明细", converted(kPage)},
        {"4", "网页" + path() + "a.xls中没有表格4!"},
    };
    for (const auto& c : cases) EXPECT_EQ(converted(kPage, c.table), c.text) << c.table;
}

TEST_F(HtmlTables, EncodingsAndRefusals) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        // UTF-8 without a declaration; upper-case tags.
        {"<HTML><BODY><TABLE><TR><TD>货款</TD><TD>12</TD></TR></TABLE></BODY></HTML>", "货款,12\r\n"},
        // GBK bytes without a declaration.
        {"<html><table><tr><td>\xBB\xF5\xBF\xEE</td></tr></table></html>", "货款\r\n"},
        {"<html><body><p>no statement today</p></body></html>", "网页" + path() + "a.xls中没有表格,无法打开!"},
    };
    for (const auto& c : cases) EXPECT_EQ(converted(c.bytes), c.text) << c.bytes;
}

TEST(HtmlTableKinds, AnXlsOfMarkupIsAPageAndAWorkbookOtherwise) {
    const TextTableKinds& kinds = TextTableKinds::standard();
    const struct {
        const char* name;
        std::string firstBytes;
        const char* noun;
    } cases[] = {
        {"a.xls", "<div>\r\n<table", "网页"},
        {"a.XLS", "\xEF\xBB\xBF <HTML>", "网页"},
        {"a.htm", "", "网页"},
        {"a.html", "anything", "网页"},
        {"a.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "工作簿"},
        {"a.xls", "<?xml version=\"1.0\"?><?mso-application progid=\"Excel.Sheet\"?>", "Excel 2003 XML工作簿"},
    };
    for (const auto& c : cases) {
        const TextTableKind* kind = kinds.kindOf(c.name, c.firstBytes);
        ASSERT_NE(kind, nullptr) << c.name;
        EXPECT_EQ(kind->noun(), c.noun) << c.name << " " << c.firstBytes;
    }
}

}  // namespace
}  // namespace brevantor::conversion
