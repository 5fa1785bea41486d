// The token table's layout and listing.
#include "formula/TokenTable.h"

namespace brevantor::formula {

// Builds, classifies and lists token rows; fields are declared in the order of the column
// constants, because readers address them by position.
RecordTable makeTokenTable() {
    RecordTable table;
    table.declareField(std::u16string(kSeqField), FieldKind::Int32);
    table.declareField(std::u16string(kCategoryField), FieldKind::Int32);
    table.declareField(std::u16string(kValueField), FieldKind::Text, kTokenTextLimit);
    table.declareField(std::u16string(kLevelField), FieldKind::Int32);
    return table;
}

std::int32_t categoryOfKind(ValueKind kind) {
    switch (kind) {
        case ValueKind::Double:
        case ValueKind::Integer: return category::kNumber;
        case ValueKind::String: return category::kText;
        case ValueKind::Boolean: return category::kBoolean;
        case ValueKind::Date: return category::kDate;
        // 0 lies outside the operand and function ranges, so it marks no valid token.
        case ValueKind::Error: return 0;
    }
    return 0;
}

std::vector<Token> listTokens(RecordTable& tokens) {
    std::vector<Token> list;
    // Follows the cursor's current filter and sort, and leaves it at EOF, so callers must
    // reposition before reading a row.
    for (tokens.moveFirst(); !tokens.eof(); tokens.moveNext())
        list.push_back({tokens.readInt(kSeqColumn), tokens.readInt(kCategoryColumn), tokens.readText(kValueColumn),
                        tokens.readInt(kLevelColumn)});
    return list;
}

}  // namespace brevantor::formula
