// The values the result grid's columns take from compiled values.
#include "proposal/detail/GridReading.h"

#include "core/CurrencyAmount.h"
#include "formula/CompiledOperations.h"
#include "textforms/DateText.h"
#include "textforms/NumberText.h"

namespace brevantor::proposal {

using formula::ValueKind;

// What is neither a date nor readable text becomes 0, which is 1899-12-30 and so before every year
// readDateAs accepts.
double gridDay(const formula::CompiledValue& value) {
    if (value.kind == ValueKind::Date) return value.number;
    if (value.kind == ValueKind::String) return textforms::readDate(value.text).value_or(0.0);
    return 0.0;
}

// Nothing is returned only for an error. Unreadable text gives 0, and True counts as -1.
std::optional<std::int64_t> gridAmount(const formula::CompiledValue& value) {
    std::optional<double> number;
    switch (value.kind) {
    case ValueKind::Error: return std::nullopt;
    case ValueKind::Double: number = value.number; break;
    case ValueKind::Integer: number = value.integer; break;
    case ValueKind::Boolean: number = value.boolean ? -1.0 : 0.0; break;
    case ValueKind::String: number = textforms::readNumber(value.text); break;
    // A date leaves number empty and so ends as 0 below.
    case ValueKind::Date: break;
    }
    if (!number) return 0;
    return core::currencyFromDouble(*number);
}

// Cuts to 255 UTF-16 units, so longer text agrees only with a reading of the same cut length. The
// view may lie in the arena and then lasts only until its reset.
std::u16string_view gridText(const formula::CompiledValue& value, formula::TextArena& arena) {
    if (value.kind == ValueKind::Error) return {};
    bool inArena = false;
    return formula::compiled::textOf(value, arena, inArena).substr(0, 255);
}

}  // namespace brevantor::proposal
