// Excel 2003 XML spreadsheets into the text the workbooks become: skipped
// positions, merged cells, rich text, numbers and dates as Excel shows
// them, the worksheet chosen, and the refusals. Names and numbers are
// invented.
#include "conversion/TextTableKinds.h"
#include "conversion/detail/XmlSpreadsheetKind.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

namespace brevantor::conversion {
namespace {

// Runs small Excel 2003 XML workbooks, built as strings, through XmlSpreadsheetKind and compares
// what comes out. Rows made of cell() go into sheet(), sheets go into spreadsheet(), and the
// fixture writes the bytes to a scratch directory, converts them and hands back either the text or
// the refusal's message. The line breaks these builders add matter, because one refusal names the
// line of the XML where reading stopped. The last test leaves conversion aside and checks which
// kind the standard registry picks from a file's first bytes.
std::string spreadsheet(const std::string& worksheets) {
    return "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n" +
           worksheets + "</Workbook>\r\n";
}

// The name and rows go in unescaped, so callers must pass text that is already valid XML.
std::string sheet(const std::string& name, const std::string& rows) {
    return "<Worksheet ss:Name=\"" + name + "\"><Table>\r\n" + rows + "</Table></Worksheet>\r\n";
}

// Attributes are joined straight onto "<Cell", so a non-empty list has to begin with a space, as
// in " ss:Index=\"3\"".
std::string cell(const std::string& attributes, const std::string& type, const std::string& data) {
    return "<Cell" + attributes + "><Data ss:Type=\"" + type + "\">" + data + "</Data></Cell>";
}

class XmlSpreadsheets : public statement::testing::ScratchDirectory {
protected:
    // Text and refusal come back through the same string, so a test compares either with one
    // EXPECT_EQ. An empty table name asks for no particular worksheet. Exceptions other than
    // ConversionError pass through and fail the test.
    std::string converted(const std::string& bytes, const std::string& table = "", const std::string& name = "a.xls") {
        write(name, bytes);
        try {
            // What convert returns names the written output, which read then loads from the
            // scratch directory.
            return read(XmlSpreadsheetKind().convert(path(), name, table));
        } catch (const ConversionError& e) {
            return e.description();
        }
    }
};

// A midnight DateTime shows the date alone, while 09:30:05 shows as 9:30:05, and a value holding a
// comma is quoted. MergeAcross and MergeDown count the extra cells: MergeDown="2" in row 1 fills
// rows 1 to 3, so row 2 appears in the text although the sheet has no Row for it. After
// ss:Index="2" the next Row without an index is row 3. The 19-digit number is typed String and
// must keep its digits.
TEST_F(XmlSpreadsheets, CellsInTheirPlacesAsExcelShowsThem) {
    const struct {
        std::string rows;
        std::string text;
    } cases[] = {
        // Types as Excel shows them.
        {"<Row>" + cell("", "Number", "15432.099999999999") + cell("", "Number", "-0.5") +
             cell("", "DateTime", "2024-01-02T00:00:00.000") + cell("", "DateTime", "2024-01-02T09:30:05.000") +
             cell("", "Boolean", "1") + cell("", "String", "a,b") + "</Row>",
         "15432.1,-0.5,2024-01-02,2024-01-02 9:30:05,True,\"a,b\"\r\n"},
        // Skipped rows and cells keep their places.
        {"<Row ss:Index=\"2\">" + cell(" ss:Index=\"3\"", "String", "C2") + cell("", "String", "D2") +
             "</Row><Row>" + cell("", "String", "A3") + "</Row>",
         "\r\n,,C2,D2\r\nA3\r\n"},
        // Merged across and down: the value fills every covered cell and
        // the cells after it move past them, in this row and below.
        {"<Row>" + cell(" ss:MergeAcross=\"1\" ss:MergeDown=\"1\"", "String", "日期") + cell("", "String", "金额") +
             "</Row><Row>" + cell("", "Number", "5") + "</Row>",
         "日期,日期,金额\r\n日期,日期,5\r\n"},
        // A merge down over rows the sheet does not write.
        {"<Row>" + cell(" ss:MergeDown=\"2\"", "String", "2024-01-05") + cell("", "String", "x") +
             "</Row><Row ss:Index=\"3\">" + cell("", "String", "y") + "</Row>",
         "2024-01-05,x\r\n2024-01-05\r\n2024-01-05,y\r\n"},
        // Rich text inside Data, and an empty cell between.
        {"<Row><Cell><ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>货</B><Font "
         "html:Color=\"#FF0000\">款</Font></ss:Data></Cell><Cell/>" +
             cell("", "String", "6222000011112222333") + "</Row>",
         "货款,,6222000011112222333\r\n"},
    };
    // Each case is a workbook of its own, so no merge or row position carries over to the next;
    // the rows are printed to tell which case failed.
    for (const auto& c : cases) EXPECT_EQ(converted(spreadsheet(sheet("明细", c.rows))), c.text) << c.rows;
}

TEST_F(XmlSpreadsheets, WorksheetsAreTheTables) {
    const std::string bytes =
        spreadsheet(sheet("标题", "<Row>" + cell("", "String", "对账单") + "</Row>") +
                    sheet("明细", "<Row>" + cell("", "String", "货款") + cell("", "Number", "12.5") + "</Row>"));
    // Written directly because tables() is asked before anything is converted; it takes the full
    // path, where convert takes directory and file name apart.
    write("b.xls", bytes);
    EXPECT_EQ(XmlSpreadsheetKind().tables(path() + "b.xls"), (std::vector<std::string>{"标题", "明细"}));
    // With no table named, the first worksheet is converted and the second leaves no trace in the
    // text.
    EXPECT_EQ(converted(bytes), "对账单\r\n");
    EXPECT_EQ(converted(bytes, "明细"), "货款,12.5\r\n");
    // An unknown worksheet is refused by name; it does not fall back to the first one.
    EXPECT_EQ(converted(bytes, "Sheet3"), "工作簿" + path() + "a.xls中没有工作表Sheet3!");
}

// The limits are tried one step beyond: row 1048577 against 1048576 rows, and a cell in column
// 16384 whose merge reaches 16385. The entity declaration is refused although no cell uses it, and
// a workbook without worksheets is refused too.
TEST_F(XmlSpreadsheets, Refusals) {
    const std::string whole = spreadsheet(sheet("明细", "<Row>" + cell("", "String", "x") + "</Row>"));
    const struct {
        std::string bytes;
        std::string refusal;
    } cases[] = {
        {whole.substr(0, whole.size() - 20),
         "文件" + path() + "a.xls不是有效的Excel 2003 XML工作簿:第5行的XML格式不正确,文件可能已损坏或被截断!"},
        {"<?xml version=\"1.0\"?>\r\n<!DOCTYPE Workbook [<!ENTITY big \"xxxxxxxx\">]>\r\n" +
             whole.substr(whole.find("<Workbook")),
         "Excel 2003 XML工作簿" + path() + "a.xls含有文档类型定义(DTD)或实体声明,为安全起见不予打开!"},
        {spreadsheet(sheet("明细", "<Row ss:Index=\"1048577\"><Cell/></Row>")),
         "工作簿" + path() + "a.xls的工作表明细超过了1048576行,无法打开!"},
        {spreadsheet(sheet("明细", "<Row>" + cell(" ss:Index=\"16384\" ss:MergeAcross=\"1\"", "String", "x") + "</Row>")),
         "工作簿" + path() + "a.xls的工作表明细超出了Excel的行列范围,无法打开!"},
        {spreadsheet(""), "文件" + path() + "a.xls不是有效的Excel工作簿,或者已经损坏,无法打开!"},
    };
    for (const auto& c : cases) {
        // Stands for the output of an earlier conversion and is written anew for each case, so
        // that the check below shows a refusal leaves it as it was.
        write("a.xls.csv", "earlier");
        EXPECT_EQ(converted(c.bytes), c.refusal) << c.bytes;
        EXPECT_EQ(read("a.xls.csv"), "earlier");
    }
}

// One cell of six letters spreads over 201 columns and 100001 rows. Each row takes 201 * 6 + 200
// commas + 2 for the line break = 1408 bytes, about 140 MB in all, from a file of a few hundred
// bytes. Both spans stay inside Excel's grid, so it is the bound on the text that has to stop it.
TEST_F(XmlSpreadsheets, MergedCellsCannotBlowTheTextUpBeyondTheBound) {
    WorkbookLimits limits;
    // 1 << 20 bytes is the 1MB the message states.
    limits.mostExpandedBytes = 1 << 20;
    write("a.xls", spreadsheet(sheet("明细", "<Row>" + cell(" ss:MergeAcross=\"200\" ss:MergeDown=\"100000\"",
                                                            "String", "merged") + "</Row>")));
    write("a.xls.csv", "earlier");
    try {
        // Called directly because converted() builds its kind with the default limits.
        XmlSpreadsheetKind(limits).convert(path(), "a.xls", "");
        // FAIL leaves the test at once, so the check of the earlier output is reached only after a
        // refusal.
        FAIL() << "converted beyond the bound";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.description(), "工作簿" + path() + "a.xls转换后的文本超过1MB,无法打开!");
    }
    EXPECT_EQ(read("a.xls.csv"), "earlier");
}

// The file name is the same in each case, so only the bytes decide. An XML declaration alone is
// not enough: with another root element the file goes to the general workbook kind. A byte order
// mark before the declaration must not hide the XML workbook.
TEST(XmlSpreadsheetKinds, ToldByTheirFirstBytesBeforeTheWorkbooksTakeTheName) {
    const TextTableKinds& kinds = TextTableKinds::standard();
    const struct {
        std::string firstBytes;
        const char* noun;
    } cases[] = {
        {spreadsheet(""), "Excel 2003 XML工作簿"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">",
         "Excel 2003 XML工作簿"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "工作簿"},
        {"<?xml version=\"1.0\"?><Other/>", "工作簿"},
    };
    for (const auto& c : cases) {
        const TextTableKind* kind = kinds.kindOf("june.xls", c.firstBytes);
        // Has to be an ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->noun(), c.noun) << c.firstBytes;
    }
}

}  // namespace
}  // namespace brevantor::conversion
