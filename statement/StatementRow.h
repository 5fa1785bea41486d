// One row of a StatementTable seen as the formula language's row: columns by
// 0-based position, null for an empty value. A view: it holds a pointer to
// the table and a row index, so it is cheap to make and to move to another
// row, and it must not outlive its table.
#pragma once

#include "formula/FormulaRow.h"
#include "statement/StatementTable.h"

#include <cstddef>

namespace brevantor::statement {

class StatementRow final : public formula::FormulaRow {
public:
    StatementRow(const StatementTable& table, std::size_t row) : table_(&table), row_(row) {}

    /// Points the view at another row of the same table.
    void setRow(std::size_t row) { row_ = row; }
    std::size_t row() const { return row_; }

    int fieldCount() const override { return table_->columnCount(); }
    std::optional<std::u16string_view> field(int position) const override { return table_->value(row_, position); }

private:
    const StatementTable* table_;
    std::size_t row_;
};

}  // namespace brevantor::statement
