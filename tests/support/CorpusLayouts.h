// The layouts of the generated corpus (LayoutCorpus.h): each a bank's way of
// writing the same kind of lines, with invented names and numbers.
#pragma once

#include "LayoutCorpus.h"

namespace brevantor::testing {

namespace corpus {

using Cell = std::function<std::string(const BookedLine&)>;

// Takes month, day, hour, minute and second, and for two-digit years the remainder of year by 100,
// so what it is given here stays below 100.
inline std::string pad(int n) { return twoDigits(n); }
inline const Cell kEightDigits = [](const BookedLine& l) { return std::to_string(l.year) + pad(l.month) + pad(l.day); };
inline const Cell kIso = [](const BookedLine& l) { return std::to_string(l.year) + "-" + pad(l.month) + "-" + pad(l.day); };
// Month and day go without pad, so 2 May 2023 gives "2023/5/2" and the width of the cell changes
// from line to line.
inline const Cell kSlashShort = [](const BookedLine& l) {
    return std::to_string(l.year) + "/" + std::to_string(l.month) + "/" + std::to_string(l.day);
};
inline const Cell kChineseDate = [](const BookedLine& l) {
    return std::to_string(l.year) + "年" + pad(l.month) + "月" + pad(l.day) + "日";
};
inline const Cell kDotIso = [](const BookedLine& l) { return std::to_string(l.year) + "." + pad(l.month) + "." + pad(l.day); };
// Calls kIso when a line is written, so a change to kIso also changes the date half of this cell.
inline const Cell kIsoTime = [](const BookedLine& l) {
    return kIso(l) + " " + pad(l.hour) + ":" + pad(l.minute) + ":" + pad(l.second);
};
inline const Cell kTime = [](const BookedLine& l) { return pad(l.hour) + ":" + pad(l.minute) + ":" + pad(l.second); };
inline const Cell kDaySlash = [](const BookedLine& l) { return pad(l.day) + "/" + pad(l.month) + "/" + std::to_string(l.year); };
inline const Cell kMonthSlash = [](const BookedLine& l) { return pad(l.month) + "/" + pad(l.day) + "/" + std::to_string(l.year); };
inline const Cell kDayDot = [](const BookedLine& l) { return pad(l.day) + "." + pad(l.month) + "." + std::to_string(l.year); };
// year % 100 keeps the last two digits: 2023 gives 23, and 2 May becomes "02.05.23".
inline const Cell kDayDotShort = [](const BookedLine& l) { return pad(l.day) + "." + pad(l.month) + "." + pad(l.year % 100); };
inline const Cell kDayMonthName = [](const BookedLine& l) {
    static const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The month indexes the table directly, so it must lie in 1 to 12; anything else reads outside
    // the array. The table is fixed English text, so the locale has no influence.
    return pad(l.day) + " " + kNames[l.month - 1] + " " + std::to_string(l.year);
};
inline const Cell kDayMonthUpper = [](const BookedLine& l) {
    static const char* kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return pad(l.day) + "-" + kNames[l.month - 1] + "-" + std::to_string(l.year);
};

inline const Cell kSummary = [](const BookedLine& l) { return l.summary; };
inline const Cell kParty = [](const BookedLine& l) { return l.counterparty; };
// The product is taken modulo 100000 before 100000 is added, so a non-negative serial gives six
// digits from 100000 to 199999. Serial 15 gives 105, then 100105, and the cell "62220100105".
// Serials 100000 apart give the same account.
inline const Cell kAccount = [](const BookedLine& l) { return "62220" + std::to_string(l.serial * 7 % 100000 + 100000); };
inline const Cell kSerial = [](const BookedLine& l) { return std::to_string(l.serial); };
inline const Cell kCny = [](const BookedLine&) { return std::string("人民币"); };
inline const Cell kSettleType = [](const BookedLine& l) { return l.settleType; };
// The two zeros are part of the expected value too: columnsTruth and numberOnlyTruth add the same
// "00". A number 12345678 is written "0012345678", and a reading that turns the column into a
// number loses the zeros and no longer matches as text.
inline const Cell kSettleNumber = [](const BookedLine& l) { return "00" + l.settleNumber; };
// Writes the number without the added zeros, which is why shapes using this cell or kSettleBlank
// pair it with combinedTruth.
inline const Cell kSettleDash = [](const BookedLine& l) { return l.settleType + "-" + l.settleNumber; };
inline const Cell kSettleBlank = [](const BookedLine& l) { return l.settleType + " " + l.settleNumber; };

// An amount column of one side, zero written as `zero`.
inline Cell side(bool out, bool grouped, std::string zero = "", std::string prefix = "") {
    // Captures by value, because the returned function outlives the parameters and must own its
    // copies of zero and prefix.
    return [=](const BookedLine& l) {
        const std::int64_t c = out ? l.debitCents : l.creditCents;
        // A zero amount gives the placeholder alone, without the prefix. With "----" and "¥",
        // 123450 cents give "¥1,234.50" when grouped, while the empty side stays "----".
        return c ? prefix + centsText(c, grouped) : zero;
    };
}
// The same choice of side as in side(), but with ',' and '.' handed to centsText for the 1.234,56
// form; an empty side is always an empty cell.
inline Cell commaSide(bool out) {
    return [=](const BookedLine& l) {
        const std::int64_t c = out ? l.debitCents : l.creditCents;
        return c ? centsText(c, true, ',', '.') : std::string();
    };
}
// Unlike side(), a zero balance is still written as a number, since a balance of nothing is a
// value and not a missing amount.
inline Cell balance(bool grouped) { return [=](const BookedLine& l) { return centsText(l.balanceCents, grouped); }; }
inline Cell commaBalance() { return [](const BookedLine& l) { return centsText(l.balanceCents, true, ',', '.'); }; }
// The sum equals the amount as long as one of the two sides is zero. It no longer tells money out
// from money in, so each shape using it also has a flag() column.
inline Cell magnitude(bool grouped, std::string prefix = "") {
    return [=](const BookedLine& l) { return prefix + centsText(l.debitCents + l.creditCents, grouped); };
}
inline Cell signedAmount(bool grouped) {
    // Credit minus debit makes money out negative: a debit of 123450 cents and no credit hands
    // -123450 to centsText.
    return [=](const BookedLine& l) { return centsText(l.creditCents - l.debitCents, grouped); };
}
inline Cell commaSigned() {
    return [](const BookedLine& l) { return centsText(l.creditCents - l.debitCents, true, ',', '.'); };
}
inline Cell parenthesised() {
    return [](const BookedLine& l) {
        // The debit decides: 123450 cents out gives "(1,234.50)", and a line without a debit shows
        // its credit bare. A line with both sides set would show the debit alone.
        return l.debitCents ? "(" + centsText(l.debitCents, true) + ")" : centsText(l.creditCents, true);
    };
}
inline Cell suffixed(std::string dr, std::string cr, std::string gap) {
    return [=](const BookedLine& l) {
        return l.debitCents ? centsText(l.debitCents, true) + gap + dr : centsText(l.creditCents, true) + gap + cr;
    };
}
inline Cell flag(std::string out, std::string in) {
    // Tests the debit and nothing else, so a line with no amount on either side gets the mark for
    // money in.
    return [=](const BookedLine& l) { return l.debitCents ? out : in; };
}

// The expected settlement values where one column holds type and number together. Shapes that
// write no settlement column pass {} in this place.
inline void combinedTruth(const BookedLine& l, TrueLine& t) {
    t.settleType = l.settleType;
    t.settleNumber = l.settleNumber;
}
// Goes with separate kSettleType and kSettleNumber columns. The "00" must stay the same as in
// kSettleNumber, or every line of those shapes counts as wrong.
inline void columnsTruth(const BookedLine& l, TrueLine& t) {
    t.settleType = l.settleType;
    t.settleNumber = "00" + l.settleNumber;
}
// For shapes with a number column but no type column; settleType is left as the caller set it.
inline void numberOnlyTruth(const BookedLine& l, TrueLine& t) { t.settleNumber = "00" + l.settleNumber; }

// The rows hold an account number and two dates, so digits or a date alone do not make a row a
// booked line. The last entry is an empty row before the header.
inline std::vector<std::string> chinesePreamble(const std::string& bank) {
    return {bank + "对公账户交易明细", "账号:6222 0210 0011 4477", "户名:青禾岚溪科技有限公司",
            "查询期间:2023-05-01 至 2023-05-31", ""};
}

}  // namespace corpus

// The layout shapes; each writes `lines` lines of its own invented data.
inline std::vector<LayoutShape> corpusShapes() {
    using namespace corpus;
    // The order matters: corpusLayouts derives the first argument of bookedLines from the index,
    // so a shape inserted in the middle changes that argument for every shape after it. Adding at
    // the end leaves the others as they are.
    std::vector<LayoutShape> s;
    // The parameter names its type, which lets each call below pass a bare braced list filled in
    // by position. A value left out or swapped shifts the meaning of those after it.
    const auto add = [&](LayoutShape shape) { s.push_back(std::move(shape)); };

    // The trailer is raw text with its own separators and quotes, so it must be adapted by hand
    // when a column is added. Here five commas put "99,999.00" in the sixth field, 借方发生额, the next
    // total falls under 贷方发生额, and the row has ten fields like the header.
    add({"large bank corporate csv, 借方发生额/贷方发生额, preamble, 合计", ',', chinesePreamble("某大型银行"), true,
         {{"交易日期", kEightDigits}, {"交易时间", kTime}, {"凭证种类", kSettleType}, {"凭证号", kSettleNumber},
          {"摘要", kSummary}, {"借方发生额", side(true, true)}, {"贷方发生额", side(false, true)},
          {"余额", balance(true)}, {"对方户名", kParty}, {"对方账号", kAccount}},
         {"合计,,,,,\"99,999.00\",\"88,888.00\",,,"}, 0, {}, {}, CorpusEncoding::Utf8, false, columnsTruth, {}});
    add({"large bank corporate GB18030 tab, 支出金额/收入金额, 结算方式-号", '\t', chinesePreamble("某商业银行"), true,
         {{"交易日期", kIso}, {"结算方式", kSettleDash}, {"摘要", kSummary}, {"支出金额", side(true, false)},
          {"收入金额", side(false, false)}, {"账户余额", balance(false)}, {"对方户名", kParty}},
         {"合计\t\t\t12345.00\t23456.00\t\t"}, 0, {}, {}, CorpusEncoding::Gb18030, false, combinedTruth, {}});
    // The subtotal row has seven cells, one for each column, with 1000.00 under 交易金额 and nothing
    // under 借贷标志: an amount without a side. The 40 in the trailer is fixed text and does not
    // follow the number of lines asked for.
    add({"rural bank GB18030 tab, 借贷标志 借/贷, page subtotals with titles again", '\t',
         {"某农村商业银行账户明细", "账号\t7001 2233 4455", ""}, true,
         {{"记账日期", kIso}, {"流水号", kSerial}, {"摘要", kSummary}, {"借贷标志", flag("借", "贷")},
          {"交易金额", magnitude(false)}, {"余额", balance(false)}, {"对方户名", kParty}},
         {"#共计 40 笔"}, 15, {"本页小计", "", "", "", "1000.00", "", ""}, {}, CorpusEncoding::Gb18030, false, {}, {}});
    add({"rural credit union csv, 借贷 D/C, 2023/5/2 dates", ',', {"信用社交易流水", ""}, true,
         {{"交易日期", kSlashShort}, {"摘要", kSummary}, {"借贷", flag("D", "C")}, {"金额", magnitude(true)},
          {"余额", balance(true)}},
         {"合计,,,\"1,000.00\","}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    // Money in stands before money out here, so the sides can be told by their headers but not by
    // their order. The second preamble row contains the separator and splits into two fields like
    // data.
    add({"large bank |, 2023年05月02日 dates, 收入金额/支出金额", '|', {"某银行活期账户明细", "币种|人民币", ""}, true,
         {{"交易日期", kChineseDate}, {"收入金额", side(false, true)}, {"支出金额", side(true, true)},
          {"余额", balance(true)}, {"对方户名", kParty}, {"摘要", kSummary}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    // Both date columns use kIso and hold the same day, so a proposal may take either and still
    // match the true date.
    add({"large bank ; signed 交易金额, 记账日期 and 交易日期", ';', {}, true,
         {{"记账日期", kIso}, {"交易日期", kIso}, {"摘要", kSummary}, {"交易金额", signedAmount(false)},
          {"余额", balance(false)}, {"对方户名", kParty}},
         {}, 0, {}, {}, CorpusEncoding::Utf8Bom, false, {}, {}});
    // The side without an amount holds a lone "-", a sign without digits, which has to count as no
    // amount.
    add({"personal debit card csv, 2023.05.02, 收入/支出 with '-' for none", ',', {"个人账户交易明细", "卡号,6217****1234", ""},
         true,
         {{"交易日期", kDotIso}, {"交易时间", kTime}, {"收入", side(false, true, "-")}, {"支出", side(true, true, "-")},
          {"余额", balance(true)}, {"摘要", kSummary}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    add({"personal csv, ---- for no amount, ¥ amounts", ',', {}, true,
         {{"日期", kIso}, {"摘要", kSummary}, {"借方金额", side(true, true, "----", "¥")},
          {"贷方金额", side(false, true, "----", "¥")}, {"余额", balance(true)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    add({"corporate csv all quoted, 结算方式 '支票 12345678'", ',', chinesePreamble("某股份制银行"), true,
         {{"交易日期", kEightDigits}, {"结算方式", kSettleBlank}, {"用途", kSummary}, {"借方金额", side(true, false)},
          {"贷方金额", side(false, false)}, {"余额", balance(false)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, true, combinedTruth, {}});
    // The second trailer row has no separator and is a single field, while the 合计 row has all
    // seven with its totals under the two amount columns.
    add({"corporate GB18030 csv, 凭证种类/凭证号 and 合计 and # trailer", ',', chinesePreamble("某城市商业银行"), true,
         {{"交易日期", kIso}, {"凭证种类", kSettleType}, {"凭证号", kSettleNumber}, {"摘要", kSummary},
          {"借方发生额", side(true, true)}, {"贷方发生额", side(false, true)}, {"余额", balance(true)}},
         {"合计,,,,\"1,234.00\",\"2,345.00\",", "# 本明细仅供参考"}, 0, {}, {}, CorpusEncoding::Gb18030, false,
         columnsTruth, {}});
    add({"corporate tab, 借贷方向 借/贷 with time in the date", '\t', {}, true,
         {{"交易时间", kIsoTime}, {"摘要", kSummary}, {"借贷方向", flag("借", "贷")}, {"发生额", magnitude(true)},
          {"余额", balance(true)}, {"对方户名", kParty}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    // The page subtotal fills both 借方 and 贷方, where side() leaves a zero side empty. The
    // settlement number has no type column beside it, hence numberOnlyTruth.
    add({"corporate csv page subtotals, 借方/贷方, 结算号", ',', chinesePreamble("某政策性银行"), true,
         {{"交易日期", kEightDigits}, {"摘要", kSummary}, {"结算号", kSettleNumber}, {"借方", side(true, true)},
          {"贷方", side(false, true)}, {"余额", balance(true)}},
         {"合计,,,\"9.00\",\"8.00\","}, 12, {"本页小计", "", "", "1.00", "2.00", ""}, {},
         CorpusEncoding::Utf8, false, numberOnlyTruth, {}});
    // The 交易号 digits begin like a date without being one: serial 12 gives "20230501210", whose
    // first eight digits read as 1 May 2023. The fee column is numeric too, but holds 0.00 on
    // every line.
    add({"payment platform bill (alipay-like), 收/支 支出/收入, 金额（元）", ',',
         {"------------------------交易记录明细查询------------------------", "账号:[lanxi_demo@example.com]",
          "起始日期:[2023-05-01 00:00:00]    终止日期:[2023-06-01 00:00:00]",
          "---------------------------------交易记录明细列表------------------------------------"},
         true,
         {{"交易号", [](const BookedLine& l) { return "2023050" + std::to_string(l.serial) + "10"; }},
          {"交易创建时间", kIsoTime}, {"付款时间", kIsoTime}, {"交易对方", kParty}, {"商品名称", kSummary},
          {"金额（元）", magnitude(false)}, {"收/支", flag("支出", "收入")}, {"交易状态", [](const BookedLine&) { return std::string("交易成功"); }},
          {"服务费（元）", [](const BookedLine&) { return std::string("0.00"); }}},
         {"------------------------------------------------------------------------------------", "共40笔记录",
          "已收入:20笔,1234.00元", "待收入:0笔,0.00元"},
         0, {}, {}, CorpusEncoding::Gb18030, false, {}, {}});
    // The preamble has empty rows in its middle, so an empty row does not mean that the header
    // comes next. The summary stands under 交易类型, while 商品 holds "/" on every line.
    add({"payment platform bill (wechat-like), ¥ amounts, 交易类型", ',',
         {"支付账单明细", "昵称：[岚溪]", "起始时间：[2023-05-01 00:00:00] 终止时间：[2023-05-31 23:59:59]",
          "导出类型：[全部]", "", "共40笔记录", "收入：20笔 1234.00元", "支出：20笔 2345.00元", "",
          "----------------------账单明细列表--------------------"},
         true,
         {{"交易时间", kIsoTime}, {"交易类型", kSummary}, {"交易对方", kParty}, {"商品", [](const BookedLine&) { return std::string("/"); }},
          {"收/支", flag("支出", "收入")}, {"金额(元)", magnitude(false, "¥")},
          {"支付方式", [](const BookedLine&) { return std::string("零钱"); }},
          {"当前状态", [](const BookedLine&) { return std::string("支付成功"); }},
          {"交易单号", [](const BookedLine& l) { return "42000" + std::to_string(l.serial); }}},
         {}, 0, {}, {}, CorpusEncoding::Utf8Bom, false, {}, {}});
    add({"uk bank csv, Money Out/Money In, 02/05/2023 day first", ',', {}, true,
         {{"Date", kDaySlash}, {"Description", kSummary}, {"Money Out", side(true, true)},
          {"Money In", side(false, true)}, {"Balance", balance(true)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    // The same slashes as the shape above but month first, so 2 May is "05/02/2023" here and
    // "02/05/2023" there; a day above 12 settles which is meant. The sign of Amount and the Type
    // column state the side twice.
    add({"us bank csv, signed Amount, DEBIT/CREDIT type, 05/02/2023 month first, Check Number", ',', {}, true,
         {{"Posting Date", kMonthSlash}, {"Description", kSummary}, {"Amount", signedAmount(false)},
          {"Type", flag("DEBIT", "CREDIT")}, {"Balance", balance(false)}, {"Check Number", kSettleNumber}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, numberOnlyTruth, {}});
    add({"bank csv, 1,234.50 DR / CR suffix, 02 May 2023", ',', {"Account 4471 2210", "Statement period 01/05/2023 - 31/05/2023", ""},
         true, {{"Date", kDayMonthName}, {"Transaction Details", kSummary}, {"Amount", suffixed("DR", "CR", " ")},
                {"Balance", balance(true)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    add({"bank tab, 1234.50Dr suffix without blank, credits unmarked", '\t', {}, true,
         {{"Date", kIso}, {"Narrative", kSummary}, {"Amount", suffixed("Dr", "", "")}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    add({"bank csv, (1,234.50) for money out, 02-MAY-2023", ',', {}, true,
         {{"Date", kDayMonthUpper}, {"Description", kSummary}, {"Amount", parenthesised()},
          {"Balance", balance(true)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    // Buchungstext is the same word on every line here and the summary is under Verwendungszweck;
    // in the next shape Buchungstext carries the summary itself.
    add({"german bank ;, Betrag -1.234,56, Buchungstag/Valuta", ';', {"Kontoumsätze", "Konto;DE00 1234 5678 9012", ""},
         true,
         {{"Buchungstag", kDayDot}, {"Valuta", kDayDot}, {"Buchungstext", [](const BookedLine&) { return std::string("Überweisung"); }},
          {"Verwendungszweck", kSummary}, {"Betrag", commaSigned()}, {"Währung", [](const BookedLine&) { return std::string("EUR"); }}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    add({"german bank ;, Soll/Haben columns 1.234,56, 02.05.23", ';', {}, true,
         {{"Datum", kDayDotShort}, {"Buchungstext", kSummary}, {"Soll", commaSide(true)}, {"Haben", commaSide(false)},
          {"Saldo", commaBalance()}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    add({"german bank ;, S/H flag with Umsatz", ';', {}, true,
         {{"Buchungsdatum", kDayDot}, {"Verwendungszweck", kSummary}, {"Umsatz", [](const BookedLine& l) {
               // Written out here because magnitude() has no way to pass the ',' and '.'
               // separators; otherwise it is the same sum, with the side given by the S/H column.
               return centsText(l.debitCents + l.creditCents, true, ',', '.');
           }}, {"S/H", flag("S", "H")}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    // The opening row has five cells, matching the columns, with no date and a balance alone, so
    // it must not be counted as a booked line.
    add({"english tab, Debit/Credit columns, iso dates, opening balance row", '\t', {}, true,
         {{"Transaction Date", kIso}, {"Description", kSummary}, {"Debit", side(true, false)},
          {"Credit", side(false, false)}, {"Balance", balance(false)}},
         {}, 0, {}, {"", "Opening balance", "", "", "50000.00"}, CorpusEncoding::Utf8, false, {}, {}});
    add({"english |, Withdrawals/Deposits, month first", '|', {}, true,
         {{"Date", kMonthSlash}, {"Details", kSummary}, {"Withdrawals", side(true, true)},
          {"Deposits", side(false, true)}, {"Balance", balance(true)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    add({"excel unicode text (UTF-16 LE with mark, tab), Chinese corporate", '\t', {}, true,
         {{"交易日期", kIso}, {"摘要", kSummary}, {"借方发生额", side(true, false)}, {"贷方发生额", side(false, false)},
          {"余额", balance(false)}},
         {}, 0, {}, {}, CorpusEncoding::Utf16LeBom, false, {}, {}});
    // Without a byte order mark the encoding can be told only from the bytes themselves.
    add({"UTF-16 LE without a mark, tab, 借贷标志", '\t', {}, true,
         {{"交易日期", kEightDigits}, {"摘要", kSummary}, {"借贷标志", flag("借", "贷")}, {"金额", magnitude(false)}},
         {}, 0, {}, {}, CorpusEncoding::Utf16Le, false, {}, {}});
    // The separator is 0 because columns are told by position. In GB18030 a common Chinese
    // character takes two bytes, so positions counted in bytes and in characters differ.
    add({"fixed width, Chinese corporate", 0, {"某银行对账单", ""}, true,
         {{"交易日期", kEightDigits}, {"摘要", kSummary}, {"借方发生额", side(true, false)},
          {"贷方发生额", side(false, false)}, {"余额", balance(false)}},
         {}, 0, {}, {}, CorpusEncoding::Gb18030, false, {}, {}});
    // The Details cell replaces the summary with a text free of blanks, and the last function
    // repeats it as the expected summary. The two must be changed together.
    add({"fixed width, English", 0, {}, true,
         {{"Date", kIso}, {"Details", [](const BookedLine& l) { return "Ref" + std::to_string(l.serial); }},
          {"Debit", side(true, false)}, {"Credit", side(false, false)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, [](const BookedLine& l) { return "Ref" + std::to_string(l.serial); }});
    add({"corporate csv, 交易日期 and 起息日, 借方金额/贷方金额, 凭证种类-号 without header word number", ',', {}, true,
         {{"交易日期", kIso}, {"起息日", kIso}, {"结算方式", kSettleDash}, {"摘要", kSummary},
          {"借方金额", side(true, true)}, {"贷方金额", side(false, true)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, combinedTruth, {}});
    // The header texts are empty and the header flag is false, so the columns can be told only by
    // their contents.
    add({"no header line, 8-digit date, combined settlement, signed amount", ',', {}, false,
         {{"", kEightDigits}, {"", kSummary}, {"", kSettleDash}, {"", signedAmount(false)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, combinedTruth, {}});
    // corpusLayouts finds this shape by its exact name to limit the days to 12; renaming it here
    // alone would let days up to 28 in and make the dates decidable.
    add({"month first with no day above 12", ',', {}, true,
         {{"Date", kMonthSlash}, {"Description", kSummary}, {"Amount", signedAmount(false)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, {}});
    // The summary is padded with two blanks before and one after, and the last function expects
    // the same padding, so a reading that trims the text does not match.
    add({"large bank csv, 交易金额 signed with grouping, 摘要 padded", ',', {"明细", ""}, true,
         {{"交易日期", kIso}, {"摘要", [](const BookedLine& l) { return "  " + l.summary + " "; }},
          {"交易金额", signedAmount(true)}, {"账户余额", balance(true)}},
         {}, 0, {}, {}, CorpusEncoding::Utf8, false, {}, [](const BookedLine& l) { return "  " + l.summary + " "; }});
    // The opening and closing rows carry real dates, so a test for a date would let them in. What
    // sets them apart is that both amount cells are empty.
    add({"english csv, dated opening and closing balance rows, Paid out/Paid in", ',', {}, true,
         {{"Date", kDaySlash}, {"Description", kSummary}, {"Paid out", side(true, true)},
          {"Paid in", side(false, true)}, {"Balance", balance(true)}},
         {"31/05/2023,Closing balance,,,\"60,000.00\""}, 0, {}, {"01/05/2023", "Opening balance", "", "", "50,000.00"},
         CorpusEncoding::Utf8, false, {}, {}});
    add({"large bank csv, 借方发生额(支取)/贷方发生额(收入) headers, 账户余额", ',', chinesePreamble("某国有银行"), true,
         {{"交易日期", kEightDigits}, {"摘要", kSummary}, {"借方发生额(支取)", side(true, true)},
          {"贷方发生额(收入)", side(false, true)}, {"账户余额", balance(true)}, {"对方户名", kParty}},
         {}, 0, {}, {}, CorpusEncoding::Gb18030, false, {}, {}});
    // The opening row has a date and a balance but neither flag nor amount, whereas flag() writes
    // 借 or 贷 on every booked line.
    add({"rural bank tab, 上日余额 row without a flag, 借/贷 flag", '\t', {"某农商银行账户明细", ""}, true,
         {{"交易日期", kIso}, {"摘要", kSummary}, {"借贷标志", flag("借", "贷")}, {"交易金额", magnitude(true)},
          {"余额", balance(true)}},
         {}, 0, {}, {"2023-05-01", "上日余额", "", "", "50,000.00"}, CorpusEncoding::Gb18030, false, {}, {}});
    return s;
}

// The corpus: every shape with `lines` lines of its own (the last-but-two
// shape keeps its days at 12 and below, so its day and month cannot be told
// apart).
inline std::vector<CorpusLayout> corpusLayouts(int lines = 40) {
    std::vector<CorpusLayout> layouts;
    const auto shapes = corpusShapes();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // Chosen by name, so the shape may move within the list without losing its limit.
        const bool ambiguous = shapes[i].name == "month first with no day above 12";
        // Looks at the first byte of the first header: 交 starts with 0xE4 in UTF-8, while Date and
        // the German Datum are below 0x80 and count as english. The cast is needed because a
        // signed char would make 0xE4 negative and so below 0x80. An empty header is handled
        // first, since its terminating zero would also pass as english.
        const bool english = shapes[i].columns.front().header.empty() ? false
                             : static_cast<unsigned char>(shapes[i].columns.front().header[0]) < 0x80;
        // 1000 + i gives each shape a different first argument, starting at 1000. A highest day of
        // 28 exists in every month, and 12 keeps day and month interchangeable.
        auto booked = corpus::bookedLines(1000 + i, lines, ambiguous ? 12 : 28, !english);
        layouts.push_back(writeLayout(shapes[i], booked));
    }
    return layouts;
}

}  // namespace brevantor::testing
