// Turning field values into the texts of the result grid.
#include "importrun/ResultText.h"

#include "formula/DateText.h"
#include "formula/NumberText.h"
#include "host/CurrencyAmount.h"
#include "importrun/ResultGrid.h"

namespace brevantor::importrun {

namespace {

constexpr std::size_t kMaxTextLength = 255;

// The zero date written as a date: the grid cannot show it (it lies before
// 1990), so the cell stays empty and reads back as the zero date.
std::u16string zeroDateText() { return formula::dateText(0); }

std::u16string dateColumnText(const formula::FormulaValue& value) {
    using formula::ValueKind;
    if (value.kind() == ValueKind::Date) return formula::valueText(value);
    if (value.kind() == ValueKind::String && formula::readDate(value.asText())) return value.asText();
    return zeroDateText();
}

std::u16string amountColumnText(const formula::FormulaValue& value) {
    const std::optional<double> number = numericValue(value);
    if (!number) return u"0";
    const std::optional<std::int64_t> amount = host::currencyFromDouble(*number);
    return amount ? host::currencyText(*amount) : u"-1";
}

}  // namespace

bool isBlankFormula(std::u16string_view formula) {
    return formula.find_first_not_of(u' ') == std::u16string_view::npos;
}

std::optional<double> numericValue(const formula::FormulaValue& value) {
    using formula::ValueKind;
    switch (value.kind()) {
    case ValueKind::Double: return value.asNumber();
    case ValueKind::Integer: return value.asInteger();
    case ValueKind::Boolean: return value.asBoolean() ? -1.0 : 0.0;
    case ValueKind::String: return formula::readNumber(value.asText());
    case ValueKind::Date:
    case ValueKind::Error: return std::nullopt;
    }
    return std::nullopt;
}

std::u16string resultText(int column, const formula::FormulaResult* result) {
    switch (column) {
    case kDateColumn:
        if (!result || result->failed()) return zeroDateText();
        return dateColumnText(result->value);
    case kSummaryColumn:
    case kSettleTypeColumn:
    case kSettleCodeColumn: {
        if (!result || result->failed()) return {};
        std::u16string text = formula::valueText(result->value);
        if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
        return text;
    }
    case kDebitColumn:
    case kCreditColumn:
        if (!result) return u"0";
        if (result->failed()) return {};
        return amountColumnText(result->value);
    default: return {};
    }
}

}  // namespace brevantor::importrun
