// The entry rows of statement messages; see StatementEntry.h.
#include "conversion/StatementEntry.h"

namespace brevantor::conversion {

// Turns statement entries into lines of a delimited text, names first and then one line per entry.
// The two functions share nothing but the order of their fields, so a column added or moved in one
// must change at the same place in the other. Both need the same EntryColumns, or names and values
// no longer line up.
void writeEntryHeader(TextTableWriter& text, EntryColumns columns) {
    for (std::string_view name : {"起息日", "记账日", "借贷", "金额", "币种", "交易类型", "客户参考号", "银行参考号",
                                  "摘要", "账号", "对账单号", "冲正"})
        text.field(name);
    if (columns == EntryColumns::WithCounterparty) {
        text.field("对方户名");
        text.field("对方账号");
    }
    text.endLine();
}

void writeEntry(TextTableWriter& text, const StatementEntry& entry, EntryColumns columns) {
    text.field(entry.valueDate);
    text.field(entry.bookingDate);
    text.field(entry.debit ? "借" : "贷");
    text.field(entry.amount);
    text.field(entry.currency);
    text.field(entry.typeCode);
    text.field(entry.customerReference);
    text.field(entry.bankReference);
    text.field(entry.narrative);
    text.field(entry.account);
    text.field(entry.statementNumber);
    // An empty field still writes its comma, so the columns after it keep their places.
    text.field(entry.reversal ? "是" : "");
    if (columns == EntryColumns::WithCounterparty) {
        text.field(entry.counterpartyName);
        text.field(entry.counterpartyAccount);
    }
    text.endLine();
}

}  // namespace brevantor::conversion
