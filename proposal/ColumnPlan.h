// What a proposal makes of a statement's columns, decided from a sample of
// its rows: which column holds the date and in which form, the summary, the
// settlement type and number (two columns, or one holding both as
// "支票-5"), and how the amounts are written (two columns; one signed column
// with "-", parentheses or DR/CR; one column with a flag column). A role the
// contents do not decide is left out with the reason.
//
// The plan also reads one row as its roles say (readRow): that reading is
// what every proposed formula must give on every row.
#pragma once

#include "core/TargetFields.h"
#include "proposal/AmountForms.h"
#include "proposal/DateForms.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevantor::proposal {

/// The target fields in the order the proposal lists them: the order of the
/// target field table (core/TargetFields.h).
enum Field : int {
    kDate = static_cast<int>(core::TargetField::Date),
    kSummary = static_cast<int>(core::TargetField::Summary),
    kSettleType = static_cast<int>(core::TargetField::SettleType),
    kSettleNumber = static_cast<int>(core::TargetField::SettleCode),
    kDebit = static_cast<int>(core::TargetField::Debit),
    kCredit = static_cast<int>(core::TargetField::Credit),
    kFieldCount = static_cast<int>(core::kTargetFieldCount),
};

/// The field's name as a scheme row has it ("日期", "摘要", …): its caption
/// in the target field table.
std::u16string_view fieldNameOf(int field);

enum class AmountModel { None, TwoColumns, Signed, Flag };

struct AmountPlan {
    AmountModel model = AmountModel::None;
    int debitColumn = -1, creditColumn = -1;  // TwoColumns
    int amountColumn = -1;                    // Signed, Flag
    int flagColumn = -1;                      // Flag
    DecimalMark mark = DecimalMark::Dot;
    OutMark outMark = OutMark::None;          // Signed
    std::u16string outFlag, inFlag;           // Flag: the values as written
    std::u16string debitSuffix = u"DR", creditSuffix = u"CR";
};

struct ColumnRole {
    int column = 0;
    std::u16string role;  // a field's name, "金额", "借贷标志" or "结算方式/结算号"
};

struct UnsureReason {
    std::u16string field;  // a field's name, or "行条件"
    std::u16string reason;
};

struct ColumnPlan {
    int dateColumn = -1;
    std::optional<DateForm> dateForm;  // reads the statement lines' dates
    bool dateFormDecided = false;      // false: the form reads them, another too
    int summaryColumn = -1;
    int settleTypeColumn = -1, settleNumberColumn = -1;
    int settleCombinedColumn = -1;
    char16_t settleSeparator = u'-';
    AmountPlan amounts;
    std::vector<ColumnRole> roles;
    std::vector<UnsureReason> unsure;
};

/// A sample of a statement's rows: cells[r][c], the empty text for a null;
/// headers[c] the column's header text (empty without a header line).
struct RowSample {
    std::vector<std::u16string> headers;
    std::vector<std::vector<std::u16string>> cells;
};

ColumnPlan planColumns(const RowSample& sample);

/// One row read as the plan says: whether it is a statement line (its date
/// reads in the date form), and each field's value, nothing where the
/// plan's form does not read the row.
struct RowReading {
    bool statementLine = false;
    bool dateInOtherForm = false;  // no statement line, yet its date cell reads as a date
    bool noAmount = false;         // a dated row without an amount: no statement line (an opening balance)
    std::optional<double> day;
    std::optional<std::u16string_view> summary;  // a view of the row's cell
    std::optional<std::u16string_view> settleType, settleNumber;  // views of the row's cells
    std::optional<std::int64_t> debit, credit;  // ten-thousandths
};

/// A row's cell (the empty text for a null) by 0-based column.
using CellOf = std::function<std::u16string_view(int column)>;

void readRow(const ColumnPlan& plan, const CellOf& cell, RowReading& out);

}  // namespace brevantor::proposal
