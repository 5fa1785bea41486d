// Filter and sort expressions of RecordTable, parsed into a small tree once
// when the filter is set. The grammar, blanks allowed between all parts:
//
//     filter    := ""  |  conjunct ("or" conjunct)*
//     conjunct  := condition ("and" condition)*
//     condition := field op literal
//     field     := name (any run of characters but blanks, "=<>'[]")  |  "[" name "]"
//     op        := "=" | "<>" | "<" | "<=" | ">" | ">="
//     literal   := number (optional sign, digits, optional "." digits)
//                | "'" text "'"   (a quote inside the text is written twice)
//
//     sort      := key ("," key)*
//     key       := field ("asc" | "desc")?
//
// The keywords "and", "or", "asc" and "desc" are matched in any case. The
// forms the formula language uses: 值='mid', 名字='f3', 序号=7,
// 序号 >3 and 序号 <=7, 项='+'; sorts 序号, 嵌套层次 desc, 序号 desc.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brevantor::formula {

/// A misuse of a RecordTable: an expression it cannot parse, an unknown
/// field, a read past the end, a text longer than its field allows.
class RecordTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct FilterCondition {
    std::u16string field;
    CompareOp op;
    std::variant<double, std::u16string> literal;  // a number or a quoted text
};

struct FilterExpression {
    /// Rows match when all conditions of at least one conjunct hold; no
    /// conjunct at all means every row matches.
    std::vector<std::vector<FilterCondition>> conjuncts;

    bool matchesAll() const { return conjuncts.empty(); }

    /// Parses a filter; throws RecordTableError on a malformed expression.
    static FilterExpression parse(std::u16string_view text);
};

struct SortKey {
    std::u16string field;
    bool descending = false;
};

/// Parses a sort expression; "" gives no keys (the table's own order).
/// Throws RecordTableError when malformed.
std::vector<SortKey> parseSortExpression(std::u16string_view text);

}  // namespace brevantor::formula
