// Where each value of a statement table lies in the decoded text, for rows x
// columns values in file order. A million-line file has millions of values,
// so the usual form is small: per row the offset where its first value
// begins, per value its begin and end as 16-bit distances from there (4 bytes
// a value instead of 8). A row that spans 65,536 characters or more, which a
// bank file never has but a hostile file may, turns the whole table into the
// wide form of two 32-bit offsets per value.
#pragma once

#include "core/LargeVector.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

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

    /// Adds a row: its first `count` values (count <= columns()), the rest
    /// null.
    void addRow(const StatementCell* values, std::size_t count) {
        if (!wide_) [[likely]] {
            // Written at once; a begin or end before the base wraps around to
            // a large distance, and any distance past 16 bits shows in the OR
            // of them all, which then takes the row back out.
            const std::uint32_t base = count > 0 ? values[0].begin : 0;
            Near* out = near_.extend(columns_);
            std::uint32_t any = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t begin = values[i].begin - base, end = values[i].end - base;
                any |= begin | end;
                out[i] = {static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end)};
            }
            for (std::size_t i = count; i < columns_; ++i) out[i] = {0, 0};
            if (any <= kMostDistance) [[likely]] {
                rowBases_.push_back(base);
                ++rows_;
                return;
            }
            near_.resize(near_.size() - columns_);
            widen();
        }
        StatementCell* out = wideCells_.extend(columns_);
        for (std::size_t i = 0; i < count; ++i) out[i] = values[i];
        for (std::size_t i = count; i < columns_; ++i) out[i] = {0, 0};
        ++rows_;
    }

    StatementCell at(std::size_t row, std::size_t column) const {
        const std::size_t i = row * columns_ + column;
        if (wide_) return wideCells_[i];
        const std::uint32_t base = rowBases_[row];
        const Near n = near_[i];
        return {base + n.begin, base + n.end};
    }

    /// Calls visit(k, begin, end) for the value of each of `columns` (each
    /// below columns()) in `row` (below rows()): the extents of one row's
    /// values fetched together, the row looked up once.
    template <class Visit>
    void visitRow(std::size_t row, std::span<const int> columns, Visit&& visit) const {
        const std::size_t first = row * columns_;
        if (wide_) {
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const StatementCell cell = wideCells_[first + static_cast<std::size_t>(columns[k])];
                visit(k, cell.begin, cell.end);
            }
            return;
        }
        const std::uint32_t base = rowBases_[row];
        const Near* near = near_.data() + first;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const Near n = near[columns[k]];
            visit(k, base + n.begin, base + n.end);
        }
    }

    /// Appends other's rows after these (the same columns): the rows of a
    /// text split in pieces, put together in order. Narrow tables join by
    /// copying their arrays; when either is wide the result is.
    void append(const CellExtents& other) {
        assert(other.columns_ == columns_);
        if (!wide_ && !other.wide_) {
            rowBases_.append(other.rowBases_.data(), other.rowBases_.size());
            near_.append(other.near_.data(), other.near_.size());
        } else {
            if (!wide_) widen();
            if (other.wide_) {
                wideCells_.append(other.wideCells_.data(), other.wideCells_.size());
            } else {
                StatementCell* out = wideCells_.extend(other.near_.size());
                for (std::size_t i = 0; i < other.near_.size(); ++i) {
                    const std::uint32_t base = other.rowBases_[i / columns_];
                    out[i] = {base + other.near_[i].begin, base + other.near_[i].end};
                }
            }
        }
        rows_ += other.rows_;
    }

    /// No rows, in the narrow form, keeping the room taken for another fill.
    void clear() {
        rows_ = 0;
        wide_ = false;
        rowBases_.resize(0);
        near_.resize(0);
        wideCells_.resize(0);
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
    // Every row added so far in the wide form.
    [[gnu::noinline]] void widen() {
        wideCells_.reserve(near_.capacity());
        for (std::size_t i = 0; i < near_.size(); ++i) {
            const std::uint32_t base = rowBases_[i / columns_];
            wideCells_.push_back({base + near_[i].begin, base + near_[i].end});
        }
        core::LargeVector<Near>().swap(near_);
        core::LargeVector<std::uint32_t>().swap(rowBases_);
        wide_ = true;
    }

    std::size_t columns_ = 0;
    std::size_t rows_ = 0;
    bool wide_ = false;
    core::LargeVector<std::uint32_t> rowBases_;
    core::LargeVector<Near> near_;
    core::LargeVector<StatementCell> wideCells_;
};

}  // namespace brevantor::statement
