// Summing the amount columns of the result grid.
#include "importrun/ResultTotals.h"

#include "core/CurrencyAmount.h"
#include "core/TextViews.h"
#include "formula/NumberText.h"
#include "importrun/ResultGrid.h"

#include <string_view>

namespace brevantor::importrun {

namespace {

// Ten-thousandths with two decimals, the last two places rounded half away
// from zero (the grid's amounts have two decimals, so nothing is lost).
QString twoDecimalText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    const std::uint64_t cents = (magnitude + 50) / 100;
    return (negative && cents != 0 ? QStringLiteral("-") : QString()) + QString::number(cents / 100) + "." +
           QString::number(cents % 100).rightJustified(2, '0');
}

}  // namespace

std::int64_t cellAmount(const grid::GridModel& grid, int col, int row, QString& scratch) {
    // Cells hold the shown form "-1234.50", read digit by digit; anything
    // else (never written by the grid's number kind) goes through the number
    // reader.
    static constexpr std::int64_t kScale[] = {10000, 1000, 100, 10, 1};
    const QStringView text = grid.cellTextView(col, row, scratch);
    if (text.isEmpty()) return 0;
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const bool negative = *p == u'-';
    if (negative) ++p;
    auto digit = [](char16_t c) { return static_cast<unsigned>(c - u'0') < 10; };
    std::int64_t units = 0;
    int whole = 0, decimals = 0;
    for (; p != end && digit(*p) && whole < 15; ++p, ++whole) units = units * 10 + (*p - u'0');
    if (p != end && *p == u'.')
        for (++p; p != end && digit(*p) && decimals < 4; ++p, ++decimals) units = units * 10 + (*p - u'0');
    if (p != end || whole == 0) {
        const auto number = formula::readNumber(core::u16View(text));
        const auto amount = number ? core::currencyFromDouble(*number) : std::nullopt;
        return amount ? *amount : 0;
    }
    units *= kScale[decimals];
    return negative ? -units : units;
}

ResultTotals totalResultLines(const grid::GridModel& grid) {
    ResultTotals totals;
    totals.rows = grid.maxRows();
    QString scratch;
    for (int row = 1; row <= totals.rows; ++row) {
        totals.debit += cellAmount(grid, kDebitColumn, row, scratch);
        totals.credit += cellAmount(grid, kCreditColumn, row, scratch);
    }
    return totals;
}

QString totalsLineText(const ResultTotals& totals) {
    return QString::fromUtf8("共 %1 行    借方合计：%2    贷方合计：%3")
        .arg(totals.rows)
        .arg(twoDecimalText(totals.debit), twoDecimalText(totals.credit));
}

}  // namespace brevantor::importrun
