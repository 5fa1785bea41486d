// The forms in which banks write an amount: the decimal mark ("1,234.50" or
// "1.234,50"), a currency sign, an empty amount written as nothing, "-" or
// "----", and the marks of money paid out: a leading "-", parentheses, a
// "DR" suffix (a "CR" suffix for money received). A cell is read only when
// it is wholly such an amount, with at most two decimals; a column of whole
// numbers is taken for amounts only where its header says so (ColumnPlan),
// so that a document number or a count is never taken for one. And the formula texts that turn such a
// column into a text the result grid reads as the amount.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevantor::proposal {

enum class DecimalMark { Dot, Comma };

struct AmountCell {
    bool empty = false;         // nothing, "-", "----": no amount
    std::int64_t units = 0;     // the magnitude in ten-thousandths
    bool minus = false;         // a leading "-"
    bool parentheses = false;   // "(1,234.50)"
    std::u16string suffix;      // "DR", "CR", "Dr", "Cr" or empty
    bool currencySign = false;  // "¥" or "￥"
    bool decimals = false;      // one or two decimals written
};

/// The cell read as an amount with the decimal mark, blanks around ignored.
std::optional<AmountCell> readAmountCell(std::u16string_view text, DecimalMark mark);

/// How a column of amounts says money paid out.
enum class OutMark { None, Minus, Parentheses, Suffix };

/// Formula texts over `cell`, a text expression of the column's value
/// without blanks around it.
struct AmountFormulas {
    std::u16string out;  // a truth value: the row's amount is money paid out
    std::u16string outAmount;  // the text of that amount, without its mark
    std::u16string inAmount;   // the text of an amount received
};

/// The formulas of a column written with `mark` and money out marked by
/// `outMark` (`debitSuffix`/`creditSuffix` for OutMark::Suffix).
AmountFormulas amountFormulas(const std::u16string& cell, DecimalMark mark, OutMark outMark,
                              std::u16string_view debitSuffix = u"DR", std::u16string_view creditSuffix = u"CR");

/// A text expression the result grid reads as the amount of `text`, an
/// expression of an unmarked amount written with `mark`.
std::u16string readableAmount(const std::u16string& text, DecimalMark mark);

}  // namespace brevantor::proposal
