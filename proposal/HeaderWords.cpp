// The header words of Chinese, English and German bank exports.
#include "proposal/detail/HeaderWords.h"

#include "formula/BuiltinFunctions.h"
#include "proposal/DateForms.h"

#include <vector>
#include <string>

namespace brevantor::proposal {

namespace {

using Words = std::vector<std::u16string_view>;

// The order within each list matters: headerRank returns the position, so earlier words win.
// Entries must be in lower case, since they are compared with a folded header. Each list is built
// once, on the first call that needs it, and the reference stays valid afterwards.
const Words& wordsOf(HeaderRole role) {
    switch (role) {
    case HeaderRole::Date:
        static const Words kWords1 = {u"交易日期", u"记账日期", u"交易时间", u"日期", u"入账日期", u"发生日期", u"交易创建时间",
                u"transaction date", u"date", u"booking date", u"posting date", u"buchungstag", u"buchungsdatum",
                u"datum", u"value date", u"valuta", u"wertstellung"};
        return kWords1;
    case HeaderRole::Summary:
        static const Words kWords2 = {u"摘要", u"用途", u"交易摘要", u"附言", u"交易类型", u"摘要说明", u"商品名称", u"description", u"details",
                u"transaction details", u"narrative", u"particulars", u"memo", u"verwendungszweck",
                u"buchungstext"};
        return kWords2;
    case HeaderRole::SettleType:
        static const Words kWords3 = {u"结算方式", u"凭证种类", u"票据种类", u"结算类型", u"凭证类型"};
        return kWords3;
    case HeaderRole::SettleNumber:
        static const Words kWords4 = {u"结算号", u"凭证号", u"票据号", u"支票号", u"凭证号码", u"结算号码", u"cheque no",
                u"cheque number", u"check no", u"check number", u"scheck-nr"};
        return kWords4;
    case HeaderRole::Debit:
        static const Words kWords5 = {u"借方发生额", u"借方金额", u"支出金额", u"支出", u"借方", u"付款金额", u"转出金额", u"debit",
                u"debit amount", u"withdrawal", u"withdrawals", u"money out", u"paid out", u"soll", u"belastung"};
        return kWords5;
    case HeaderRole::Credit:
        static const Words kWords6 = {u"贷方发生额", u"贷方金额", u"收入金额", u"收入", u"贷方", u"收款金额", u"转入金额", u"credit",
                u"credit amount", u"deposit", u"deposits", u"money in", u"paid in", u"haben", u"gutschrift"};
        return kWords6;
    case HeaderRole::Amount:
        static const Words kWords7 = {u"交易金额", u"金额", u"发生额", u"金额(元)", u"金额（元）", u"amount", u"transaction amount", u"betrag",
                u"umsatz", u"betrag (eur)"};
        return kWords7;
    case HeaderRole::Balance:
        static const Words kWords8 = {u"余额", u"账户余额", u"可用余额", u"当前余额", u"balance", u"running balance", u"saldo",
                u"kontostand"};
        return kWords8;
    case HeaderRole::Flag:
        static const Words kWords9 = {u"借贷标志", u"借贷", u"借/贷", u"收/支", u"收支", u"方向", u"交易方向", u"借贷方向", u"dr/cr",
                u"d/c", u"cr/dr", u"soll/haben", u"s/h"};
        return kWords9;
    }
    // A role outside the cases has no words, so no header ranks for it.
    static const Words kNone;
    return kNone;
}

// Ranks of headers that hold a word rather than being one.
constexpr int kHeldRank = 100;

// Trims and lowers only A to Z; Chinese text and other letters pass unchanged.
std::u16string folded(std::u16string_view text) {
    std::u16string s(formula::builtinTrim(text));
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

}  // namespace

// A lower rank is a better match, and nothing means the header does not speak for the role. The
// first pass wants the whole header to equal a word: "Transaction Date" has rank 7 for Date.
std::optional<int> headerRank(std::u16string_view header, HeaderRole role) {
    const std::u16string h = folded(header);
    if (h.empty()) return std::nullopt;
    int rank = 0;
    for (std::u16string_view word : wordsOf(role)) {
        if (h == word) return rank;
        ++rank;
    }
    // A header that holds one of the words ("借方发生额(支取)", "账户余额"):
    // after every exact one, the longest word first.
    std::optional<int> held;
    // The longest held word decides: "Value Date (UTC)" holds "date" and then "value date", so the
    // rank is 100 + 14 = 114.
    std::size_t longest = 0;
    rank = 0;
    for (std::u16string_view word : wordsOf(role)) {
        // The strict comparison keeps the earlier of two held words of equal length.
        if (word.size() >= 2 && word.size() > longest && h.find(word) != std::u16string::npos) {
            longest = word.size();
            // The offset puts held words behind exact ones only while each list has no more than
            // 100 words.
            held = kHeldRank + rank;
        }
        ++rank;
    }
    return held;
}

// The whole trimmed value must equal a word, in either case: "DR" gives true and "Cr" false. An
// unknown or empty value gives nothing, which is not the same as false, so a caller must test for
// a value before using it.
std::optional<bool> flagSaysOut(std::u16string_view value) {
    const std::u16string v = folded(value);
    for (std::u16string_view out : {u"借", u"d", u"dr", u"支", u"支出", u"出", u"debit", u"s", u"付"})
        if (v == out) return true;
    for (std::u16string_view in : {u"贷", u"c", u"cr", u"收", u"收入", u"入", u"credit", u"h"})
        if (v == in) return false;
    return std::nullopt;
}

}  // namespace brevantor::proposal
