// Excel workbooks turned into comma-separated text beside them: the cells of
// each kind as Excel shows them, merged ranges, a chosen sheet, the whole
// road into a table, and the refusals (damaged, zip bomb, encrypted, too
// many rows), each leaving nothing behind.
#include "conversion/WorkbookReader.h"

#include "statement/StatementReader.h"
#include "statement/StatementSchema.h"
#include "conversion/detail/WorkbookCells.h"
#include "StatementTestSupport.h"
#include "WorkbookFixtures.h"
#include "WorkbookScratch.h"

#include <gtest/gtest.h>

#include <fstream>

namespace brevantor::conversion {
// The reader's test helpers, and the reader, which reads what a conversion wrote.
namespace testing {
using namespace statement::testing;
}
using namespace statement;

namespace {

using testing::Rows;
using testing::rowsOf;

// Styles: 0 General, 1 a built-in date, 2 a date and time of its own,
// 3 a built-in time, 4 a Chinese date code with text in quotes, 5 a number
// format whose "d" stands in quotes (no date).
const char* const kStyles =
    "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d\\ h:mm\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"0.00&quot; d&quot;\"/></numFmts>"
    "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"20\"/>"
    "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/></cellXfs>";

const std::vector<std::string> kShared = {
    "<t>交易明细</t>", "<t>日期</t>", "<t>摘要</t>", "<t>金额</t>",
    // A rich string with a phonetic run, which Excel does not show.
    "<r><t>货</t></r><r><t xml:space=\"preserve\">款 </t></r><rPh sb=\"0\" eb=\"1\"><t>huo</t></rPh>",
    "<t>a,\"b\"_x000D_</t>"};

const char* const kFirstSheet =
    "<sheetData>"
    // A title merged over A1:C1; B1 holds a stale value that Excel does not show.
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>99</v></c></row>"
    // Row 2 is missing: an empty row.
    "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" t=\"s\"><v>2</v></c><c r=\"C3\" t=\"s\"><v>3</v></c>"
    "<c r=\"D3\" t=\"inlineStr\"><is><t>备注</t></is></c></row>"
    "<row r=\"4\"><c r=\"A4\" s=\"1\"><v>37773</v></c><c r=\"B4\" t=\"s\"><v>4</v></c><c r=\"C4\"><v>12.5</v></c>"
    "<c r=\"D4\" t=\"b\"><v>1</v></c></row>"
    "<row r=\"5\"><c r=\"A5\" s=\"2\"><v>37773.5</v></c><c r=\"B5\" t=\"str\"><f>B4&amp;\"\"</f><v>货款</v></c>"
    "<c r=\"C5\"><f>SUM(C4:C4)</f><v>12.5</v></c><c r=\"D5\" t=\"b\"><v>0</v></c><c r=\"F5\" "
    "t=\"e\"><v>#N/A</v></c></row>"
    "<row r=\"6\"><c r=\"A6\" s=\"3\"><v>0.39583333333333331</v></c><c r=\"B6\" t=\"s\"><v>5</v></c>"
    "<c r=\"C6\"><v>0.30000000000000004</v></c><c r=\"D6\"><v>1E-7</v></c><c r=\"E6\"><v>-1.5E+20</v></c></row>"
    "<row r=\"7\"><c r=\"A7\" s=\"4\"><v>37774</v></c><c r=\"B7\" t=\"d\"><v>2003-06-02T08:05:09</v></c>"
    "<c r=\"C7\" s=\"5\"><v>3</v></c><c r=\"D7\"/><c r=\"E7\" t=\"inlineStr\"><is><t>  </t></is></c></row>"
    "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:C1\"/></mergeCells>";

const char* const kSecondSheet =
    "<sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>第二页</t></is></c><c><v>2</v></c></row></sheetData>";

class Workbooks : public testing::WorkbookScratch {
protected:
    void makeWorkbook(const std::string& name) {
        ASSERT_TRUE(testing::writeArchive(
            root_ / name, testing::workbookParts({{"明细", kFirstSheet}, {"汇总 2", kSecondSheet}}, kShared, kStyles)));
    }
};

TEST_F(Workbooks, CellsAsExcelShowsThem) {
    makeWorkbook("june.xlsx");
    EXPECT_EQ(workbookSheetNames(path() + "june.xlsx"), (std::vector<std::string>{"明细", "汇总 2"}));
    EXPECT_EQ(convertWorkbook(path(), "june.xlsx", ""), "june.xlsx.csv");
    EXPECT_EQ(read("june.xlsx.csv"),
              "交易明细\r\n"
              "\r\n"
              "日期,摘要,金额,备注\r\n"
              "2003-06-01,货款 ,12.5,True\r\n"
              "2003-06-01 12:00:00,货款,12.5,False,,#N/A\r\n"
              "9:30:00,\"a,\"\"b\"\"\r\",0.30000000000000004,0.0000001,-150000000000000000000\r\n"
              "2003-06-02,2003-06-02 8:05:09,3,,\"  \"\r\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"june.xlsx", "june.xlsx.csv"}));
}

TEST_F(Workbooks, ChosenSheetAndTheRoadOnToATable) {
    makeWorkbook("june.XLSX");
    EXPECT_EQ(convertWorkbook(path(), "june.XLSX", "汇总 2"), "june.XLSX.csv");
    EXPECT_EQ(read("june.XLSX.csv"), "第二页,2\r\n");
    try {
        convertWorkbook(path(), "june.XLSX", "Sheet9");
        FAIL() << "a sheet the workbook does not have";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.description(), "工作簿" + path() + "june.XLSX中没有工作表Sheet9!");
    }
    EXPECT_EQ(read("june.XLSX.csv"), "第二页,2\r\n");  // a refused conversion leaves the last one as it was

    // The first sheet with its two lines before the header, as the flow
    // prepares it: comma-separated, header, two lines skipped.
    convertWorkbook(path(), "june.XLSX", "");
    testing::RecordingMessages messages;
    EXPECT_EQ(statement::PrepareStatementSchema(path(), "june.XLSX.csv", statement::testing::layoutFromLines("ColNameHeader=True", "Format=CSVDelimited", statement::ReadingOptions{2, statement::CharacterSet::Automatic}), messages),
              4);  // the header's columns; fields beyond them are not read
    const StatementTable table = readStatementFile(path(), "june.XLSX.csv");
    EXPECT_EQ(testing::namesOf(table), (std::vector<std::string>{"日期", "摘要", "金额", "备注"}));
    ASSERT_EQ(table.rowCount(), 4u);
    EXPECT_EQ(rowsOf(table)[0], (std::vector<testing::Cell>{"2003-06-01", "货款 ", "12.5", "True"}));
}

TEST_F(Workbooks, RefusalsLeaveNothingBehind) {
    // Damaged: a workbook cut short, and a file that is no workbook at all.
    makeWorkbook("cut.xlsx");
    const std::string whole = read("cut.xlsx");
    write("cut.xlsx", whole.substr(0, whole.size() / 2));
    EXPECT_EQ(refusal("cut.xlsx"), "文件" + path() + "cut.xlsx不是有效的Excel工作簿,或者已经损坏,无法打开!");
    write("text.xls", "日期,金额\r\n");
    EXPECT_EQ(refusal("text.xls"), "文件" + path() + "text.xls不是有效的Excel工作簿,或者已经损坏,无法打开!");
    // A sheet part whose inflated bytes do not match its checksum.
    makeWorkbook("crc.xlsx");
    std::string bytes = read("crc.xlsx");
    const std::size_t stored = bytes.find("sheet1.xml");
    ASSERT_NE(stored, std::string::npos);
    bytes[stored + 40] = static_cast<char>(bytes[stored + 40] ^ 0x55);  // inside the entry's compressed data
    write("crc.xlsx", bytes);
    EXPECT_EQ(refusal("crc.xlsx"), "文件" + path() + "crc.xlsx不是有效的Excel工作簿,或者已经损坏,无法打开!");

    // A zip bomb: 8 MB of one cell repeated, a few kilobytes packed, read
    // within a 1 MB bound; and one whose archive declares its size truthfully
    // beyond the default bound is refused before inflating.
    std::string rows = "<sheetData>";
    const std::string row = "<row><c t=\"inlineStr\"><is><t>" + std::string(1000, 'x') + "</t></is></c></row>";
    for (int i = 0; i < 8000; ++i) rows += row;
    rows += "</sheetData>";
    ASSERT_TRUE(testing::writeArchive(root_ / "bomb.xlsx", testing::workbookParts({{"S", rows}})));
    EXPECT_LT(std::filesystem::file_size(root_ / "bomb.xlsx"), 64u * 1024);
    WorkbookLimits small;
    small.mostExpandedBytes = 1 << 20;
    EXPECT_EQ(refusal("bomb.xlsx", small), "工作簿" + path() + "bomb.xlsx解压后超过1MB,无法打开!");
    WorkbookLimits tiny;
    tiny.mostExpandedBytes = 1000;
    EXPECT_EQ(refusal("bomb.xlsx", tiny), "工作簿" + path() + "bomb.xlsx解压后超过0MB,无法打开!");

    // Encrypted: entries encrypted in the archive, and a password-protected
    // workbook as Excel saves it (an OLE2 compound file holding the
    // encrypted package).
    ASSERT_TRUE(testing::writeArchive(root_ / "zipped.xlsx", testing::workbookParts({{"S", kSecondSheet}}), "secret"));
    EXPECT_EQ(refusal("zipped.xlsx"), "工作簿" + path() + "zipped.xlsx设有打开密码,请在Excel中取消密码后再打开!");
    std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    compound.resize(1024, '\0');
    for (char16_t c : std::u16string(u"EncryptedPackage")) {
        compound += static_cast<char>(c & 0xFF);
        compound += static_cast<char>(c >> 8);
    }
    compound.resize(2048, '\0');
    write("protected.xlsx", compound);
    EXPECT_EQ(refusal("protected.xlsx"), "工作簿" + path() + "protected.xlsx设有打开密码,请在Excel中取消密码后再打开!");

    // A sheet beyond Excel's rows.
    ASSERT_TRUE(testing::writeArchive(
        root_ / "long.xlsx",
        testing::workbookParts({{"S",
                                 "<sheetData><row r=\"1\"><c><v>1</v></c></row><row r=\"1048577\"><c><v>2</v></c>"
                                 "</row></sheetData>"}})));
    EXPECT_EQ(refusal("long.xlsx"), "工作簿" + path() + "long.xlsx的工作表S超过了1048576行,无法打开!");

    for (const std::string& name : files()) EXPECT_EQ(name.find(".csv"), std::string::npos) << name;
    EXPECT_EQ(files().size(), 7u);  // the seven workbooks, no text and no temporary file beside them
}

TEST_F(Workbooks, DirectoryThatCannotBeWritten) {
    makeWorkbook("june.xlsx");
    std::filesystem::create_directory(root_ / "june.xlsx.csv");  // the text's place is taken by a directory
    EXPECT_EQ(refusal("june.xlsx"), "目录" + path() + "不能写,请把文件拷贝到本地再打开!");
    EXPECT_EQ(files(), (std::vector<std::string>{"june.xlsx", "june.xlsx.csv"}));
}

TEST(WorkbookCellTexts, NumberFormatsDatesAndNumbers) {
    EXPECT_EQ(shownByFormatCode("yyyy-mm-dd"), NumberShown::Date);
    EXPECT_EQ(shownByFormatCode("m/d/yy h:mm"), NumberShown::DateTime);
    EXPECT_EQ(shownByFormatCode("mm:ss"), NumberShown::Time);
    EXPECT_EQ(shownByFormatCode("[h]:mm"), NumberShown::Time);
    EXPECT_EQ(shownByFormatCode("[Red]#,##0.00"), NumberShown::Number);
    EXPECT_EQ(shownByFormatCode("#,##0.00\\d"), NumberShown::Number);
    EXPECT_EQ(shownByFormatCode("0.00;[Red]\"dd\"0.00"), NumberShown::Number);
    EXPECT_EQ(shownByBuiltinFormat(0), NumberShown::Number);
    EXPECT_EQ(shownByBuiltinFormat(22), NumberShown::DateTime);
    EXPECT_EQ(shownByBuiltinFormat(57), NumberShown::Date);
    EXPECT_EQ(shownNumber("1", NumberShown::Date), "1900-01-01");
    EXPECT_EQ(shownNumber("59", NumberShown::Date), "1900-02-28");
    EXPECT_EQ(shownNumber("60", NumberShown::Date), "1900-02-29");
    EXPECT_EQ(shownNumber("61", NumberShown::Date), "1900-03-01");
    EXPECT_EQ(shownNumber("0", NumberShown::Date, true), "1904-01-01");
    EXPECT_EQ(shownNumber("2958465.9999884", NumberShown::DateTime), "9999-12-31 23:59:59");
    EXPECT_EQ(shownNumber("2958465.99999999", NumberShown::DateTime), "2958465.99999999");  // rounds past 9999
    EXPECT_EQ(shownNumber("37773.999999", NumberShown::DateTime), "2003-06-02 0:00:00");    // rounds to the next day
    EXPECT_EQ(shownNumber("-1", NumberShown::Date), "-1");
    EXPECT_EQ(shownNumber("12.50", NumberShown::Number), "12.5");
    EXPECT_EQ(shownNumber("abc", NumberShown::Number), std::nullopt);
    EXPECT_EQ(unescapeWorkbookText("a_x000A_b_x005F_x0041_"), std::optional<std::string>("a\nb_x0041_"));
}

}  // namespace
}  // namespace brevantor::conversion

namespace brevantor::conversion {
namespace {

// A zip bomb that hides its size: the archive declares 100 bytes for a sheet
// that inflates to 8 MB. The bytes inflated are counted as they come, so the
// bound holds all the same, and nothing is written.
TEST_F(Workbooks, BombThatDeclaresASmallSize) {
    std::string rows = "<sheetData>";
    const std::string row = "<row><c t=\"inlineStr\"><is><t>" + std::string(1000, 'x') + "</t></is></c></row>";
    for (int i = 0; i < 8000; ++i) rows += row;
    rows += "</sheetData>";
    ASSERT_TRUE(testing::writeArchive(root_ / "liar.xlsx", testing::workbookParts({{"S", rows}})));
    std::string bytes = read("liar.xlsx");
    const std::uint32_t size =
        static_cast<std::uint32_t>(testing::workbookParts({{"S", rows}})["xl/worksheets/sheet1.xml"].size());
    const std::string little(reinterpret_cast<const char*>(&size), 4);
    const std::string claimed("\x64\0\0\0", 4);
    std::size_t patched = 0;
    for (std::size_t at = bytes.find(little); at != std::string::npos; at = bytes.find(little, at + 4)) {
        bytes.replace(at, 4, claimed);
        ++patched;
    }
    ASSERT_EQ(patched, 2u);  // the local header and the central directory
    write("liar.xlsx", bytes);
    WorkbookLimits small;
    small.mostExpandedBytes = 1 << 20;
    EXPECT_EQ(refusal("liar.xlsx", small), "工作簿" + path() + "liar.xlsx解压后超过1MB,无法打开!");
    EXPECT_EQ(files(), (std::vector<std::string>{"liar.xlsx"}));
}

}  // namespace
}  // namespace brevantor::conversion

namespace brevantor::conversion {
namespace {

// The binary workbook of Excel 97-2003 (made by
// tests/fixtures/workbooks/make_statement_xls.py).
TEST_F(Workbooks, ExcelNinetySevenWorkbook) {
    std::filesystem::copy_file(BREVANTOR_WORKBOOK_FIXTURES "/statement.xls", root_ / "june.xls");
    EXPECT_EQ(workbookSheetNames(path() + "june.xls"), (std::vector<std::string>{"明细", "汇总"}));
    EXPECT_EQ(convertWorkbook(path(), "june.xls", ""), "june.xls.csv");
    EXPECT_EQ(read("june.xls.csv"),
              "交易明细\r\n"
              "\r\n"
              "日期,摘要,金额\r\n"
              "2003-06-01,\"货款, 六月\",12.5\r\n"
              "2003-06-02 9:30:05,,-3\r\n"
              "8:05:00,利息\r\n");
    EXPECT_EQ(convertWorkbook(path(), "june.xls", "汇总"), "june.xls.csv");
    EXPECT_EQ(read("june.xls.csv"), "第二页\r\n");
}

}  // namespace
}  // namespace brevantor::conversion
