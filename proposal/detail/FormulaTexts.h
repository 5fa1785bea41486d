// Small pieces of formula text the proposal builds its formulas from: a
// column's reference, the column without blanks around it, a quoted text.
#pragma once

#include <string>
#include <string_view>

namespace brevantor::proposal {

/// "F" + the 0-based column, as the grids caption it and formulas name it.
inline std::u16string fieldName(int column) {
    std::u16string name = u"F";
    for (char c : std::to_string(column)) name += static_cast<char16_t>(c);
    return name;
}

/// trim(F<column>): the column's text without the blanks around it.
inline std::u16string trimmedField(int column) { return u"trim(" + fieldName(column) + u")"; }

/// A text literal; the texts quoted here never hold a quote.
inline std::u16string quoted(std::u16string_view text) { return u"'" + std::u16string(text) + u"'"; }

}  // namespace brevantor::proposal
