// How the formula editor's preview shows a formula's value: formatted as the
// target field will receive it, chosen by the field's name through the
// target field table (core/TargetFields.h).
#pragma once

#include "formula/FormulaValue.h"
#include "grid/GridModel.h"

#include <QString>

namespace brevantor::schemes {

enum class PreviewFormat {
    Date,    // a field previewed as a date (日期): yyyy-mm-dd
    Text,    // a field previewed as text (结算方式, 结算号, 摘要): the first 255 characters
    Amount,  // a field previewed as an amount (借方金额, 贷方金额): #,##0.0000
    Condition,  // the row condition (行条件): 是 or 否, empty for no truth value
    None,    // any other name: empty
};

/// The format for a target field's name (exact comparison).
PreviewFormat previewFormatFor(const QString& fieldName);

/// The preview column's alignment: left for dates and texts, right for
/// amounts, the grid's default otherwise.
grid::GridHAlign previewAlignment(PreviewFormat format);

/// The preview text of a value that is not the error marker. A date, or a
/// text that reads as one, shows as yyyy-mm-dd, anything else as 1900-01-01.
/// A number, a truth value or a number text becomes a currency amount
/// (4 decimals, halves to even), anything else 0. An amount outside the
/// currency range throws core::RuntimeError (number 6, "溢出").
QString previewText(PreviewFormat format, const formula::FormulaValue& value);

/// A currency amount in ten-thousandths as "#,##0.0000": -1234.5 is
/// "-1,234.5000".
QString groupedAmountText(std::int64_t tenThousandths);

}  // namespace brevantor::schemes
