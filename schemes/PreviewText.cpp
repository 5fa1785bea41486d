// Preview texts by target field: the form each field is previewed in comes
// from the target field table.
#include "schemes/detail/PreviewText.h"

#include "core/CurrencyAmount.h"
#include "core/RowCondition.h"
#include "core/RuntimeError.h"
#include "core/TargetFields.h"
#include "core/TextViews.h"
#include "formula/TruthValue.h"
#include "textforms/DateText.h"
#include "textforms/NumberText.h"

#include <QDate>

#include <cmath>
#include <optional>

namespace brevantor::schemes {

namespace {

constexpr int kMaxPreviewTextLength = 255;
constexpr int kOverflowError = 6;  // the platform's number for an overflow

QString fromU16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The date a value stands for, as a day number; none for values that are no date.
std::optional<double> dateOf(const formula::FormulaValue& value) {
    if (value.kind() == formula::ValueKind::Date) return value.asDayNumber();
    if (value.kind() == formula::ValueKind::String) return textforms::readDate(value.asText());
    return std::nullopt;
}

QString dateText(double dayNumber) {
    // The whole part counts the days; before day 0 the fraction is the time
    // of a day that is still counted back, so the whole part is truncated.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::trunc(dayNumber)));
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The number a value stands for under the amount rule; none when it is not numeric.
std::optional<double> numberOf(const formula::FormulaValue& value) {
    switch (value.kind()) {
        case formula::ValueKind::Double: return value.asNumber();
        case formula::ValueKind::Integer: return value.asInteger();
        case formula::ValueKind::Boolean: return value.asBoolean() ? -1.0 : 0.0;  // True is -1 as a number
        case formula::ValueKind::String: return textforms::readNumber(value.asText());
        default: return std::nullopt;
    }
}

}  // namespace

PreviewFormat previewFormatFor(const QString& fieldName) {
    if (fieldName == core::qText(core::kRowConditionCaption)) return PreviewFormat::Condition;
    const std::optional<core::TargetField> field = core::targetFieldOf(core::u16View(fieldName));
    if (!field) return PreviewFormat::None;
    switch (core::targetField(*field).preview) {
    case core::PreviewForm::Date: return PreviewFormat::Date;
    case core::PreviewForm::Text: return PreviewFormat::Text;
    case core::PreviewForm::Amount: return PreviewFormat::Amount;
    }
    return PreviewFormat::None;
}

grid::GridHAlign previewAlignment(PreviewFormat format) {
    switch (format) {
        case PreviewFormat::Date:
        case PreviewFormat::Text:
        case PreviewFormat::Condition: return grid::GridHAlign::Left;
        case PreviewFormat::Amount: return grid::GridHAlign::Right;
        case PreviewFormat::None: break;
    }
    return grid::GridHAlign::Default;
}

QString groupedAmountText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    const QString whole = QString::number(magnitude / 10000);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += whole[i];
    }
    const QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char('.') + fraction;
}

QString previewText(PreviewFormat format, const formula::FormulaValue& value) {
    switch (format) {
        case PreviewFormat::Date: {
            const std::optional<double> day = dateOf(value);
            return day && textforms::isDayNumberInRange(*day) ? dateText(*day) : QStringLiteral("1900-01-01");
        }
        case PreviewFormat::Text: return fromU16(formula::valueText(value)).left(kMaxPreviewTextLength);
        case PreviewFormat::Amount: {
            const std::optional<double> number = numberOf(value);
            if (!number) return groupedAmountText(0);
            const std::optional<std::int64_t> amount = core::currencyFromDouble(*number);
            if (!amount) throw core::RuntimeError(kOverflowError, "dlgFormula", "溢出");
            return groupedAmountText(*amount);
        }
        case PreviewFormat::Condition: {
            // Whether the row is a statement line, as the computation reads it.
            const std::optional<bool> holds = formula::truthValueOf(value);
            if (!holds) return {};
            return *holds ? QStringLiteral("是") : QStringLiteral("否");
        }
        case PreviewFormat::None: break;
    }
    return {};
}

}  // namespace brevantor::schemes
