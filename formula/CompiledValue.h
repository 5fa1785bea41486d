// The values of compiled evaluation and the memory their texts live in.
//
// A CompiledValue is the compact twin of FormulaValue: a kind, a scalar and a
// text that is a view, never an owned string. The view points into the row
// being evaluated (a field and every slice of it: mid, left, trim, …), into
// the compiled program's constants, or into a TextArena when the text was
// made during the evaluation (joined texts, number texts). `inArena` says
// which, so that a caller keeping results beyond the row copies only those.
#pragma once

#include "formula/FormulaValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace brevantor::formula {

struct CompiledValue {
    ValueKind kind = ValueKind::Error;
    bool boolean = false;       // Boolean
    bool inArena = false;       // String: text lies in the evaluation's arena
    // Double: known to come back from its text form as itself (the nearest
    // double to a decimal of at most 15 digits, never -0), so a trip through
    // a token changes nothing. False says only that it is not known.
    bool sameThroughText = false;
    std::int16_t integer = 0;   // Integer
    double number = 0;          // Double; Date: the day number
    std::u16string_view text;   // String

    // In-place setters for the run loop: each writes the fields its kind is
    // read by (a text: text and inArena; a number: number and
    // sameThroughText; …) and leaves the others as they were, which nothing
    // reads for that kind. Building a whole value and copying it stalled on
    // reading back its freshly written parts.
    void setText(std::u16string_view v, bool arena) {
        kind = ValueKind::String;
        inArena = arena;
        text = v;
    }
    void setNumber(double v, bool same = false) {
        kind = ValueKind::Double;
        sameThroughText = same;
        number = v;
    }
    void setBoolean(bool v) {
        kind = ValueKind::Boolean;
        boolean = v;
    }
    void setInteger(std::int16_t v) {
        kind = ValueKind::Integer;
        integer = v;
    }
    void setDate(double dayNumber) {
        kind = ValueKind::Date;
        number = dayNumber;
    }
    /// Takes another value's kind and the fields that kind is read by, each
    /// as it was written, for the same reason.
    void setFrom(const CompiledValue& v) {
        switch (v.kind) {
            case ValueKind::String: setText(v.text, v.inArena); break;
            case ValueKind::Double: setNumber(v.number, v.sameThroughText); break;
            case ValueKind::Boolean: setBoolean(v.boolean); break;
            case ValueKind::Integer: setInteger(v.integer); break;
            case ValueKind::Date: setDate(v.number); break;
            case ValueKind::Error: kind = ValueKind::Error; break;
        }
    }

    static CompiledValue ofNumber(double v, bool sameThroughText = false) {
        CompiledValue c;
        c.kind = ValueKind::Double;
        c.sameThroughText = sameThroughText;
        c.number = v;
        return c;
    }
    static CompiledValue ofInteger(std::int16_t v) {
        CompiledValue c;
        c.kind = ValueKind::Integer;
        c.integer = v;
        return c;
    }
    static CompiledValue ofBoolean(bool v) {
        CompiledValue c;
        c.kind = ValueKind::Boolean;
        c.boolean = v;
        return c;
    }
    static CompiledValue ofDate(double dayNumber) {
        CompiledValue c;
        c.kind = ValueKind::Date;
        c.number = dayNumber;
        return c;
    }
    static CompiledValue ofText(std::u16string_view v, bool inArena) {
        CompiledValue c;
        c.kind = ValueKind::String;
        c.text = v;
        c.inArena = inArena;
        return c;
    }
};

/// The owning FormulaValue of a compiled value.
FormulaValue toFormulaValue(const CompiledValue& value);

/// A compiled value of a FormulaValue; a text stays a view into `value`.
CompiledValue fromFormulaValue(const FormulaValue& value);

/// Memory for texts made during evaluation: blocks that never move, so a view
/// stays valid until reset() or the arena's end. Allocating is a pointer bump;
/// reset() keeps the blocks for the next use.
class TextArena {
public:
    explicit TextArena(std::size_t blockUnits = 16384) : blockUnits_(blockUnits) {}
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;

    /// Room for n units, uninitialised.
    char16_t* allocate(std::size_t n) {
        if (current_ < blocks_.size() && blocks_[current_].capacity - used_ >= n) {
            char16_t* p = blocks_[current_].units.get() + used_;
            used_ += n;
            return p;
        }
        return allocateSlow(n);
    }

    /// Grows the text [p, p + length) by n units in place when it is the last
    /// allocation and its block has room; gives whether it did.
    bool extend(const char16_t* p, std::size_t length, std::size_t n) {
        if (current_ >= blocks_.size()) return false;
        Block& b = blocks_[current_];
        if (p + length != b.units.get() + used_ || b.capacity - used_ < n) return false;
        used_ += n;
        return true;
    }

    /// A copy of a text in the arena.
    std::u16string_view copy(std::u16string_view text) {
        if (text.empty()) return {};
        char16_t* p = allocate(text.size());
        std::char_traits<char16_t>::copy(p, text.data(), text.size());
        return {p, text.size()};
    }

    /// Forgets every text; keeps the blocks.
    void reset() {
        current_ = 0;
        used_ = 0;
    }

    /// Whether nothing was allocated since the last reset.
    bool untouched() const { return current_ == 0 && used_ == 0; }

    /// Units held by the arena's blocks.
    std::size_t capacityUnits() const {
        std::size_t n = 0;
        for (const Block& b : blocks_) n += b.capacity;
        return n;
    }

private:
    struct Block {
        std::unique_ptr<char16_t[]> units;
        std::size_t capacity = 0;
    };
    char16_t* allocateSlow(std::size_t n);

    std::vector<Block> blocks_;
    std::size_t current_ = 0;  // the block allocations come from
    std::size_t used_ = 0;     // units used in blocks_[current_]
    std::size_t blockUnits_;
};

}  // namespace brevantor::formula
