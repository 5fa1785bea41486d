// The names a statement file's columns get in "Schema.ini": the declared
// ones, the header line's texts, or "F1" … "Fn".
#pragma once

#include "statement/StatementLayout.h"

#include <cstddef>
#include <string>
#include <vector>

namespace brevantor::statement {

/// "F1" … "F<count>".
std::vector<std::u16string> defaultNames(std::size_t count);

/// The header texts without blanks around them; an empty one, or one
/// holding a line break (which a col line cannot carry), is named "F" + its
/// 1-based position.
std::vector<std::u16string> headerNames(const std::vector<std::u16string>& texts);

/// The names of the layout's col lines.
std::vector<std::u16string> declaredNames(const StatementLayout& layout);

}  // namespace brevantor::statement
