// The result grid's date and amount columns are filled from the computed
// values without their texts (resultDayNumber, resultAmount, then
// setColumnDays and setColumnAmounts, or the entries made from them with
// enterGridDay and enterGridAmount through setColumnEntries, as the result
// computation does). For values of every kind, failures and blank formulas,
// each cell must show, read back and add up exactly as the text resultText
// gives, entered through the column's kind on the text road, does.
#include "CellReadBack.h"
#include "TextRoadEntry.h"

#include "core/CurrencyAmount.h"
#include "core/RuntimeError.h"
#include "formula/CompiledValue.h"
#include "textforms/DateText.h"
#include "formula/FormulaValue.h"
#include "textforms/Utf.h"
#include "grid/GridCellServices.h"
#include "grid/GridModel.h"
#include "importrun/ResultGrid.h"
#include "importrun/detail/ResultText.h"
#include "importrun/ResultTotals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brevantor::importrun {
namespace {

using testing::readBack;
using formula::FormulaValue;

// The values a formula may give: numbers around every rounding and range
// edge, truth values, dates with and without a time, and texts that read as
// numbers, as dates, or as neither.
std::vector<FormulaValue> resultValues() {
    std::vector<FormulaValue> values;
    for (const double number : {0.0, -0.0, 0.005, 0.015, 0.025, -0.005, 0.00005, -0.00005, 0.12345, 1234.5678,
                                1234.565, 2.675, 0.125, -0.125, -1.0, 1.0, 12345678901.23456, 99999999999.9999,
                                999999999999.99, -999999999999.99, 999999999999.994, 999999999999.995,
                                -999999999999.995, 1e13, 922337203685477.0, 1e20, -1e20, 1e300, 37774.0})
        values.push_back(FormulaValue::number(number));
    for (const std::int16_t whole : {0, 5, -1, -32768, 32767}) values.push_back(FormulaValue::integer(whole));
    values.push_back(FormulaValue::boolean(true));
    values.push_back(FormulaValue::boolean(false));
    for (const double day : {37774.0, 37774.5, 37774.99999999, 0.0, -1.25, 32872.0, 32873.0, 73415.0, 73416.0,
                             2958465.0, textforms::kFirstDayNumber})
        values.push_back(FormulaValue::date(day));
    for (const char* text :
         {"", "0", "-0", "-0.00", "0.005", "-0.005", "1234.5678", "1234.50", "01234.5", ".5", "+5", "  12 ", "1e3",
          "1,234.5", "abc", "-1", "999999999999.99", "999999999999.995", "99999999999999.9999", "123456789012345",
          "1e20", "922337203685477.5807", "-922337203685477.5808", "12345678901.23456", "2003-6-2", "2003-06-02",
          "2003/6/2", "2003.6.19", "2003年6月2日", "2003-6-2 13:05:00", " 2003-6-2 ", "1899-12-30", "13:05",
          "1989-12-31", "2100-12-31", "2101-1-1", "2003-2-29", "20030602", "2003/06/02", "2003.06.02"})
        values.push_back(FormulaValue::text(textforms::toUtf16(text)));
    return values;
}

// Shows texts read-only: the cells as the text road left them, read as the
// grid read every cell while it kept texts.
class TextsSource : public grid::GridColumnSource {
public:
    explicit TextsSource(std::vector<QString> texts) : texts_(std::move(texts)) {}
    int columnCount() const override { return 1; }
    int rowCount() const override { return static_cast<int>(texts_.size()); }
    QString text(int, int row) const override { return texts_[static_cast<std::size_t>(row)]; }

private:
    std::vector<QString> texts_;
};

// Both roads into one result column: the values written the way the result
// computation writes them, and resultText's texts entered on the text road.
struct TwoRoads {
    grid::GridModel typed;  // the result grid
    grid::GridModel road;   // one column of the same kind showing the road's texts
    std::vector<QString> texts;          // resultText's text of each line
    std::vector<grid::GridEntry> entries;  // the text road's entry of each
};

// How the typed grid takes the days and amounts.
enum class TypedFill { DaysAndAmounts, Entries };

grid::GridModel::ColumnFill fillTyped(grid::GridModel& typed, int col,
                                      const std::vector<const formula::CompiledValue*>& values, TypedFill how) {
    formula::TextArena arena;
    const grid::GridCellKind kind = typed.columnKind(col);
    if (how == TypedFill::Entries) {
        std::vector<grid::GridValueEntry> entries;
        for (const formula::CompiledValue* value : values) {
            if (col == kDateColumn) {
                entries.push_back(grid::enterGridDay(kind, resultDayNumber(value, arena)));
            } else {
                const std::optional<std::int64_t> amount = resultAmount(value);
                entries.push_back(amount ? grid::enterGridAmount(kind, *amount) : grid::GridValueEntry{});
            }
        }
        return typed.setColumnEntries(col, 1, std::span<const grid::GridValueEntry>(entries));
    }
    if (col == kDateColumn) {
        std::vector<double> days;
        for (const formula::CompiledValue* value : values) days.push_back(resultDayNumber(value, arena));
        return typed.setColumnDays(col, 1, std::span<const double>(days));
    }
    std::vector<std::optional<std::int64_t>> amounts;
    for (const formula::CompiledValue* value : values) amounts.push_back(resultAmount(value));
    return typed.setColumnAmounts(col, 1, std::span<const std::optional<std::int64_t>>(amounts));
}

void fillBothRoads(TwoRoads& roads, int col, const std::vector<const formula::CompiledValue*>& values,
                   TypedFill how = TypedFill::DaysAndAmounts) {
    formula::TextArena arena;
    setupResultGrid(roads.typed);
    roads.typed.setMaxRows(static_cast<int>(values.size()));
    const grid::GridCellKind kind = roads.typed.columnKind(col);
    std::vector<QString> shown;
    for (const formula::CompiledValue* value : values) {
        roads.texts.push_back(QString::fromStdU16String(std::u16string(resultText(col, value, arena))));
        roads.entries.push_back(testing::textRoadEntry(kind, roads.texts.back()));
        shown.push_back(roads.entries.back().shown);
    }
    roads.road.setMaxCols(1);
    roads.road.setColumnKind(1, kind);
    roads.road.showSource(std::make_shared<TextsSource>(std::move(shown)));
    fillTyped(roads.typed, col, values, how);
}

class TypedResultCells : public ::testing::Test {
protected:
    TypedResultCells() : values_(resultValues()) {
        // The compiled values' texts are views into values_.
        for (const FormulaValue& value : values_) compiled_.push_back(formula::fromFormulaValue(value));
        lines_.push_back(nullptr);      // a blank formula
        lines_.push_back(&failed_);     // a failed evaluation
        for (const formula::CompiledValue& value : compiled_) lines_.push_back(&value);
    }
    static std::string what(const formula::CompiledValue* value) {
        if (!value) return "blank formula";
        if (value->kind == formula::ValueKind::Error) return "failed";
        return textforms::toUtf8(formula::valueText(formula::toFormulaValue(*value)));
    }
    const formula::CompiledValue failed_{};
    const std::vector<FormulaValue> values_;
    std::vector<formula::CompiledValue> compiled_;
    std::vector<const formula::CompiledValue*> lines_;
};

TEST_F(TypedResultCells, AmountsSpellWhatTheirTextsSpell) {
    for (const formula::CompiledValue* value : lines_) {
        formula::TextArena arena;
        const std::u16string text(resultText(kDebitColumn, value, arena));
        const std::optional<std::int64_t> amount = resultAmount(value);
        ASSERT_EQ(amount.has_value(), !text.empty()) << what(value);
        if (amount) {
            ASSERT_EQ(core::currencyText(*amount), text) << what(value);
        }
    }
}

TEST_F(TypedResultCells, DaysAreWhatTheirTextsReadAs) {
    for (const formula::CompiledValue* value : lines_) {
        formula::TextArena arena;
        const std::u16string text(resultText(kDateColumn, value, arena));
        const double read = textforms::readDate(text).value_or(std::numeric_limits<double>::quiet_NaN());
        const double day = resultDayNumber(value, arena);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(day), std::bit_cast<std::uint64_t>(read))
            << what(value) << ": " << textforms::toUtf8(text);
    }
}

TEST_F(TypedResultCells, CellsShowReadAndAddUpAsOnTheTextRoad) {
    for (const TypedFill how : {TypedFill::DaysAndAmounts, TypedFill::Entries})
    for (const int col : {static_cast<int>(kDateColumn), static_cast<int>(kDebitColumn),
                          static_cast<int>(kCreditColumn)}) {
        TwoRoads roads;
        fillBothRoads(roads, col, lines_, how);
        ASSERT_TRUE(roads.typed.holdsValues(col));
        QString scratch;
        for (int row = 1; row <= roads.typed.maxRows(); ++row) {
            const std::size_t i = static_cast<std::size_t>(row - 1);
            const std::string where =
                "column " + std::to_string(col) + ", " + what(lines_[i]) + " as " + roads.texts[i].toStdString();
            ASSERT_EQ(roads.typed.cellText(col, row), roads.entries[i].shown) << where;
            ASSERT_EQ(readBack(roads.typed, row, col), readBack(roads.road, row, 1)) << where;
            if (col != kDateColumn) {
                ASSERT_EQ(cellAmount(roads.typed, col, row, scratch), cellAmount(roads.road, 1, row, scratch)) << where;
            }
        }
    }
}

// The first amount its column refuses is the first the text road refuses:
// the same line and status, whatever lies after it.
TEST_F(TypedResultCells, RefusalsFallOnTheSameLines) {
    for (const TypedFill how : {TypedFill::DaysAndAmounts, TypedFill::Entries})
    for (const int col : {static_cast<int>(kDateColumn), static_cast<int>(kDebitColumn)}) {
        for (std::size_t first = 0; first < lines_.size(); ++first) {
            const std::vector<const formula::CompiledValue*> tail(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                                                                  lines_.end());
            TwoRoads roads;
            fillBothRoads(roads, col, tail);
            grid::GridModel typed;
            setupResultGrid(typed);
            typed.setMaxRows(static_cast<int>(tail.size()));
            const grid::GridModel::ColumnFill fill = fillTyped(typed, col, tail, how);
            int expectedRow = 0;
            grid::GridEntryStatus expectedStatus = grid::GridEntryStatus::Held;
            for (std::size_t i = 0; i < roads.entries.size() && expectedRow == 0; ++i)
                if (roads.entries[i].status != grid::GridEntryStatus::Held) {
                    expectedRow = static_cast<int>(i) + 1;
                    expectedStatus = roads.entries[i].status;
                }
            ASSERT_EQ(fill.firstRejectedRow, expectedRow) << "column " << col << " from " << what(tail.front());
            ASSERT_EQ(fill.firstRejectedStatus, expectedStatus) << "column " << col << " from " << what(tail.front());
        }
    }
}

}  // namespace
}  // namespace brevantor::importrun
