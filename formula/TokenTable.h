// Token categories and the token table of one evaluation. Every token carries
// one category code; the ranges carry meaning: 2..999 function names,
// 1001..1005 operands with a value, 2001..2011 operators, 3001..3004
// punctuation. The token table is a RecordTable with the fields 序号
// (sequence from 1), 类别 (category), 值 (text, at most 255 characters) and
// 嵌套层次 (nesting level of a parenthesis, 0 for other tokens).
#pragma once

#include "formula/FormulaValue.h"
#include "formula/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::formula {

namespace category {
inline constexpr std::int32_t kField = 1;            // f0, F3: 值 as written
inline constexpr std::int32_t kFirstFunction = 2;    // mid .. cdate are 2 .. 15
inline constexpr std::int32_t kLastFunction = 999;
inline constexpr std::int32_t kMid = 2, kLeft = 3, kRight = 4, kTrim = 5, kLtrim = 6, kRtrim = 7, kLen = 8,
                              kInstr = 9, kIif = 10, kClng = 11, kCdbl = 12, kCstr = 13, kCbool = 14, kCdate = 15;
inline constexpr std::int32_t kWholeLiteral = 1001;  // digits as written
inline constexpr std::int32_t kNumber = 1002;        // decimal literal or a stored number
inline constexpr std::int32_t kText = 1003;          // text literal or a stored text
inline constexpr std::int32_t kBoolean = 1004;       // a stored boolean, "True" or "False"
inline constexpr std::int32_t kDate = 1005;          // a stored date in its text form
inline constexpr std::int32_t kPlus = 2001, kMinus = 2002, kTimes = 2003, kDivide = 2004, kGreater = 2005,
                              kGreaterEqual = 2006, kLess = 2007, kLessEqual = 2008, kEqual = 2009,
                              kNotEqual = 2010, kConcat = 2011;
inline constexpr std::int32_t kComma = 3001, kOpen = 3002, kClose = 3003, kEndMarker = 3004;

constexpr bool isFunction(std::int32_t c) { return c >= kFirstFunction && c <= kLastFunction; }
constexpr bool isOperand(std::int32_t c) { return c >= kWholeLiteral && c <= kDate; }
}  // namespace category

/// Field names and positions of the token table.
inline constexpr std::u16string_view kSeqField = u"序号";
inline constexpr std::u16string_view kCategoryField = u"类别";
inline constexpr std::u16string_view kValueField = u"值";
inline constexpr std::u16string_view kLevelField = u"嵌套层次";
inline constexpr int kSeqColumn = 0, kCategoryColumn = 1, kValueColumn = 2, kLevelColumn = 3;

/// The longest text a token's 值 holds.
inline constexpr int kTokenTextLimit = 255;

/// The deepest nesting of parentheses a formula may have. The driver makes
/// one pass over all tokens per level, so a formula of d levels and n tokens
/// costs about d × n: at most 100 levels, far beyond what a scheme's formula
/// needs (a chain of iif for fifty settlement types nests about fifty deep),
/// and fewer in a formula so long that d × n would pass kMostPassTokens.
inline constexpr int kMostNestingLevels = 100;
inline constexpr std::int64_t kMostPassTokens = 1000000;

/// The nesting limit of a formula of tokenCount tokens.
constexpr std::int64_t nestingLimit(std::int64_t tokenCount) {
    return tokenCount > 0 && kMostPassTokens / tokenCount < kMostNestingLevels ? kMostPassTokens / tokenCount
                                                                                : kMostNestingLevels;
}

/// An empty token table with its four fields declared in order.
RecordTable makeTokenTable();

/// The category a value gets when stored into a token: 1002 for "Double" and
/// "Integer", 1003 "String", 1004 "Boolean", 1005 "Date"; 0 for the marker.
std::int32_t categoryOfKind(ValueKind kind);

/// One row of a token table, for listings.
struct Token {
    std::int32_t seq;
    std::int32_t category;
    std::u16string value;
    std::int32_t level;
    friend bool operator==(const Token&, const Token&) = default;
};

/// The visible rows of a token table from its first row on, in its order.
std::vector<Token> listTokens(RecordTable& tokens);

}  // namespace brevantor::formula
