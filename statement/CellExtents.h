// Where each value of a statement table lies in the decoded text, for rows x
// columns values in file order. A million-line file has millions of values,
// so the usual form is small: per row the offset where its first value
// begins, per value its begin and end as 16-bit distances from there (4 bytes
// a value instead of 8). A row that spans 65,536 characters or more, which a
// bank file never has but a hostile file may, turns the whole table into the
// wide form of two 32-bit offsets per value.
#pragma once

#include "statement/LargeArray.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevantor::statement {

/// One value's extent in the text; begin == end is null.
struct StatementCell {
    std::uint32_t begin;
    std::uint32_t end;
};

class CellExtents {
public:
    CellExtents() = default;
    explicit CellExtents(std::size_t columns) : columns_(columns) {}

    std::size_t columns() const { return columns_; }
    std::size_t rows() const { return rows_; }
    bool isWide() const { return wide_; }

    /// Adds the next value of the current row; exactly columns() per row.
    void add(std::uint32_t begin, std::uint32_t end) {
        if (!wide_) {
            if (inRow_ == 0) rowBases_.push_back(begin);
            const std::uint32_t base = rowBases_.back();
            if (begin >= base && end >= begin && end - base <= kMostDistance) {
                near_.push_back({static_cast<std::uint16_t>(begin - base), static_cast<std::uint16_t>(end - base)});
                advance();
                return;
            }
            widen();
        }
        wideCells_.push_back({begin, end});
        advance();
    }
    /// Adds a null value (a field the row does not have).
    void addNull() {
        if (wide_) {
            wideCells_.push_back({0, 0});
        } else {
            if (inRow_ == 0) rowBases_.push_back(0);
            near_.push_back({0, 0});
        }
        advance();
    }

    StatementCell at(std::size_t row, std::size_t column) const {
        const std::size_t i = row * columns_ + column;
        if (wide_) return wideCells_[i];
        const std::uint32_t base = rowBases_[row];
        const Near n = near_[i];
        return {base + n.begin, base + n.end};
    }

    /// Room for `rows` rows in the form in use.
    void reserve(std::size_t rows) {
        if (wide_) {
            wideCells_.reserve(rows * columns_);
        } else {
            rowBases_.reserve(rows);
            near_.reserve(rows * columns_);
        }
    }

private:
    static constexpr std::uint32_t kMostDistance = 0xffff;
    struct Near {
        std::uint16_t begin;
        std::uint16_t end;
    };
    void advance() {
        if (++inRow_ == columns_) {
            inRow_ = 0;
            ++rows_;
        }
    }
    // Every value added so far, the current row's too, in the wide form.
    void widen() {
        wideCells_.reserve(near_.capacity());
        for (std::size_t i = 0; i < near_.size(); ++i) {
            const std::uint32_t base = rowBases_[i / columns_];
            wideCells_.push_back({base + near_[i].begin, base + near_[i].end});
        }
        std::vector<Near, LargeAllocator<Near>>().swap(near_);
        std::vector<std::uint32_t, LargeAllocator<std::uint32_t>>().swap(rowBases_);
        wide_ = true;
    }

    std::size_t columns_ = 0;
    std::size_t rows_ = 0;
    std::size_t inRow_ = 0;  // values of the current row added so far
    bool wide_ = false;
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> rowBases_;
    std::vector<Near, LargeAllocator<Near>> near_;
    std::vector<StatementCell, LargeAllocator<StatementCell>> wideCells_;
};

}  // namespace brevantor::statement
