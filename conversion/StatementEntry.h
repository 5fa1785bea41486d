// One entry of a bank's statement message (SWIFT MT940, ISO 20022
// camt.053) as a row of the text it becomes, and the columns of that text.
// Both kinds share one column set, so that a scheme reads the same
// positions from either; camt.053 adds the counterparty's name and account
// after it. The first line of the text names the columns (a scheme is
// written for it with --header).
//
// Dates are yyyy-MM-dd, the side is 借 (money out) or 贷 (money in) as the
// entry takes effect (a reversal already turned), the amount a decimal with
// a point as the message writes it, without a sign; 冲正 is 是 for a
// reversal and empty otherwise.
#pragma once

#include "conversion/TextTableWriter.h"

#include <string>
#include <string_view>

namespace brevantor::conversion {

struct StatementEntry {
    std::string valueDate;            // 起息日
    std::string bookingDate;          // 记账日
    bool debit = false;               // 借贷: money out
    std::string amount;               // 金额
    std::string currency;             // 币种
    std::string typeCode;             // 交易类型
    std::string customerReference;    // 客户参考号
    std::string bankReference;        // 银行参考号
    std::string narrative;            // 摘要
    std::string account;              // 账号
    std::string statementNumber;      // 对账单号
    bool reversal = false;            // 冲正
    std::string counterpartyName;     // 对方户名 (camt.053 only)
    std::string counterpartyAccount;  // 对方账号 (camt.053 only)
};

enum class EntryColumns {
    Shared,            // the columns both kinds have
    WithCounterparty,  // and the counterparty's name and account
};

/// Writes the header line naming the columns.
void writeEntryHeader(TextTableWriter& text, EntryColumns columns);

/// Writes one entry as a line.
void writeEntry(TextTableWriter& text, const StatementEntry& entry, EntryColumns columns);

}  // namespace brevantor::conversion
