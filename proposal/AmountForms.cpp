// Reading bank amounts, and the formulas that make them readable.
#include "proposal/AmountForms.h"

#include "formula/BuiltinFunctions.h"
#include "proposal/DateForms.h"
#include "proposal/detail/FormulaTexts.h"

namespace brevantor::proposal {

namespace {

// Reads one bank cell into a magnitude with flags for the marks around it, and writes formula
// texts that take the same marks off a column on the grid. Reading works from the outside in:
// suffix, parentheses, sign, currency sign, and then a strict digit reader that refuses whatever
// is left over. The formula side only joins strings and evaluates nothing here. Both sides have to
// agree on what a mark is, or a row read one way here would show another amount on the grid.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// digits := d+ | d{1,3} (G d{3})+, then nothing or D and one or two
// digits, and nothing after.
std::optional<std::int64_t> readMagnitude(std::u16string_view s, char16_t group, char16_t decimal,
                                          bool& decimals) {
    std::int64_t whole = 0;
    std::size_t pos = 0, run = 0, groups = 0, digits = 0;
    bool grouped = false;
    while (pos < s.size() && (isDigit(s[pos]) || s[pos] == group)) {
        if (s[pos] == group) {
            // The first group mark may follow one to three digits, later ones exactly three, so
            // "1234,567" and "1,23,456" fail here. The last group has no mark after it and is
            // checked below the loop, which is what refuses "12,34".
            if (run == 0 || (grouped && run != 3) || (!grouped && run > 3)) return std::nullopt;
            grouped = true;
            run = 0;
            ++groups;
        } else {
            // Fourteen digits at most keep the scaling by 10000 below 10^18, which an int64 holds.
            if (++digits > 14) return std::nullopt;
            whole = whole * 10 + (s[pos] - u'0');
            ++run;
        }
        ++pos;
    }
    if (digits == 0 || (grouped && run != 3)) return std::nullopt;
    decimals = pos < s.size();
    if (!decimals) return whole * 10000;
    // n counts the characters after the mark. The tests stand in this order so that s[pos + 1] is
    // looked at only when n is at least 1, and s[pos + 2] only when n is 2.
    const std::size_t n = s.size() - pos - 1;
    if (s[pos] != decimal || n < 1 || n > 2 || !isDigit(s[pos + 1]) || (n == 2 && !isDigit(s[pos + 2])))
        return std::nullopt;
    // "1,234.5" gives 12340000 + 5000 = 12345000; a second decimal not written counts as zero.
    return whole * 10000 + (s[pos + 1] - u'0') * 1000 + (n == 2 ? (s[pos + 2] - u'0') * 100 : 0);
}

std::u16string iif(const std::u16string& test, const std::u16string& yes, const std::u16string& no) {
    return u"iif(" + test + u"," + yes + u"," + no + u")";
}

// x without its first `c` (x when there is none): x & c always holds one,
// so its position is found on every row.
std::u16string withoutFirst(const std::u16string& x, char16_t c) {
    // For "1.234" and a dot the position is 2, giving "1" and "234". Without a dot it is the
    // length plus one, so left keeps everything and mid starts past the end. x is written out four
    // times, so nested calls make the text grow quickly.
    const std::u16string at = u"instr(1," + x + u"&" + quoted(std::u16string(1, c)) + u"," +
                              quoted(std::u16string(1, c)) + u")";
    return u"left(" + x + u"," + at + u"-1)&mid(" + x + u"," + at + u"+1,255)";
}

}  // namespace

std::optional<AmountCell> readAmountCell(std::u16string_view text, DecimalMark mark) {
    std::u16string_view s = formula::builtinTrim(text);
    AmountCell cell;
    // This has to come before the sign is taken off: a lone "-" would lose its dash and then fail
    // as a number without digits.
    if (s.find_first_not_of(u'-') == std::u16string_view::npos) {
        cell.empty = true;
        return cell;
    }
    for (std::u16string_view suffix : {u"DR", u"CR", u"Dr", u"Cr"}) {
        // The strict size test leaves a bare "DR" whole, and it then fails as a number. The second
        // trim lets "100.00 DR" be read like "100.00DR".
        if (s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix) {
            cell.suffix = suffix;
            s = formula::builtinTrim(s.substr(0, s.size() - suffix.size()));
            break;
        }
    }
    if (s.size() >= 2 && s.front() == u'(' && s.back() == u')') {
        cell.parentheses = true;
        s = s.substr(1, s.size() - 2);
    }
    // The sign is looked for before the currency sign, so "-¥5.00" is read and "¥-5.00" is
    // refused. A "+" is dropped and leaves no flag.
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
        cell.minus = s.front() == u'-';
        s.remove_prefix(1);
    }
    if (!s.empty() && (s.front() == u'¥' || s.front() == u'￥')) {
        cell.currencySign = true;
        s.remove_prefix(1);
    }
    const auto units = mark == DecimalMark::Dot ? readMagnitude(s, u',', u'.', cell.decimals)
                                                : readMagnitude(s, u'.', u',', cell.decimals);
    // Parentheses together with a minus or a suffix would mark the amount twice, so such a cell is
    // refused. The units carry no sign; callers must look at the flags.
    if (!units || (cell.parentheses && (cell.minus || !cell.suffix.empty()))) return std::nullopt;
    cell.units = *units;
    return cell;
}

std::u16string readableAmount(const std::u16string& text, DecimalMark mark) {
    if (mark == DecimalMark::Dot) return text;
    // "1.234.567,89": the whole part before the comma without its grouping
    // dots (two at most: below a thousand million), a point, the decimals.
    // A text without a comma ends in a point, which the grid reads as no
    // number, as it reads "" and "-".
    const std::u16string comma = u"instr(1," + text + u"&',',',')";
    const std::u16string whole = u"left(" + text + u"," + comma + u"-1)";
    const std::u16string decimals = u"mid(" + text + u"," + comma + u"+1,255)";
    // "1.234.567,89" has its comma at 10, so the pieces are "1.234.567" and "89", and the result
    // is "1234567.89".
    return withoutFirst(withoutFirst(whole, u'.'), u'.') + u"&'.'&" + decimals;
}

// The two amount texts are meant to be chosen between by `out`: inAmount may still carry the mark
// on a row where `out` is true.
AmountFormulas amountFormulas(const std::u16string& cell, DecimalMark mark, OutMark outMark,
                              std::u16string_view debitSuffix, std::u16string_view creditSuffix) {
    AmountFormulas f;
    switch (outMark) {
    case OutMark::None:
        f.out = u"1=0";
        f.outAmount = u"'0'";
        f.inAmount = readableAmount(cell, mark);
        break;
    case OutMark::Minus:
        f.out = u"left(" + cell + u",1)='-'";
        f.outAmount = readableAmount(u"mid(" + cell + u",2,255)", mark);
        f.inAmount = readableAmount(cell, mark);
        break;
    case OutMark::Parentheses:
        f.out = u"left(" + cell + u",1)='('";
        // "(1,234.50)" is 10 long, so 8 characters from the second are taken. The iif keeps the
        // length from going negative for a cell of one character or none.
        f.outAmount = readableAmount(
            u"mid(" + cell + u",2," + iif(u"len(" + cell + u")>1", u"len(" + cell + u")-2", u"0") + u")", mark);
        f.inAmount = readableAmount(cell, mark);
        break;
    case OutMark::Suffix: {
        const std::u16string dr = u"instr(1," + cell + u"," + quoted(debitSuffix) + u")";
        const std::u16string cr = u"instr(1," + cell + u"," + quoted(creditSuffix) + u")";
        f.out = dr + u">0";
        f.outAmount = readableAmount(u"left(" + cell + u"," + iif(dr + u">0", dr + u"-1", u"0") + u")", mark);
        // Without a credit suffix the whole cell is kept, so an amount with neither suffix counts
        // as received, as readRow also takes it.
        f.inAmount =
            readableAmount(u"left(" + cell + u"," + iif(cr + u">0", cr + u"-1", u"len(" + cell + u")") + u")", mark);
        break;
    }
    }
    return f;
}

}  // namespace brevantor::proposal
