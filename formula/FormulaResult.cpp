// When two evaluations of a formula agree.
#include "formula/FormulaResult.h"

#include <cmath>

namespace brevantor::formula {

bool sameResult(const FormulaResult& a, const FormulaResult& b) {
    if (a.failed() != b.failed()) return false;
    if (a.failed()) return a.message == b.message;
    // The equality below holds for 0.0 and -0.0, and both have the text "0", so only the sign bits
    // can make this pair count as different.
    if (a.value.kind() == ValueKind::Double && b.value.kind() == ValueKind::Double &&
        std::signbit(a.value.asNumber()) != std::signbit(b.value.asNumber()))
        return false;
    return a.value.kind() == b.value.kind() && a.value == b.value && valueText(a.value) == valueText(b.value);
}

}  // namespace brevantor::formula
