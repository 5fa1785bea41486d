// The file row a formula is evaluated on: columns by 0-based position, each a
// text or null. The statement file's table implements it for its current
// row; VectorRow holds a row in memory for tests and the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::formula {

class FormulaRow {
public:
    virtual ~FormulaRow() = default;
    /// The number of columns.
    virtual int fieldCount() const = 0;
    /// The text of the column at a 0-based position; std::nullopt for a null
    /// column (and for a position outside the row).
    virtual std::optional<std::u16string_view> field(int position) const = 0;
};

class VectorRow final : public FormulaRow {
public:
    VectorRow() = default;
    explicit VectorRow(std::vector<std::optional<std::u16string>> fields) : fields_(std::move(fields)) {}

    int fieldCount() const override { return static_cast<int>(fields_.size()); }
    std::optional<std::u16string_view> field(int position) const override {
        if (position < 0 || position >= fieldCount() || !fields_[static_cast<std::size_t>(position)])
            return std::nullopt;
        return std::u16string_view(*fields_[static_cast<std::size_t>(position)]);
    }

private:
    std::vector<std::optional<std::u16string>> fields_;
};

/// A row of a given number of null columns: what the tokenizer needs when only
/// the column count is known.
class EmptyRow final : public FormulaRow {
public:
    explicit EmptyRow(int columns) : columns_(columns < 0 ? 0 : columns) {}
    int fieldCount() const override { return columns_; }
    std::optional<std::u16string_view> field(int) const override { return std::nullopt; }

private:
    int columns_;
};

}  // namespace brevantor::formula
