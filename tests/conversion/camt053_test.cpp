// camt.053 statements into their entry table: the forms the versions write
// an entry in, batches, reversals, several statements, versions the reader
// does not know, and the refusals. Accounts, names and references are
// invented.
#include "conversion/Camt053Kind.h"
#include "conversion/TextTableKinds.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

namespace brevantor::conversion {
namespace {

// The fourteen columns of the table, value date before booking date, with the CRLF that ends the
// line. rows() strips exactly this text, so a column added or renamed in the converter has to
// change here and in the expected rows below.
const std::string kHeader =
    "起息日,记账日,借贷,金额,币种,交易类型,客户参考号,银行参考号,摘要,账号,对账单号,冲正,对方户名,对方账号\r\n";

// A document of version (two digits) holding statements; p is the prefix
// its elements carry ("" or "c:").
std::string document(const std::string& version, const std::string& statements, const std::string& p = "") {
    // The declaration needs the prefix without its colon: "c:" gives xmlns:c, and an empty p gives
    // the default xmlns. Testing for empty first keeps p.size() - 1 from wrapping round.
    const std::string xmlns = p.empty() ? "xmlns" : "xmlns:" + p.substr(0, p.size() - 1);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + p + "Document " + xmlns +
           "=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001." + version + "\">\n<" + p + "BkToCstmrStmt>\n" +
           statements + "</" + p + "BkToCstmrStmt>\n</" + p + "Document>\n";
}

// One statement around entries, which have to carry the same prefix p as the statement does.
std::string statement(const std::string& entries, const std::string& account = "CN1200000000000000000001",
                      const std::string& p = "") {
    return "<" + p + "Stmt><" + p + "Id>ST-1</" + p + "Id><" + p + "ElctrncSeqNb>42</" + p + "ElctrncSeqNb><" + p +
           "Acct><" + p + "Id><" + p + "IBAN>" + account + "</" + p + "IBAN></" + p + "Id></" + p + "Acct>\n" +
           entries + "</" + p + "Stmt>\n";
}

// An entry as version 02 writes it.
const std::string kEntryV2 =
    "<Ntry><Amt Ccy=\"EUR\">0150.25</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
    "<BookgDt><Dt>2024-01-02</Dt></BookgDt><ValDt><Dt>2024-01-03</Dt></ValDt><AcctSvcrRef>BANK-9</AcctSvcrRef>"
    "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn></BkTxCd>"
    "<NtryDtls><TxDtls><Refs><EndToEndId>E2E-7</EndToEndId></Refs>"
    "<BkTxCd><Domn><Cd>XXXX</Cd><Fmly><Cd>YYYY</Cd><SubFmlyCd>ZZZZ</SubFmlyCd></Fmly></Domn></BkTxCd>"
    "<AmtDtls><TxAmt><Amt Ccy=\"EUR\">150.25</Amt></TxAmt></AmtDtls>"
    "<RltdPties><Dbtr><Nm>Muster, Handel</Nm></Dbtr><DbtrAcct><Id><IBAN>DE00123</IBAN></Id></DbtrAcct>"
    "<Cdtr><Nm>Us</Nm></Cdtr></RltdPties>"
    "<RmtInf><Ustrd>INVOICE 4711</Ustrd><Ustrd>AND 4712</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n";

// An entry as the later versions write it, with the prefix p.
std::string laterEntry(const std::string& p, const std::string& side, const std::string& reversal,
                       const std::string& status = "BOOK") {
    // Wraps inner in an element that carries the prefix. It writes no attributes, so the two Amt
    // elements with their Ccy are spelled out below.
    const auto e = [&](const std::string& name, const std::string& inner) {
        return "<" + p + name + ">" + inner + "</" + p + name + ">";
    };
    // The only party given is a creditor. A DBIT entry therefore fills the counterparty's name and
    // account (张三商行, 6222), while a CRDT entry leaves both columns empty.
    return e("Ntry",
             "<" + p + "Amt Ccy=\"CNY\">88</" + p + "Amt>" + e("CdtDbtInd", side) + e("RvslInd", reversal) +
                 e("Sts", e("Cd", status)) + e("BookgDt", e("DtTm", "2024-01-02T23:30:00+08:00")) +
                 e("ValDt", e("Dt", "2024-01-02")) + e("BkTxCd", e("Prtry", e("Cd", "NTRF"))) +
                 e("NtryDtls",
                   e("TxDtls", e("Refs", e("EndToEndId", "E2E-8")) + "<" + p + "Amt Ccy=\"CNY\">88</" + p + "Amt>" +
                                   e("RltdPties", e("Cdtr", e("Pty", e("Nm", "张三商行"))) +
                                                      e("CdtrAcct", e("Id", e("Othr", e("Id", "6222"))))) +
                                   e("AddtlTxInf", "货款")))) +
           "\n";
}

class Camt053 : public statement::testing::ScratchDirectory {
protected:
    // Returns either the converted text or the refusal's message, so one EXPECT_EQ can check both
    // outcomes. An exception of another type is not caught and fails the test.
    std::string converted(const std::string& bytes, const std::string& name = "stmt.xml") {
        write(name, bytes);
        try {
            return read(Camt053Kind().convert(path(), name, ""));
        } catch (const ConversionError& e) {
            return e.description();
        }
    }
    // The table without its header line. Text that does not start with the header, such as a
    // refusal, comes back whole and so shows in the failure's output; an empty result means a
    // table with a header and no entries.
    std::string rows(const std::string& bytes) {
        const std::string text = converted(bytes);
        return text.rfind(kHeader, 0) == 0 ? text.substr(kHeader.size()) : text;
    }
};

// The version 02 entry also pins how values are picked and written: 0150.25 loses its leading
// zero, the type comes from the entry's own BkTxCd and not from the XXXX one in its details, the
// two Ustrd texts are joined by a space, the debtor is the counterparty of a credit, and a name
// with a comma is quoted.
TEST_F(Camt053, EntriesInTheFormsOfTheVersions) {
    const struct {
        std::string bytes;
        std::string rows;
    } cases[] = {
        {document("02", statement(kEntryV2)),
         "2024-01-03,2024-01-02,贷,150.25,EUR,PMNT-RCDT-ESCT,E2E-7,BANK-9,INVOICE 4711 AND 4712,"
         "CN1200000000000000000001,42,,\"Muster, Handel\",DE00123\r\n"},
        // A prefix on every element, the date of a date and time as written.
        {document("08", statement(laterEntry("c:", "DBIT", "false"), "CN99", "c:"), "c:"),
         "2024-01-02,2024-01-02,借,88,CNY,NTRF,E2E-8,,货款,CN99,42,,张三商行,6222\r\n"},
        // A reversal: the side is already the one it takes effect on.
        {document("13", statement(laterEntry("", "DBIT", "true"))),
         "2024-01-02,2024-01-02,借,88,CNY,NTRF,E2E-8,,货款,CN1200000000000000000001,42,是,张三商行,6222\r\n"},
        // A pending entry is no statement line.
        {document("10", statement(laterEntry("", "CRDT", "false", "PDNG"))), ""},
        // A version the reader does not know, read since its elements match.
        {document("14", statement(laterEntry("", "DBIT", "false"))),
         "2024-01-02,2024-01-02,借,88,CNY,NTRF,E2E-8,,货款,CN1200000000000000000001,42,,张三商行,6222\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(rows(c.bytes), c.rows) << c.bytes;
}

TEST_F(Camt053, BatchedEntryIsOneRowPerTransactionAndStatementsKeepTheirAccounts) {
    // The entry's total of 300.00 and its text 批量代发 appear in no row: each transaction brings its
    // own amount, reference, payee and remittance text. The side and the dates stand only on the
    // entry and are repeated in both rows. With no BkTxCd, the type column is empty.
    const std::string batch =
        "<Ntry><Amt Ccy=\"CNY\">300.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
        "<BookgDt><Dt>2024-01-05</Dt></BookgDt><ValDt><Dt>2024-01-05</Dt></ValDt>"
        "<NtryDtls><Btch><NbOfTxs>2</NbOfTxs></Btch>"
        "<TxDtls><Refs><EndToEndId>SAL-1</EndToEndId></Refs><Amt Ccy=\"CNY\">100.00</Amt>"
        "<RltdPties><Cdtr><Pty><Nm>李四</Nm></Pty></Cdtr></RltdPties><RmtInf><Ustrd>工资</Ustrd></RmtInf></TxDtls>"
        "<TxDtls><Refs><EndToEndId>SAL-2</EndToEndId></Refs><Amt Ccy=\"CNY\">200.00</Amt>"
        "<RltdPties><Cdtr><Pty><Nm>王五</Nm></Pty></Cdtr></RltdPties><RmtInf><Ustrd>工资</Ustrd></RmtInf></TxDtls>"
        "</NtryDtls><AddtlNtryInf>批量代发</AddtlNtryInf></Ntry>\n";
    // Two statements in one document share the sequence number 42 and differ in account, so the
    // rows show that 111 does not carry over to the entry under 222.
    EXPECT_EQ(rows(document("09", statement(batch, "111") + statement(laterEntry("", "CRDT", "false"), "222"))),
              "2024-01-05,2024-01-05,借,100.00,CNY,,SAL-1,,工资,111,42,,李四,\r\n"
              "2024-01-05,2024-01-05,借,200.00,CNY,,SAL-2,,工资,111,42,,王五,\r\n"
              "2024-01-02,2024-01-02,贷,88,CNY,NTRF,E2E-8,,货款,222,42,,,\r\n");
}

TEST_F(Camt053, Refusals) {
    const std::string file = path() + "stmt.xml";
    std::string badAmount = kEntryV2;
    badAmount.replace(badAmount.find("0150.25"), 7, "150,25");
    std::string badDate = kEntryV2;
    // The first 2024-01-02 in the entry is its booking date, as the value date is 2024-01-03;
    // month 13 makes it invalid.
    badDate.replace(badDate.find("2024-01-02"), 10, "2024-13-02");
    const std::string whole = document("02", statement(kEntryV2));
    // The DOCTYPE case searches from index 2 to pass the declaration's own bracket and reach the
    // Document element, so the DTD lands between the two. The last two cases both lack a Stmt: the
    // unknown version 99 is named in the refusal, while the known 02 is told only that it holds no
    // statement.
    const struct {
        std::string bytes;
        std::string refusal;
    } cases[] = {
        {document("02", statement(badAmount)), "camt.053对账单" + file + "第5行的金额150,25不是数字!"},
        {document("02", statement(badDate)), "camt.053对账单" + file + "第5行的日期2024-13-02不是有效日期!"},
        {whole.substr(0, whole.size() / 2),
         "文件" + file + "不是有效的camt.053对账单:第5行的XML格式不正确,文件可能已损坏或被截断!"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE Document [<!ENTITY x \"y\">]>\n" + whole.substr(whole.find('<', 2)),
         "camt.053对账单" + file + "含有文档类型定义(DTD)或实体声明,为安全起见不予打开!"},
        {"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.99\"><Rpt/></Document>",
         "camt.053对账单" + file + "的版本camt.053.001.99无法识别,其中也没有可以读取的对账单(Stmt)!"},
        {"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt/></Document>",
         "文件" + file + "不是有效的camt.053对账单,其中没有对账单(Stmt)!"},
    };
    for (const auto& c : cases) {
        // This is the name the converted text gets. It is written afresh for each case, so the
        // check below shows that a refused file leaves an earlier conversion's text as it was.
        write("stmt.xml.csv", "earlier");
        EXPECT_EQ(converted(c.bytes), c.refusal) << c.bytes;
        EXPECT_EQ(read("stmt.xml.csv"), "earlier");
    }
}

// A document of several megabytes is read as it arrives, a piece at a
// time: entries across the pieces' ends are whole, and a refusal past the
// first piece names its own line.
TEST_F(Camt053, DocumentLongerThanThePiecesItIsReadIn) {
    constexpr int kEntries = 6000;  // about four megabytes
    std::string entries;
    for (int i = 0; i < kEntries; ++i) entries += kEntryV2;
    // The expected row is taken from converting a single entry, whose exact text the first test
    // pins, so this test checks only that 6000 entries give 6000 such rows.
    const std::string row = rows(document("02", statement(kEntryV2)));
    std::string all;
    for (int i = 0; i < kEntries; ++i) all += row;
    EXPECT_EQ(rows(document("02", statement(entries))), all);
    std::string badAmount = kEntryV2;
    badAmount.replace(badAmount.find("0150.25"), 7, "150,25");
    const std::string file = path() + "stmt.xml";
    // The first entry is on line 5.
    EXPECT_EQ(converted(document("02", statement(entries + badAmount))),
              "camt.053对账单" + file + "第" + std::to_string(5 + kEntries) + "行的金额150,25不是数字!");
    const std::string whole = document("02", statement(entries));
    EXPECT_EQ(converted(whole.substr(0, whole.size() - kEntryV2.size() / 2 - 40)),
              "文件" + file + "不是有效的camt.053对账单:第" + std::to_string(4 + kEntries) +
                  "行的XML格式不正确,文件可能已损坏或被截断!");
}

TEST(Camt053Kinds, ToldByTheirFirstBytes) {
    const TextTableKinds& kinds = TextTableKinds::standard();
    // The first bytes may stop anywhere, so two of these break off with elements still open.
    // BkToCstmrStmt is enough without a namespace and under a .txt name, while camt.052 in the
    // namespace is not taken for camt.053.
    const struct {
        const char* name;
        std::string firstBytes;
        bool camt;
    } cases[] = {
        {"a.xml", document("02", ""), true},
        {"a.txt", "<?xml version=\"1.0\"?><Document><BkToCstmrStmt>", true},
        {"a.xml", "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.02\">", false},
    };
    for (const auto& c : cases) {
        const TextTableKind* kind = kinds.kindOf(c.name, c.firstBytes);
        // kindOf may return null, so the pointer is tested before its noun; for the camt.052 case,
        // no kind and some other kind both pass.
        EXPECT_EQ(kind && kind->noun() == "camt.053对账单", c.camt) << c.firstBytes;
    }
}

}  // namespace
}  // namespace brevantor::conversion
