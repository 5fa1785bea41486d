// One row of a StatementTable seen as the formula language's row: columns by
// 0-based position, null for an empty value. It is moved from row to row of
// its table and must not outlive it. A FormulaRow hands out views of UTF-16
// texts: over a UTF-16 table they are views into the table itself; over a
// table that keeps a file's UTF-8 bytes the row holds its values decoded,
// decoding a row's values each time it is set to it.
#pragma once

#include "formula/FormulaRow.h"
#include "statement/StatementTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::statement {

class StatementRow final : public formula::FormulaRow {
public:
    StatementRow(const StatementTable& table, std::size_t row) : table_(&table) { setRow(row); }

    /// Points the row at another row of the same table.
    void setRow(std::size_t row) {
        row_ = row;
        if (!table_->holdsBytes()) return;
        decoded_.resize(static_cast<std::size_t>(table_->columnCount()));
        for (int c = 0; c < table_->columnCount(); ++c) decoded_[static_cast<std::size_t>(c)] = table_->value(row, c);
    }
    std::size_t row() const { return row_; }

    int fieldCount() const override { return table_->columnCount(); }
    std::optional<std::u16string_view> field(int position) const override {
        if (position < 0 || position >= fieldCount()) return std::nullopt;
        if (table_->holdsBytes()) {
            const std::optional<std::u16string>& value = decoded_[static_cast<std::size_t>(position)];
            if (!value) return std::nullopt;
            return std::u16string_view(*value);
        }
        const formula::FieldText text = table_->fieldText(row_, position);
        if (text.size == 0) return std::nullopt;  // an empty value is null
        return text.wide();
    }

private:
    const StatementTable* table_;
    std::size_t row_ = 0;
    std::vector<std::optional<std::u16string>> decoded_;  // the row's values, for a table of bytes
};

}  // namespace brevantor::statement
