// The memory of compiled formulas evaluated a pass at a time: a pass is a
// few hundred to a few thousand rows that every formula of an evaluation
// takes in turn, each running its program one step at a time over all the
// pass's rows still running (CompiledFormula::runPass), as a vectorised
// engine runs its operators over a column of values.
//
// PassColumns holds the pass's fields: one column of values for each column
// any of the formulas reads, filled once for all of them, and, made when a
// formula first converts such a field to a number (cdbl, clng), the numbers
// the column's texts read as, so that a field several formulas read as a
// number is converted once a pass. PassScratch holds one formula's registers
// as columns, the rows still running and the texts made while evaluating.
// Both belong to one thread and are reused from pass to pass.
#pragma once

#include "formula/CompiledValue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace brevantor::formula {

class PassColumns {
public:
    /// For the table columns `columns` (0-based, each once), passes of at
    /// most `room` rows.
    PassColumns(std::vector<int> columns, std::size_t room)
        : columns_(std::move(columns)),
          room_(room),
          values_(columns_.size() * room),
          numbers_(columns_.size() * room),
          numberRead_(columns_.size() * room),
          numbersMade_(columns_.size(), false) {}

    /// The table columns held, in the order of their places.
    std::span<const int> columns() const { return columns_; }
    /// The place of a table column among columns(); -1 when not held.
    int placeOf(int column) const {
        const auto at = std::find(columns_.begin(), columns_.end(), column);
        return at == columns_.end() ? -1 : static_cast<int>(at - columns_.begin());
    }
    std::size_t room() const { return room_; }

    /// Starts a pass of `rows` rows (at most room()): the values of every
    /// place are then written through values(), and the numbers of the pass
    /// before are forgotten.
    void begin(std::size_t rows) {
        rows_ = std::min(rows, room_);
        std::fill(numbersMade_.begin(), numbersMade_.end(), false);
    }
    std::size_t rows() const { return rows_; }

    /// The values of the pass's rows at a place: row i of the pass at [i].
    CompiledValue* values(std::size_t place) { return values_.data() + place * room_; }
    const CompiledValue* values(std::size_t place) const { return values_.data() + place * room_; }

    /// The numbers the values at a place convert to as cdbl converts them
    /// (numbers()[i] is valid where read()[i] is 1, a row whose text reads
    /// as no number has 0), made on the first call of the pass.
    struct Numbers {
        const CompiledValue* numbers;
        const std::uint8_t* read;
    };
    Numbers numbers(std::size_t place);

private:
    std::vector<int> columns_;
    std::size_t room_;
    std::size_t rows_ = 0;
    std::vector<CompiledValue> values_;     // place by place, room_ rows each
    std::vector<CompiledValue> numbers_;    // likewise
    std::vector<std::uint8_t> numberRead_;  // likewise
    std::vector<bool> numbersMade_;         // by place, for this pass
};

/// The most memory a formula's step registers take for a pass: a formula of
/// many steps goes over fewer rows at a time, down to one.
inline constexpr std::size_t kStepRegisterBytes = std::size_t(1) << 20;

/// One thread's working memory for running formulas a pass at a time.
class PassScratch {
public:
    TextArena arena{16384};  // texts made while evaluating one formula over one pass

private:
    friend class CompiledFormula;
    std::vector<CompiledValue> steps_;    // the step registers, a column of rows each
    std::vector<CompiledValue*> base_;    // by register: where its column begins
    std::vector<std::uint32_t> mask_;     // by register: ~0 for a column, 0 for one value for all rows
    std::vector<std::uint32_t> running_;  // the rows still running, in order
};

}  // namespace brevantor::formula
