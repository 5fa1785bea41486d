// The result texts of compiled values against those of the reference values:
// for every kind of value, failures and blank formulas, each of the six
// result columns must get the same text, and the grid the same cell, whether
// the value came from the reference evaluator or from compiled evaluation.
#include "core/CurrencyAmount.h"
#include "formula/CompiledValue.h"
#include "textforms/DateText.h"
#include "formula/FormulaResult.h"
#include "textforms/Utf.h"
#include "grid/GridCellKind.h"
#include "grid/GridModel.h"
#include "grid/GridModelFastEntry.h"
#include "importrun/ResultGrid.h"
#include "importrun/detail/ResultText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace brevantor::importrun {
namespace {

using formula::FormulaValue;

std::vector<FormulaValue> sampleValues() {
    std::vector<FormulaValue> values = {
        FormulaValue::number(0), FormulaValue::number(-0.0), FormulaValue::number(1234.56),
        FormulaValue::number(-0.00005), FormulaValue::number(0.12345), FormulaValue::number(1e300),
        FormulaValue::number(999999999999.995), FormulaValue::integer(-2), FormulaValue::boolean(true),
        FormulaValue::boolean(false), FormulaValue::date(37791), FormulaValue::date(37791.5), FormulaValue::date(0),
        FormulaValue::date(-1.25),
    };
    for (const char* text : {"", "-", "abc", "2003-06-19", "2003-6-19", "1899-12-30", "2003-02-29", "1980-01-01",
                             "2101-01-01", "13:05", "-1234.56", "1234.5", "0", "-0", "-0.00", "12.", "007.10",
                             "0.00005", "1.23456", "12345678901234", "123456789012345", "1234567890123.45",
                             "99999999999999.9999", "1,234.50", " 12 ", "+5", ".5", "1E+3", "\u00A5100", "1e400",
                             "999999999999.99", "999999999999.995", "-999999999999.99", "1000000000000", "0.00",
                             "-0.01", "0.10", "12.30", "-12.30", "100.00", "00.50", "5.", "-5.00", "1234.567",
                             // more digits than 64 bits hold, whole or after the point
                             "99999999999999999999999999.99", "-99999999999999999999999999",
                             "1.1234567890123456789012345", "0.00000000000000000000001"})
        values.push_back(FormulaValue::text(textforms::toUtf16(text)));
    values.push_back(FormulaValue::text(std::u16string(300, u'长')));
    // Dates spelt yyyy-MM-dd and their near misses, the date column's fast reading.
    for (const char* text : {"2003/06/19", "2003.06.19", "2003-06/19", "2004-02-29", "2100-02-29", "2000-02-29",
                             "1900-02-29", "0099-01-01", "0100-01-01", "2003-13-01", "2003-00-01", "2003-01-00",
                             "2003-04-31", "2003-12-31", "2003-06-1a", "2003年06月19", "20030619", " 2003-06-19",
                             "2003-06-19 ", "2003-06-19　", "9999-12-31", "a003-06-19", "2003-6-019", "2003--6-19",
                             "2003-06-1:", "2003-06-1/", "200:-06-19", "2003-0:-19", "2003-06-\u00b919"})
        values.push_back(FormulaValue::text(textforms::toUtf16(text)));
    for (int day = 0; day < 800; ++day) {  // every day of 2003 and 2004, and days that do not exist
        char text[40];  // room for any int, as the compiler checks
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2003 + day / 400, 1 + day / 32 % 12, 1 + day % 32);
        values.push_back(FormulaValue::text(textforms::toUtf16(text)));
    }
    std::mt19937 rng(11);
    for (int i = 0; i < 3000; ++i) {
        const long long cents = static_cast<long long>(rng() % 2000000000) - 1000000000;
        const std::string digits = std::to_string(cents / 100) + "." +
                                   std::to_string(100 + std::llabs(cents % 100)).substr(1, 1 + rng() % 2);
        values.push_back(FormulaValue::text(textforms::toUtf16((cents < 0 && cents > -100 ? "-" : "") + digits)));
        values.push_back(FormulaValue::number(static_cast<double>(cents) / (rng() % 2 ? 100 : 1000)));
    }
    return values;
}

TEST(CompiledResultText, EveryColumnGetsTheReferenceText) {
    formula::TextArena arena;
    const formula::CompiledValue failed{};
    const formula::FormulaResult failure = formula::FormulaResult::failure(u"x");
    for (int col = 1; col <= kResultColumnCount; ++col) {
        EXPECT_EQ(resultText(col, nullptr, arena), resultText(col, nullptr)) << col;
        EXPECT_EQ(resultText(col, &failed, arena), resultText(col, &failure)) << col;
        for (const FormulaValue& value : sampleValues()) {
            const formula::FormulaResult result = formula::FormulaResult::success(value);
            const formula::CompiledValue compiled = formula::fromFormulaValue(value);
            ASSERT_EQ(resultText(col, &compiled, arena), resultText(col, &result))
                << "column " << col << ", value " << textforms::toUtf8(formula::valueText(value));
        }
        arena.reset();
    }
}

// An amount's text written in the form its column shows enters as the same
// cell, with the same status, as the reference text does; and for amounts of
// every size and columns of every number of decimals, the shown text worked
// out from the amount is what entering its currency text shows.
TEST(CompiledResultText, AmountsInTheShownFormEnterAsTheirCurrencyText) {
    formula::TextArena arena;
    for (int col : {static_cast<int>(kDebitColumn), static_cast<int>(kCreditColumn)}) {
        grid::GridModel grid;
        setupResultGrid(grid);
        const grid::GridCellKind kind = grid.columnKind(col);
        for (const FormulaValue& value : sampleValues()) {
            const formula::FormulaResult result = formula::FormulaResult::success(value);
            const formula::CompiledValue compiled = formula::fromFormulaValue(value);
            bool shownAsIs = false;
            const std::u16string_view shown = resultText(col, &compiled, arena, &kind, &shownAsIs);
            const QStringView shownView(shown.data(), static_cast<qsizetype>(shown.size()));
            const grid::GridEntry viaShown = grid::enterGridText(kind, shownView);
            const grid::GridEntry viaReference =
                grid::enterGridText(kind, QString::fromStdU16String(resultText(col, &result)));
            ASSERT_EQ(viaShown.shown, viaReference.shown) << textforms::toUtf8(formula::valueText(value));
            ASSERT_EQ(viaShown.status, viaReference.status) << textforms::toUtf8(formula::valueText(value));
            if (shownAsIs) {  // it goes into the grid as it stands
                ASSERT_EQ(viaShown.status, grid::GridEntryStatus::Held) << textforms::toUtf8(formula::valueText(value));
                ASSERT_EQ(viaShown.shown, shownView) << textforms::toUtf8(formula::valueText(value));
            }
        }
        arena.reset();
    }

    std::vector<grid::GridCellKind> kinds = {grid::GridCellKind::resultAmount()};
    for (int decimals = 0; decimals <= 6; ++decimals) kinds.push_back(grid::GridCellKind::number(decimals, -5e9, 5e9));
    std::mt19937_64 rng(19);
    std::vector<std::int64_t> amounts = {0, 1, -1, 49, 50, 51, 150, 250, -250, 5000, 15000, -15000,
                                         99999999999999, -99999999999999, 100000000000000, 9999999999999900,
                                         9999999999999949, 9999999999999950, -9999999999999950};
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 18);
        std::int64_t limit = 1;
        for (int d = 0; d < digits; ++d) limit *= 10;
        const auto amount = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(limit));
        amounts.push_back(rng() % 2 ? amount : -amount);
    }
    for (const grid::GridCellKind& kind : kinds)
        for (std::int64_t amount : amounts) {
            grid::FastEntryBuffer buffer;
            QStringView shown;
            if (!grid::shownAmountText(kind, amount, buffer, shown)) continue;
            const grid::GridEntry entry = grid::enterGridText(kind, QString::fromStdU16String(core::currencyText(amount)));
            ASSERT_EQ(entry.status, grid::GridEntryStatus::Held) << amount << " at " << kind.decimals;
            ASSERT_EQ(shown.toString(), entry.shown) << amount << " at " << kind.decimals;
            ASSERT_EQ(grid::enterGridText(kind, shown).shown, entry.shown) << amount << " at " << kind.decimals;
            // The shown text of an amount it spells without rounding is
            // recognised as such, and spellings that differ from it are not.
            static constexpr std::int64_t kUnit[] = {10000, 1000, 100, 10, 1};
            if (kind.decimals <= 4 && amount % kUnit[kind.decimals] == 0) {
                ASSERT_TRUE(grid::isShownAmountText(kind, shown, amount)) << amount << " at " << kind.decimals;
            }
            const QString text = shown.toString();
            const bool point = text.contains(u'.');
            const QString magnitude = text.startsWith(u'-') ? text.mid(1) : text;
            const QString sign = text.startsWith(u'-') ? QStringLiteral("-") : QString();
            // Other spellings of the same amount.
            std::vector<QString> others = {sign + u'0' + magnitude, point ? text + u'0' : text + QStringLiteral(".0")};
            if (!point) others.push_back(text + u'.');
            if (point && text.endsWith(u'0')) others.push_back(text.chopped(1));
            if (amount == 0) others.push_back(u'-' + text);
            for (const QString& other : others) {
                ASSERT_FALSE(grid::isShownAmountText(kind, other, amount))
                    << other.toStdString() << " for " << amount << " at " << kind.decimals;
            }
        }
}

// A date text that the result computation marks as shown as it stands is
// exactly what the date column shows for it: the short form yyyy-M-d.
TEST(CompiledResultText, DatesShownAsTheyStandAreInTheColumnsShortForm) {
    formula::TextArena arena;
    grid::GridModel grid;
    setupResultGrid(grid);
    const grid::GridCellKind kind = grid.columnKind(kDateColumn);
    int asIs = 0;
    for (const FormulaValue& value : sampleValues()) {
        const formula::CompiledValue compiled = formula::fromFormulaValue(value);
        bool shownAsIs = false;
        const std::u16string_view shown = resultText(kDateColumn, &compiled, arena, &kind, &shownAsIs);
        if (!shownAsIs) continue;
        ++asIs;
        const QStringView shownView(shown.data(), static_cast<qsizetype>(shown.size()));
        const grid::GridEntry entry = grid::enterGridText(kind, shownView);
        ASSERT_EQ(entry.status, grid::GridEntryStatus::Held) << textforms::toUtf8(formula::valueText(value));
        ASSERT_EQ(entry.shown, shownView) << textforms::toUtf8(formula::valueText(value));
    }
    EXPECT_GT(asIs, 0);  // "2003-6-19" among the samples is one
}

// The bulk fill from views enters every text as entering it cell by cell
// through its column's kind does (the fill's fast entry of plain decimals and
// dates included), and both fills agree.
TEST(CompiledResultText, GridFillEntersEveryTextAsItsKindDoes) {
    std::vector<QString> strings;
    for (const FormulaValue& value : sampleValues())
        strings.push_back(QString::fromStdU16String(formula::valueText(value)));
    for (const char* extra : {"2003-06-19", "1990-01-01", "1989-12-31", "2100-12-31", "2101-01-01", "2003-13-01",
                              "2003-02-29", "2004-02-29", "0099-01-01", "1899-12-30", "2003-6-19", "2003/06/19",
                              "2003-6-1", "2003-12-1", "2003-1-31", "2003-6-01", "2003-06-1", "2003-6-", "2003-6",
                              "2003-123-1", "2003-6-123", "2003-0-1", "2003-6-0", "1990-1-1", "2100-12-31",
                              "0.005", "0.015", "0.025", "-0.005", "12.345", "12.355", "1.9999999", "-0", "00012.50"})
        strings.push_back(QString::fromUtf8(extra));
    std::vector<QStringView> views(strings.begin(), strings.end());
    for (int col = 1; col <= kResultColumnCount; ++col) {
        grid::GridModel fromStrings, fromViews;
        for (grid::GridModel* grid : {&fromStrings, &fromViews}) {
            setupResultGrid(*grid);
            grid->setMaxRows(static_cast<int>(strings.size()));
        }
        const auto a = fromStrings.setColumnTexts(col, 1, std::span<const QString>(strings));
        const auto b = fromViews.setColumnTexts(col, 1, std::span<const QStringView>(views));
        EXPECT_EQ(a.firstRejectedRow, b.firstRejectedRow) << col;
        EXPECT_EQ(a.firstRejectedStatus, b.firstRejectedStatus) << col;
        const grid::GridCellKind kind = fromViews.columnKind(col);
        int firstRejected = 0;
        for (int row = 1; row <= fromStrings.maxRows(); ++row) {
            const QString& text = strings[static_cast<std::size_t>(row - 1)];
            const grid::GridEntry entry = grid::enterGridText(kind, text);
            if (entry.status != grid::GridEntryStatus::Held && firstRejected == 0) firstRejected = row;
            ASSERT_EQ(fromViews.cellText(col, row), entry.shown) << "column " << col << ", text " << text.toStdString();
            ASSERT_EQ(fromStrings.cellText(col, row), entry.shown) << "column " << col << ", text " << text.toStdString();
        }
        EXPECT_EQ(b.firstRejectedRow, firstRejected) << col;
    }
}

}  // namespace
}  // namespace brevantor::importrun
