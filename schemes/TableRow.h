// One row of a loaded statement file as the formula evaluator reads it, by
// 0-based row index, so that a pass over the file needs no cursor moves and
// no copies.
#pragma once

#include "formula/FormulaRow.h"
#include "statement/StatementTable.h"

#include <cstddef>

namespace brevantor::schemes {

class TableRow final : public formula::FormulaRow {
public:
    explicit TableRow(const statement::StatementTable& table, std::size_t row = 0) : table_(table), row_(row) {}
    void setRow(std::size_t row) { row_ = row; }

    int fieldCount() const override { return table_.columnCount(); }
    std::optional<std::u16string_view> field(int position) const override { return table_.value(row_, position); }

private:
    const statement::StatementTable& table_;
    std::size_t row_;
};

}  // namespace brevantor::schemes
