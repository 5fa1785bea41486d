// The text of the examples page (dlgExample): how the target fields of a
// scheme are usually defined and what each function of the formula language
// does, as the cashier reads it in the formula editor.
#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace brevantor::schemes {

inline constexpr int kExampleLineCount = 101;

/// The page's lines in order, without line ends; blanks inside them are part
/// of the text.
const std::array<std::u16string_view, kExampleLineCount>& exampleLines();

/// The text box's content: every line followed by CR LF.
QString exampleText();

}  // namespace brevantor::schemes
