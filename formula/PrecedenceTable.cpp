// The relation table as data. Reading aid: "*" and "/" bind tighter than "+"
// and "-", all four left-associative; "&" is left-associative and binds
// tighter than the six comparisons, which are non-associative and loosest;
// "&" and arithmetic have no relation either way (parentheses are needed);
// "(" shifts everything and is matched by ")"; ")" reduces everything down to
// its "(" and is never pushed.
#include "formula/PrecedenceTable.h"

namespace brevantor::formula {

namespace {

struct RelationRow {
    Symbol key;                // "项": the symbol on top of the stack
    std::string_view cells;    // one relation per incoming symbol, in Symbol order; ' ' is none
};

//                                      incoming: + - * / > >=< <== <>& ( ) #
constexpr std::array<RelationRow, kSymbolCount> kRelationRows = {{
    {Symbol::Plus,         ">><<>>>>>> <>>"},
    {Symbol::Minus,        ">><<>>>>>> <>>"},
    {Symbol::Times,        ">>>>>>>>>> <>>"},
    {Symbol::Divide,       ">>>>>>>>>> <>>"},
    {Symbol::Greater,      "<<<<      <<>>"},
    {Symbol::GreaterEqual, "<<<<      <<>>"},
    {Symbol::Less,         "<<<<      <<>>"},
    {Symbol::LessEqual,    "<<<<      <<>>"},
    {Symbol::Equal,        "<<<<      <<>>"},
    {Symbol::NotEqual,     "<<<<      <<>>"},
    {Symbol::Concat,       "    >>>>>>><>>"},
    {Symbol::Open,         "<<<<<<<<<<<<= "},
    {Symbol::Close,        ">>>>>>>>>>> >>"},
    {Symbol::End,          "<<<<<<<<<<<< ="},
}};

constexpr bool rowsMatchSymbols() {
    for (std::size_t i = 0; i < kRelationRows.size(); ++i) {
        if (static_cast<std::size_t>(kRelationRows[i].key) != i) return false;
        if (kRelationRows[i].cells.size() != kSymbolCount) return false;
        for (char c : kRelationRows[i].cells)
            if (c != '<' && c != '=' && c != '>' && c != ' ') return false;
    }
    return true;
}
static_assert(kRelationRows.size() == kSymbolCount, "one relation row per symbol");
static_assert(rowsMatchSymbols(), "rows in Symbol order, one relation per symbol");
static_assert(kSymbolTexts[static_cast<std::size_t>(Symbol::End)] == u"#", "symbol texts in Symbol order");
static_assert(kSymbolTexts[static_cast<std::size_t>(Symbol::Concat)] == u"&", "symbol texts in Symbol order");
// The walk relies on these: "#" never reduces, ")" is never shifted, and the
// only match is "(" with ")".
constexpr bool walkInvariantsHold() {
    for (std::size_t i = 0; i < kSymbolCount; ++i) {
        if (kRelationRows[static_cast<std::size_t>(Symbol::End)].cells[i] == '>') return false;
        if (kRelationRows[static_cast<std::size_t>(Symbol::Open)].cells[i] == '>') return false;
        if (kRelationRows[i].cells[static_cast<std::size_t>(Symbol::Close)] == '<') return false;
    }
    return kRelationRows[static_cast<std::size_t>(Symbol::Open)].cells[static_cast<std::size_t>(Symbol::Close)] == '=';
}
static_assert(walkInvariantsHold(), "relation table keeps the walk's invariants");

}  // namespace

std::optional<Symbol> symbolOf(std::u16string_view text) {
    for (std::size_t i = 0; i < kSymbolCount; ++i)
        if (kSymbolTexts[i] == text) return static_cast<Symbol>(i);
    return std::nullopt;
}

PrecedenceTable BuildPrecedenceTable() {
    PrecedenceTable table;
    for (std::size_t row = 0; row < kSymbolCount; ++row)
        for (std::size_t col = 0; col < kSymbolCount; ++col) table.cells_[row][col] = kRelationRows[row].cells[col];
    return table;
}

std::u16string_view PrecedenceTable::lookup(std::u16string_view stackSymbol, std::u16string_view incoming) const {
    const auto row = symbolOf(stackSymbol);
    const auto col = symbolOf(incoming);
    if (!row || !col) return u"";
    switch (cells_[static_cast<std::size_t>(*row)][static_cast<std::size_t>(*col)]) {
        case '<': return u"<";
        case '=': return u"=";
        case '>': return u">";
        default: return u"";
    }
}

}  // namespace brevantor::formula
