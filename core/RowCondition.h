// The row condition of a scheme: a formula, kept beside the six target
// fields' formulas as one more row of the scheme under its own caption, that
// is true for the file rows that are statement lines. A scheme without that
// row (or with an empty formula) takes every row, as a scheme always did; a
// row for which the condition is false is no result line anywhere (the
// result grid, its totals, the checks, the look for lines already posted,
// the posting).
#pragma once

#include <string_view>

namespace brevantor::core {

// FColumnName of a scheme's condition row, and the caption of its line in
// the scheme manager.
inline constexpr std::u16string_view kRowConditionCaption = u"行条件";

}  // namespace brevantor::core
