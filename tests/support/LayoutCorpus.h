// A corpus of bank statement layouts generated from invented accounts,
// names and amounts, each with the six values every statement line truly
// holds: Chinese corporate and personal exports of the large and the rural
// banks (preambles, 借/贷 flags, 借方发生额/贷方发生额, 收入金额/支出金额,
// page subtotals with the titles repeated, 合计 lines, GB18030), payment
// platforms' bills, and foreign banks (English and German headers, day and
// month in both orders, "1,234.50 DR", "(1,234.50)", "-1.234,56", tab, ";"
// and "|", fixed width, UTF-16). The same seed gives the same bytes.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brevantor::testing {

// One statement line as the bank booked it.
struct BookedLine {
    int year = 2023, month = 5, day = 1;
    int hour = 9, minute = 0, second = 0;
    std::string summary, counterparty, settleType, settleNumber;
    std::int64_t debitCents = 0, creditCents = 0;  // money out, money in
    std::int64_t balanceCents = 0;
    int serial = 0;
};

// The six texts the result grid shows for a line: the date as the grid
// writes it ("2023-5-2"), the three texts, the amounts with two decimals.
struct TrueLine {
    std::string date, summary, settleType, settleNumber, debit, credit;
};

enum class CorpusEncoding { Utf8, Utf8Bom, Gb18030, Utf16LeBom, Utf16Le };

struct CorpusLayout {
    std::string name;
    std::string bytes;
    std::vector<TrueLine> lines;
};

namespace corpus {

inline std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

inline std::string centsText(std::int64_t cents, bool grouped, char decimal = '.', char group = ',') {
    const bool negative = cents < 0;
    const std::int64_t m = negative ? -cents : cents;
    std::string whole = std::to_string(m / 100);
    if (grouped)
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), 1, group);
    return (negative ? "-" : "") + whole + decimal + twoDigits(static_cast<int>(m % 100));
}

inline std::string gridAmount(std::int64_t cents) { return centsText(cents, false); }

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_;
};

// Invented lines: dates rising through the month (every day up to
// lastDay), one side of the amount each.
inline std::vector<BookedLine> bookedLines(std::uint64_t seed, int count, int lastDay, bool chinese) {
    static const std::vector<std::string> kChineseSummaries = {"货款", "工资", "手续费", "房租", "利息", "报销",
                                                               "退款", "水电费", "税款", "服务费"};
    static const std::vector<std::string> kEnglishSummaries = {"Invoice 1042 Lumora Ltd", "Salary May",
                                                               "Card fee", "Rent Kestrel House", "Interest",
                                                               "Refund order 77", "Utilities", "Transfer to savings"};
    static const std::vector<std::string> kParties = {"上海岚溪贸易有限公司", "北京青禾科技有限公司",
                                                      "广州石屿餐饮有限公司", "杭州云栈物流有限公司",
                                                      "深圳泊川电子有限公司"};
    static const std::vector<std::string> kTypes = {"支票", "电汇", "汇兑", "转账"};
    Random random(seed);
    std::vector<BookedLine> lines;
    std::int64_t balance = 5000000 + random.below(1000000);
    for (int i = 0; i < count; ++i) {
        BookedLine line;
        line.day = 1 + (i * lastDay) / count;
        line.hour = 8 + random.below(10);
        line.minute = random.below(60);
        line.second = random.below(60);
        const auto& summaries = chinese ? kChineseSummaries : kEnglishSummaries;
        line.summary = summaries[static_cast<std::size_t>(random.below(static_cast<int>(summaries.size())))];
        line.counterparty = kParties[static_cast<std::size_t>(random.below(static_cast<int>(kParties.size())))];
        line.settleType = kTypes[static_cast<std::size_t>(random.below(static_cast<int>(kTypes.size())))];
        line.settleNumber = std::to_string(1000 + random.below(90000));
        // Amounts from 0.01 to about 2,500,000.00, now and then above a million.
        std::int64_t cents = 1 + random.below(250000);
        if (random.below(4) == 0) cents *= 100 + random.below(900);
        if (random.below(2) == 0) line.debitCents = cents;
        else line.creditCents = cents;
        balance += line.creditCents - line.debitCents;
        line.balanceCents = balance;
        line.serial = 880000 + i;
        lines.push_back(line);
    }
    return lines;
}

inline std::string gridDate(const BookedLine& l) {
    return std::to_string(l.year) + "-" + std::to_string(l.month) + "-" + std::to_string(l.day);
}

inline std::string recode(const std::string& utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv");
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = out.data();
    const std::size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv");
    out.resize(out.size() - outLeft);
    return out;
}

inline std::size_t displayWidth(const std::string& utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += c < 0x80 ? 1 : 2;
        i += n;
    }
    return width;
}

}  // namespace corpus

// One column of a layout: its header and its text for a line.
struct CorpusColumn {
    std::string header;
    std::function<std::string(const BookedLine&)> cell;
};

// How a layout writes its lines.
struct LayoutShape {
    std::string name;
    char separator = ',';  // 0: fixed width
    std::vector<std::string> preamble;
    bool header = true;
    std::vector<CorpusColumn> columns;
    std::vector<std::string> trailer;
    int subtotalEvery = 0;                  // a 本页小计 row and the titles again after so many lines
    std::vector<std::string> subtotalCells; // the subtotal row's cells (padded to the width)
    std::vector<std::string> beginningRow;  // a row before the lines (an opening balance)
    CorpusEncoding encoding = CorpusEncoding::Utf8;
    bool quoteAll = false;
    std::function<void(const BookedLine&, TrueLine&)> settlement;  // the truth of the two settlement fields
    std::function<std::string(const BookedLine&)> summary;         // the truth of the summary
};

inline CorpusLayout writeLayout(const LayoutShape& shape, const std::vector<BookedLine>& booked) {
    using namespace corpus;
    std::vector<std::vector<std::string>> rows;
    const auto titles = [&] {
        std::vector<std::string> t;
        for (const auto& c : shape.columns) t.push_back(c.header);
        return t;
    };
    if (shape.header) rows.push_back(titles());
    if (!shape.beginningRow.empty()) rows.push_back(shape.beginningRow);
    CorpusLayout layout;
    layout.name = shape.name;
    for (std::size_t i = 0; i < booked.size(); ++i) {
        if (shape.subtotalEvery && i && i % static_cast<std::size_t>(shape.subtotalEvery) == 0) {
            rows.push_back(shape.subtotalCells);
            rows.push_back(titles());
        }
        std::vector<std::string> row;
        for (const auto& c : shape.columns) row.push_back(c.cell(booked[i]));
        rows.push_back(row);
        TrueLine truth;
        truth.date = gridDate(booked[i]);
        truth.summary = shape.summary ? shape.summary(booked[i]) : booked[i].summary;
        if (shape.settlement) shape.settlement(booked[i], truth);
        truth.debit = gridAmount(booked[i].debitCents);
        truth.credit = gridAmount(booked[i].creditCents);
        layout.lines.push_back(truth);
    }
    std::string text;
    for (const auto& p : shape.preamble) text += p + "\r\n";
    if (shape.separator == 0) {
        std::vector<std::size_t> widths(shape.columns.size(), 0);
        for (const auto& row : rows)
            for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
                widths[c] = std::max(widths[c], displayWidth(row[c]));
        for (const auto& row : rows) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c) {
                line += row[c];
                if (c + 1 < row.size()) line += std::string(widths[c] - displayWidth(row[c]) + 2, ' ');
            }
            text += line + "\r\n";
        }
    } else {
        for (const auto& row : rows) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c) {
                const std::string& v = row[c];
                const bool quote = shape.separator == ',' && (shape.quoteAll || v.find(',') != std::string::npos ||
                                                              v.find('"') != std::string::npos);
                if (c) line += shape.separator;
                if (quote) {
                    line += '"';
                    for (char ch : v) line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                    line += '"';
                } else {
                    line += v;
                }
            }
            text += line + "\r\n";
        }
    }
    for (const auto& t : shape.trailer) text += t + "\r\n";
    switch (shape.encoding) {
    case CorpusEncoding::Utf8: layout.bytes = text; break;
    case CorpusEncoding::Utf8Bom: layout.bytes = "\xEF\xBB\xBF" + text; break;
    case CorpusEncoding::Gb18030: layout.bytes = recode(text, "GB18030"); break;
    case CorpusEncoding::Utf16LeBom: layout.bytes = "\xFF\xFE" + recode(text, "UTF-16LE"); break;
    case CorpusEncoding::Utf16Le: layout.bytes = recode(text, "UTF-16LE"); break;
    }
    return layout;
}

}  // namespace brevantor::testing
