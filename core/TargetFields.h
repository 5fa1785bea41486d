// The target fields of a statement line, as one table: the caption a scheme's
// rows and the result grid's header carry, where the field stands among a
// scheme's rows, the key its formula is kept under during a computation, what
// a value becomes in it, the width of its result column and how the formula
// editor previews it. Every list of the fields reads this table; the rows are
// in the order of the result grid's columns, and the checks below keep them
// in the order of TargetField.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace brevantor::core {

// The fields in the order of the result grid's columns (column = field + 1).
enum class TargetField {
    Date,        // 日期
    Summary,     // 摘要
    SettleType,  // 结算方式
    SettleCode,  // 结算号
    Debit,       // 借方金额
    Credit,      // 贷方金额
};
inline constexpr std::size_t kTargetFieldCount = 6;

// What a field's value becomes in the result grid.
enum class TargetFieldKind {
    Date,    // a day: a date, or a text that reads as one; else the zero date
    Text,    // the value's text form, its first 255 characters
    Amount,  // a currency amount of a numeric value; "-1" beyond the range
};

// How the formula editor's preview shows a value for the field.
enum class PreviewForm {
    Date,    // yyyy-mm-dd, 1900-01-01 for what is no date
    Text,    // the first 255 characters of the text form
    Amount,  // a currency amount as #,##0.0000
};

struct TargetFieldRow {
    TargetField field;
    std::u16string_view caption;  // FColumnName of a scheme's row and the result column's header
    int schemeOrder;              // 1-based place among a scheme's rows and the scheme manager's lines
    std::u16string_view key;      // the key of the field's formula in a computation's formula record
    TargetFieldKind kind;
    double width;  // the result column's width in character units
    PreviewForm preview;
};

// The keys are the names the suite's own code gives the fields: "Date" and
// "Exp" (the explanation, i.e. the summary) in English, the others the
// initials of the pinyin of the caption: "Jsfs" jiésuàn fāngshì (结算方式),
// "Jsh" jiésuàn hào (结算号), "Jfje" jièfāng jīn'é (借方金额), "Dfje" dàifāng
// jīn'é (贷方金额).
inline constexpr std::array<TargetFieldRow, kTargetFieldCount> kTargetFields = {{
    {TargetField::Date, u"日期", 1, u"Date", TargetFieldKind::Date, 8.62, PreviewForm::Date},
    {TargetField::Summary, u"摘要", 4, u"Exp", TargetFieldKind::Text, 10, PreviewForm::Text},
    {TargetField::SettleType, u"结算方式", 2, u"Jsfs", TargetFieldKind::Text, 6.87, PreviewForm::Text},
    {TargetField::SettleCode, u"结算号", 3, u"Jsh", TargetFieldKind::Text, 6.5, PreviewForm::Text},
    {TargetField::Debit, u"借方金额", 5, u"Jfje", TargetFieldKind::Amount, 11.62, PreviewForm::Amount},
    {TargetField::Credit, u"贷方金额", 6, u"Dfje", TargetFieldKind::Amount, 11.62, PreviewForm::Amount},
}};

namespace detail {

constexpr bool rowsInFieldOrder() {
    for (std::size_t i = 0; i < kTargetFields.size(); ++i)
        if (static_cast<std::size_t>(kTargetFields[i].field) != i) return false;
    return true;
}

// Each place among a scheme's rows taken by exactly one field.
constexpr bool schemeOrderIsAPermutation() {
    for (int place = 1; place <= static_cast<int>(kTargetFields.size()); ++place) {
        int holders = 0;
        for (const TargetFieldRow& row : kTargetFields) holders += row.schemeOrder == place ? 1 : 0;
        if (holders != 1) return false;
    }
    return true;
}

constexpr bool captionsAndKeysDistinct() {
    for (std::size_t i = 0; i < kTargetFields.size(); ++i) {
        if (kTargetFields[i].caption.empty() || kTargetFields[i].key.empty()) return false;
        for (std::size_t j = i + 1; j < kTargetFields.size(); ++j)
            if (kTargetFields[i].caption == kTargetFields[j].caption || kTargetFields[i].key == kTargetFields[j].key)
                return false;
    }
    return true;
}

constexpr std::array<TargetField, kTargetFieldCount> fieldsInSchemeOrder() {
    std::array<TargetField, kTargetFieldCount> fields{};
    for (const TargetFieldRow& row : kTargetFields) fields[static_cast<std::size_t>(row.schemeOrder - 1)] = row.field;
    return fields;
}

}  // namespace detail

static_assert(detail::rowsInFieldOrder(), "one row per target field, in TargetField order");
static_assert(detail::schemeOrderIsAPermutation(), "every place among a scheme's rows held by one field");
static_assert(detail::captionsAndKeysDistinct(), "captions and keys set and distinct");

// The fields in the order of a scheme's rows.
inline constexpr std::array<TargetField, kTargetFieldCount> kSchemeOrder = detail::fieldsInSchemeOrder();

constexpr const TargetFieldRow& targetField(TargetField field) {
    return kTargetFields[static_cast<std::size_t>(field)];
}

// The field whose caption is exactly `caption`; none for any other text.
constexpr std::optional<TargetField> targetFieldOf(std::u16string_view caption) {
    for (const TargetFieldRow& row : kTargetFields)
        if (row.caption == caption) return row.field;
    return std::nullopt;
}

}  // namespace brevantor::core
