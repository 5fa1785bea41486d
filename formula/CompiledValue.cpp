// Compiled values to and from FormulaValue, and the arena's slow path.
#include "formula/CompiledValue.h"

#include <algorithm>

namespace brevantor::formula {

// Converts between the view-based values of a run and owning FormulaValues, and finds a block when
// the arena's current one has no room. Going out, a text is copied, so the result outlives the row
// and the arena; coming in, it stays a view marked as outside the arena. A slow allocation leaves
// current_ and used_ describing the block just handed out, from which allocate() and extend()
// carry on.
FormulaValue toFormulaValue(const CompiledValue& value) {
    switch (value.kind) {
        case ValueKind::Double: return FormulaValue::number(value.number);
        case ValueKind::Integer: return FormulaValue::integer(value.integer);
        case ValueKind::String: return FormulaValue::text(std::u16string(value.text));
        case ValueKind::Boolean: return FormulaValue::boolean(value.boolean);
        case ValueKind::Date: return FormulaValue::date(value.number);
        case ValueKind::Error: break;
    }
    return FormulaValue::error();
}

CompiledValue fromFormulaValue(const FormulaValue& value) {
    switch (value.kind()) {
        case ValueKind::Double: return CompiledValue::ofNumber(value.asNumber());
        case ValueKind::Integer: return CompiledValue::ofInteger(value.asInteger());
        case ValueKind::String: return CompiledValue::ofText(value.asText(), false);
        case ValueKind::Boolean: return CompiledValue::ofBoolean(value.asBoolean());
        case ValueKind::Date: return CompiledValue::ofDate(value.asDayNumber());
        case ValueKind::Error: break;
    }
    return CompiledValue{};
}

char16_t* TextArena::allocateSlow(std::size_t n) {
    // The next kept block big enough, else a new one at the end.
    std::size_t i = current_ < blocks_.size() ? current_ + 1 : current_;
    while (i < blocks_.size() && blocks_[i].capacity < n) ++i;
    if (i >= blocks_.size()) {
        // A text longer than the usual block gets a block of exactly its length, which is then
        // full at once.
        const std::size_t capacity = std::max(blockUnits_, n);
        blocks_.push_back({std::make_unique_for_overwrite<char16_t[]>(capacity), capacity});
        i = blocks_.size() - 1;
    }
    // Blocks passed over, and the rest of the old one, stay unused until reset() returns to the
    // first.
    current_ = i;
    used_ = n;
    return blocks_[i].units.get();
}

}  // namespace brevantor::formula
