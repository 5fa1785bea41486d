// Summing the amount columns of the result grid.
#include "importrun/ResultTotals.h"

#include "core/CurrencyAmount.h"
#include "core/TextViews.h"
#include "textforms/NumberText.h"
#include "importrun/ResultGrid.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace brevantor::importrun {

namespace {

using Magnitude = unsigned __int128;

// Adds up amounts as whole ten-thousandths, so the sums have no binary rounding, and turns them
// into text. totalResultLines reads cells through cellAmount; both text functions split the
// magnitude and put the sign back themselves. Subtracting in the unsigned type also works for the
// lowest value, which has no positive counterpart.
Magnitude magnitudeOf(AmountSum value) {
    return value < 0 ? Magnitude(0) - static_cast<Magnitude>(value) : static_cast<Magnitude>(value);
}

// Fills the buffer from its end; the loop runs at least once, so zero gives "0".
QString wholeText(Magnitude value) {
    char digits[48];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    return QString::fromLatin1(p, static_cast<qsizetype>(end - p));
}

// Ten-thousandths with two decimals, the last two places rounded half away
// from zero (the grid's amounts have two decimals, so nothing is lost).
QString twoDecimalText(AmountSum tenThousandths) {
    // 12345 gives 123 cents, "1.23"; -50 gives "-0.01", while -49 rounds to zero cents and loses
    // its sign.
    const Magnitude cents = (magnitudeOf(tenThousandths) + 50) / 100;
    return (tenThousandths < 0 && cents != 0 ? QStringLiteral("-") : QString()) + wholeText(cents / 100) + "." +
           QString::number(static_cast<int>(cents % 100)).rightJustified(2, '0');
}

}  // namespace

std::int64_t cellAmount(const grid::GridModel& grid, int col, int row, QString& scratch) {
    // A column of amounts keeps their values: read without a text.
    if (const std::optional<std::int64_t> amount = grid.cellAmountValue(col, row)) return *amount;
    // Cells that keep texts hold the shown form "-1234.50", read digit by
    // digit; anything else (never written by the grid's number kind) goes
    // through the number reader.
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
        const auto number = textforms::readNumber(core::u16View(text));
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
    // The amounts a stretch of rows at a time where the columns keep values;
    // a stretch where they do not is read cell by cell.
    constexpr int kStretch = 4096;
    std::int64_t debits[kStretch];
    std::int64_t credits[kStretch];
    for (int first = 1; first <= totals.rows; first += kStretch) {
        const int count = std::min(kStretch, totals.rows - first + 1);
        const auto rows = static_cast<std::size_t>(count);
        if (grid.cellAmountValues(kDebitColumn, first, std::span(debits, rows)) &&
            grid.cellAmountValues(kCreditColumn, first, std::span(credits, rows))) {
            for (std::size_t i = 0; i < rows; ++i) {
                totals.debit += debits[i];
                totals.credit += credits[i];
            }
            continue;
        }
        for (int row = first; row < first + count; ++row) {
            totals.debit += cellAmount(grid, kDebitColumn, row, scratch);
            totals.credit += cellAmount(grid, kCreditColumn, row, scratch);
        }
    }
    return totals;
}

QString sumText(AmountSum tenThousandths) {
    const Magnitude magnitude = magnitudeOf(tenThousandths);
    QString text = wholeText(magnitude / 10000);
    if (const int fraction = static_cast<int>(magnitude % 10000); fraction != 0) {
        // Padding keeps leading zeros: 10500 leaves 500, "0500", trimmed to "05", giving "1.05". A
        // nonzero fraction ends the trimming before the text is empty.
        QString decimals = QString::number(fraction).rightJustified(4, '0');
        while (decimals.endsWith('0')) decimals.chop(1);
        text += '.' + decimals;
    }
    return tenThousandths < 0 ? '-' + text : text;
}

QString totalsLineText(const ResultTotals& totals) {
    return QString::fromUtf8("共 %1 行    借方合计：%2    贷方合计：%3")
        .arg(totals.rows)
        .arg(twoDecimalText(totals.debit), twoDecimalText(totals.credit));
}

}  // namespace brevantor::importrun
