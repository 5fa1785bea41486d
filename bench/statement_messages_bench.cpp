// Converting bank statement messages into their entry table, in MB of
// input a second on one thread: a camt.053 document of ENTRIES entries
// (version .001.08, a booking and a value date, a domain code, one
// transaction detail with its reference, debtor or creditor and two lines
// of remittance text; one entry in ten a batch of three) and an MT940 file
// of as many :61: entries in messages of 500 (a structured :86: every other
// entry, free text over two lines else), both converted by their kinds
// round after round in turn; the medians are printed. Names and accounts
// are invented.
//   taskset -c 1 build/bench/statement_messages_bench [ENTRIES [ROUNDS]]   (100000 7)
//   build/bench/statement_messages_bench files DIR   (writes the two inputs into DIR)
#include "conversion/Camt053Kind.h"
#include "conversion/Mt940Kind.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string amountText(unsigned seed, char decimal) {
    const unsigned cents = seed % 10000000;
    std::string text = std::to_string(cents / 100) + decimal;
    const unsigned rest = cents % 100;
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    return text;
}

std::string camtDocument(int entries) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">\n<BkToCstmrStmt>\n"
        "<GrpHdr><MsgId>BENCH-1</MsgId><CreDtTm>2024-02-01T06:00:00+08:00</CreDtTm></GrpHdr>\n"
        "<Stmt><Id>STMT-2024-01</Id><ElctrncSeqNb>1</ElctrncSeqNb>"
        "<Acct><Id><IBAN>CN1200000000000000000001</IBAN></Id><Ccy>CNY</Ccy></Acct>\n";
    unsigned seed = 20240101;
    const char* names[] = {"上海某某贸易有限公司", "北京华联商厦", "Muster Handel GmbH", "广州某某餐饮有限公司"};
    for (int e = 0; e < entries; ++e) {
        seed = seed * 1103515245u + 12345u;
        const bool credit = seed & 1;
        const std::string day = std::to_string(10 + seed % 19);
        const std::string date = "2024-01-" + day;
        const bool batch = e % 10 == 9;
        xml += "<Ntry><NtryRef>" + std::to_string(e) + "</NtryRef><Amt Ccy=\"CNY\">" + amountText(seed, '.') +
               "</Amt><CdtDbtInd>" + (credit ? "CRDT" : "DBIT") +
               "</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>\n<BookgDt><DtTm>" + date +
               "T10:15:00+08:00</DtTm></BookgDt><ValDt><Dt>" + date + "</Dt></ValDt><AcctSvcrRef>BK" +
               std::to_string(seed % 100000000) +
               "</AcctSvcrRef>\n<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly>"
               "</Domn></BkTxCd>\n<NtryDtls>";
        if (batch) xml += "<Btch><NbOfTxs>3</NbOfTxs></Btch>";
        for (int t = 0; t < (batch ? 3 : 1); ++t) {
            const char* name = names[(seed >> (8 + t)) % 4];
            xml += "<TxDtls><Refs><EndToEndId>E2E-" + std::to_string(e) + "-" + std::to_string(t) +
                   "</EndToEndId></Refs><Amt Ccy=\"CNY\">" + amountText(seed + t, '.') + "</Amt>\n<RltdPties><" +
                   (credit ? "Dbtr" : "Cdtr") + "><Pty><Nm>" + name + "</Nm></Pty></" + (credit ? "Dbtr" : "Cdtr") +
                   "><" + (credit ? "DbtrAcct" : "CdtrAcct") + "><Id><Othr><Id>6222000011112222</Id></Othr></Id></" +
                   (credit ? "DbtrAcct" : "CdtrAcct") + "></RltdPties>\n<RmtInf><Ustrd>INVOICE " +
                   std::to_string(seed % 100000) + "</Ustrd><Ustrd>货款 一月</Ustrd></RmtInf></TxDtls>\n";
        }
        xml += "</NtryDtls></Ntry>\n";
    }
    xml += "</Stmt>\n</BkToCstmrStmt>\n</Document>\n";
    return xml;
}

std::string mt940File(int entries) {
    std::string text;
    unsigned seed = 20240101;
    for (int e = 0; e < entries; ++e) {
        if (e % 500 == 0) {
            if (e) text += ":62F:C240131CNY1000,00\r\n-\r\n";
            text += ":20:STMT" + std::to_string(e / 500) +
                    "\r\n:25:6222000011112222\r\n:28C:00017/001\r\n:60F:C231231CNY1000,00\r\n";
        }
        seed = seed * 1103515245u + 12345u;
        const std::string day = std::to_string(10 + seed % 19);
        text += ":61:2401" + day + "01" + day + ((seed & 1) ? "C" : "D") + amountText(seed, ',') + "NTRFINV" +
                std::to_string(seed % 100000) + "//BK" + std::to_string(seed % 100000000) + "\r\n";
        if (e % 2)
            text += ":86:166?00GUTSCHRIFT?100001?20RECHNUNG " + std::to_string(seed % 100000) + " VOM 2024-01-" + day +
                    "?21KUNDE 4711?30BANKCNBJ?31CN00123\r\n?32SHANGHAI TRADING CO LTD\r\n";
        else
            text += ":86:PAYMENT FOR INVOICE " + std::to_string(seed % 100000) + "\r\nSHANGHAI TRADING CO LTD\r\n";
    }
    text += ":62F:C240131CNY1000,00\r\n-\r\n";
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brevantor::conversion;
    if (argc == 3 && std::string(argv[1]) == "files") {
        // The two inputs of 100,000 entries in DIR, for timing the
        // converting process on its own (bench/README.md).
        const std::string directory = std::string(argv[2]) + "/";
        std::filesystem::create_directories(directory);
        std::ofstream(directory + "statement.xml", std::ios::binary) << camtDocument(100000);
        std::ofstream(directory + "statement.sta", std::ios::binary) << mt940File(100000);
        return 0;
    }
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = std::max(argc > 2 ? std::atoi(argv[2]) : 7, 1);
    const auto root = std::filesystem::temp_directory_path() / ("brevantor-messages-bench-" + std::to_string(entries));
    std::filesystem::create_directories(root);
    const std::string directory = root.string() + "/";
    const std::string camt = camtDocument(entries), mt940 = mt940File(entries);
    std::ofstream(directory + "statement.xml", std::ios::binary) << camt;
    std::ofstream(directory + "statement.sta", std::ios::binary) << mt940;
    const Camt053Kind camtKind;
    const Mt940Kind mt940Kind;
    std::vector<double> camtSeconds, mt940Seconds;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        camtKind.convert(directory, "statement.xml", "");
        camtSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        mt940Kind.convert(directory, "statement.sta", "");
        mt940Seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double camtMedian = median(camtSeconds), mt940Median = median(mt940Seconds);
    std::printf("camt.053: %d entries, %.1f MB, median %.4f s, %.0f MB/s\n", entries, camt.size() / 1e6, camtMedian,
                camt.size() / 1e6 / camtMedian);
    std::printf("MT940:    %d entries, %.1f MB, median %.4f s, %.0f MB/s\n", entries, mt940.size() / 1e6, mt940Median,
                mt940.size() / 1e6 / mt940Median);
    std::filesystem::remove_all(root);
    return 0;
}
