// The operator-precedence relation table of the reduction: for the symbol on
// top of the operator stack (S) and the incoming token's text (T), whether T
// is shifted ("<"), matches S ("=", a "(" with its ")"), makes S reduce
// (">"), or has no relation to it ("": the formula is rejected).
//
// The fourteen symbols and the relations are constexpr data; the table's
// size and the order of its rows are checked at compile time against the
// Symbol enum, so neither can drift from the other.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace brevantor::formula {

/// The symbols in the order of the table's rows and columns.
enum class Symbol {
    Plus,          // "+"  addition, or joining of two texts
    Minus,         // "-"  subtraction
    Times,         // "*"
    Divide,        // "/"
    Greater,       // ">"
    GreaterEqual,  // ">="
    Less,          // "<"
    LessEqual,     // "<="
    Equal,         // "="
    NotEqual,      // "<>"
    Concat,        // "&"  joining as text
    Open,          // "("
    Close,         // ")"
    End,           // "#"  bottom of the operator stack and the end marker
    Count
};

inline constexpr std::size_t kSymbolCount = static_cast<std::size_t>(Symbol::Count);

/// The text of each symbol, in Symbol order.
inline constexpr std::array<std::u16string_view, kSymbolCount> kSymbolTexts = {
    u"+", u"-", u"*", u"/", u">", u">=", u"<", u"<=", u"=", u"<>", u"&", u"(", u")", u"#",
};

/// The symbol a text names, if any ("," and function names name none).
std::optional<Symbol> symbolOf(std::u16string_view text);

constexpr std::u16string_view symbolText(Symbol s) { return kSymbolTexts[static_cast<std::size_t>(s)]; }

/// The built relation table: 14 rows keyed by "项" (the stack symbol), one
/// column per symbol. Its content never changes.
class PrecedenceTable {
public:
    /// The relation of stack symbol S to incoming text T: "<", "=", ">" or
    /// "" when T is no symbol, S is no symbol, or they have no relation.
    std::u16string_view lookup(std::u16string_view stackSymbol, std::u16string_view incoming) const;

private:
    friend PrecedenceTable BuildPrecedenceTable();
    PrecedenceTable() = default;
    std::array<std::array<char, kSymbolCount>, kSymbolCount> cells_{};  // ' ' for no relation
};

/// Fills the relation table from its constexpr rows.
PrecedenceTable BuildPrecedenceTable();

}  // namespace brevantor::formula
