// Type names and text forms of formula values.
#include "formula/FormulaValue.h"

#include "textforms/DateText.h"
#include "textforms/NumberText.h"

namespace brevantor::formula {

std::string_view typeName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Double: return "Double";
        case ValueKind::Integer: return "Integer";
        case ValueKind::String: return "String";
        case ValueKind::Boolean: return "Boolean";
        case ValueKind::Date: return "Date";
        case ValueKind::Error: return "Error";
    }
    return "Error";
}

// The switch follows kind(), which is the index of the variant's active alternative, so each case
// may call only its own accessor; another would throw std::bad_variant_access. ValueKind must
// therefore keep the order of the alternatives in Storage.
std::u16string valueText(const FormulaValue& value) {
    switch (value.kind()) {
        case ValueKind::Double: return textforms::numberText(value.asNumber());
        case ValueKind::Integer: {
            // The int16 widens to int for std::to_string, whose digits and minus sign are ASCII,
            // so copying char by char into char16_t is exact.
            const std::string digits = std::to_string(value.asInteger());
            return std::u16string(digits.begin(), digits.end());
        }
        case ValueKind::String: return value.asText();
        case ValueKind::Boolean: return value.asBoolean() ? u"True" : u"False";
        case ValueKind::Date:
            // The range test comes first so that dateText receives only day numbers within range.
            return textforms::isDayNumberInRange(value.asDayNumber()) ? textforms::dateText(value.asDayNumber())
                                                           : textforms::numberText(value.asDayNumber());
        case ValueKind::Error: return u"";
    }
    return u"";
}

}  // namespace brevantor::formula
