// Statement files made to hurt (MT940, camt.053, Excel 2003 XML, web
// pages): their readers run in the converting process, so a reader that
// crashes, runs without end or hoards memory is a refusal naming the kind,
// as is a small file that makes the reader run past the time bound or the
// memory bound, and the next file converts as before. Whatever ends a
// conversion leaves nothing beside the file; a full disk is said to be
// one; the text is no more readable than the file. Names and numbers are
// invented.
#include "conversion/Camt053Kind.h"
#include "conversion/detail/HtmlTableKind.h"
#include "conversion/detail/XmlSpreadsheetKind.h"
#include "conversion/Mt940Kind.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brevantor::conversion {
namespace {

[[maybe_unused]] std::string repeated(const std::string& text, std::size_t times) {
    std::string all;
    all.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) all += text;
    return all;
}

const std::string kMt940 =
    ":20:STMT0001\r\n:25:6222000011112222\r\n:28C:00017/001\r\n:60F:C231229CNY1000,00\r\n"
    ":61:2312291229C500,NTRFINV-2023-88//BK77120\r\n:86:RENT JANUARY\r\n:62F:C240102CNY1500,00\r\n-\r\n";

const std::string kCamt053 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt>"
    "<Stmt><Id>ST-1</Id><Acct><Id><IBAN>CN1200000000000000000001</IBAN></Id></Acct>"
    "<Ntry><Amt Ccy=\"CNY\">88</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
    "<BookgDt><Dt>2024-01-02</Dt></BookgDt><ValDt><Dt>2024-01-02</Dt></ValDt></Ntry>"
    "</Stmt></BkToCstmrStmt></Document>\n";

std::string xmlSpreadsheet(const std::string& rows) {
    return "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
           "<Worksheet ss:Name=\"明细\"><Table>\r\n" +
           rows + "</Table></Worksheet>\r\n</Workbook>\r\n";
}

std::string page(const std::string& rows) { return "<html><body><table>" + rows + "</table></body></html>\r\n"; }

// A kind with a sound file of its own and what its refusals call it.
struct Sample {
    const char* name;
    std::function<std::unique_ptr<ConvertedKind>(const WorkbookLimits&)> kind;
    std::string bytes;
    std::string text;     // what the sound file becomes
    const char* noun;     // before the path in its refusals
    bool readsForTables;  // whether listing the tables reads the file
};

template <typename Kind>
std::function<std::unique_ptr<ConvertedKind>(const WorkbookLimits&)> make() {
    return [](const WorkbookLimits& limits) { return std::make_unique<Kind>(limits); };
}

const Sample kSamples[] = {
    {"june.sta", make<Mt940Kind>(), kMt940,
     "起息日,记账日,借贷,金额,币种,交易类型,客户参考号,银行参考号,摘要,账号,对账单号,冲正\r\n"
     "2023-12-29,2023-12-29,贷,500,CNY,NTRF,INV-2023-88,BK77120,RENT JANUARY,6222000011112222,00017/001,\r\n",
     "MT940对账单", false},
    {"june.xml", make<Camt053Kind>(), kCamt053,
     "起息日,记账日,借贷,金额,币种,交易类型,客户参考号,银行参考号,摘要,账号,对账单号,冲正,对方户名,对方账号\r\n"
     "2024-01-02,2024-01-02,贷,88,CNY,,,,,CN1200000000000000000001,ST-1,,,\r\n",
     "camt.053对账单", false},
    {"june.xls", make<XmlSpreadsheetKind>(),
     xmlSpreadsheet("<Row><Cell><Data ss:Type=\"String\">a,b</Data></Cell>"
                    "<Cell><Data ss:Type=\"Number\">15432.099999999999</Data></Cell></Row>\r\n"),
     "\"a,b\",15432.1\r\n", "Excel 2003 XML工作簿", true},
    {"june.htm", make<HtmlTableKind>(),
     page("<tr><td>日期</td><td>金额</td></tr><tr><td>2024-01-02</td><td> </td></tr>"), "日期,金额\r\n2024-01-02\r\n",
     "网页", true},
};

class HostileStatementFiles : public statement::testing::ScratchDirectory {
protected:
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The converted text, or the refusal's message.
    std::string converted(const ConvertedKind& kind, const std::string& name) {
        try {
            return read(kind.convert(path(), name, ""));
        } catch (const ConversionError& e) {
            return e.description();
        }
    }
};

// A reader that fails as a hostile file can make it fail, forced through
// the converting process's test hook: each end is the kind's refusal of
// its cause, on every call that reads the file, and nothing is left.
TEST_F(HostileStatementFiles, ReaderThatCrashesRunsAwayOrHoardsMemory) {
    WorkbookLimits limits;
    limits.mostSeconds = 1;
    limits.mostMemoryBytes = 256 << 20;
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        write(sample.name, sample.bytes);
        const auto kind = sample.kind(limits);
        const std::string file = path() + sample.name;
        std::vector<std::pair<const char*, std::string>> faults = {
            {"crash", "文件" + file + "不是有效的" + sample.noun + ",或者已经损坏,无法打开!"},
            {"spin", sample.noun + file + "转换时超过了1秒,无法打开!"}};
#if !defined(__SANITIZE_ADDRESS__)
        // Under the address sanitizer the process has no address-space bound.
        faults.push_back({"hog", sample.noun + file + "转换时超过了256MB的内存,无法打开!"});
#endif
        for (const auto& [fault, refusal] : faults) {
            SCOPED_TRACE(fault);
            ::setenv("BREVANTOR_TEST_CONVERTER_FAULT", fault, 1);
            EXPECT_EQ(converted(*kind, sample.name), refusal);
            if (sample.readsForTables && std::string(fault) == "crash") {
                for (const auto& list : std::vector<std::function<void()>>{[&] { kind->tables(file); },
                                                                           [&] { kind->defaultTable(file); }}) {
                    try {
                        list();
                        ADD_FAILURE() << "listed";
                    } catch (const ConversionError& e) {
                        EXPECT_EQ(e.description(), refusal);
                    }
                }
            }
            ::unsetenv("BREVANTOR_TEST_CONVERTER_FAULT");
            EXPECT_EQ(files(), (std::vector<std::string>{sample.name}));
        }
        EXPECT_EQ(converted(*kind, sample.name), sample.text);
        std::filesystem::remove(root_ / sample.name);
        std::filesystem::remove(root_ / (std::string(sample.name) + ".csv"));
    }
}

// Small files whose spans make the reader work or hold far more than the
// file: refused by the bound they pass, and the program goes on.
TEST_F(HostileStatementFiles, SpansThatRunTheReaderPastItsBounds) {
    WorkbookLimits limits;
    limits.mostSeconds = 1;
    limits.mostMemoryBytes = 256 << 20;
    struct Case {
        const char* what;
        const char* name;
        std::function<std::unique_ptr<ConvertedKind>(const WorkbookLimits&)> kind;
        std::string bytes;
        std::string refusal;  // after the path
    };
    std::vector<Case> cases = {
        // Every column of every row of the sheet covered by one empty cell:
        // billions of positions to visit, no text to count.
        {"an empty cell merged over the whole sheet", "m.xls", make<XmlSpreadsheetKind>(),
         xmlSpreadsheet("<Row><Cell ss:MergeAcross=\"16383\" ss:MergeDown=\"1048575\"/></Row>\r\n"),
         "Excel 2003 XML工作簿" + path() + "m.xls转换时超过了1秒,无法打开!"},
    };
#if !defined(__SANITIZE_ADDRESS__)
    // A megabyte of text in a cell spanning a thousand columns: a gigabyte
    // of cells in one row.
    cases.push_back({"a long text spanning a thousand columns", "w.htm", make<HtmlTableKind>(),
                     page("<tr><td colspan=1000>" + repeated("交易明细", 100000) + "</td></tr>"),
                     "网页" + path() + "w.htm转换时超过了256MB的内存,无法打开!"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.name, c.bytes);
        EXPECT_EQ(converted(*c.kind(limits), c.name), c.refusal);
        EXPECT_EQ(files(), (std::vector<std::string>{c.name}));
        std::filesystem::remove(root_ / c.name);
    }
    write(kSamples[0].name, kSamples[0].bytes);
    EXPECT_EQ(converted(*kSamples[0].kind(limits), kSamples[0].name), kSamples[0].text);
}

// Every kind's text goes through the one writer, which says a full disk is
// one.
TEST_F(HostileStatementFiles, FullDisk) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        write(sample.name, sample.bytes);
        try {
            sample.kind({})->writeTable(path() + sample.name, "", {}, full, path());
            ADD_FAILURE() << "written";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.description(), "目录" + path() + "所在的磁盘已满,请腾出空间后再打开!");
        }
    }
    ::close(full);
}

TEST_F(HostileStatementFiles, TheTextIsNoMoreReadableThanTheFile) {
    write("june.csv", "the cashier's own\r\n");
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        write(sample.name, sample.bytes);
        ::chmod((root_ / sample.name).c_str(), 0600);
        const mode_t before = ::umask(022);
        const std::string text = converted(*sample.kind({}), sample.name);
        ::umask(before);
        EXPECT_EQ(text, sample.text);
        struct stat info {};
        ASSERT_EQ(::stat((root_ / (std::string(sample.name) + ".csv")).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(read("june.csv"), "the cashier's own\r\n");
}

}  // namespace
}  // namespace brevantor::conversion
