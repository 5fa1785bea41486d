// The words banks put over their columns, by what the column holds: they
// break ties between columns whose contents fit a role equally (two date
// columns, two amount columns, a balance beside the amounts), never give a
// column a role its contents do not fit.
#pragma once

#include <optional>
#include <string_view>

namespace brevantor::proposal {

enum class HeaderRole {
    Date,
    Summary,
    SettleType,
    SettleNumber,
    Debit,
    Credit,
    Amount,   // one column for money in and out
    Balance,
    Flag,     // 借/贷, D/C, 收/支
};

/// The rank of the header for the role: 0 for the word the role prefers
/// most, higher for the others, higher still for a header that holds a word
/// (the longest held counts); nothing when the header names no such column.
/// Latin letters match in any case; blanks around are ignored.
std::optional<int> headerRank(std::u16string_view header, HeaderRole role);

/// Whether the value of a flag column says money paid out (借, D, Dr, 支出,
/// …) or received (贷, C, Cr, 收入, …); nothing for another value.
std::optional<bool> flagSaysOut(std::u16string_view value);

}  // namespace brevantor::proposal
